// SPDX-License-Identifier: MIT
// What each Save adds to the text box, through every sequence of accepts, Saves, Loads and kills
// that matters, without a window: the text box is a byte array here, as "texty.txt" holds it, and
// the files are what the last Save that could write them left. Then the question a Save asks
// about a texty.txt the run does not know, on real files in a scratch folder.

#include "ByteDocument.h"
#include "EarlierSets.h"
#include "EntryState.h"
#include "FilePair.h"
#include "KnownText.h"
#include "RecoveryCodec.h"
#include "SaveCommand.h"
#include "SaveRules.h"
#include "StripTexts.h"
#include "TestFiles.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

using namespace zbornik;

using Lines = QList<QByteArray>;

class TestSaveRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sequences_data();
    void sequences();
    void askingChangesNothing();
    void initTestCase();
    void cleanupTestCase();
    void saveQuestion_data();
    void saveQuestion();
    void unsavableTextBox();
    void questionCounts_data();
    void questionCounts();
    void warnedLine_data();
    void warnedLine();
    void earlierSetsKeptPerFolder();

private:
    QTemporaryDir scratch_;
    QString folderBefore_;
    QByteArray homeBefore_, dataBefore_;
};

// Steps, separated by spaces: "q" accepts a question (records are Q1, Q2...), "save" saves,
// "load:TEXT" loads a file holding TEXT ("|" is a line break), "load:texty.txt" loads the file
// the last Save wrote, "block" makes every Save's files fail to be written until "unblock",
// "kill" ends the run and starts the next with its recovery copy (answered Yes), as the window
// writes and reads it, "undo" asks to take the newest question back.
void TestSaveRules::sequences_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<Lines>>("added"); // the lines each Save added, in order
    QTest::addColumn<QByteArray>("file");    // texty.txt at the end
    QTest::addColumn<int>("written");        // how much of PendingBlock the files hold, by the entry state

    QTest::newRow("first Save, nothing accepted: one empty line")
        << "save" << QList<Lines>{{""}} << QByteArray("\r\n") << 0;
    QTest::newRow("first Save: every question as one line")
        << "q q save" << QList<Lines>{{"Q1Q2"}} << QByteArray("Q1Q2\r\n") << 4;
    QTest::newRow("Save with nothing new adds nothing")
        << "q save save" << QList<Lines>{{"Q1"}, {}} << QByteArray("Q1\r\n") << 2;
    QTest::newRow("Save after new questions adds only those")
        << "q save q q save" << QList<Lines>{{"Q1"}, {"Q2Q3"}} << QByteArray("Q1\r\nQ2Q3\r\n") << 6;
    QTest::newRow("Load of the file just saved adds nothing twice")
        << "q save load:texty.txt q save" << QList<Lines>{{"Q1"}, {"Q2"}} << QByteArray("Q1\r\nQ2\r\n") << 4;
    QTest::newRow("Load of another file keeps this run's lines")
        << "q save load:Ina|sada| q save" << QList<Lines>{{"Q1"}, {"Q1", "Q2"}}
        << QByteArray("Ina\r\nsada\r\nQ1\r\nQ2\r\n") << 4;
    QTest::newRow("Load of an empty file brings the saved line back")
        << "q save load: save" << QList<Lines>{{"Q1"}, {"Q1"}} << QByteArray("Q1\r\n") << 2;
    QTest::newRow("Load before the first Save: the new line follows the file")
        << "load:Stara| q save" << QList<Lines>{{"Q1"}} << QByteArray("Stara\r\nQ1\r\n") << 2;
    QTest::newRow("a line held only inside another line is brought back")
        << "q save load:xQ1| save" << QList<Lines>{{"Q1"}, {"Q1"}} << QByteArray("xQ1\r\nQ1\r\n") << 2;
    QTest::newRow("failed Save, then a retry writes it without adding it again")
        << "q block save unblock save" << QList<Lines>{{"Q1"}, {}} << QByteArray("Q1\r\n") << 2;
    QTest::newRow("failed Save, a Load, then a Save brings the line back")
        << "q block save unblock load:X| save" << QList<Lines>{{"Q1"}, {"Q1"}} << QByteArray("X\r\nQ1\r\n")
        << 2;
    QTest::newRow("two Loads in a row: the second file and this run's lines")
        << "q save load:A| load:B| q save" << QList<Lines>{{"Q1"}, {"Q1", "Q2"}}
        << QByteArray("B\r\nQ1\r\nQ2\r\n") << 4;
    QTest::newRow("a failed Save leaves the files' share where it was")
        << "q save q block save" << QList<Lines>{{"Q1"}, {"Q2"}} << QByteArray("Q1\r\n") << 2;
    QTest::newRow("a kill before any Save: the first Save still adds its empty line")
        << "q kill save" << QList<Lines>{{"Q1"}} << QByteArray("Q1\r\n") << 2;
    QTest::newRow("a kill after a Save that added nothing: no empty line again")
        << "save kill save" << QList<Lines>{{""}, {}} << QByteArray("\r\n") << 0;
    QTest::newRow("saved, a question, a kill: the next Save adds only that one")
        << "q save q kill save" << QList<Lines>{{"Q1"}, {"Q2"}} << QByteArray("Q1\r\nQ2\r\n") << 2;
    QTest::newRow("failed Save, a kill: the retry adds nothing the text box holds")
        << "q block save kill unblock save" << QList<Lines>{{"Q1"}, {}} << QByteArray("Q1\r\n") << 2;
    QTest::newRow("failed Save, a kill, one question more: only that one is added")
        << "q block save kill unblock q save" << QList<Lines>{{"Q1"}, {"Q2"}} << QByteArray("Q1\r\nQ2\r\n")
        << 4;
    QTest::newRow("failed Save, a kill: a question the text box holds is not taken back")
        << "q block save kill undo q unblock save" << QList<Lines>{{"Q1"}, {"Q2"}}
        << QByteArray("Q1\r\nQ2\r\n") << 4;
    QTest::newRow("a question since the failed Save, a kill: undo takes back that one alone")
        << "q block save q kill undo unblock save" << QList<Lines>{{"Q1"}, {}} << QByteArray("Q1\r\n") << 2;
}

void TestSaveRules::sequences()
{
    QFETCH(QString, steps);
    QFETCH(QList<Lines>, added);
    QFETCH(QByteArray, file);
    QFETCH(int, written);

    entryState().reset();
    QByteArray content;
    QByteArray textFile; // "texty.txt" as the last Save that could write its files left it
    bool blocked = false;
    int questions = 0;
    QList<Lines> seen;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("q")) {
            entryState().accept("Q" + QByteArray::number(++questions));
        } else if (step == QLatin1String("save")) {
            const Lines lines = entryState().takeLines(content);
            seen.append(lines);
            content = SaveRules::withLines(content, lines);
            if (!blocked)
                textFile = content;
            entryState().saved(!blocked);
        } else if (step == QLatin1String("load:texty.txt")) {
            content = textFile;
            entryState().loaded();
        } else if (step.startsWith(QLatin1String("load:"))) {
            content = step.mid(5).toLatin1().replace('|', "\r\n");
            entryState().loaded();
        } else if (step == QLatin1String("kill")) {
            // What the window's recovery copy carries, and the new run's Yes.
            UnsavedWork run;
            run.records = entryState().unsavedRecords();
            run.questionNumber = QuestionNumber;
            run.seriesNumber = SeriesNumber;
            run.savedOnce = entryState().savedOnce();
            if (content != textFile) {
                run.textBox = content;
                run.recordsInTextBox =
                    std::max<qsizetype>(0, entryState().inTextBoxUpTo() - entryState().writtenUpTo());
            }
            QString fault;
            const std::optional<UnsavedWork> copy = decodeRecovery(encodeRecovery(run), &fault);
            QVERIFY2(copy, qPrintable(fault));
            entryState().reset();
            entryState().restore(copy->records, copy->questionNumber, copy->seriesNumber, {},
                                 bool(copy->textBox), copy->savedOnce, copy->recordsInTextBox);
            content = copy->textBox.value_or(textFile);
        } else if (step == QLatin1String("undo")) {
            if (entryState().takeBack(1))
                --questions;
        } else if (step == QLatin1String("block")) {
            blocked = true;
        } else if (step == QLatin1String("unblock")) {
            blocked = false;
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
    QCOMPARE(seen, added);
    QCOMPARE(textFile, file);
    QCOMPARE(entryState().writtenUpTo(), qsizetype(written));
}

// The window asks what the next Save would add to show it before anything is saved: asking
// twice gives the same answer and leaves the Save itself as it would have been.
void TestSaveRules::askingChangesNothing()
{
    EntryState &rules = entryState();
    rules.reset();
    rules.accept("Q1");
    rules.accept("Q2");
    QCOMPARE(rules.linesToAdd({}), Lines{"Q1Q2"});
    QCOMPARE(rules.linesToAdd({}), Lines{"Q1Q2"});
    QCOMPARE(rules.takeLines({}), Lines{"Q1Q2"});
    QCOMPARE(rules.linesToAdd("Q1Q2\r\n"), Lines{});
    rules.loaded();
    QCOMPARE(rules.linesToAdd("Ina\r\n"), Lines{"Q1Q2"});
    QCOMPARE(rules.linesToAdd("Ina\r\n"), Lines{"Q1Q2"});
}

void TestSaveRules::initTestCase()
{
    QVERIFY(scratch_.isValid());
    // The kept-aside copies go to the data folder: a scratch one, never the real HOME's.
    homeBefore_ = qgetenv("HOME");
    dataBefore_ = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", QFile::encodeName(scratch_.filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch_.filePath(QStringLiteral("data"))));
    QVERIFY(QDir().mkpath(scratch_.filePath(QStringLiteral("home"))));
    QVERIFY(QDir().mkpath(scratch_.filePath(QStringLiteral("data"))));
    folderBefore_ = QDir::currentPath();
}

void TestSaveRules::cleanupTestCase()
{
    QDir::setCurrent(folderBefore_);
    qputenv("HOME", homeBefore_);
    qputenv("XDG_DATA_HOME", dataBefore_);
}

namespace {

// Every file kept aside under the scratch data folder whose name has `part`: its bytes, or empty.
QList<QByteArray> keptAside(const QString &data, const QString &part, QString *path)
{
    QList<QByteArray> found;
    QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (QFileInfo(file).fileName().contains(part)) {
            found.append(testfiles::readFile(file));
            *path = file;
        }
    }
    return found;
}

} // namespace

// How the run knows the folder's texty.txt: "none" (never loaded or written), "known" (loaded as
// it stands), "changed" (loaded, then written over by another program), "absent" (no file).
void TestSaveRules::saveQuestion_data()
{
    QTest::addColumn<QString>("knows");
    QTest::addColumn<QByteArray>("onDisk"); // texty.txt in the folder
    QTest::addColumn<QByteArray>("hex");    // temxyzbg.hex beside it; empty: none
    QTest::addColumn<QByteArray>("box");    // the text box before Save
    QTest::addColumn<bool>("holds");        // the text box takes the file's text
    QTest::addColumn<QString>("answer");    // to the question, if it comes
    QTest::addColumn<int>("asked"); // the lines the text names (2 to 4, none a question); 0: not asked
    QTest::addColumn<bool>("go");   // the Save goes on to write
    QTest::addColumn<QByteArray>("boxAfter");
    QTest::addColumn<QByteArray>("textAside"); // texty.txt kept aside; empty: none
    QTest::addColumn<QByteArray>("hexAside");  // the image kept aside; empty: none
    QTest::addColumn<QByteArray>("boxAside");  // the text box kept aside; empty: none

    const QByteArray old = "Stara\r\nsada\r\n";
    const QByteArray hex = ":00000001FF\r\n";
    const QByteArray box = "Moja\r\n";
    // clang-format off
    QTest::newRow("no texty.txt: nothing asked")
        << "absent" << QByteArray() << QByteArray() << box << true << "Cancel"
        << 0 << true << box << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("known texty.txt: replaced unasked")
        << "known" << old << hex << box << true << "Cancel"
        << 0 << true << box << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("unknown with empty lines only: replaced unasked")
        << "none" << QByteArray("\r\n\r\n") << hex << box << true << "Cancel"
        << 0 << true << box << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("unknown, Yes: the file in the text box, the box kept aside")
        << "none" << old << hex << box << true << "Yes"
        << 2 << true << old << QByteArray() << QByteArray() << box;
    QTest::newRow("unknown, Yes, the box holds the file already: nothing kept aside")
        << "none" << old << hex << old << true << "Yes"
        << 2 << true << old << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("unknown, Yes, an empty box: nothing kept aside")
        << "none" << old << hex << QByteArray() << true << "Yes"
        << 2 << true << old << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("unknown, Yes, the box cannot take the file: nothing saved, the box kept aside")
        << "none" << old << hex << box << false << "Yes"
        << 2 << false << box << QByteArray() << QByteArray() << box;
    QTest::newRow("unknown, No: both files kept aside, the box stays")
        << "none" << old << hex << box << true << "No"
        << 2 << true << box << old << hex << QByteArray();
    QTest::newRow("unknown, No, no image: the text alone kept aside")
        << "none" << old << QByteArray() << box << true << "No"
        << 2 << true << box << old << QByteArray() << QByteArray();
    QTest::newRow("unknown, Cancel: nothing saved, nothing kept")
        << "none" << old << hex << box << true << "Cancel"
        << 2 << false << box << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("changed on disk since it was loaded, Yes: asked as unknown")
        << "changed" << old << hex << box << true << "Yes"
        << 3 << true << QByteArray("Stara\r\nsada\r\ninak\r\n") << QByteArray() << QByteArray() << box;
    QTest::newRow("changed on disk, No: kept aside as it is now")
        << "changed" << old << hex << box << true << "No"
        << 3 << true << box << QByteArray("Stara\r\nsada\r\ninak\r\n") << hex << QByteArray();
    QTest::newRow("changed on disk, Cancel")
        << "changed" << old << hex << box << true << "Cancel"
        << 3 << false << box << QByteArray() << QByteArray() << QByteArray();
    // clang-format on
}

void TestSaveRules::saveQuestion()
{
    QFETCH(QString, knows);
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, hex);
    QFETCH(QByteArray, box);
    QFETCH(bool, holds);
    QFETCH(QString, answer);
    QFETCH(int, asked);
    QFETCH(bool, go);
    QFETCH(QByteArray, boxAfter);
    QFETCH(QByteArray, textAside);
    QFETCH(QByteArray, hexAside);
    QFETCH(QByteArray, boxAside);

    // A folder and a data folder of its own for each row.
    const QString folder = scratch_.filePath(
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    const QString data = scratch_.filePath(QStringLiteral("data"));
    QVERIFY(QDir(data).removeRecursively());
    QVERIFY(QDir().mkpath(data));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir::setCurrent(folder));
    entryState().reset();
    if (knows != QLatin1String("absent"))
        QVERIFY(testfiles::writeFile(kTextFileName, onDisk));
    if (!hex.isEmpty())
        QVERIFY(testfiles::writeFile(kHexFileName, hex));
    if (knows == QLatin1String("known") || knows == QLatin1String("changed"))
        entryState().loaded(stampOf(kTextFileName, onDisk));
    if (knows == QLatin1String("changed"))
        QVERIFY(testfiles::writeFile(kTextFileName, onDisk + "inak\r\n"));
    const QByteArray fileBefore = testfiles::readFile(kTextFileName);

    ByteDocument document;
    document.bytes = box;
    document.holds = holds;
    QStringList questions;
    const SaveStart start = startSave(entryState(), document, [&](const QString &question) {
        questions.append(question);
        return answer == QLatin1String("Yes")  ? SaveAnswer::Yes
               : answer == QLatin1String("No") ? SaveAnswer::No
                                               : SaveAnswer::Cancel;
    });

    const QStringList expectedQuestions =
        asked == 0
            ? QStringList()
            : QStringList{QStringLiteral("texty.txt v tomto priecinku ma %1 riadky, ktore v okne nie su. "
                                         "Pridat nove otazky za ne?")
                              .arg(asked)};
    QCOMPARE(questions, expectedQuestions);
    QCOMPARE(start.go, go);
    QCOMPARE(document.bytes, boxAfter);
    // The question only decides: the folder's files are as they were.
    QCOMPARE(testfiles::readFile(kTextFileName), fileBefore);

    QString textPath, hexPath, boxPath;
    const QList<QByteArray> texts = keptAside(data, QStringLiteral(".texty.txt."), &textPath);
    const QList<QByteArray> hexes = keptAside(data, QStringLiteral(".temxyzbg.hex."), &hexPath);
    const QList<QByteArray> boxes = keptAside(data, QStringLiteral(".okno.txt."), &boxPath);
    QCOMPARE(texts, textAside.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{textAside});
    QCOMPARE(hexes, hexAside.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{hexAside});
    QCOMPARE(boxes, boxAside.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{boxAside});

    // What the operator is told: after a Save that goes, where its copies are; before one that
    // does not, why (nothing after a Cancel).
    QString said;
    if (!hexAside.isEmpty())
        said = QStringLiteral("Povodne subory su odlozene ako \"%1\" a \"%2\".").arg(textPath, hexPath);
    else if (!textAside.isEmpty())
        said = QStringLiteral("Povodny texty.txt je odlozeny ako \"%1\".").arg(textPath);
    else if (!boxAside.isEmpty() && go)
        said = QStringLiteral("Text, ktory bol v okne, je odlozeny ako \"%1\".").arg(boxPath);
    QCOMPARE(start.keptAside, go ? said : QString());
    const QString refusal =
        !holds ? QStringLiteral("Cannot load file \"texty.txt\". The text box cannot hold its "
                                "text unchanged; it keeps what it had.")
               : QString();
    QCOMPARE(start.message, go ? QString() : refusal);

    // Yes makes the folder's file the one the run knows, so the next Save replaces it unasked.
    const bool loaded = answer == QLatin1String("Yes") && go && asked > 0;
    const TextStamp now = stampOf(kTextFileName, fileBefore);
    QCOMPARE(!now.isNull() && entryState().knownText() == now, loaded || knows == QLatin1String("known"));
    if (loaded)
        QVERIFY(!entryState().textBoxDiffers());
}

// A text box holding a character windows-1250 has no byte for is not saved, and nothing is taken.
void TestSaveRules::unsavableTextBox()
{
    entryState().reset();
    entryState().accept("Q1");
    ByteDocument document;
    document.bytes = "Moja\r\n";
    document.encodable = false;
    const SaveLines refused = takeSaveLines(entryState(), document);
    QCOMPARE(
        refused.error,
        QStringLiteral("Cannot save: the text box holds a character that windows-1250 has no byte for."));
    QCOMPARE(refused.lines, Lines{});
    document.encodable = true;
    const SaveLines taken = takeSaveLines(entryState(), document);
    QCOMPARE(taken.error, QString());
    QCOMPARE(taken.before, QByteArray("Moja\r\n"));
    QCOMPARE(taken.lines, Lines{"Q1"});
}

// The count of the question in Slovak grammar: one, two to four, five and more; lines where the
// file holds no question.
void TestSaveRules::questionCounts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("question");
    const auto records = [](int n) {
        QByteArray r;
        for (int i = 0; i < n; ++i)
            r += QByteArray("Kto?").leftJustified(64) + QByteArray("a)Ja").leftJustified(16) +
                 QByteArray("b)Ty").leftJustified(16) + QByteArray("c)On").leftJustified(16) +
                 QByteArray("d)Ona").leftJustified(16) + QByteArray("Neviem").leftJustified(16) +
                 "10205020ABA";
        return r + "\r\n";
    };
    const QString start = QStringLiteral("texty.txt v tomto priecinku ma ");
    QTest::newRow("1 question") << records(1)
                                << start + QStringLiteral(
                                               "1 otazku, ktora v okne nie je. Pridat nove otazky za nu?");
    QTest::newRow("2 questions") << records(2)
                                 << start + QStringLiteral(
                                                "2 otazky, ktore v okne nie su. Pridat nove otazky za ne?");
    QTest::newRow("4 questions") << records(4)
                                 << start + QStringLiteral(
                                                "4 otazky, ktore v okne nie su. Pridat nove otazky za ne?");
    QTest::newRow("5 questions") << records(5)
                                 << start + QStringLiteral(
                                                "5 otazok, ktore v okne nie su. Pridat nove otazky za ne?");
    QTest::newRow("1 line, no question")
        << QByteArray("Poznamka\r\n")
        << start + QStringLiteral("1 riadok, ktory v okne nie je. Pridat nove otazky za neho?");
    QTest::newRow("3 lines, no question")
        << QByteArray("a\r\n\r\nb\r\nc\r\n")
        << start + QStringLiteral("3 riadky, ktore v okne nie su. Pridat nove otazky za ne?");
    QTest::newRow("5 lines, no question")
        << QByteArray("a\nb\nc\nd\ne\n")
        << start + QStringLiteral("5 riadkov, ktore v okne nie su. Pridat nove otazky za ne?");
}

void TestSaveRules::questionCounts()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, question);
    QCOMPARE(unknownTextQuestion(questionsIn(text)), question);
}

// The Save message's line about the questions with warnings: each named as the game numbers it,
// five at most and then how many more, the count in Slovak grammar.
void TestSaveRules::warnedLine_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("line");
    QTest::newRow("none: no line") << QStringList() << QString();
    QTest::newRow("one") << QStringList{QStringLiteral("3/10")}
                         << QStringLiteral("Pozor: 1 otazka ma upozornenia: 3/10 (Ctrl+L)");
    QTest::newRow("three") << QStringList{QStringLiteral("1/4"), QStringLiteral("2/9"),
                                          QStringLiteral("3/10")}
                           << QStringLiteral("Pozor: 3 otazky maju upozornenia: 1/4, 2/9, 3/10 (Ctrl+L)");
    QStringList five, six, twelve;
    for (int i = 1; i <= 12; ++i) {
        const QString n = QStringLiteral("1/%1").arg(i);
        if (i <= 5)
            five << n;
        if (i <= 6)
            six << n;
        twelve << n;
    }
    QTest::newRow("five: all named")
        << five << QStringLiteral("Pozor: 5 otazok ma upozornenia: 1/1, 1/2, 1/3, 1/4, 1/5 (Ctrl+L)");
    QTest::newRow("six: five named and one more")
        << six
        << QStringLiteral("Pozor: 6 otazok ma upozornenia: 1/1, 1/2, 1/3, 1/4, 1/5 a 1 dalsia (Ctrl+L)");
    QTest::newRow("twelve: five named and seven more")
        << twelve
        << QStringLiteral("Pozor: 12 otazok ma upozornenia: 1/1, 1/2, 1/3, 1/4, 1/5 a 7 dalsich (Ctrl+L)");
}

void TestSaveRules::warnedLine()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, line);
    QCOMPARE(warnedQuestionsLine(numbers), line);
}

// The earlier sets chosen in one working folder are that folder's: another folder has its own,
// and the files' questions are read with their folder and name to say where they were.
void TestSaveRules::earlierSetsKeptPerFolder()
{
    const QString first = scratch_.filePath(QStringLiteral("vecer1"));
    const QString second = scratch_.filePath(QStringLiteral("vecer2"));
    QVERIFY(QDir().mkpath(first));
    QVERIFY(QDir().mkpath(second));
    const QString old = QDir(first).filePath(QStringLiteral("texty.txt"));
    const QByteArray record = QByteArray("Kto napisal Hamleta?").leftJustified(64) +
                              QByteArray("a)Ja").leftJustified(16) + QByteArray("b)Ty").leftJustified(16) +
                              QByteArray("c)On").leftJustified(16) + QByteArray("d)Ona").leftJustified(16) +
                              QByteArray("Neviem").leftJustified(16) + "10205020ABA";
    QVERIFY(testfiles::writeFile(old, QByteArray("Poznamka\r\n") + record + record + "\r\n"));

    QVERIFY(QDir::setCurrent(second));
    QCOMPARE(earlierSets(), QStringList());
    QCOMPARE(setEarlierSets({old, QStringLiteral("../vecer1/nie.txt")}), QString());
    QCOMPARE(earlierSets(), (QStringList{old, QDir(first).filePath(QStringLiteral("nie.txt"))}));
    QVERIFY(QDir::setCurrent(first));
    QCOMPARE(earlierSets(), QStringList());
    QVERIFY(QDir::setCurrent(second));
    QCOMPARE(earlierSets().size(), 2);

    QStringList problems;
    const UsedQuestions used = readEarlierSets(earlierSets(), &problems);
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.constFirst().contains(QLatin1String("nie.txt")), qPrintable(problems.constFirst()));
    std::string folded;
    foldText("kto napisal hamleta", folded);
    const UsedQuestions::Use *use = used.find(folded);
    QVERIFY(use != nullptr);
    QCOMPARE(QString::fromStdString(used.fileName(use->file)), QStringLiteral("vecer1/texty.txt"));
    QCOMPARE(use->number.question, 1);

    QCOMPARE(setEarlierSets({}), QString());
    QCOMPARE(earlierSets(), QStringList());
}

QTEST_GUILESS_MAIN(TestSaveRules)
#include "tst_saverules.moc"
