// SPDX-License-Identifier: MIT
// zbornik-hex diff on pairs of sets written from the record layout, each side given as a text
// and as the image the test makes of it: what the game shows is compared, whichever file it is.

#include "TestFiles.h"
#include "ToolRun.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using toolrun::args;
using toolrun::Run;

namespace {

QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - int(text.size()), ' ');
}

// The fields of one question as typed, in record order: the question, A to D, phone-a-friend,
// the percentage digits, the 50:50 letters, the correct letter.
using Fields = QList<QByteArray>;

Fields question(int n)
{
    const QByteArray k = QByteArray::number(n);
    // Answer D ends in an accented letter, which the game shows as the letter before it again.
    return {"Otazka cislo " + k + "?",
            "a)Prva " + k,
            "b)Druha " + k,
            "c)Tretia " + k,
            "d)Stvrt\xe1",
            "Volaj " + k,
            "10208050",
            "BD",
            "B"};
}

// The question padded to 64 characters, four answers and the phone-a-friend text to 16 each,
// then the digits and letters as they stand.
QByteArray record(const Fields &f)
{
    QByteArray r = padded(f[0], 64);
    for (int i = 1; i <= 5; ++i)
        r += padded(f[i], 16);
    return r + f[6] + f[7] + f[8];
}

// A set as "texty.txt" holds it after a few evenings: the empty line of a Save right after
// start, ten questions, a note, seven more: 17 questions, the last two in the second series.
using Set = QList<Fields>;

Set baseSet()
{
    Set set;
    for (int n = 1; n <= 17; ++n)
        set << question(n);
    return set;
}

QByteArray textOf(const Set &set, int firstLine = 10)
{
    QByteArray first, second;
    for (qsizetype i = 0; i < set.size(); ++i)
        (i < firstLine ? first : second) += record(set[i]);
    return "\r\n" + first + "\r\nPoznamka k sade\r\n" + second + "\r\n";
}

// "3/10": series and question of the question at index i, 15 a series.
QByteArray number(int index)
{
    return QByteArray::number(index / 15 + 1) + '/' + QByteArray::number(index % 15 + 1);
}

const char *const kFieldNames[] = {"question",       "A",           "B",     "C",      "D",
                                   "phone-a-friend", "percentages", "50:50", "correct"};

// A field as the game shows it: a letter without a glyph repeats the one before it, and the
// spaces after it are no part of it.
QByteArray shown(const QByteArray &typed)
{
    QByteArray out;
    char carried = ' ';
    for (const char c : typed) {
        if (testfiles::hasCode(static_cast<unsigned char>(c)))
            carried = c;
        out += carried;
    }
    while (out.endsWith(' '))
        out.chop(1);
    return out;
}

QByteArray row(const char *change, const QByteArray &old, const QByteArray &now, const char *field,
               const QByteArray &oldText, const QByteArray &newText)
{
    return QByteArray(change) + '\t' + old + '\t' + now + '\t' + field + '\t' + oldText + '\t' + newText +
           '\n';
}

QByteArray questionRows(const QByteArray &out)
{
    QByteArray rows;
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty() && !line.startsWith("bytes\t") && !line.startsWith("change\t"))
            rows += line + '\n';
    }
    return rows;
}

} // namespace

class TestDiff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void pairs_data();
    void pairs();
    void readBack_data();
    void readBack();
    void byteRuns_data();
    void byteRuns();
    void aligned();
    void exitCodes_data();
    void exitCodes();

private:
    Run diff(const QStringList &arguments) { return toolrun::runTool(arguments, dir.path()); }
    QTemporaryDir dir;
};

void TestDiff::pairs_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("rows"); // the question rows, TSV, header and bytes rows aside

    const Set base = baseSet();
    const QByteArray shownQ = "Otazka cislo ";
    QTest::newRow("equal") << textOf(base) << textOf(base) << QByteArray();

    Set accent = base;
    accent[3][4] = "d)Stvrt\xe9"; // another accented letter: the game shows "d)Stvrtt" all the same
    QTest::newRow("a letter the game shows the same is no change")
        << textOf(base) << textOf(accent) << QByteArray();

    Set more = base;
    more << question(18);
    QTest::newRow("added at the end of the last line")
        << textOf(base) << textOf(more) << row("added", "", number(17), "question", "", shownQ + "18?");
    QTest::newRow("added on a line of its own, as a later Save adds it")
        << textOf(base) << textOf(base) + record(question(18)) + "\r\n"
        << row("added", "", number(17), "question", "", shownQ + "18?");
    Set inserted = base;
    inserted.insert(2, question(30));
    QTest::newRow("added in the first series, the rest one number on")
        << textOf(base) << textOf(inserted, 11) << [&] {
               QByteArray rows = row("added", "", number(2), "question", "", shownQ + "30?");
               for (int i = 2; i < 17; ++i)
                   rows += row("moved", number(i), number(i + 1), "question",
                               shownQ + QByteArray::number(i + 1) + '?',
                               shownQ + QByteArray::number(i + 1) + '?');
               return rows;
           }();

    Set fewer = base;
    fewer.removeAt(16);
    QTest::newRow("removed the last")
        << textOf(base) << textOf(fewer) << row("removed", number(16), "", "question", shownQ + "17?", "");
    fewer = base;
    fewer.removeAt(4);
    QTest::newRow("removed from the middle, the rest one number back")
        << textOf(base) << textOf(fewer, 9) << [&] {
               QByteArray rows = row("removed", number(4), "", "question", shownQ + "5?", "");
               for (int i = 4; i < 16; ++i)
                   rows += row("moved", number(i + 1), number(i), "question",
                               shownQ + QByteArray::number(i + 2) + '?',
                               shownQ + QByteArray::number(i + 2) + '?');
               return rows;
           }();

    Set swapped = base;
    swapped.swapItemsAt(2, 3);
    QTest::newRow("two questions swapped")
        << textOf(base) << textOf(swapped)
        << row("moved", number(3), number(2), "question", shownQ + "4?", shownQ + "4?") +
               row("moved", number(2), number(3), "question", shownQ + "3?", shownQ + "3?");

    // Each field of question 17, the second of the second series, changed alone.
    const Fields newFields{"Ktora rieka?", "a)Hron",   "b)Vah", "c)Nitra", "d)Ipel",
                           "Neviem",       "25252525", "AB",    "A"};
    for (int f = 0; f < 9; ++f) {
        Set changed = base;
        changed[16][f] = newFields[f];
        if (f == 7) // 50:50 A and B leaves the correct B
            changed[16][8] = "B";
        QTest::addRow("%s changed", kFieldNames[f])
            << textOf(base) << textOf(changed)
            << row("changed", "2/2", "2/2", kFieldNames[f], shown(base[16][f]), shown(changed[16][f]));
    }
    Set twoFields = base;
    twoFields[0][2] = "b)Ina";
    twoFields[0][8] = "C";
    QTest::newRow("two fields of one question, a row each")
        << textOf(base) << textOf(twoFields)
        << row("changed", "1/1", "1/1", "B", "b)Druha 1", "b)Ina") +
               row("changed", "1/1", "1/1", "correct", "B", "C");
}

// Each pair as two texts, and again with either side or both as the image made of it: the
// rows are the same, since an image is read back as the game shows it.
void TestDiff::pairs()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, rows);
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("old.txt")), before));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("new.txt")), after));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("old.hex")), testfiles::hexOf(before)));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("new.hex")), testfiles::hexOf(after)));

    const Run texts = diff(args({"diff", "--tsv", "old.txt", "new.txt"}));
    QCOMPARE(questionRows(texts.out), rows);
    QCOMPARE(texts.err, QByteArray());
    const bool same = testfiles::imageOf(before) == testfiles::imageOf(after);
    QCOMPARE(texts.exitCode, same ? 0 : 1);
    QCOMPARE(texts.out.isEmpty(), same);
    if (!same)
        QVERIFY(texts.out.startsWith("change\told\tnew\tfield\told text\tnew text\n"));
    for (const QStringList &sides :
         {args({"diff", "--tsv", "old.hex", "new.txt"}), args({"diff", "--tsv", "old.txt", "new.hex"}),
          args({"diff", "--tsv", "old.hex", "new.hex"})}) {
        const Run run = diff(sides);
        QCOMPARE(run.out, texts.out);
        QCOMPARE(run.exitCode, texts.exitCode);
    }
}

// A text against its own image is no change, and info counts its questions, where the break
// after a record repeats its last letter into the next record: a correct D and a question
// "D\xe1tum" (shown "DD" "DDtum"), a correct B and a question starting with the B the accent
// repeats, and the last record's letters before the fill.
void TestDiff::readBack_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("questions");
    const auto with = [](int n, const QByteArray &q, const QByteArray &fifty, const QByteArray &correct) {
        Fields f = question(n);
        f[0] = q;
        f[7] = fifty;
        f[8] = correct;
        return record(f);
    };
    QTest::newRow("correct D, then a question shown starting DD")
        << "\r\n" + with(1, "Otazka?", "AC", "D") + "\r\n" + with(2, "D\xe1tum?", "AD", "D") + "\r\n"
        << 2;
    QTest::newRow("correct B, then a question whose accent repeats the B")
        << with(1, "Otazka?", "ABCD", "B") + "\r\n" + with(2, "\xc8o je?", "BD", "B") +
               with(3, "Kto?", "AB", "B") + "\r\n"
        << 3;
    QTest::newRow("the empty first line, then a question shown starting with a space")
        << "\r\n" + with(1, "\xc8o je?", "ABCD", "B") + "\r\n" + with(2, "Co je?", "AD", "B") + "\r\n"
        << 2;
    QTest::newRow("part of a record after the last, cut where the text ends")
        << with(1, "Ako?", "AC", "C") + with(2, "Co?", "CD", "D") + record(question(3)).left(60) << 2;
    QTest::newRow("correct D, an empty line, then a question shown starting DD")
        << with(1, "Otazka?", "A", "D") + "\r\n\r\n" + with(2, "D\xe1tum?", "AD", "D") + "\r\n"
        << 2;
    QTest::newRow("correct C, two empty lines, then a question")
        << with(1, "Otazka?", "AC", "C") + "\r\n\r\n\r\n" + with(2, "Co je?", "CD", "C") + "\r\n"
        << 2;
    QTest::newRow("an empty line between two lines of records")
        << with(1, "Ako?", "AC", "C") + "\r\n\r\n" + with(2, "Co?", "CD", "C") + "\r\n"
        << 2;
    QTest::newRow("a note between, its last letter repeated")
        << with(1, "Ako?", "AC", "A") + "\r\nPoznamka\r\n" + with(2, "Aky?", "AB", "A") + "\r\n"
        << 2;
}

void TestDiff::readBack()
{
    QFETCH(QByteArray, text);
    QFETCH(int, questions);
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("t.txt")), text));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("t.hex")), testfiles::hexOf(text)));
    const Run run = diff(args({"diff", "t.txt", "t.hex"}));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const Run info = diff(args({"info", "t.hex"}));
    QVERIFY2(info.out.endsWith("\nquestions  " + QByteArray::number(questions) + "\n"), info.out.constData());
}

// The bytes that differ, a run from the first to the last with fewer than 16 equal ones between.
void TestDiff::byteRuns_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("rows");
    // "abc" CR LF: the break repeats the c; "abd": it repeats the d.
    QTest::newRow("one letter and the break after it") << QByteArray("abc\r\n") << QByteArray("abd\r\n")
                                                       << QByteArray("bytes\t0x0002\t0x0004\t3\tccc\tddd\n");
    QTest::newRow("15 equal bytes between: one run")
        << QByteArray("x" + QByteArray(15, '-') + "y") << QByteArray("X" + QByteArray(15, '-') + "Y")
        << QByteArray("bytes\t0x0000\t0x0010\t2\tx---------------y\tX---------------Y\n");
    QTest::newRow("16 equal bytes between: two runs")
        << QByteArray("x" + QByteArray(16, '-') + "y") << QByteArray("X" + QByteArray(16, '-') + "Y")
        << QByteArray("bytes\t0x0000\t0x0000\t1\tx\tX\nbytes\t0x0011\t0x0011\t1\ty\tY\n");
    QTest::newRow("forty bytes shown of a longer run")
        << QByteArray(50, 'a') << QByteArray(50, 'b')
        << "bytes\t0x0000\t0x0031\t50\t" + QByteArray(40, 'a') + "...\t" + QByteArray(40, 'b') + "...\n";
}

void TestDiff::byteRuns()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, rows);
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("a.hex")), testfiles::hexOf(before)));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("b.hex")), testfiles::hexOf(after)));
    const Run run = diff(args({"diff", "--tsv", "a.hex", "b.hex"}));
    QCOMPARE(run.out, "change\told\tnew\tfield\told text\tnew text\n" + rows);
    QCOMPARE(run.exitCode, 1);
}

void TestDiff::aligned()
{
    Set changed = baseSet();
    changed[1][2] = "b)Vah";
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("old.txt")), textOf(baseSet())));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("new.txt")), textOf(changed)));
    const Run run = diff(args({"diff", "old.txt", "new.txt"}));
    // Question 2 starts at 2 + 155: its B at 157 + 80; "Druha 2" becomes "Vah" and spaces, the
    // space at 0xF4 alike.
    QCOMPARE(run.out, QByteArray("change   old     new     field  old text   new text\n"
                                 "changed  1/2     1/2     B      b)Druha 2  b)Vah\n"
                                 "bytes    0x00EF  0x00F5  6      Druha 2    Vah\n"));
    QCOMPARE(run.exitCode, 1);
}

void TestDiff::exitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("equal") << args({"diff", "a.txt", "a.hex"}) << 0 << QByteArray();
    QTest::newRow("different") << args({"diff", "a.txt", "b.txt"}) << 1 << QByteArray();
    QTest::newRow("a missing file") << args({"diff", "a.txt", "nie.txt"}) << 2
                                    << QByteArray("zbornik-hex: nie.txt: No such file or directory\n");
    QTest::newRow("a faulty HEX") << args({"diff", "bad.hex", "a.txt"}) << 2
                                  << QByteArray("bad.hex:2048: no end record :00000001FF\n");
    QTest::newRow("one file") << args({"diff", "a.txt"}) << 2
                              << QByteArray("diff takes two files, OLD and NEW");
    QTest::newRow("three files") << args({"diff", "a.txt", "b.txt", "a.hex"}) << 2
                                 << QByteArray("diff takes two files, OLD and NEW");
    QTest::newRow("--csv") << args({"diff", "--csv", "a.txt", "b.txt"}) << 2
                           << QByteArray("diff takes --tsv");
    QTest::newRow("both standard input")
        << args({"diff", "-", "-"}) << 2 << QByteArray("OLD and NEW cannot both be standard input");
    QTest::newRow("a folder") << args({"diff", ".", "a.txt"}) << 2
                              << QByteArray("zbornik-hex: .: Is a directory\n");
}

void TestDiff::exitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("a.txt")), textOf(baseSet())));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("a.hex")), testfiles::hexOf(textOf(baseSet()))));
    Set changed = baseSet();
    changed[0][0] = "Ina otazka?";
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("b.txt")), textOf(changed)));
    QByteArray bad = testfiles::hexOf("x");
    bad.chop(13); // without its end record
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("bad.hex")), bad));
    const Run run = diff(arguments);
    QCOMPARE(run.exitCode, exitCode);
    if (message.isEmpty())
        QCOMPARE(run.err, QByteArray());
    else
        QVERIFY2(run.err.contains(message), run.err.constData());
}

QTEST_GUILESS_MAIN(TestDiff)
#include "tst_diff.moc"
