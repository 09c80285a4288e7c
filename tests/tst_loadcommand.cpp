// SPDX-License-Identifier: MIT
// Load without a window: what the text box holds after it, what the operator is asked and told,
// where the run works, what the entry state knows of the file, and the numbering it goes on with;
// then the folder's texty.txt offered at start. The text box is a byte buffer, the files are real
// files in a scratch folder, and the operator answers from a list.

#include "ByteDocument.h"
#include "EntryState.h"
#include "FilePair.h"
#include "KnownText.h"
#include "LoadCommand.h"
#include "TestFiles.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace zbornik;

namespace {

// A question record as the layout has it: the question in 64 characters, the four answers and
// the friend's line in 16 each, the four percentages, the 50:50 letters and the correct one.
QByteArray record(int n)
{
    // Each field is left-aligned and filled with spaces to its width, so every record is 64 + 5 ×
    // 16 + 8 + 3 = 155 bytes; record(1) starts with "Otazka cislo 1?" (15 characters) and 49
    // spaces.
    const auto pad = [](const QByteArray &text, int width) {
        return text + QByteArray(width - text.size(), ' ');
    };
    return pad("Otazka cislo " + QByteArray::number(n) + "?", 64) + pad("a)Prva", 16) + pad("b)Druha", 16) +
           pad("c)Tretia", 16) + pad("d)Stvrta", 16) + pad("Volaj mi", 16) + "10208050" + "BDB";
}

// `count` records on one line, as a Save writes them.
QByteArray set(int count)
{
    // Records are joined with no separator between them, and only the line as a whole ends in
    // CRLF, so set(2) + set(1) makes two lines holding 2 and 1 records.
    QByteArray line;
    // Numbering from 1 gives each record of a set its own question text.
    for (int n = 1; n <= count; ++n)
        line += record(n);
    return line + "\r\n";
}

// Answers each question with the next answer of its list (No once the list is used up), and
// moves the run as told.
class Operator final : public LoadOperator
{
public:
    // Consumed from the front, one answer per question, in the order the questions come.
    QList<bool> answers;
    // Every question text, in the order it was put, for comparison with the row's expected list.
    QStringList asked;
    // Each folder workIn was called with, recorded even when the move then fails.
    QStringList movedTo;
    bool moves = true; // the lock of the new folder is this run's
    int stopAt = -1;   // the progress call that answers false
    int progressCalls = 0;

    // Compares before counting, so the zero-based call whose index equals stopAt answers false;
    // with -1 no call matches and reading runs to the end.
    bool progress(int, qint64, qint64) override { return progressCalls++ != stopAt; }
    bool ask(const QString &question) override
    {
        asked.append(question);
        // With the list used up the answer is No, so a row that gives one answer gets No for any
        // further question.
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    bool workIn(const QString &folder) override
    {
        movedTo.append(folder);
        // With moves false the && stops before setCurrent, so the working folder is left as it was
        // while the call still returns false.
        return moves && QDir::setCurrent(folder);
    }
};

} // namespace

class TestLoadCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void load_data();
    void load();
    void offerAtStart_data();
    void offerAtStart();
    void folderNamed_data();
    void folderNamed();

private:
    // A scratch folder made fresh for each test function and row, serving as the working folder
    // while it runs.
    std::unique_ptr<testfiles::ScratchCurrentDir> dir_;
};

// The entry state is shared: entryState() hands back the same object that loadFile changed, so
// accepted questions and the known file of one row would otherwise carry into the next.
void TestLoadCommand::init()
{
    dir_ = std::make_unique<testfiles::ScratchCurrentDir>();
    QVERIFY(dir_->isValid());
    entryState().reset();
}

void TestLoadCommand::cleanup()
{
    // Resetting here too leaves no accepted questions or known file behind after the last row.
    entryState().reset();
    dir_.reset();
}

// Where the file stands: "here" in the working folder, "vecer" in a folder beside it; how it is
// made: "bytes" as given, "none" (not there), "folder" (a folder of that name), "big" (a file
// larger than Load takes, holes only).
void TestLoadCommand::load_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("made");
    QTest::addColumn<QByteArray>("bytes");
    // Each is passed to entryState().accept before the Load, which also moves the numbering on.
    QTest::addColumn<int>("acceptedBefore"); // questions of this run's own before the Load
    QTest::addColumn<bool>("holds");         // the text box takes the text
    // Zero-based: 0 stops at the first progress call.
    QTest::addColumn<int>("stopAt");         // the progress call the operator stops, -1 for none
    QTest::addColumn<bool>("moves");         // the new folder's lock is this run's
    QTest::addColumn<QList<bool>>("answers");
    // Expected: the text box afterwards ("" and the box held "stary obsah\r\n" before: unchanged
    // when not loaded), the questions in order, the start of the message, the numbering, whether
    // the entry state knows the file as the working folder's texty.txt, and where the run works.
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("series");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("movedThere");

    // Expected numbering follows series of 15 questions: 20 questions fill series 1 and 5 of
    // series 2, so the next is question 6 of series 2.
    const QString numbering20 =
        QStringLiteral("Nacitana sada ma 20 otazok. Cislovat dalej od 6. otazky 2. serie?");
    const QList<bool> none;
    const QList<bool> yes{true};
    const QList<bool> no{false};

    // An empty file loads, but there is nothing to number, so nothing is asked and the numbering
    // stays at 1 of series 1.
    QTest::newRow("file empty") << "here"
                                << "sada.txt"
                                << "bytes" << QByteArray() << 0 << true << -1 << true << none << true
                                << QStringList() << QString() << 1 << 1 << false << false;
    QTest::newRow("lines only: no numbering asked")
        << "here"
        << "sada.txt"
        << "bytes" << QByteArray("Poznamky\r\n\r\nk vecernej sade\r\n") << 0 << true << -1 << true << none
        << true << QStringList() << QString() << 1 << 1 << false << false;
    QTest::newRow("20 questions, Yes: number on from 6 of series 2")
        << "here"
        << "sada.txt"
        << "bytes" << set(20) << 0 << true << -1 << true << yes << true << QStringList{numbering20}
        << QString() << 6 << 2 << false << false;
    // The question is still asked; the No answer leaves the numbering at 1 of 1 while the text
    // still loads.
    QTest::newRow("20 questions, No: the numbering stays")
        << "here"
        << "sada.txt"
        << "bytes" << set(20) << 0 << true << -1 << true << no << true << QStringList{numbering20}
        << QString() << 1 << 1 << false << false;
    QTest::newRow("1 question") << "here"
                                << "sada.txt"
                                << "bytes" << set(1) << 0 << true << -1 << true << yes << true
                                << QStringList{QStringLiteral(
                                       "Nacitana sada ma 1 otazku. Cislovat dalej od 2. otazky 1. serie?")}
                                << QString() << 2 << 1 << false << false;
    // 15 questions fill series 1 exactly, so the next is question 1 of series 2.
    QTest::newRow("15 questions: the next series")
        << "here"
        << "sada.txt"
        << "bytes" << set(15) << 0 << true << -1 << true << yes << true
        << QStringList{QStringLiteral("Nacitana sada ma 15 otazok. Cislovat dalej od 1. otazky 2. serie?")}
        << QString() << 1 << 2 << false << false;
    // Records are counted across lines: 2 + 1 = 3 questions, so the next is question 4.
    QTest::newRow("questions on two lines count together")
        << "here"
        << "sada.txt"
        << "bytes" << QByteArray(set(2) + set(1)) << 0 << true << -1 << true << yes << true
        << QStringList{QStringLiteral("Nacitana sada ma 3 otazky. Cislovat dalej od 4. otazky 1. serie?")}
        << QString() << 4 << 1 << false << false;
    // The third record is cut to 100 of its 155 bytes; the file still loads into the text box, but
    // no numbering is offered.
    QTest::newRow("a broken record leaves the count in doubt: nothing asked")
        << "here"
        << "sada.txt"
        << "bytes" << QByteArray(record(1) + record(2) + record(3).left(100) + "\r\n") << 0 << true << -1
        << true << yes << true << QStringList() << QString() << 1 << 1 << false << false;
    // With two questions of the run's own accepted, the numbering has moved to 3 of 1 and no
    // question is asked; renumbered is expected false.
    QTest::newRow("questions of the run's own: their numbering stands")
        << "here"
        << "sada.txt"
        << "bytes" << set(20) << 2 << true << -1 << true << yes << true << QStringList() << QString() << 3
        << 1 << false << false;
    // Only here, with the file named texty.txt in the working folder, is the loaded file expected
    // to be known.
    QTest::newRow("the working folder's texty.txt is known")
        << "here"
        << "texty.txt"
        << "bytes" << set(20) << 0 << true << -1 << true << no << true << QStringList{numbering20}
        << QString() << 1 << 1 << true << false;
    // The file is made only by resizing, so it is checked and refused for its size without its
    // bytes being read.
    QTest::newRow("too big: refused before it is read")
        << "here"
        << "velky.txt"
        << "big" << QByteArray() << 0 << true << -1 << true << none << false << QStringList()
        << QStringLiteral("Cannot open file \"%1\". It has ") << 1 << 1 << false << false;
    // One line of 32 × 1024 + 1 bytes with no line end, one byte over the expected line limit.
    QTest::newRow("a line longer than the text box takes")
        << "here"
        << "dlhy.txt"
        << "bytes" << QByteArray(32 * 1024 + 1, 'x') << 0 << true << -1 << true << none << false
        << QStringList() << QStringLiteral("Cannot open file \"%1\". Its line 1 has ") << 1 << 1 << false
        << false;
    QTest::newRow("unreadable: not there")
        << "here"
        << "nikde.txt"
        << "none" << QByteArray() << 0 << true << -1 << true << none << false << QStringList()
        << QStringLiteral("Cannot open file \"%1\". ") << 1 << 1 << false << false;
    // A folder of that name fails to open just as a missing file does.
    QTest::newRow("unreadable: a folder")
        << "here"
        << "priecinok.txt"
        << "folder" << QByteArray() << 0 << true << -1 << true << none << false << QStringList()
        << QStringLiteral("Cannot open file \"%1\". ") << 1 << 1 << false << false;
    // The document refuses the text: the old bytes stay, and although a Yes is ready, no numbering
    // question is asked.
    QTest::newRow("the text box cannot hold it")
        << "here"
        << "sada.txt"
        << "bytes" << set(20) << 0 << false << -1 << true << yes << false << QStringList()
        << QStringLiteral(
               "Cannot load file \"%1\". The text box cannot hold its text unchanged; it keeps what "
               "it had.")
        << 1 << 1 << false << false;
    // The operator stops at the first progress call: nothing loads, nothing is asked, and the
    // message stays empty.
    QTest::newRow("stopped while it is read: nothing said")
        << "here"
        << "sada.txt"
        << "bytes" << set(20) << 0 << true << 0 << true << yes << false << QStringList() << QString() << 1
        << 1 << false << false;
    // "%2": the other folder's path.
    QTest::newRow("another folder, Yes: the run works there and knows its texty.txt")
        << "vecer"
        << "texty.txt"
        << "bytes" << set(20) << 0 << true << -1 << true << QList<bool>{true, true} << true
        << QStringList{QStringLiteral("Sada je v priecinku %2. Ukladat tam?"), numbering20} << QString() << 6
        << 2 << true << true;
    // With No to the folder question, workIn is never called, yet the numbering question still
    // comes and its Yes renumbers.
    QTest::newRow("another folder, No: the working folder stays")
        << "vecer"
        << "texty.txt"
        << "bytes" << set(20) << 0 << true << -1 << true << QList<bool>{false, true} << true
        << QStringList{QStringLiteral("Sada je v priecinku %2. Ukladat tam?"), numbering20} << QString() << 6
        << 2 << false << false;
    // workIn is called and fails, so the run stays in its folder, does not know that folder's
    // texty.txt, and the second answer, No, keeps 1 of 1.
    QTest::newRow("another folder, Yes, but another run holds it")
        << "vecer"
        << "texty.txt"
        << "bytes" << set(20) << 0 << true << -1 << false << QList<bool>{true, false} << true
        << QStringList{QStringLiteral("Sada je v priecinku %2. Ukladat tam?"), numbering20} << QString() << 1
        << 1 << false << false;
    // The folder question is asked only after a successful read, so a missing file brings only the
    // open message.
    QTest::newRow("another folder, a file that is not there: nothing asked")
        << "vecer"
        << "texty.txt"
        << "none" << QByteArray() << 0 << true << -1 << true << yes << false << QStringList()
        << QStringLiteral("Cannot open file \"%1\". ") << 1 << 1 << false << false;
}

void TestLoadCommand::load()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    QFETCH(QString, made);
    QFETCH(QByteArray, bytes);
    QFETCH(int, acceptedBefore);
    QFETCH(bool, holds);
    QFETCH(int, stopAt);
    QFETCH(bool, moves);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, loaded);
    QFETCH(QStringList, asked);
    QFETCH(QString, message);
    QFETCH(int, question);
    QFETCH(int, series);
    QFETCH(bool, known);
    QFETCH(bool, movedThere);

    // Taken before anything can move the run, for the comparison of the working folder at the end.
    const QString working = QDir::currentPath();
    QString folder = working;
    if (where != QLatin1String("here")) {
        // A folder named by the row, made inside the scratch folder.
        folder = dir_->filePath(where);
        QVERIFY(QDir().mkdir(folder));
    }
    const QString path = QDir(folder).filePath(name);
    if (made == QLatin1String("bytes")) {
        QVERIFY(testfiles::writeFile(path, bytes));
    } else if (made == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (made == QLatin1String("big")) {
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Resizing sets the size to kMaxLoadBytes + 1 without writing any data.
        QVERIFY(big.resize(kMaxLoadBytes + 1));
    }
    // Numbers from 101 on keep these records apart from the file's records 1 to 20.
    for (int n = 1; n <= acceptedBefore; ++n)
        entryState().accept(record(100 + n));

    ByteDocument document;
    // Preset so that a Load that fails can be checked to leave the old bytes untouched.
    document.bytes = "stary obsah\r\n";
    document.holds = holds;
    Operator op;
    op.answers = answers;
    op.moves = moves;
    op.stopAt = stopAt;

    const LoadOutcome outcome = loadFile(entryState(), document, path, op);

    QCOMPARE(outcome.loaded, loaded);
    QCOMPARE(document.bytes, loaded ? bytes : QByteArray("stary obsah\r\n"));
    QStringList expectedAsked;
    for (const QString &q : asked)
        expectedAsked.append(q.contains(QLatin1String("%2")) ? QString(q).replace(QLatin1String("%2"), folder)
                                                             : q);
    QCOMPARE(op.asked, expectedAsked);
    if (message.isEmpty())
        QCOMPARE(outcome.message, QString());
    else
        QVERIFY2(outcome.message.startsWith(QString(message).replace(QLatin1String("%1"), path)),
                 qPrintable(outcome.message));
    QCOMPARE(QuestionNumber, question);
    QCOMPARE(SeriesNumber, series);
    // Renumbered is expected exactly when the run had no questions of its own and the numbering
    // left 1 of 1; the 20-question Yes row (6 of 2) gives true, its No row gives false.
    QCOMPARE(outcome.renumbered, acceptedBefore == 0 && (question != 1 || series != 1));
    // Known: the very file, as it stands now.
    QCOMPARE(isKnown(entryState().knownText(), readFolderText(path).stamp), known);
    // Both sides are compared in canonical form, so the same folder counts as equal however its
    // path was written.
    QCOMPARE(QDir::currentPath(), movedThere ? QDir(folder).canonicalPath() : QDir(working).canonicalPath());
    // workIn is expected once, with the other folder, only when the file loaded and the first
    // answer was Yes; the "not there" row with Yes makes no call.
    QCOMPARE(op.movedTo, where != QLatin1String("here") && loaded && answers.value(0) ? QStringList{folder}
                                                                                      : QStringList());
}

void TestLoadCommand::offerAtStart_data()
{
    // A null array means no file; a non-null one, even with empty lines only, is written.
    QTest::addColumn<QByteArray>("file");  // texty.txt in the working folder; null for none
    QTest::addColumn<bool>("knownBefore"); // the run knows it already
    QTest::addColumn<int>("acceptedBefore");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("asked"); // the one question, empty for none
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("message"); // its start
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("series");

    QTest::newRow("no texty.txt") << QByteArray() << false << 0 << true << QString() << false << QString()
                                  << 1 << 1;
    // Empty lines only: nothing is offered and nothing loads.
    QTest::newRow("a file of empty lines")
        << QByteArray("\r\n\r\n\r\n") << false << 0 << true << QString() << false << QString() << 1 << 1;
    QTest::newRow("20 questions, Yes")
        << set(20) << false << 0 << true
        << "V tomto priecinku je sada s 20 otazkami. Nacitat ju a cislovat dalej od 6. otazky 2. serie?"
        << true << QString() << 6 << 2;
    QTest::newRow("20 questions, No")
        << set(20) << false << 0 << false
        << "V tomto priecinku je sada s 20 otazkami. Nacitat ju a cislovat dalej od 6. otazky 2. serie?"
        << false << QString() << 1 << 1;
    QTest::newRow("1 question")
        << set(1) << false << 0 << true
        << "V tomto priecinku je sada s 1 otazkou. Nacitat ju a cislovat dalej od 2. otazky 1. serie?" << true
        << QString() << 2 << 1;
    QTest::newRow("3 questions")
        << set(3) << false << 0 << true
        << "V tomto priecinku je sada s 3 otazkami. Nacitat ju a cislovat dalej od 4. otazky 1. serie?"
        << true << QString() << 4 << 1;
    // 210 = 14 × 15, a full set; the next question is 1 of series 15.
    QTest::newRow("a full set") << set(210) << false << 0 << true
                                << "V tomto priecinku je sada s 210 otazkami, je plna. Nacitat ju a cislovat "
                                   "dalej od 1. otazky 15. serie?"
                                << true << QString() << 1 << 15;
    // With the third record broken, the two whole records are counted, and the offer is to load
    // without numbering.
    QTest::newRow("a broken record: loaded without numbering")
        << QByteArray(record(1) + record(2) + record(3).left(100) + "\r\n") << false << 0 << true
        << "V tomto priecinku je sada s 2 otazkami. Nacitat ju?" << true << QString() << 1 << 1;
    // The expected count is 2 for three lines, one of them blank.
    QTest::newRow("lines without questions")
        << QByteArray("Poznamky\r\n\r\nna vecer\r\n") << false << 0 << true
        << "V tomto priecinku je texty.txt s 2 riadkami. Nacitat ho?" << true << QString() << 1 << 1;
    // A file the run already knows is not offered again.
    QTest::newRow("one the run knows")
        << set(20) << true << 0 << true << QString() << false << QString() << 1 << 1;
    // One accepted question of the run's own moves the numbering to 2 of 1 and stops the offer.
    QTest::newRow("questions of the run's own")
        << set(20) << false << 1 << true << QString() << false << QString() << 2 << 1;
    QTest::newRow("a line longer than the text box takes")
        << QByteArray(set(1) + QByteArray(40000, 'x') + "\r\n") << false << 0 << true
        << "V tomto priecinku je sada s 1 otazkou. Nacitat ju a cislovat dalej od 2. otazky 1. serie?"
        << false << "Cannot open file \"texty.txt\". Its line 2 has " << 1 << 1;
}

void TestLoadCommand::offerAtStart()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, knownBefore);
    QFETCH(int, acceptedBefore);
    QFETCH(bool, answer);
    QFETCH(QString, asked);
    QFETCH(bool, loaded);
    QFETCH(QString, message);
    QFETCH(int, question);
    QFETCH(int, series);

    // isNull, not isEmpty, tells "no file" apart from a file whose content is empty.
    if (!file.isNull())
        QVERIFY(testfiles::writeFile(kTextFileName, file));
    // Marks the file, as it stands, as already known to the run before the offer.
    if (knownBefore)
        entryState().loaded(readFolderText(kTextFileName).stamp);
    for (int n = 1; n <= acceptedBefore; ++n)
        entryState().accept(record(100 + n));
    ByteDocument document;
    Operator op;
    // A second question, if one came, would get No.
    op.answers = {answer};

    const LoadOutcome outcome = offerFolderSet(entryState(), document, op);

    QCOMPARE(op.asked, asked.isEmpty() ? QStringList() : QStringList{asked});
    QCOMPARE(outcome.loaded, loaded);
    // The document starts empty here, so a file that does not load leaves it empty.
    QCOMPARE(document.bytes, loaded ? file : QByteArray());
    if (message.isEmpty())
        QCOMPARE(outcome.message, QString());
    else
        QVERIFY2(outcome.message.startsWith(message), qPrintable(outcome.message));
    QCOMPARE(QuestionNumber, question);
    QCOMPARE(SeriesNumber, series);
    // Once loaded, a Save replaces it unasked.
    if (loaded)
        QVERIFY(isKnown(entryState().knownText(), readFolderText(kTextFileName).stamp));
    // Offering the folder's own set never asks to move the run.
    QVERIFY(op.movedTo.isEmpty());
}

void TestLoadCommand::folderNamed_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("named");
    QTest::newRow("short: whole") << "/home/jana/vecer"
                                  << "/home/jana/vecer";
    const QString deep =
        QStringLiteral("/media/jana/USB disk/kviz/sezona 2026/jesen/vecerne kolo/druha sada");
    // Past 60 characters: from the first folder that leaves at most 59 after the ellipsis.
    QTest::newRow("long: its last folders")
        << deep << QStringLiteral("\u2026/USB disk/kviz/sezona 2026/jesen/vecerne kolo/druha sada");
    // One folder name of 70 characters, 71 with the slash, with no folder boundary to cut at.
    const QString oneName = QStringLiteral("/") + QString(70, QLatin1Char('a'));
    QTest::newRow("one long name: its end")
        << oneName << QStringLiteral("\u2026") + QString(59, QLatin1Char('a'));
}

void TestLoadCommand::folderNamed()
{
    QFETCH(QString, folder);
    QFETCH(QString, named);
    QCOMPARE(workThereQuestion(folder),
             QStringLiteral("Sada je v priecinku ") + named + QStringLiteral(". Ukladat tam?"));
    // Whatever the path, the folder part of the question stays within 60 characters.
    QVERIFY(named.size() <= 60);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestLoadCommand)
#include "tst_loadcommand.moc"
