// SPDX-License-Identifier: MIT
// Save and Load through the real window, offscreen, in a scratch current directory.

#include "AppData.h"
#include "FilePair.h"
#include "HexImage.h"
#include "KeyTyping.h"
#include "QuestionFixture.h"
#include "RecordList.h"
#include "TestFiles.h"
#include "TextBox.h"
#include "WindowFixture.h"

#include <cerrno>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zbornik;

using namespace testfiles;
// Plain letters: the image of a record is the record itself, byte for byte.
using namespace questions::plain;

class TestSaveLoad : public QObject, protected WindowFixture<>
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void saveRightAfterStart();
    void saveNamesFolderAndSums_data();
    void saveNamesFolderAndSums();
    void saveOrder();
    void fullSet();
    void loadThenQuestionsThenSave();
    void cancelledLoad();
    void stoppedLoad();
    void repeatedSaveAddsOnlyNewRecords();
    void failedWrite_data();
    void failedWrite();
    void everyByteSurvives();
    void textTypedWithoutEnter();
    void imageBeforeText();
    void loadLeavesEntryAlone();
    void loadFailures();
    void realFileDialog();
    void realMessageBoxShowsPlainText();
    void earlierSetsKey();
    void saveNamesWarnedQuestions_data();
    void saveNamesWarnedQuestions();
    void unknownTextAsked_data();
    void unknownTextAsked();
    void knownTextNotAsked();
    void yesKeepsTheTextBoxAside();
};

namespace {

// The question with the count as the rows give it: "20 otazok", "2 riadky".
QString replaceQuestion(const char *count)
{
    return QStringLiteral("texty.txt v tomto priecinku ma %1, ktore v okne nie su. Pridat nove otazky za ne?")
        .arg(QLatin1String(count));
}

// The files a Save in the current folder set aside in the data folder, by what they were.
QStringList keptAside(const QString &name)
{
    const QDir data(appDataFolder());
    const QString pattern = folderKey(QDir::currentPath()) + QLatin1Char('.') + name + QStringLiteral(".*");
    QStringList paths;
    for (const QString &file : data.entryList({pattern}, QDir::Files))
        paths << data.filePath(file);
    return paths;
}

} // namespace

void TestSaveLoad::init()
{
    QVERIFY(setUpWindow());
}

void TestSaveLoad::cleanup()
{
    tearDownWindow();
}

void TestSaveLoad::saveRightAfterStart()
{
    form->Save1->trigger();

    QCOMPARE(dialogs->messages, QStringList{QStringLiteral("Uz to je hotove.")});
    QVERIFY(form->isEnabled());
    QCOMPARE(readFile(path(kTextFileName)), QByteArray("\r\n"));
    const QByteArray hex = readFile(path(kHexFileName));
    const QList<QByteArray> lines = hex.split('\n');
    QCOMPARE(lines.size(), 2050); // 2,049 lines, each ending CR LF
    QCOMPARE(lines.first(), ":10000000" + QByteArray("20").repeated(16) + "F0\r");
    QCOMPARE(lines.at(2047), ":107FF000" + QByteArray("20").repeated(16) + "81\r");
    QCOMPARE(lines.at(2048), QByteArray(":00000001FF\r"));
    QCOMPARE(imageFromHex(hex), QByteArray(32768, ' '));
    QCOMPARE(form->RichEdit2->records(), hex);
}

// The closing box's first line names the folder and what the programmer will show for the image
// written there, which the strip keeps showing; the sums are worked out here from texty.txt as
// written, through the test's own reading of the code table.
void TestSaveLoad::saveNamesFolderAndSums_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<QByteArray>("loaded"); // a text loaded first, when not empty
    QTest::newRow("right after start") << 0 << QByteArray();
    QTest::newRow("two questions") << 2 << QByteArray();
    QTest::newRow("a loaded text longer than the image, accents and all") << 1
                                                                          << QByteArray("Kto je \x9a"
                                                                                        "\xe9"
                                                                                        "f?\r\n")
                                                                                 .repeated(3000);
}

void TestSaveLoad::saveNamesFolderAndSums()
{
    QFETCH(int, questions);
    QFETCH(QByteArray, loaded);
    QLabel *folder = form->findChild<QLabel *>(QStringLiteral("StripFolder"));
    QVERIFY(folder);
    QVERIFY2(!folder->text().contains(QLatin1String("sucet")), qPrintable(folder->text()));
    if (!loaded.isEmpty()) {
        QVERIFY(writeFile(path(QStringLiteral("stara.txt")), loaded));
        dialogs->chosenFile = path(QStringLiteral("stara.txt"));
        dialogs->answer = false; // no numbering on
        form->N1->trigger();
    }
    acceptQuestions(*form, questions);
    form->Button9->click();

    const QByteArray image = imageOf(readFile(path(kTextFileName)));
    QCOMPARE(imageFromHex(readFile(path(kHexFileName))), image);
    const QString where =
        QStringLiteral("Ulozene do %1. Kontrolny sucet %2, CRC-32 %3.")
            .arg(QFileInfo(path(kTextFileName)).absolutePath(), QString::fromLatin1(byteSumText(image)),
                 QString::fromLatin1(crc32Text(image)));
    QCOMPARE(dialogs->savedWhere, QStringList{where});
    QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
    QVERIFY2(folder->text().endsWith(QStringLiteral("   sucet ") + QString::fromLatin1(byteSumText(image))),
             qPrintable(folder->text()));
    QVERIFY2(folder->toolTip().endsWith(QLatin1Char('\n') + where), qPrintable(folder->toolTip()));
}

namespace {

// Adds to the dialogs' log when the window is disabled or enabled, and what "texty.txt" held then.
class EnabledLog : public QObject
{
public:
    EnabledLog(QWidget *window, QStringList &events, QString textFile)
        : window_(window), events_(events), textFile_(std::move(textFile))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::EnabledChange)
            events_.append(QLatin1String(window_->isEnabled() ? "enabled, " : "disabled, ") +
                           QLatin1String(QFile::exists(textFile_) ? "files written" : "no files"));
        return false;
    }

private:
    QWidget *window_;
    QStringList &events_;
    QString textFile_;
};

} // namespace

// Beep, the window disabled while both files are written and enabled again before the message,
// the message, the second beep: the operator cannot type into a half-saved set, and the message
// box never sits over a window that takes no input.
void TestSaveLoad::saveOrder()
{
    acceptQuestions(*form, 1);
    EnabledLog log(form.get(), dialogs->events, path(kTextFileName));
    form->Button9->click();

    QCOMPARE(dialogs->events,
             (QStringList{QStringLiteral("beep"), QStringLiteral("disabled, no files"),
                          QStringLiteral("enabled, files written"),
                          QStringLiteral("message Uz to je hotove."), QStringLiteral("beep")}));
    QCOMPARE(readFile(path(kTextFileName)), records(1, 1) + "\r\n");
}

void TestSaveLoad::fullSet()
{
    acceptQuestions(*form, 210);
    QCOMPARE(PendingBlock.size(), 32550);
    form->Button9->click();

    QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
    QCOMPARE(readFile(path(kTextFileName)), PendingBlock + "\r\n");
    const QByteArray image = imageFromHex(readFile(path(kHexFileName)));
    QCOMPARE(image.size(), 32768);
    QCOMPARE(image.left(32550), PendingBlock);
    QCOMPARE(image.mid(32550, 2), QByteArray("BB")); // CR LF repeat the last letter
    QCOMPARE(image.mid(32552), QByteArray(32768 - 32552, ' '));
}

void TestSaveLoad::loadThenQuestionsThenSave()
{
    QVERIFY(writeFile(path(QStringLiteral("stare.txt")), "Stara sada\nDruhy riadok\n"));
    dialogs->chosenFile = path(QStringLiteral("stare.txt"));
    form->N1->trigger();
    QCOMPARE(form->Richedit1->toPlainText(), QStringLiteral("Stara sada\nDruhy riadok\n"));

    acceptQuestions(*form, 15);
    form->Save1Click();

    const QByteArray text = readFile(path(kTextFileName));
    QCOMPARE(text, "Stara sada\r\nDruhy riadok\r\n" + records(1, 15) + "\r\n");
    const QByteArray image = imageFromHex(readFile(path(kHexFileName)));
    QCOMPARE(image.left(14), QByteArray("Stara sadaaaDr"));
    QCOMPARE(image, imageOf(text));
}

void TestSaveLoad::cancelledLoad()
{
    form->Richedit1->setContent("moje poznamky\r\n");
    dialogs->chosenFile.clear();
    form->N1->trigger();
    QCOMPARE(dialogs->fileDialogs, 1);
    QCOMPARE(form->Richedit1->content(), QByteArray("moje poznamky\r\n"));
    QVERIFY(dialogs->messages.isEmpty());
}

// "Zrusit" in Load's progress box, halfway through a 3 MB file: the text box keeps what it
// had, nothing is said, and the next Save writes what it would have before.
void TestSaveLoad::stoppedLoad()
{
    form->Richedit1->setContent("moje poznamky\r\n");
    QByteArray big;
    while (big.size() < 3 * 1024 * 1024)
        big += "Riadok textu, ktory sa nenacita\r\n";
    QVERIFY(writeFile(path(QStringLiteral("velky.txt")), big));
    dialogs->chosenFile = path(QStringLiteral("velky.txt"));
    int shown = 0;
    dialogs->progressShown = [&](int step, qint64 done, qint64 total) {
        ++shown;
        return step == 0 && 2 * done < total;
    };
    form->N1->trigger();
    QCOMPARE(dialogs->progressBoxes, QStringList{QStringLiteral("Nacitavam subor...")});
    QCOMPARE(shown, 2); // the first piece, and the second one, past half, stopped it
    QCOMPARE(form->Richedit1->content(), QByteArray("moje poznamky\r\n"));
    QVERIFY(dialogs->messages.isEmpty());
    QVERIFY(dialogs->questions.isEmpty());
    acceptQuestions(*form, 1);
    form->Save1Click();
    QCOMPARE(readFile(path(kTextFileName)), "moje poznamky\r\n" + records(1, 1) + "\r\n");
}

void TestSaveLoad::repeatedSaveAddsOnlyNewRecords()
{
    acceptQuestions(*form, 2);
    form->Save1Click();
    acceptQuestions(*form, 1);
    form->Save1Click();
    form->Save1Click();

    QCOMPARE(readFile(path(kTextFileName)), records(1, 2) + "\r\n" + records(3, 1) + "\r\n");
    const QByteArray hex = readFile(path(kHexFileName));
    QCOMPARE(hex.count('\n'), 2049);
    QCOMPARE(hex.count(":00000001FF"), 1);
    QCOMPARE(dialogs->messages.count(QStringLiteral("Uz to je hotove.")), 3);
}

void TestSaveLoad::failedWrite_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::newRow("image") << kHexFileName;
    QTest::newRow("text") << kTextFileName;
}

void TestSaveLoad::failedWrite()
{
    QFETCH(QString, blocked);
    QVERIFY(writeFile(path(kTextFileName), "stary text\r\n"));
    QVERIFY(writeFile(path(kHexFileName), "stary obraz\r\n"));
    QVERIFY(QFile::remove(path(blocked)));
    QVERIFY(QDir(dir->path()).mkdir(blocked)); // root writes anywhere else

    acceptQuestions(*form, 2);
    form->Save1Click();

    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().contains(blocked), qPrintable(dialogs->messages.first()));
    QVERIFY(!dialogs->messages.contains(QStringLiteral("Uz to je hotove.")));
    QVERIFY(form->isEnabled());
    if (blocked == kHexFileName)
        QCOMPARE(readFile(path(kTextFileName)), QByteArray("stary text\r\n"));
    QCOMPARE(form->Richedit1->content(), records(1, 2) + "\r\n");

    // Once the cause is gone, the next Save writes the same records without adding them again.
    QVERIFY(QDir(dir->path()).rmdir(blocked));
    dialogs->messages.clear();
    form->Save1Click();
    // The old texty.txt is still one this run never wrote: asked about again, and set aside.
    QCOMPARE(dialogs->threeWayQuestions.size(), blocked == kHexFileName ? 2 : 0);
    QCOMPARE(dialogs->messages.size(), blocked == kHexFileName ? 2 : 1);
    QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
    QCOMPARE(readFile(path(kTextFileName)), records(1, 2) + "\r\n");
    QCOMPARE(imageFromHex(readFile(path(kHexFileName))), imageOf(records(1, 2) + "\r\n"));
}

void TestSaveLoad::everyByteSurvives()
{
    QByteArray bytes;
    for (int c = 0; c < 256; ++c) {
        if (c != '\r' && c != '\n')
            bytes += char(c);
    }
    const QByteArray file = bytes + "\n" + bytes.right(100) + "\r" + bytes.left(7) + "\r\n";
    QVERIFY(writeFile(path(QStringLiteral("vsetko.txt")), file));
    dialogs->chosenFile = path(QStringLiteral("vsetko.txt"));
    form->N1Click();
    QVERIFY(dialogs->messages.isEmpty());
    form->Save1Click();

    QCOMPARE(readFile(path(kTextFileName)),
             bytes + "\r\n" + bytes.right(100) + "\r\n" + bytes.left(7) + "\r\n" + "\r\n");
}

// The operator's own last line has no line break: Save's line still starts a line of its own, so
// the text box, "texty.txt" and the image agree after every Save.
void TestSaveLoad::textTypedWithoutEnter()
{
    acceptQuestions(*form, 1);
    typing::typeInto(form->Richedit1, QStringLiteral("moje poznamky"));
    form->Button9->click();
    QByteArray text = "moje poznamky\r\n" + records(1, 1) + "\r\n";
    QCOMPARE(readFile(path(kTextFileName)), text);
    QCOMPARE(form->Richedit1->toPlainText().toLatin1(), QByteArray(text).replace("\r\n", "\n"));
    QCOMPARE(readFile(path(kHexFileName)), hexOf(text));

    acceptQuestions(*form, 1);
    form->Button9->click();
    text += records(2, 1) + "\r\n";
    QCOMPARE(readFile(path(kTextFileName)), text);
    QCOMPARE(form->Richedit1->toPlainText().toLatin1(), QByteArray(text).replace("\r\n", "\n"));
    QCOMPARE(readFile(path(kHexFileName)), hexOf(text));
    QCOMPARE(dialogs->messages.count(QStringLiteral("Uz to je hotove.")), 2);
}

namespace {

// The two files as they stand between the image's rename and the text's.
struct FilesBetweenRenames
{
    QString folder;
    QByteArray hex, text;
    static int look(void *context)
    {
        auto *self = static_cast<FilesBetweenRenames *>(context);
        self->hex = readFile(QDir(self->folder).filePath(kHexFileName));
        self->text = readFile(QDir(self->folder).filePath(kTextFileName));
        return EIO;
    }
};

} // namespace

// The image goes into place first, so a Save stopped between the two renames leaves the new image
// beside the old text, never a text the image does not hold; and a text that cannot follow takes
// the image back.
void TestSaveLoad::imageBeforeText()
{
    QVERIFY(writeFile(path(kTextFileName), "stary text\r\n"));
    QVERIFY(writeFile(path(kHexFileName), "stary obraz\r\n"));
    acceptQuestions(*form, 1);
    FilesBetweenRenames seen{dir->path(), {}, {}};
    setBetweenRenames(&FilesBetweenRenames::look, &seen);
    form->Button9->click();
    setBetweenRenames(nullptr, nullptr);

    QCOMPARE(seen.hex, hexOf(records(1, 1) + "\r\n"));
    QCOMPARE(seen.text, QByteArray("stary text\r\n"));
    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().startsWith(QStringLiteral("Cannot create file \"texty.txt\".")),
             qPrintable(dialogs->messages.first()));
    QCOMPARE(readFile(path(kTextFileName)), QByteArray("stary text\r\n"));
    QCOMPARE(readFile(path(kHexFileName)), QByteArray("stary obraz\r\n"));
}

void TestSaveLoad::loadLeavesEntryAlone()
{
    acceptQuestions(*form, 3);
    form->setFieldText(Field::Edit1, "Rozpisana otazka");
    form->CheckBox1->setChecked(true);
    QVERIFY(writeFile(path(QStringLiteral("a.TXT")), "x\r\n"));
    dialogs->chosenFile = path(QStringLiteral("a.TXT"));
    form->N1Click();

    QCOMPARE(PendingBlock, records(1, 3));
    QCOMPARE(QuestionNumber, 4);
    QCOMPARE(form->Edit1->text(), QStringLiteral("Rozpisana otazka"));
    QCOMPARE(form->Label4->text(), QStringLiteral("48"));
    QVERIFY(form->CheckBox1->isChecked());
    QCOMPARE(QDir::currentPath(), QDir(dir->path()).canonicalPath());
}

void TestSaveLoad::loadFailures()
{
    form->Richedit1->setContent("ostava\r\n");
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("priecinok.txt")));
    for (const QString &name : {QStringLiteral("neexistuje.txt"), QStringLiteral("priecinok.txt")}) {
        dialogs->messages.clear();
        dialogs->chosenFile = path(name);
        form->N1Click();
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY2(dialogs->messages.first().contains(name), qPrintable(dialogs->messages.first()));
        QCOMPARE(form->Richedit1->content(), QByteArray("ostava\r\n"));
        QVERIFY(form->isEnabled());
    }
}

// The real dialog: one filter, any case of .txt, an existing file only, the current folder kept.
void TestSaveLoad::realFileDialog()
{
    QVERIFY(writeFile(path(kTextFileName), "a\r\n"));
    QVERIFY(writeFile(path(QStringLiteral("STARE.TXT")), "b\r\n"));
    QVERIFY(writeFile(path(QStringLiteral("obraz.hex")), "c\r\n"));
    dialogs.reset();

    QStringList listed;
    QStringList filters;
    bool existingOnly = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        filters = dialog->nameFilters();
        existingOnly = dialog->fileMode() == QFileDialog::ExistingFile;
        auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
        (void)QTest::qWaitFor([&] { return view && view->model()->rowCount(view->rootIndex()) >= 2; }, 5000);
        for (int row = 0; view && row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("STARE.TXT"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    const QString chosen = Dialogs::instance().chooseTextFile(form.get());

    QCOMPARE(filters, QStringList{QStringLiteral("TXT subory (*.txt)")});
    QVERIFY(existingOnly);
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("STARE.TXT"), kTextFileName}));
    QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("STARE.TXT"));
    QCOMPARE(QDir::currentPath(), QDir(dir->path()).canonicalPath());
    dialogs = std::make_unique<FakeDialogs>();
}

// A file name that looks like markup is shown as it is, in the real box.
void TestSaveLoad::realMessageBoxShowsPlainText()
{
    // Only the file dialog answered by the test; the message box is the real one.
    class ChosenFileOnly : public Dialogs
    {
    public:
        QString chooseTextFile(QWidget *) override { return chosen; }
        QString chosen;
    };
    dialogs.reset();
    ChosenFileOnly real;
    Dialogs::setInstance(&real);
    const QString name = QStringLiteral("<h1><font color=red>DISK FORMATTED</font></h1>.txt");
    real.chosen = path(name); // does not exist

    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        format = box->textFormat();
        shown = box->text();
        box->accept();
    });
    form->N1Click();
    Dialogs::setInstance(nullptr);
    dialogs = std::make_unique<FakeDialogs>();

    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path(name)));
}

// Ctrl+U chooses the earlier sets; the choice is the folder's, and the next window in the folder
// checks against the same files. A cancelled dialog changes nothing.
void TestSaveLoad::earlierSetsKey()
{
    QVERIFY(QDir().mkpath(path(QStringLiteral("minule"))));
    const QString old = path(QStringLiteral("minule/texty.txt"));
    QVERIFY(writeFile(old, records(1, 3) + "\r\n"));
    QAction *key = form->findChild<QAction *>(QStringLiteral("EarlierSetsKey"));
    QVERIFY(key);
    QCOMPARE(key->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    // The questions records() writes, folded.
    const QByteArray question = records(2, 1).left(64).trimmed();
    std::string folded;
    foldText(std::string_view(question.constData(), std::size_t(question.size())), folded);
    QVERIFY(!folded.empty());
    QVERIFY(!form->earlierQuestions().find(folded));

    dialogs->chosenEarlier = {old};
    key->trigger();
    QCOMPARE(dialogs->earlierDialogs, 1);
    QCOMPARE(dialogs->messages,
             QStringList{QStringLiteral("Otazky sa porovnaju so starymi sadami: minule/texty.txt")});
    const UsedQuestions::Use *use = form->earlierQuestions().find(folded);
    QVERIFY(use);
    QCOMPARE(use->number.question, 2);

    dialogs->earlierCancelled = true;
    dialogs->chosenEarlier = {};
    key->trigger();
    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY(form->earlierQuestions().find(folded));

    form = std::make_unique<TForm1>();
    QVERIFY(form->earlierQuestions().find(folded));
}

// Save's closing box: before "Uz to je hotove.", one line with the questions that have any
// warning, by their numbers in the game; the Save goes on all the same.
void TestSaveLoad::saveNamesWarnedQuestions_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("warned");
    const auto record = [](const QByteArray &question, const QByteArray &digits, char correct) {
        const auto pad = [](const QByteArray &t, int w) { return t + QByteArray(w - t.size(), ' '); };
        return pad(question, 64) + pad("a)Prva", 16) + pad("b)Druha", 16) + pad("c)Tretia", 16) +
               pad("d)Stvrta", 16) + pad("Volaj mi", 16) + digits + "AB" + correct;
    };
    QByteArray clean;
    for (int i = 0; i < 4; ++i)
        clean += record("Otazka " + QByteArray::number(i + 1) + "?", "10205020", "AB"[i % 2]);
    QTest::newRow("nothing to warn of: no line") << clean << QStringList();
    QByteArray warned = clean;
    // 1/2 asked again at 1/4; 1/3's percentages of one digit in C.
    warned.replace(3 * 155, 9, "OTAZKA 2?");
    warned.replace(2 * 155 + 144, 8, "1075510");
    QTest::newRow("the same question twice, and a percentage of one digit")
        << warned << QStringList{QStringLiteral("Pozor: 3 otazky maju upozornenia: 1/2, 1/3, 1/4 (Ctrl+L)")};
}

void TestSaveLoad::saveNamesWarnedQuestions()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, warned);
    QVERIFY(form->Richedit1->setContent(text + "\r\n"));
    form->Button9->click();
    QCOMPARE(dialogs->savedWarned, warned);
    QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
    QCOMPARE(readFile(path(kTextFileName)), text + "\r\n\r\n");
}

QTEST_MAIN(TestSaveLoad)
#include "tst_saveload.moc"

void TestSaveLoad::unknownTextAsked_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("count"); // as the question says it
    QTest::addColumn<int>("answer");       // Dialogs::Answer
    QTest::addColumn<QByteArray>("expected");

    const QByteArray twenty = records(1, 20) + "\r\n";
    const QByteArray typed = records(21, 2) + "\r\n";
    QTest::newRow("20 questions, Yes: the two typed come after them")
        << twenty << QByteArray("20 otazok") << int(Dialogs::Answer::Yes) << twenty + typed;
    QTest::newRow("20 questions, No: the two alone, the 20 set aside")
        << twenty << QByteArray("20 otazok") << int(Dialogs::Answer::No) << typed;
    QTest::newRow("20 questions, Cancel: both files untouched")
        << twenty << QByteArray("20 otazok") << int(Dialogs::Answer::Cancel) << twenty;
    const QByteArray lines = "Stara sada\r\n\r\nDruhy riadok\r\n";
    QTest::newRow("no question in it: its lines are counted, Yes")
        << lines << QByteArray("2 riadky") << int(Dialogs::Answer::Yes) << lines + typed;
    QTest::newRow("no question in it, No")
        << lines << QByteArray("2 riadky") << int(Dialogs::Answer::No) << typed;
}

// A new run in a folder whose texty.txt it never loaded nor wrote asks before its first Save.
void TestSaveLoad::unknownTextAsked()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, count);
    QFETCH(int, answer);
    QFETCH(QByteArray, expected);
    const QByteArray oldHex = "stary obraz\r\n";
    QVERIFY(writeFile(path(kTextFileName), old));
    QVERIFY(writeFile(path(kHexFileName), oldHex));
    dialogs->threeWayAnswer = Dialogs::Answer(answer);
    acceptQuestion(*form, 21);
    acceptQuestion(*form, 22);

    form->Save1Click();

    QCOMPARE(dialogs->threeWayQuestions, QStringList{replaceQuestion(count.constData())});
    QCOMPARE(readFile(path(kTextFileName)), expected);
    const QStringList textAside = keptAside(kTextFileName);
    const QStringList hexAside = keptAside(kHexFileName);
    const auto removeAside = qScopeGuard([&] {
        for (const QString &file : textAside + hexAside)
            QFile::remove(file);
    });
    if (Dialogs::Answer(answer) == Dialogs::Answer::Cancel) {
        QCOMPARE(readFile(path(kHexFileName)), oldHex);
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(PendingBlock, records(21, 2));
        QVERIFY(form->Richedit1->content().isEmpty());
        QVERIFY(form->isEnabled());
    } else {
        QCOMPARE(imageFromHex(readFile(path(kHexFileName))), imageOf(expected));
        QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
    }
    if (Dialogs::Answer(answer) == Dialogs::Answer::No) {
        // Set aside byte for byte, and named in the message after the Save.
        QCOMPARE(textAside.size(), 1);
        QCOMPARE(hexAside.size(), 1);
        QCOMPARE(readFile(textAside.first()), old);
        QCOMPARE(readFile(hexAside.first()), oldHex);
        QCOMPARE(dialogs->messages.size(), 2);
        QVERIFY2(dialogs->messages.first().contains(textAside.first()) &&
                     dialogs->messages.first().contains(hexAside.first()),
                 qPrintable(dialogs->messages.first()));
    } else {
        QVERIFY(textAside.isEmpty());
        QVERIFY(hexAside.isEmpty());
    }

    // A Save after one that wrote asks nothing more; after Cancel it asks again.
    dialogs->messages.clear();
    dialogs->threeWayAnswer = Dialogs::Answer::Cancel;
    form->Save1Click();
    const bool cancelled = Dialogs::Answer(answer) == Dialogs::Answer::Cancel;
    QCOMPARE(dialogs->threeWayQuestions.size(), cancelled ? 2 : 1);
    QCOMPARE(readFile(path(kTextFileName)), expected);
    QCOMPARE(dialogs->messages, cancelled ? QStringList() : QStringList{QStringLiteral("Uz to je hotove.")});
}

// A texty.txt the run loaded, or wrote, is replaced unasked, as long as nobody changes it on disk.
void TestSaveLoad::knownTextNotAsked()
{
    const QByteArray twenty = records(1, 20) + "\r\n";
    QVERIFY(writeFile(path(kTextFileName), twenty));
    dialogs->chosenFile = path(kTextFileName);
    dialogs->threeWayAnswer = Dialogs::Answer::Cancel;

    form->N1Click();
    acceptQuestion(*form, 21);
    form->Save1Click();
    QVERIFY(dialogs->threeWayQuestions.isEmpty());
    const QByteArray once = twenty + records(21, 1) + "\r\n";
    QCOMPARE(readFile(path(kTextFileName)), once);

    acceptQuestion(*form, 22);
    form->Save1Click();
    QVERIFY(dialogs->threeWayQuestions.isEmpty());
    const QByteArray twice = once + records(22, 1) + "\r\n";
    QCOMPARE(readFile(path(kTextFileName)), twice);

    // Another program adds a question to the file: it is no longer the one the run wrote.
    QVERIFY(writeFile(path(kTextFileName), twice + records(30, 1) + "\r\n"));
    acceptQuestion(*form, 23);
    form->Save1Click();
    QCOMPARE(dialogs->threeWayQuestions, QStringList{replaceQuestion("23 otazok")});
    QCOMPARE(readFile(path(kTextFileName)), twice + records(30, 1) + "\r\n");
}

// Yes puts the folder's texty.txt into the text box; what the box held instead is kept aside
// first and named, never dropped.
void TestSaveLoad::yesKeepsTheTextBoxAside()
{
    const QByteArray typedIntoBox = "Poznamka operatora";
    QVERIFY(form->Richedit1->setContent(typedIntoBox));
    const QByteArray twenty = records(1, 20) + "\r\n";
    QVERIFY(writeFile(path(kTextFileName), twenty));
    dialogs->threeWayAnswer = Dialogs::Answer::Yes;
    acceptQuestion(*form, 21);

    form->Save1Click();

    QCOMPARE(dialogs->threeWayQuestions, QStringList{replaceQuestion("20 otazok")});
    QCOMPARE(readFile(path(kTextFileName)), twenty + records(21, 1) + "\r\n");
    const QStringList boxAside = keptAside(QStringLiteral("okno.txt"));
    const auto removeAside = qScopeGuard([&] {
        for (const QString &file : boxAside)
            QFile::remove(file);
    });
    QCOMPARE(boxAside.size(), 1);
    QCOMPARE(readFile(boxAside.first()), typedIntoBox + "\r\n"); // as texty.txt would hold it
    QCOMPARE(dialogs->messages.size(), 2);
    QVERIFY2(dialogs->messages.first().contains(boxAside.first()), qPrintable(dialogs->messages.first()));
    QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
}
