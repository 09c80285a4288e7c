// SPDX-License-Identifier: MIT
// The set's one model against the fixtures the reader's tests use: each question's number in the
// game, its place and its warnings, the whole text at once and kept line by line, with the
// questions the next Save adds numbered after the text's. What each question should warn of is
// worked out here from its parts (SetFixture's rows), never from the model.

#include "QuestionSet.h"
#include "SetFixture.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTest>

#include <string>
#include <vector>

using namespace zbornik;

namespace {

std::string str(const QByteArray &b)
{
    return std::string(b.constData(), std::size_t(b.size()));
}

QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - int(text.size()), ' ');
}

QByteArray record(const QByteArray &question, const QByteArray &fiftyFifty, const QByteArray &correct,
                  const QByteArray &percentages = "10058005", const QList<QByteArray> &answers = {})
{
    const QList<QByteArray> a =
        answers.isEmpty() ? QList<QByteArray>{"a)Bratislava", "b)Kosice", "c)Nitra", "d)Zilina"} : answers;
    return padded(question, 64) + padded(a[0], 16) + padded(a[1], 16) + padded(a[2], 16) + padded(a[3], 16) +
           padded("Myslim ze C", 16) + percentages + fiftyFifty + correct;
}

// What a row of the fixture should warn of, from its parts: the words are this test's own.
QStringList expectedWarnings(const setfixture::Row &row)
{
    QStringList w;
    const int correct = row.correct - 'A';
    if (!row.fiftyFifty.contains(row.correct))
        w << QStringLiteral("removes %1").arg(correct);
    if (row.kept != 2)
        w << QStringLiteral("leaves %1").arg(row.kept);
    if (row.sum >= 0 && row.sum != 100)
        w << QStringLiteral("sum %1").arg(row.sum);
    // Only the code table's characters show: the accented letters and the Z with caron do not.
    const QList<QByteArray> slots{row.question, row.a, row.b, row.c, row.d, row.friendText};
    for (int s = 0; s < slots.size(); ++s) {
        for (const char c : slots[s]) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                w << QStringLiteral("no code in slot %1").arg(s);
                break;
            }
        }
    }
    return w;
}

QStringList described(const QuestionWarnings &warnings)
{
    QStringList w;
    if (warnings.lifelines.correctRemoved)
        w << QStringLiteral("removes %1").arg(*warnings.lifelines.correctRemoved);
    if (warnings.lifelines.leftAfterFiftyFifty)
        w << QStringLiteral("leaves %1").arg(*warnings.lifelines.leftAfterFiftyFifty);
    if (warnings.lifelines.percentageSum)
        w << QStringLiteral("sum %1").arg(*warnings.lifelines.percentageSum);
    for (int s = 0; s < kSlotCount; ++s) {
        if ((warnings.unshowable >> s) & 1)
            w << QStringLiteral("no code in slot %1").arg(s);
    }
    if (warnings.ambiguous)
        w << QStringLiteral("ambiguous");
    return w;
}

bool hasOwnWarnings(const setfixture::Row &row)
{
    return !row.fiftyFifty.contains(row.correct) || row.kept != 2 || (row.sum >= 0 && row.sum != 100);
}

// The fixture's lines, without their CR LF.
std::vector<std::string> linesOf(const QByteArray &text)
{
    std::vector<std::string> lines;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.isEmpty())
            lines.push_back(str(line.chopped(1)));
    }
    return lines;
}

} // namespace

class TestQuestionSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeSet();
    void unsavedAfterTheText();
    void lineByLine();
    void ambiguousAndBroken_data();
    void ambiguousAndBroken();
    void overflow_data();
    void overflow();
};

// Every question of the fixture's five lines with its number, its place and its warnings.
void TestQuestionSet::wholeSet()
{
    const QByteArray text = setfixture::text();
    const std::string bytes = str(text);
    const SetReading set(bytes, {});
    const QList<setfixture::Row> rows = setfixture::rows();
    QCOMPARE(set.size(), std::size_t(rows.size()));
    QCOMPARE(set.savedCount(), std::size_t(rows.size()));
    int index = 0;
    int line = 0;
    for (const int perLine : {1, 20, 7, 15, 167}) {
        ++line;
        std::uint64_t column = 1;
        for (int k = 0; k < perLine; ++k, ++index) {
            const setfixture::Row &row = rows[index];
            const std::size_t i = std::size_t(index);
            QVERIFY(!set.unsaved(i));
            QCOMPARE(set.tag(i), std::int64_t(-1));
            // 15 questions a series, from 1.
            QCOMPARE(set.number(i).series, index / 15 + 1);
            QCOMPARE(set.number(i).question, index % 15 + 1);
            QCOMPARE(set.question(i).line, std::uint64_t(line));
            QCOMPARE(set.question(i).column, column);
            QCOMPARE(recordField(set.lineOf(i), set.question(i), Slot::Question), str(row.question));
            QCOMPARE(described(set.warnings(i)), expectedWarnings(row));
            column += std::uint64_t(setfixture::recordOf(row).size());
        }
    }
    QVERIFY(set.whole());
    QCOMPARE(set.setWarnings().contentSize, std::uint64_t(text.size()));
}

// The records the next Save adds come after the text's questions, numbered on from them, each
// with the caller's tag and its warnings; a line a Save brings back comes before them, untagged.
void TestQuestionSet::unsavedAfterTheText()
{
    const QList<setfixture::Row> rows = setfixture::rows();
    // The text holds the first 28 questions (three lines); a brought-back line holds the next
    // 15; the run's own records are the 167 after them.
    const QByteArray text = setfixture::text();
    const std::vector<std::string> lines = linesOf(text);
    const std::string firstThree = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n";
    UnsavedPart unsaved;
    unsaved.lines.push_back(lines[3]);
    for (int i = 43; i < 210; ++i)
        unsaved.records.push_back(str(setfixture::recordOf(rows[i])));
    unsaved.firstTag = 5;
    const SetReading set(firstThree, unsaved);
    QCOMPARE(set.savedCount(), std::size_t(28));
    QCOMPARE(set.size(), std::size_t(210));
    for (std::size_t i = 0; i < 210; ++i) {
        const setfixture::Row &row = rows[int(i)];
        QCOMPARE(set.unsaved(i), i >= 28);
        QCOMPARE(set.tag(i), i < 43 ? std::int64_t(-1) : std::int64_t(5 + i - 43));
        QCOMPARE(set.number(i).series, int(i / 15) + 1);
        QCOMPARE(set.number(i).question, int(i % 15) + 1);
        if (i >= 28)
            QCOMPARE(set.question(i).line, std::uint64_t(0));
        QCOMPARE(recordField(set.lineOf(i), set.question(i), Slot::AnswerB), str(row.b));
        QCOMPARE(described(set.warnings(i)), expectedWarnings(row));
    }

    // The same through the line-by-line model: the text's lines, then what the next Save adds.
    QuestionSet model;
    model.replaceLines(0, 0, {lines[0], lines[1], lines[2]});
    model.setUnsaved(unsaved);
    const QuestionSet::Counts counts = model.counts();
    QCOMPARE(counts.questions, std::uint64_t(210));
    QCOMPARE(counts.unsaved, std::uint64_t(182));
    QCOMPARE(model.unsavedNumber(0).series, 2);
    QCOMPARE(model.unsavedNumber(0).question, 14); // the 29th question
    for (std::size_t i = 0; i < model.unsaved().size(); ++i)
        QCOMPARE(described(model.unsaved().warnings(i)), expectedWarnings(rows[int(28 + i)]));
}

// Lines replaced, put in and taken out one change at a time keep the counts a reading of the
// whole text gives, and the warned lines where they now stand.
void TestQuestionSet::lineByLine()
{
    const QList<setfixture::Row> rows = setfixture::rows();
    const std::vector<std::string> lines = linesOf(setfixture::text());
    const std::vector<int> perLine{1, 20, 7, 15, 167};
    // The fixture's own count of questions with warnings of their own, line by line.
    std::vector<std::uint64_t> warned;
    int at = 0;
    for (const int n : perLine) {
        std::uint64_t w = 0;
        for (int k = 0; k < n; ++k)
            w += hasOwnWarnings(rows[at++]) ? 1 : 0;
        warned.push_back(w);
    }
    QuestionSet model;
    // As a document grows: one line at a time at the end, then one at the top.
    for (std::size_t i = 1; i < lines.size(); ++i)
        model.replaceLines(model.lineCount(), 0, {lines[i]});
    model.replaceLines(0, 0, {lines[0]});
    QCOMPARE(model.lineCount(), std::size_t(5));
    QuestionSet::Counts counts = model.counts();
    QCOMPARE(counts.questions, std::uint64_t(210));
    QCOMPARE(counts.broken, std::uint64_t(0));
    std::uint64_t warnedAll = 0;
    for (const std::uint64_t w : warned)
        warnedAll += w;
    QCOMPARE(counts.warned, warnedAll);
    std::uint64_t before = 0;
    for (std::size_t l = 0; l < 5; ++l) {
        QCOMPARE(model.questionsBefore(l), before);
        QCOMPARE(model.warningsOf(l), warned[l]);
        before += std::uint64_t(perLine[l]);
    }

    // A character typed into the first record of line 2 breaks it: one question fewer, one broken.
    std::string typed = lines[1];
    typed.insert(10, "x");
    model.replaceLines(1, 1, {typed});
    counts = model.counts();
    QCOMPARE(counts.questions, std::uint64_t(209));
    QCOMPARE(counts.broken, std::uint64_t(1));
    // An empty line put in before it moves it, and every warned line after it, one down.
    model.replaceLines(1, 1, {std::string(), typed});
    QCOMPARE(model.lineCount(), std::size_t(6));
    std::vector<std::size_t> expected;
    for (std::size_t l = 0; l < 5; ++l) {
        if (warned[l] > 0 || l == 1)
            expected.push_back(l == 0 ? 0 : l + 1);
    }
    QCOMPARE(model.warnedLines(10, 1000), expected);
    // The first warned lines only, and no more once they hold enough warnings.
    QCOMPARE(model.warnedLines(1, 1000), std::vector<std::size_t>(expected.begin(), expected.begin() + 1));
    QCOMPARE(model.warnedLines(10, 1).size(), std::size_t(1));
    // Lines 2 and 3 (the broken one) merged into one, as a Backspace at a line's start does.
    model.replaceLines(1, 2, {typed});
    QCOMPARE(model.lineCount(), std::size_t(5));
    QCOMPARE(model.counts().broken, std::uint64_t(1));
    // Every line taken out: nothing is left.
    model.replaceLines(0, model.lineCount(), {std::string()});
    counts = model.counts();
    QCOMPARE(counts.questions, std::uint64_t(0));
    QCOMPARE(counts.broken + counts.ambiguous + counts.warned, std::uint64_t(0));
    QVERIFY(model.warnedLines(10, 1000).empty());
}

void TestQuestionSet::ambiguousAndBroken_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("broken");
    QTest::addColumn<QStringList>("first"); // the first question's warnings

    const QList<QByteArray> bare{"Ano", "Nie", "Neviem", "Mozno"};
    // "ABCD..." reads as 50:50 AB and correct C, or ABC and D, and the next record reads either
    // way; read as the first, 50:50 takes the correct C away.
    QTest::newRow("letters that read two ways")
        << record("Kto?", "AB", "C") + record("Dnes je piatok?", "AB", "A", "10058005", bare) << 2 << 0
        << QStringList{QStringLiteral("removes 2"), QStringLiteral("ambiguous")};
    QTest::newRow("a character typed into the record")
        << record("Kto?", "AC", "C").insert(70, 'x') << 0 << 1 << QStringList();
    QTest::newRow("whole, no warning") << record("Kto?", "AC", "C") << 1 << 0 << QStringList();
    QTest::newRow("correct answer taken by 50:50")
        << record("Kto?", "AB", "C") << 1 << 0 << QStringList{QStringLiteral("removes 2")};
}

void TestQuestionSet::ambiguousAndBroken()
{
    QFETCH(QByteArray, line);
    QFETCH(int, questions);
    QFETCH(int, broken);
    QFETCH(QStringList, first);
    const std::string bytes = str(line) + "\r\n";
    const SetReading set(bytes, {});
    QCOMPARE(set.size(), std::size_t(questions));
    QCOMPARE(set.text().broken.size(), std::size_t(broken));
    if (questions > 0) {
        QCOMPARE(described(set.warnings(0)), first);
        QCOMPARE(set.ambiguity(0) != nullptr, first.contains(QStringLiteral("ambiguous")));
    }
    QuestionSet model;
    model.replaceLines(0, 0, {str(line)});
    const QuestionSet::Counts counts = model.counts();
    QCOMPARE(counts.questions, std::uint64_t(questions));
    QCOMPARE(counts.broken, std::uint64_t(broken));
    QCOMPARE(counts.ambiguous, std::uint64_t(first.contains(QStringLiteral("ambiguous")) ? 1 : 0));
    QCOMPARE(counts.warned, std::uint64_t(first.contains(QStringLiteral("removes 2")) ? 1 : 0));
}

void TestQuestionSet::overflow_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("over");
    // The image holds 32,768 characters, each line break two of them.
    QTest::newRow("empty") << QByteArray() << quint64(0);
    QTest::newRow("exactly full") << QByteArray(32766, 'a') + "\r\n" << quint64(0);
    QTest::newRow("one over, LF counted as CR LF") << QByteArray(32767, 'a') + "\n" << quint64(1);
    QTest::newRow("last line without a break") << QByteArray(32767, 'a') << quint64(1);
    QTest::newRow("two lines") << QByteArray(20000, 'a') + "\r" + QByteArray(20000, 'b') << quint64(7236);
}

void TestQuestionSet::overflow()
{
    QFETCH(QByteArray, text);
    QFETCH(quint64, over);
    const std::string bytes = str(text);
    QCOMPARE(SetReading(bytes, {}).setWarnings().overflow(), std::uint64_t(over));
}

QTEST_GUILESS_MAIN(TestQuestionSet)
#include "tst_questionset.moc"
