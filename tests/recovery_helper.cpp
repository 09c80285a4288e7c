// SPDX-License-Identifier: MIT
// The program's start-up, with a scripted operator: answers the recovery question as told,
// accepts questions, and then waits to be killed, exits, or saves and exits. Every box it is
// shown is printed at once, so that what a killed run saw is not lost with it.
//
//   recovery_helper yes|no COUNT FIRST wait|exit|save|forever
//   recovery_helper yes|no COUNT FIRST savewait|killat|edit|editexit|import|importhalf|importend MORE
//
// COUNT questions numbered from FIRST are accepted; "forever" accepts until killed and prints
// "accepted N" after each. The state is printed after start-up and at the end. The answer also
// answers the question before a texty.txt this run does not know is replaced (yes or no).
// With MORE: the COUNT are saved, and then "savewait" accepts MORE more and waits; "killat"
// accepts COUNT more and kills itself at step MORE of the next Save (7: right after it);
// "edit" types MORE lines at the start of the text box and waits; "editexit" types them and exits
// at once.
// Nothing is saved first for the last three: "import" imports MORE rows with Ctrl+I
// (questions numbered on from the COUNT, answer D accented, in UTF-8) and waits; "importhalf"
// kills itself when half of the rows are in, once the recovery copy handed over so far is on
// disk, and "importend" the same after the last row, before the import has ended.
//
//   recovery_helper yes|no COUNT FIRST begin|beginsave|show ENTRY
//
// "begin" accepts the COUNT and then types ENTRY into the fields and sets its marks, as the
// operator does, and waits; "beginsave" does the same and then saves, killing itself once the
// Save has brought the recovery copy in step with its files; "show" prints every field and mark after
// start-up ("field Edit1: ...", "mark CheckBox1: 1"), then saves and exits. ENTRY is
// "Edit1=text|Edit7=45|CheckBox2|...", the texts in UTF-8; "-" is nothing.

#include "AcceptQuestion.h"
#include "FakeDialogs.h"
#include "FilePair.h"
#include "KeyTyping.h"
#include "QuestionFixture.h"
#include "RecoveryKeeper.h"
#include "StartUp.h"
#include "TextBox.h"
#include "Unit6.h"

#include <csignal>
#include <cstdio>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

void say(const QString &line)
{
    std::puts(line.toUtf8().constData());
    std::fflush(stdout);
}

class PrintingDialogs : public FakeDialogs
{
public:
    void showMessage(QWidget *parent, const QString &text) override
    {
        FakeDialogs::showMessage(parent, text);
        say(QStringLiteral("message: ") + messages.last());
    }
    bool ask(QWidget *parent, const QString &text) override
    {
        say(QStringLiteral("asked: ") + text);
        return FakeDialogs::ask(parent, text);
    }
    Answer askYesNoCancel(QWidget *parent, const QString &text) override
    {
        say(QStringLiteral("asked3: ") + text);
        return FakeDialogs::askYesNoCancel(parent, text);
    }
};

int killAt = -1;

void killAtStep(zbornik::SaveStep step, void *)
{
    if (int(step) == killAt)
        std::raise(SIGKILL);
}

void sayState(const char *when, const TForm1 &form)
{
    say(QStringLiteral("%1: %2 %3 %4")
            .arg(QLatin1String(when))
            .arg(QuestionNumber)
            .arg(SeriesNumber)
            .arg(form.Label1->text()));
}

// Types `entry` ("Edit1=text|CheckBox2|...") into the form's fields and marks with the keyboard
// and the mouse's click, each field emptied first.
bool typeEntry(TForm1 &form, const QByteArray &entry)
{
    if (entry == "-")
        return true;
    for (const QString &item : QString::fromUtf8(entry).split(QLatin1Char('|'))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0) {
            auto *mark = form.findChild<QAbstractButton *>(item);
            if (!mark)
                return false;
            mark->click();
            continue;
        }
        auto *field = form.findChild<QLineEdit *>(item.left(equals));
        if (!field)
            return false;
        field->clear();
        typing::typeInto(field, item.mid(equals + 1));
    }
    return true;
}

void sayEntry(const TForm1 &form)
{
    for (const zbornik::FieldInfo &field : zbornik::kFieldInfo)
        say(QStringLiteral("field %1: %2")
                .arg(QLatin1String(field.field),
                     form.findChild<QLineEdit *>(QLatin1String(field.field))->text()));
    for (const char *name : zbornik::kMarkNames)
        say(QStringLiteral("mark %1: %2")
                .arg(QLatin1String(name))
                .arg(form.findChild<QAbstractButton *>(QLatin1String(name))->isChecked() ? 1 : 0));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The folder the real program keeps its recovery copies and locks in.
    QCoreApplication::setApplicationName(QStringLiteral("zbornik"));
    if (argc != 5 && argc != 6)
        return 2;
    const bool yes = qstrcmp(argv[1], "yes") == 0;
    const int count = QByteArray(argv[2]).toInt();
    const int first = QByteArray(argv[3]).toInt();
    const QByteArray end = argv[4];

    PrintingDialogs dialogs;
    dialogs.answer = yes;
    dialogs.threeWayAnswer = yes ? FakeDialogs::Answer::Yes : FakeDialogs::Answer::No;

    // The program's own start.
    const zbornik::Run run = zbornik::startUp();
    if (!run.window)
        return 1;
    TForm1 &form = *run.window;
    sayState("started", form);

    if (end == "forever") {
        for (int n = first;; ++n) {
            questions::acceptQuestion(form, n);
            if (n == first && form.recovery()) // from here on there is always a copy to look at
                form.recovery()->waitForDisk();
            say(QStringLiteral("accepted %1").arg(n - first + 1));
        }
    }
    for (int n = first; n < first + count; ++n)
        questions::acceptQuestion(form, n);
    // As an operator would, give the copy the moment it takes to reach the disk. Without a data
    // folder there is none.
    if (form.recovery())
        form.recovery()->waitForDisk();
    sayState("accepted", form);
    if (argc == 6 && (end == "begin" || end == "beginsave")) {
        if (!typeEntry(form, argv[5]))
            return 4;
        if (end == "beginsave") {
            killAt = int(zbornik::SaveStep::Settled);
            zbornik::setSaveStepHook(killAtStep, nullptr);
            form.Save1Click();
            return 5; // the kill came before
        }
        say(QStringLiteral("done"));
        return app.exec();
    }
    if (argc == 6 && end == "show") {
        sayEntry(form);
        form.Save1Click();
        form.recovery()->waitForDisk();
        say(QStringLiteral("done"));
        QTimer::singleShot(0, &form, &TForm1::Exit1Click);
        return app.exec();
    }
    if (argc == 6 && end.startsWith("import")) {
        const int more = QByteArray(argv[5]).toInt();
        QByteArray csv = "Otazka;A;B;C;D;Znamy;A %;B %;C %;D %;50:50;Spravna\r\n";
        for (int n = first + count; n < first + count + more; ++n)
            csv += questions::questionText(n) +
                   ";Prva;Druha;Tretia;\xC5\xA0tvrt\xC3\xA1;Volaj mi;10;20;80;50;BD;B\r\n";
        QFile file(QStringLiteral("import.csv"));
        if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
            return 4;
        file.close();
        dialogs.chosenCsv = QFileInfo(file).absoluteFilePath();
        if (end != "import") {
            dialogs.progressShown = [&](int step, qint64 done, qint64 total) {
                if (step == 1 && (end == "importhalf" ? 2 * done >= total : done == total)) {
                    form.recovery()->waitForDisk();
                    say(QStringLiteral("killed at row %1 of %2").arg(done).arg(total));
                    std::raise(SIGKILL);
                }
                return true;
            };
        }
        form.findChild<QAction *>(QStringLiteral("ImportKey"))->trigger();
        form.recovery()->waitForDisk();
        sayState("imported", form);
        say(QStringLiteral("done"));
        return app.exec();
    }
    if (argc == 6) {
        const int more = QByteArray(argv[5]).toInt();
        form.Save1Click();
        if (end == "savewait") {
            for (int n = first + count; n < first + count + more; ++n)
                questions::acceptQuestion(form, n);
        } else if (end == "killat") {
            for (int n = first + count; n < first + 2 * count; ++n)
                questions::acceptQuestion(form, n);
            killAt = more;
            zbornik::setSaveStepHook(killAtStep, nullptr);
            form.Save1Click();
            if (killAt == 7)
                std::raise(SIGKILL);
        } else if (end == "edit" || end == "editexit") {
            QTextCursor cursor = form.Richedit1->textCursor();
            cursor.movePosition(QTextCursor::Start);
            form.Richedit1->setTextCursor(cursor);
            for (int n = 0; n < more; ++n)
                form.Richedit1->insertPlainText(QStringLiteral("Rucna poznamka %1\n").arg(n + 1));
            if (end == "editexit") {
                QTimer::singleShot(0, &form, &TForm1::Exit1Click);
                return app.exec();
            }
        }
        form.recovery()->waitForDisk();
        say(QStringLiteral("done"));
        return app.exec();
    }
    if (end == "save")
        form.Save1Click();
    say(QStringLiteral("done"));
    if (end == "wait")
        return app.exec();
    QTimer::singleShot(0, &form, &TForm1::Exit1Click);
    return app.exec();
}
