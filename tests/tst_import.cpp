// SPDX-License-Identifier: MIT
// Import and listing in the window, by their keys: Ctrl+I, Ctrl+Z right after it, Ctrl+P; and the
// round trip from `zbornik-hex list --csv` back into a Save.

#include "Cp1250.h"
#include "FilePair.h"
#include "Import.h"
#include "Listing.h"
#include "QuestionFixture.h"
#include "RecoveryKeeper.h"
#include "SetFixture.h"
#include "TextBox.h"
#include "ToolRun.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QTimer>

using namespace testfiles;
using namespace zbornik;

namespace {

QByteArray row(const QByteArray &question)
{
    return question + ";Ja;Ty;On;My;Neviem;10;20;30;40;AC;C\r\n";
}

QByteArray recordOf(const QByteArray &question)
{
    return setfixture::pad(question, 64) + setfixture::pad("a)Ja", 16) + setfixture::pad("b)Ty", 16) +
           setfixture::pad("c)On", 16) + setfixture::pad("d)My", 16) + setfixture::pad("Neviem", 16) +
           "10203040" + "AC" + "C";
}

QByteArray rows(int count)
{
    QByteArray csv = "Otazka;A;B;C;D;Znamy;A %;B %;C %;D %;50:50;Spravna\r\n";
    for (int n = 1; n <= count; ++n)
        csv += row("Otazka " + QByteArray::number(n) + "?");
    return csv;
}

// Row n of a long file, each cell of it telling the row from its neighbours: the numbered
// question, a percentage of its own, and the marks going round the letters.
QByteArray variedRow(int n)
{
    static const char *const kFifty[] = {"AC", "B", "ABCD", "BD", "CD"};
    const QByteArray percent = QByteArray::number(n % 100);
    return "Otazka " + QByteArray::number(n) + "?;Ja;Ty;On;My;Neviem;" + percent + ";20;30;40;" +
           kFifty[n % 5] + ';' + char('A' + n % 4) + "\r\n";
}

QByteArray variedRecord(int n)
{
    static const char *const kFifty[] = {"AC", "B", "ABCD", "BD", "CD"};
    // A one-digit percentage goes in with its zero, as the author typed 05 in a spreadsheet.
    return setfixture::pad("Otazka " + QByteArray::number(n) + "?", 64) + setfixture::pad("a)Ja", 16) +
           setfixture::pad("b)Ty", 16) + setfixture::pad("c)On", 16) + setfixture::pad("d)My", 16) +
           setfixture::pad("Neviem", 16) + QByteArray::number(n % 100).rightJustified(2, '0') + "203040" +
           kFifty[n % 5] + char('A' + n % 4);
}

QByteArray variedRows(int count)
{
    QByteArray csv = "Otazka;A;B;C;D;Znamy;A %;B %;C %;D %;50:50;Spravna\r\n";
    for (int n = 1; n <= count; ++n)
        csv += variedRow(n);
    return csv;
}

QList<QByteArray> recordsOf(const RecoveryFile &file)
{
    UnsavedWork work;
    QString fault;
    if (file.read(&work, &fault) != RecoveryFile::Found::Work)
        qWarning("no recovery copy: %s", qPrintable(fault));
    return work.records;
}

QString pdfText(const QString &pdf)
{
    return QString::fromUtf8(toolrun::runProgram(QStringLiteral("pdftotext"),
                                                 {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, {})
                                 .out);
}

} // namespace

class TestImport : public QObject, public WindowFixture<>
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(setUpWindow() && activateWindow()); }
    void cleanup() { tearDownWindow(); }

    void ctrlIImportsAsIfTyped();
    void refusedRowsInAWindowOfTheirOwn();
    void unreadableFileImportsNothing();
    void ctrlZRightAfterTakesItBack();
    void ctrlZAfterTypingIsTheField();
    void stoppedImportChangesNothing_data();
    void stoppedImportChangesNothing();
    void largeImportExact();
    void roundTripThroughListCsv();
    void ctrlPPreviewsWhatSaveWrites();
    void ctrlPOpensQtsPreview();
    void ctrlIOpensTheCsvDialog();
    void ctrlIWithAnOdsOffersTheLettersWithout();
    void ctrlIWithSeveralFiles();
    void roundTripThroughCtrlE_data();
    void roundTripThroughCtrlE();
    void ctrlEOpensTheSaveDialog();
    void ctrlECancelledWritesNothing();
    void ctrlEKeepsOffTheSetsFiles_data();
    void ctrlEKeepsOffTheSetsFiles();
    void bandNamesImportedWarnings();
};

void TestImport::ctrlIImportsAsIfTyped()
{
    QVERIFY(writeFile(path(QStringLiteral("q.csv")), rows(16)));
    dialogs->chosenCsv = path(QStringLiteral("q.csv"));
    form->Edit1->setFocus();
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(dialogs->csvDialogs, 1);
    QByteArray expected;
    for (int n = 1; n <= 16; ++n)
        expected += recordOf("Otazka " + QByteArray::number(n) + "?");
    QCOMPARE(PendingBlock, expected);
    QCOMPARE(SeriesNumber, 2);
    QCOMPARE(QuestionNumber, 2);
    QCOMPARE(form->Label1->text(), QStringLiteral("Druha otazka za 1000 SK"));
    QCOMPARE(dialogs->messages.size(), 1); // one box, not one per series
    QVERIFY(dialogs->messages.constFirst().contains(QStringLiteral("pribudlo otazok: 16")));
    QVERIFY(dialogs->messages.constFirst().contains(QStringLiteral("Uz je 2 seria zlatovky")));
    QVERIFY(dialogs->shownLines.isEmpty());
    // The window's own entry is left as it was.
    QCOMPARE(form->Edit2->text(), QStringLiteral("a)"));
}

void TestImport::refusedRowsInAWindowOfTheirOwn()
{
    QVERIFY(writeFile(path(QStringLiteral("q.csv")), rows(2) +
                                                         "Kto?;a)Ja;b)Ty;c)On;d)My;;10;20;30;40;AC;C\r\n" +
                                                         row("Kde?").replace(";C\r", ";E\r")));
    dialogs->chosenCsv = path(QStringLiteral("q.csv"));
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(entryState().recordEnds().size(), qsizetype(2));
    QCOMPARE(dialogs->shownLines.size(), 1);
    QCOMPARE(dialogs->shownLines.constFirst(),
             (QStringList{QStringLiteral("Riadok 4: Oznac vsetko (Zolik zavolam znamemu je prazdny)"),
                          QStringLiteral("Riadok 5: Jedno pismeno A az D (Spravna odpoved: \"E\")")}));
    QVERIFY(dialogs->events.indexOf(QStringLiteral("lines Odmietnute riadky")) >
            dialogs->events.indexOf(QRegularExpression(QStringLiteral("^message Z .*"))));
}

void TestImport::unreadableFileImportsNothing()
{
    QVERIFY(writeFile(path(QStringLiteral("q.csv")), rows(3) + "\"Kto?;a)Ja\r\n"));
    dialogs->chosenCsv = path(QStringLiteral("q.csv"));
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(PendingBlock, QByteArray());
    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.constFirst().contains(
                 QStringLiteral("riadok 5 ma uvodzovky na zlom mieste. Nic nepribudlo.")),
             qPrintable(dialogs->messages.constFirst()));

    dialogs->chosenCsv = path(QStringLiteral("nie.csv"));
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(PendingBlock, QByteArray());
    QCOMPARE(dialogs->messages.size(), 2);
    QVERIFY(dialogs->messages.last().contains(QStringLiteral("nie.csv")));
}

// One Ctrl+Z, typed in the question field, takes the whole import back: the records leave
// PendingBlock, the numbering and the caption return, and the recovery copy follows.
void TestImport::ctrlZRightAfterTakesItBack()
{
    form->keepRecovery(std::make_unique<RecoveryKeeper>(RecoveryFile(dir->path())));
    questions::acceptQuestions(*form, 2);
    QVERIFY(writeFile(path(QStringLiteral("q.csv")), rows(14)));
    dialogs->chosenCsv = path(QStringLiteral("q.csv"));
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(SeriesNumber, 2);
    QCOMPARE(QuestionNumber, 2);
    const auto *strip = form->findChild<QLabel *>(QStringLiteral("StripStatus"));
    QVERIFY(strip->text().contains(QStringLiteral("Seria 2, otazka 2")));
    QVERIFY(strip->text().contains(QStringLiteral("Neulozene otazky: 16")));
    form->recovery()->waitForDisk();
    UnsavedWork work;
    QString fault;
    QCOMPARE(RecoveryFile(dir->path()).read(&work, &fault), RecoveryFile::Found::Work);
    QCOMPARE(work.records.size(), qsizetype(16));

    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(PendingBlock, questions::records(1, 2));
    QCOMPARE(SeriesNumber, 1);
    QCOMPARE(QuestionNumber, 3);
    QCOMPARE(form->Label1->text(), QStringLiteral("Tretia otazka za 2000 SK"));
    QVERIFY2(strip->text().contains(QStringLiteral("Seria 1, otazka 3")), qPrintable(strip->text()));
    QVERIFY(strip->text().contains(QStringLiteral("Neulozene otazky: 2")));
    QVERIFY(dialogs->messages.last().startsWith(QStringLiteral("Import je vrateny, odobratych otazok: 14.")));
    form->recovery()->waitForDisk();
    QCOMPARE(RecoveryFile(dir->path()).read(&work, &fault), RecoveryFile::Found::Work);
    QCOMPARE(work.records.size(), qsizetype(2));
    QCOMPARE(work.questionNumber, 3);

    // Once only: a second Ctrl+Z takes nothing more.
    QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(PendingBlock, questions::records(1, 2));
}

void TestImport::ctrlZAfterTypingIsTheField()
{
    QVERIFY(writeFile(path(QStringLiteral("q.csv")), rows(3)));
    dialogs->chosenCsv = path(QStringLiteral("q.csv"));
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    form->Edit6->setFocus();
    QTest::keyClicks(form->Edit6, QStringLiteral("Ahoj"));
    QTest::keyClick(form->Edit6, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->Edit6->text(), QString());
    QCOMPARE(entryState().recordEnds().size(), qsizetype(3));

    // A Save also ends it: its questions are in the text box.
    form->Edit1->setFocus();
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    form->Save1Click();
    QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entryState().recordEnds().size(), qsizetype(6));
}

void TestImport::stoppedImportChangesNothing_data()
{
    QTest::addColumn<int>("step");      // 0: reading the file, 1: its rows
    QTest::addColumn<bool>("lastRows"); // stopped after the last row, else at the first chance past half

    QTest::newRow("while the file is read") << 0 << false;
    QTest::newRow("in the middle of the rows") << 1 << false;
    QTest::newRow("after the last row") << 1 << true;
}

// "Zrusit" in the progress box: nothing of the file comes in, and the numbering, the caption,
// the strip, the recovery copy and what Ctrl+Z takes back are as they were before Ctrl+I. While
// the rows go in, neither the strip nor the copy hears of them.
void TestImport::stoppedImportChangesNothing()
{
    QFETCH(int, step);
    QFETCH(bool, lastRows);
    form->keepRecovery(std::make_unique<RecoveryKeeper>(RecoveryFile(dir->path())));
    questions::acceptQuestions(*form, 2);
    QVERIFY(writeFile(path(QStringLiteral("q.csv")), rows(14)));
    dialogs->chosenCsv = path(QStringLiteral("q.csv"));
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    form->recovery()->waitForDisk();
    const QByteArray block = PendingBlock;
    const auto *strip = form->findChild<QLabel *>(QStringLiteral("StripStatus"));
    QCOMPARE(strip->text(), QStringLiteral("Seria 2, otazka 2   Neulozene otazky: 16"));
    const QString caption = form->Label1->text();
    const qsizetype messages = dialogs->messages.size();

    QVERIFY(writeFile(path(QStringLiteral("big.csv")), variedRows(3000)));
    dialogs->chosenCsv = path(QStringLiteral("big.csv"));
    int asked = 0;
    QString stripMeanwhile;
    QList<QByteArray> copyMeanwhile;
    dialogs->progressShown = [&](int shownStep, qint64 done, qint64 total) {
        ++asked;
        if (shownStep != step || (lastRows ? done < total : 2 * done < total))
            return true;
        stripMeanwhile = strip->text();
        form->recovery()->waitForDisk();
        copyMeanwhile = recordsOf(RecoveryFile(dir->path()));
        return false;
    };
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(asked > 0);
    QCOMPARE(stripMeanwhile, QStringLiteral("Seria 2, otazka 2   Neulozene otazky: 16"));
    QCOMPARE(copyMeanwhile.size(), qsizetype(16));

    QCOMPARE(PendingBlock, block);
    QCOMPARE(entryState().recordEnds().size(), qsizetype(16));
    QCOMPARE(SeriesNumber, 2);
    QCOMPARE(QuestionNumber, 2);
    QCOMPARE(form->Label1->text(), caption);
    QCOMPARE(strip->text(), QStringLiteral("Seria 2, otazka 2   Neulozene otazky: 16"));
    QCOMPARE(dialogs->messages.size(), messages); // stopped on purpose: nothing to say
    QVERIFY(dialogs->shownLines.isEmpty());
    form->recovery()->waitForDisk();
    QCOMPARE(recordsOf(RecoveryFile(dir->path())).join(), block);
    QCOMPARE(form->findChild<ImportCommand *>()->takeBackCount(), 14);

    // Ctrl+Z still takes back the import before, whole.
    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(PendingBlock, questions::records(1, 2));
    QCOMPARE(QuestionNumber, 3);
    QCOMPARE(SeriesNumber, 1);
}

// 100,000 rows, as many as a 8 MB file holds: every record exact and in order, the numbering
// 100,000 questions on, and the recovery copy holding all of them once the import is done.
void TestImport::largeImportExact()
{
    constexpr int kRows = 100000;
    form->keepRecovery(std::make_unique<RecoveryKeeper>(RecoveryFile(dir->path())));
    QVERIFY(writeFile(path(QStringLiteral("big.csv")), variedRows(kRows)));
    dialogs->chosenCsv = path(QStringLiteral("big.csv"));
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);

    QByteArray expected;
    for (int n = 1; n <= kRows; ++n)
        expected += variedRecord(n);
    QVERIFY(PendingBlock == expected); // QCOMPARE would print 15 MB
    QCOMPARE(entryState().recordEnds().size(), qsizetype(kRows));
    // 15 a series: 6,666 whole series and 10 questions of the next, the 11th being entered.
    QCOMPARE(SeriesNumber, 6667);
    QCOMPARE(QuestionNumber, 11);
    QCOMPARE(form->Label1->text(), QStringLiteral("Jedenacta otazka za 200000 SK"));
    QVERIFY(dialogs->shownLines.isEmpty());
    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY(dialogs->messages.constFirst().contains(QStringLiteral("pribudlo otazok: 100000.")));
    QCOMPARE(dialogs->progressBoxes, QStringList{QStringLiteral("Importujem subor...")});
    const auto *strip = form->findChild<QLabel *>(QStringLiteral("StripStatus"));
    QCOMPARE(strip->text(), QStringLiteral("Seria 6667, otazka 11   Neulozene otazky: 100000"));
    form->recovery()->waitForDisk();
    const QList<QByteArray> copy = recordsOf(RecoveryFile(dir->path()));
    QCOMPARE(copy.size(), qsizetype(kRows));
    QVERIFY(copy.join() == expected);
    QCOMPARE(copy.constFirst(), variedRecord(1));
    QCOMPARE(copy.constLast(), variedRecord(kRows));
}

// A set exported with list --csv and imported into an empty run: Save writes its records byte
// for byte, as one new line.
void TestImport::roundTripThroughListCsv()
{
    QVERIFY(writeFile(path(QStringLiteral("set.txt")), setfixture::text()));
    const toolrun::Run list = toolrun::runTool(toolrun::args({"list", "--csv", "set.txt"}), dir->path());
    QCOMPARE(list.err, QByteArray());
    QCOMPARE(list.exitCode, 0);
    QVERIFY(writeFile(path(QStringLiteral("set.csv")), list.out));
    dialogs->chosenCsv = path(QStringLiteral("set.csv"));
    // The set has accented letters: the summary offers them without, and No (Enter) keeps them.
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY2(dialogs->shownLines.isEmpty(), qPrintable(dialogs->shownLines.value(0).join(u'\n')));
    QCOMPARE(entryState().recordEnds().size(), qsizetype(210));
    QCOMPARE(dialogs->offers.size(), 1);
    QVERIFY(dialogs->offers.constFirst().contains(QStringLiteral("Uz je koniec !!!!! daj save !!!!")));
    form->Save1Click();
    QCOMPARE(readFile(path(kTextFileName)), setfixture::records() + "\r\n");
}

// The preview draws what the next Save writes: the text box and the unsaved questions.
void TestImport::ctrlPPreviewsWhatSaveWrites()
{
    form->Richedit1->setPlainText(QStringLiteral("Poznamka v texte"));
    questions::plain::acceptQuestions(*form, 1);
    const QString pdf = path(QStringLiteral("preview.pdf"));
    dialogs->printPreview = [&pdf](const PagePainter &paint) {
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        paint(&writer);
    };
    QTest::keyClick(form->Edit1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(dialogs->previews, 1);
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("texty.txt po dalsom Save")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Seria 1, otazka 1, 500 SK")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Otazka cislo 1?")));
    QVERIFY(text.contains(QStringLiteral("\u2713 b)Druha")));
    // The set's page, the question's and the answer key's.
    QVERIFY(text.contains(QStringLiteral("Upozornenia sady")));
    QVERIFY(text.contains(QStringLiteral("Kluc odpovedi")));
    QVERIFY(text.contains(QStringLiteral("Strana 1 z 3")));
}

// With the program's own dialogs, Ctrl+P opens Qt's print preview.
void TestImport::ctrlPOpensQtsPreview()
{
    QString seen;
    dialogs->printPreview = [&seen](const PagePainter &paint) {
        QTimer::singleShot(0, [&seen] {
            QWidget *modal = QApplication::activeModalWidget();
            seen = modal ? QString::fromLatin1(modal->metaObject()->className()) : QStringLiteral("none");
            if (modal)
                modal->close();
        });
        Dialogs().previewPrint(nullptr, paint);
    };
    QTest::keyClick(form->Edit1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(seen, QStringLiteral("QPrintPreviewDialog"));
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// With the program's own file dialog, Ctrl+I asks for spreadsheets, several at once, and
// cancelling imports nothing.
void TestImport::ctrlIOpensTheCsvDialog()
{
    struct RealFileDialog : FakeDialogs
    {
        QStringList chooseSheetFiles(QWidget *parent) override { return Dialogs::chooseSheetFiles(parent); }
    } real;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::Directory;
    QTimer::singleShot(0, [&filters, &mode] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            mode = dialog->fileMode();
            dialog->reject();
        }
    });
    QTest::keyClick(form->Edit1, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(filters, QStringList{QStringLiteral("Tabulky (*.csv *.ods *.xlsx)")});
    QCOMPARE(mode, QFileDialog::ExistingFiles);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(PendingBlock, QByteArray());
    QVERIFY(real.messages.isEmpty());
}

// An ODS by Ctrl+I: its accented letters offered without, Yes replaces them in the questions
// that came in; the first Ctrl+Z puts them back, the second takes the import back.
void TestImport::ctrlIWithAnOdsOffersTheLettersWithout()
{
    questions::plain::acceptQuestions(*form, 1);
    const QByteArray before = PendingBlock;
    QFile ods(QStringLiteral(ZBORNIK_SOURCE_DIR "/tests/sheets/questions.ods"));
    QVERIFY(ods.open(QIODevice::ReadOnly));
    QVERIFY(writeFile(path(QStringLiteral("otazky.ods")), ods.readAll()));
    dialogs->chosenCsv = path(QStringLiteral("otazky.ods"));
    dialogs->takeOffer = true;
    form->Edit1->setFocus();
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(dialogs->offers.size(), 1);
    QVERIFY(dialogs->messages.isEmpty()); // the summary is the offer
    const QString summary = dialogs->offers.constFirst();
    QVERIFY2(summary.startsWith(QStringLiteral("Z \"otazky.ods\" pribudlo otazok: 4.\n")),
             qPrintable(summary));
    QVERIFY(summary.contains(QStringLiteral("\nPercenta doplnene nulou na dve cislice: 2 riadky\n")));
    QVERIFY(summary.endsWith(QStringLiteral("\nPismena s diakritikou hra nezobrazi (otazky: 4). "
                                            "Prepisat ich bez diakritiky?")));
    QCOMPARE(entryState().recordEnds().size(), qsizetype(5));
    const QByteArray imported = PendingBlock.mid(before.size());
    QVERIFY(imported.startsWith(setfixture::pad("Ktore mesto je hlavne?", 64) +
                                setfixture::pad("a)Bratislava", 16) + setfixture::pad("b)Kosice", 16)));
    QVERIFY(std::none_of(imported.cbegin(), imported.cend(), [](char c) { return uchar(c) >= 0x80; }));
    QCOMPARE(QuestionNumber, 6);

    QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(PendingBlock.mid(before.size()).startsWith(setfixture::pad("Ktor\xE9 mesto je hlavn\xE9?", 64)));
    QCOMPARE(entryState().recordEnds().size(), qsizetype(5));
    QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(PendingBlock, before);
    QCOMPARE(QuestionNumber, 2);
    QVERIFY(dialogs->messages.last().startsWith(QStringLiteral("Import je vrateny, odobratych otazok: 4.")));
}

// Several files in one dialog: rows in the files' order, each refusal with its file's name.
void TestImport::ctrlIWithSeveralFiles()
{
    QVERIFY(writeFile(path(QStringLiteral("a.csv")), rows(2)));
    QVERIFY(writeFile(path(QStringLiteral("b.csv")), row("Tretia?") + row("Zla?").replace(";C\r", ";E\r")));
    dialogs->chosenSheets = QStringList{path(QStringLiteral("a.csv")), path(QStringLiteral("b.csv"))};
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(PendingBlock, recordOf("Otazka 1?") + recordOf("Otazka 2?") + recordOf("Tretia?"));
    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.constFirst().startsWith(
                 QStringLiteral("Z \"a.csv\", \"b.csv\" pribudlo otazok: 3.")),
             qPrintable(dialogs->messages.constFirst()));
    QCOMPARE(dialogs->shownLines, QList<QStringList>{{QStringLiteral(
                                      "b.csv, riadok 2: Jedno pismeno A az D (Spravna odpoved: \"E\")")}});
}

void TestImport::roundTripThroughCtrlE_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("CSV") << QStringLiteral("sada.csv");
    QTest::newRow("ODS") << QStringLiteral("sada.ods");
    QTest::newRow("XLSX") << QStringLiteral("sada.xlsx");
}

// The 210 questions, 43 in the text box and 167 that the next Save adds, written by Ctrl+E and
// imported into a new run: its Save writes every record byte for byte, as one new line.
void TestImport::roundTripThroughCtrlE()
{
    QFETCH(QString, name);
    const QByteArray set = setfixture::text();
    const QList<QByteArray> lines = set.split('\n');
    QByteArray box;
    for (int l = 0; l < 4; ++l)
        box += lines.at(l) + '\n';
    form->Richedit1->setPlainText(fromCp1250(box).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const QList<setfixture::Row> all = setfixture::rows();
    QByteArray unsaved;
    for (qsizetype q = 43; q < all.size(); ++q) {
        entryState().accept(setfixture::recordOf(all.at(q)));
        unsaved += setfixture::recordOf(all.at(q));
    }
    QCOMPARE(box + unsaved + "\r\n", set);
    QCOMPARE(entryState().recordEnds().size(), qsizetype(167));

    dialogs->chosenExport = path(name);
    form->Edit1->setFocus();
    QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(dialogs->exportDialogs, 1);
    QCOMPARE(dialogs->messages, QStringList{QStringLiteral("Do \"%1\" zapisanych otazok: 210.").arg(name)});
    const QByteArray exported = readFile(path(name));
    QVERIFY(!exported.isEmpty());
    if (name.endsWith(QLatin1String(".csv"))) {
        // The columns list --csv writes, as far as the import reads them.
        QVERIFY(writeFile(path(QStringLiteral("set.txt")), set));
        const toolrun::Run list = toolrun::runTool(toolrun::args({"list", "--csv", "set.txt"}), dir->path());
        QCOMPARE(list.exitCode, 0);
        const QList<QByteArray> listed = list.out.split('\n');
        const QList<QByteArray> ours = exported.split('\n');
        QCOMPARE(ours.size(), listed.size());
        for (qsizetype r = 0; r + 1 < ours.size(); ++r)
            QVERIFY2(listed.at(r).startsWith(ours.at(r).chopped(1) + ','), ours.at(r).constData());
    }

    QVERIFY(setUpWindow() && activateWindow());
    QVERIFY(writeFile(path(name), exported));
    dialogs->chosenCsv = path(name); // the accents stay: the offer is answered No
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY2(dialogs->shownLines.isEmpty(), qPrintable(dialogs->shownLines.value(0).join(u'\n')));
    QCOMPARE(entryState().recordEnds().size(), qsizetype(210));
    form->Save1Click();
    QCOMPARE(readFile(path(kTextFileName)), setfixture::records() + "\r\n");
}

// With the program's own dialog, Ctrl+E asks where to save, in which of the three formats.
void TestImport::ctrlEOpensTheSaveDialog()
{
    struct RealFileDialog : FakeDialogs
    {
        QString chooseExportFile(QWidget *parent) override { return Dialogs::chooseExportFile(parent); }
    } real;
    QStringList filters;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QTimer::singleShot(0, [&filters, &mode] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            mode = dialog->acceptMode();
            dialog->reject();
        }
    });
    QTest::keyClick(form->Edit1, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(filters, (QStringList{QStringLiteral("CSV (*.csv)"), QStringLiteral("ODS (*.ods)"),
                                   QStringLiteral("XLSX (*.xlsx)")}));
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(real.messages.isEmpty());
}

void TestImport::ctrlECancelledWritesNothing()
{
    questions::plain::acceptQuestions(*form, 2);
    QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(dialogs->exportDialogs, 1);
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// An import that brings the same question twice: the band names both at once, by their numbers in
// the game, and again after the Save, whose box names them too.
void TestImport::bandNamesImportedWarnings()
{
    QVERIFY(writeFile(path(QStringLiteral("q.csv")), rows(1) + row("OTAZKA  1")));
    dialogs->chosenCsv = path(QStringLiteral("q.csv"));
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(entryState().recordEnds().size(), qsizetype(2));
    const auto band = [this] {
        return form->findChild<QLabel *>(QStringLiteral("StripDetails"))->toolTip().split(QLatin1Char('\n'));
    };
    QVERIFY2(band().contains(QStringLiteral("Neulozena otazka 1/1: rovnaka ako 1/2")),
             qPrintable(band().join(u'|')));
    QVERIFY2(band().contains(QStringLiteral("Neulozena otazka 1/2: rovnaka ako 1/1")),
             qPrintable(band().join(u'|')));
    form->Button9->click();
    QVERIFY2(band().contains(QStringLiteral("Otazka 1/1: rovnaka ako 1/2")), qPrintable(band().join(u'|')));
    QVERIFY2(band().contains(QStringLiteral("Otazka 1/2: rovnaka ako 1/1")), qPrintable(band().join(u'|')));
    QCOMPARE(dialogs->savedWarned,
             QStringList{QStringLiteral("Pozor: 2 otazky maju upozornenia: 1/1, 1/2 (Ctrl+L)")});
}

void TestImport::ctrlEKeepsOffTheSetsFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the text") << QStringLiteral("texty.txt");
    QTest::newRow("the image") << QStringLiteral("temxyzbg.hex");
}

// The two files Save writes are the set itself: an export chosen onto either leaves it whole.
void TestImport::ctrlEKeepsOffTheSetsFiles()
{
    QFETCH(QString, name);
    const QByteArray before = "stary obsah\r\n";
    QVERIFY(writeFile(path(name), before));
    questions::plain::acceptQuestions(*form, 2);
    dialogs->chosenExport = path(name);
    QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(dialogs->exportDialogs, 1);
    QCOMPARE(dialogs->messages,
             QStringList{QStringLiteral("Subor \"%1\" nie je zapisany: %2 zapisuje len Save.")
                             .arg(QDir::toNativeSeparators(path(name)), name)});
    QCOMPARE(readFile(path(name)), before);
}

QTEST_MAIN(TestImport)
#include "tst_import.moc"
