// SPDX-License-Identifier: MIT
// The reader against texts built here from the record layout: the question padded to 64
// characters, the four answers and the phone-a-friend text to 16 each, the percentage digits,
// the 50:50 letters, the correct letter.

#include "Lifelines.h"
#include "SetReader.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

using namespace zbornik;

namespace {

QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - int(text.size()), ' ');
}

QByteArray record(const QByteArray &question, const QByteArray &fiftyFifty, const QByteArray &correct,
                  const QByteArray &percentages = "10058005", const QList<QByteArray> &answers = {},
                  const QByteArray &friendText = "Myslim ze C")
{
    const QList<QByteArray> a =
        answers.isEmpty() ? QList<QByteArray>{"a)Bratislava", "b)Kosice", "c)Nitra", "d)Zilina"} : answers;
    return padded(question, 64) + padded(a[0], 16) + padded(a[1], 16) + padded(a[2], 16) + padded(a[3], 16) +
           padded(friendText, 16) + percentages + fiftyFifty + correct;
}

const QByteArray kPlain = record("Ktore mesto je hlavnym mestom Slovenska?", "AC", "C");

std::string str(const QByteArray &b)
{
    return std::string(b.constData(), std::size_t(b.size()));
}

QByteArray bytes(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// What a reading holds, one word list per finding, in the order of the text.
QStringList describe(const QByteArray &text, const TextReading &reading)
{
    QStringList lines = QString::fromLatin1(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QStringList out;
    std::size_t a = 0;
    for (std::size_t i = 0; i < reading.questions.size(); ++i) {
        const Question &q = reading.questions[i];
        const std::string line = str(lines.at(int(q.line - 1)).toLatin1());
        // The percentages point into the line, which must outlive them.
        const Percentages p = percentages(line, q);
        QString pct;
        if (p.knownEach) {
            QStringList each;
            for (const auto &v : p.each)
                each << QString::fromLatin1(bytes(v));
            pct = each.join(QLatin1Char('/'));
        } else {
            pct = QStringLiteral("run ") + QString::fromLatin1(bytes(p.digits));
        }
        const SetNumber number = setNumber(i);
        QString item = QStringLiteral("q %1:%2 %3.%4 %5/%6 %7 len %8")
                           .arg(q.line)
                           .arg(q.column)
                           .arg(number.series)
                           .arg(number.question)
                           .arg(QString::fromStdString(letters(q.fiftyFifty)))
                           .arg(QChar(u'A' + q.correct))
                           .arg(pct)
                           .arg(q.length);
        if (q.ambiguous) {
            QStringList readings;
            for (const LetterReading &r : reading.ambiguities.at(a).readings)
                readings << QString::fromStdString(letters(r.fiftyFifty)) + QLatin1Char('/') +
                                QChar(u'A' + r.correct);
            item += QStringLiteral(" ambiguous ") + readings.join(QLatin1Char('|'));
            ++a;
        }
        out << item;
    }
    static const char *const faults[] = {"too short",   "no percentages",       "too many digits",
                                         "no letters",  "letters out of order", "shifted",
                                         "not a record"};
    for (const Broken &b : reading.broken) {
        QString item = QStringLiteral("broken %1:%2 len %3 at %4 %5")
                           .arg(b.line)
                           .arg(b.column)
                           .arg(b.length)
                           .arg(b.at)
                           .arg(QLatin1String(faults[int(b.fault)]));
        if (b.fault == Fault::Shifted)
            item += QStringLiteral(" %1 in field %2").arg(b.shift).arg(b.field);
        out << item;
    }
    for (const std::uint64_t line : reading.textLines)
        out << QStringLiteral("text %1").arg(line);
    return out;
}

QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromLatin1(item);
    return list;
}

} // namespace

class TestReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout();
    void read_data();
    void read();
    void fullSet();
    void craftedLine();
    void fields();
    void gameView();
    void oneLineAgain();
    void lifelines_data();
    void lifelines();
};

// The builder itself, against the lengths the layout gives.
void TestReader::layout()
{
    QCOMPARE(kPlain.size(), 155);
    QCOMPARE(record("Q", "A", "A", "7").size(), 147);
    QCOMPARE(record("Q", "B", "B", "100").size(), 149);
    QCOMPARE(record("Q", "ABCD", "A").size(), 157);
}

void TestReader::read_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    const QByteArray q147 = record("Kto?", "A", "A", "7");
    const QByteArray q149 = record("Kto?", "B", "B", "100");
    const QByteArray q157 = record("Kto?", "ABCD", "A");
    QTest::newRow("155 characters") << kPlain << L({"q 1:1 1.1 AC/C 10/05/80/05 len 155"});
    QTest::newRow("147: one digit is A's alone") << q147 << L({"q 1:1 1.1 A/A 7/// len 147"});
    QTest::newRow("149: three digits split more than one way")
        << q149 << L({"q 1:1 1.1 B/B run 100 len 149"});
    QTest::newRow("157: four 50:50 letters") << q157 << L({"q 1:1 1.1 ABCD/A 10/05/80/05 len 157"});
    QTest::newRow("back to back, 147 149 157 155")
        << q147 + q149 + q157 + kPlain
        << L({"q 1:1 1.1 A/A 7/// len 147", "q 1:148 1.2 B/B run 100 len 149",
              "q 1:297 1.3 ABCD/A 10/05/80/05 len 157", "q 1:454 1.4 AC/C 10/05/80/05 len 155"});

    // Questions whose first letter runs on from the letters before it.
    QTest::newRow("then a question starting with A")
        << record("Kto?", "AB", "B") + record("Ako sa mas?", "AC", "A")
        << L({"q 1:1 1.1 AB/B 10/05/80/05 len 155", "q 1:156 1.2 AC/A 10/05/80/05 len 155"});
    QTest::newRow("then a question starting with B")
        << record("Kto?", "AB", "B") + record("Bol si tam?", "BD", "D")
        << L({"q 1:1 1.1 AB/B 10/05/80/05 len 155", "q 1:156 1.2 BD/D 10/05/80/05 len 155"});
    QTest::newRow("then a question starting with Ci")
        << record("Kto?", "AC", "C") + record("Ci je to pravda?", "AD", "A")
        << L({"q 1:1 1.1 AC/C 10/05/80/05 len 155", "q 1:156 1.2 AD/A 10/05/80/05 len 155"});
    // "ABCD": read as 50:50 ABC, correct D, the next record loses its "D" and takes a digit
    // into its phone-a-friend text, and still reads: only the prefixes tell.
    QTest::newRow("then a question starting with D: the prefixes decide")
        << record("Kto?", "AB", "C") + record("Dnes je piatok?", "AB", "A")
        << L({"q 1:1 1.1 AB/C 10/05/80/05 len 155", "q 1:156 1.2 AB/A 10/05/80/05 len 155"});
    const QList<QByteArray> bare{"Ano", "Nie", "Neviem", "Mozno"};
    QTest::newRow("then a question starting with D, no prefixes: ambiguous")
        << record("Kto?", "AB", "C") + record("Dnes je piatok?", "AB", "A", "10058005", bare)
        << L({"q 1:1 1.1 AB/C 10/05/80/05 len 155 ambiguous AB/C|ABC/D",
              "q 1:156 1.2 AB/A 10/05/80/05 len 155"});

    // One character typed into a record: it is broken where its prefixes moved, and the next
    // record reads again. Record 2 starts at column 156, its answer A at 220.
    const QByteArray third = record("Tretia?", "BC", "B");
    const char *const head = "q 1:1 1.1 AC/C 10/05/80/05 len 155";
    const char *const next = "q 1:312 1.2 BC/B 10/05/80/05 len 155";
    QTest::newRow("a letter inserted in a question")
        << kPlain + QByteArray(kPlain).insert(5, 'x') + third
        << L({head, next, "broken 1:156 len 156 at 220 shifted 1 in field 0"});
    QTest::newRow("a letter inserted in answer B")
        << kPlain + QByteArray(kPlain).insert(64 + 16 + 4, 'x') + third
        << L({head, next, "broken 1:156 len 156 at 252 shifted 1 in field 2"});
    QTest::newRow("a letter inserted in the phone-a-friend text")
        << kPlain + QByteArray(kPlain).insert(130, 'x') + third
        << L({head, next, "broken 1:156 len 156 at 300 shifted 1 in field 5"});
    // The first record ends "AB": no other reading of its letters, so the second record, a
    // character short, reads taking a digit into its phone-a-friend text.
    const QByteArray first = record("Prva?", "A", "B");
    const char *const firstRead = "q 1:1 1.1 A/B 10/05/80/05 len 154";
    QTest::newRow("a letter deleted in a question: it reads, its answers moved")
        << first + QByteArray(kPlain).remove(5, 1) + third
        << L({firstRead, "q 1:309 1.2 BC/B 10/05/80/05 len 155",
              "broken 1:155 len 154 at 219 shifted -1 in field 0"});
    QTest::newRow("a letter deleted before a one-digit percentage")
        << first + record("Kto?", "AC", "C", "7").remove(5, 1) + third
        << L({firstRead, "q 1:302 1.2 BC/B 10/05/80/05 len 155",
              "broken 1:155 len 147 at 219 shifted -1 in field 0"});
    QTest::newRow("50:50 letters out of order") << kPlain + record("Druha?", "CA", "B") + third
                                                << L({head, "q 1:311 1.2 BC/B 10/05/80/05 len 155",
                                                      "broken 1:156 len 155 at 308 letters out of order"});
    QTest::newRow("nine digits") << kPlain + record("Druha?", "AC", "C", "100580051") + third
                                 << L({head, "q 1:312 1.2 BC/B 10/05/80/05 len 155",
                                       "broken 1:156 len 156 at 300 too many digits"});
    QTest::newRow("no digits") << kPlain + record("Druha?", "AC", "C", "") + third
                               << L({head, "q 1:303 1.2 BC/B 10/05/80/05 len 155",
                                     "broken 1:156 len 147 at 300 no percentages"});
    QTest::newRow("a stretch of other text between records")
        << kPlain + QByteArray(40, '-') + third
        << L({head, "q 1:196 1.2 BC/B 10/05/80/05 len 155", "broken 1:156 len 40 at 156 not a record"});
    QTest::newRow("a record cut short, alone on its line")
        << kPlain.left(120) << L({"broken 1:1 len 120 at 1 too short"});
    QTest::newRow("too short at the end of the line")
        << kPlain + "a)" << L({"q 1:1 1.1 AC/C 10/05/80/05 len 155", "broken 1:156 len 2 at 156 too short"});
    QTest::newRow("a line of free text") << QByteArray("Toto je poznamka, ziadna otazka.") << L({"text 1"});
    QTest::newRow("free text, then a record")
        << QByteArray("Poznamka\n") + kPlain << L({"q 2:1 1.1 AC/C 10/05/80/05 len 155", "text 1"});
    QTest::newRow("two lines of two Saves")
        << kPlain + third + "\r\n" + record("Stvrta?", "AD", "D") + "\r\n"
        << L({"q 1:1 1.1 AC/C 10/05/80/05 len 155", "q 1:156 1.2 BC/B 10/05/80/05 len 155",
              "q 2:1 1.3 AD/D 10/05/80/05 len 155"});
    QTest::newRow("an empty line between, LF and CR")
        << kPlain + "\n\r" + third
        << L({"q 1:1 1.1 AC/C 10/05/80/05 len 155", "q 3:1 1.2 BC/B 10/05/80/05 len 155"});
}

// Digits and letters A to D over and over, "12345678ABCDA": a record could start at most places
// and end four ways at each, which once cost the reader 48 bytes a byte. From the start, 144
// characters reach the "2345678" of the twelfth repeat, then ABC and D (155) or ABCD and A
// (156). After 155 the next record's digits are a whole "12345678": ABC and D end it at 156,
// again and again, each also readable as ABCD and A (157), and only the last must be that to
// end with the line. Every record but the last reads two ways, the first of them listed.
void TestReader::craftedLine()
{
    const QByteArray unit = "12345678ABCDA";
    const int records = 2000;
    const QByteArray line = unit.repeated(24 * records / 2);
    QCOMPARE(line.size(), 155 + 156 * (records - 2) + 157);
    QStringList expected;
    expected << QStringLiteral("q 1:1 1.1 ABC/D run 2345678 len 155 ambiguous ABC/D|ABCD/A");
    for (int i = 1; i < records; ++i) {
        const bool last = i + 1 == records;
        const SetNumber n = setNumber(std::size_t(i));
        expected << QStringLiteral("q 1:%1 %2.%3 %4 12/34/56/78 len %5%6")
                        .arg(156 + 156 * (i - 1))
                        .arg(n.series)
                        .arg(n.question)
                        .arg(last ? QStringLiteral("ABCD/A") : QStringLiteral("ABC/D"))
                        .arg(last ? 157 : 156)
                        .arg(last ? QString() : QStringLiteral(" ambiguous ABC/D|ABCD/A"));
    }
    QCOMPARE(describe(line, readText(str(line))), expected);
    // The same line again with a line after it that ends sooner, by one repeat: 156 characters
    // read only as ABCD and A.
    const QByteArray text = line + "\r\n" + unit.repeated(12);
    const QStringList both = describe(text, readText(str(text)));
    QCOMPARE(both.mid(0, records), expected);
    QCOMPARE(both.mid(records), QStringList{QStringLiteral("q 2:1 134.6 ABCD/A run 2345678 len 156")});
}

void TestReader::read()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    const TextReading reading = readText(str(text));
    QCOMPARE(describe(text, reading), expected);
}

// 210 questions, 14 series of 15, over lines of different lengths as Saves of different sizes
// write them: each numbered by its place in the text alone.
void TestReader::fullSet()
{
    QByteArray text;
    int written = 0;
    for (const int perLine : {1, 20, 7, 15, 167}) {
        for (int i = 0; i < perLine; ++i, ++written)
            text += record("Otazka " + QByteArray::number(written + 1) + "?", "AB", "B");
        text += "\r\n";
    }
    QCOMPARE(written, 210);
    const TextReading reading = readText(str(text));
    QVERIFY(reading.whole());
    QCOMPARE(reading.questions.size(), std::size_t(210));
    for (int i = 0; i < 210; ++i) {
        const Question &q = reading.questions[std::size_t(i)];
        const SetNumber number = setNumber(std::size_t(i));
        // Typed out: question i (from 0) is the (i % 15 + 1)th of series i / 15 + 1.
        const int series = i / 15 + 1;
        const int question = i - (series - 1) * 15 + 1;
        QVERIFY2(number.series == series && number.question == question, qPrintable(QString::number(i)));
        const QByteArray expected = "Otazka " + QByteArray::number(i + 1) + "?";
        QVERIFY2(bytes(recordField(
                     str(text.mid(qsizetype(q.offset - (q.column - 1)), qsizetype(q.column - 1 + q.length))),
                     q, Slot::Question)) == expected,
                 qPrintable(QString::number(i)));
    }
    QCOMPARE(setNumber(14).question, 15);
    QCOMPARE(setNumber(15).series, 2);
    QCOMPARE(setNumber(209).series, 14);
    QCOMPARE(setNumber(209).question, 15);
    QCOMPARE(setNumber(210).series, 15);
    // Lines 1 to 5 start at these questions: 1, 2, 22, 29, 44.
    QCOMPARE(reading.questions[0].line, std::uint64_t(1));
    QCOMPARE(reading.questions[1].line, std::uint64_t(2));
    QCOMPARE(reading.questions[21].line, std::uint64_t(3));
    QCOMPARE(reading.questions[28].line, std::uint64_t(4));
    QCOMPARE(reading.questions[43].line, std::uint64_t(5));
    QCOMPARE(reading.questions[43].column, std::uint64_t(1));
    QCOMPARE(reading.questions[44].column, std::uint64_t(156));
}

void TestReader::fields()
{
    const QByteArray rec = record("Kto napisal Hamleta? ", "BD", "D", "05601520",
                                  {"a)Goethe", "  b)Shakespeare", "", "d)Moliere"}, "Ja by som vedel");
    const QByteArray text = "\n" + rec;
    const TextReading reading = readText(str(text));
    QCOMPARE(reading.questions.size(), std::size_t(1));
    const Question &q = reading.questions[0];
    QCOMPARE(q.offset, std::uint64_t(1));
    QCOMPARE(q.line, std::uint64_t(2));
    QCOMPARE(q.column, std::uint64_t(1));
    const std::string line = str(rec);
    // The pad goes; spaces the operator typed before the text stay.
    QCOMPARE(bytes(recordField(line, q, Slot::Question)), QByteArray("Kto napisal Hamleta?"));
    QCOMPARE(bytes(recordField(line, q, Slot::AnswerA)), QByteArray("a)Goethe"));
    QCOMPARE(bytes(recordField(line, q, Slot::AnswerB)), QByteArray("  b)Shakespeare"));
    QCOMPARE(bytes(recordField(line, q, Slot::AnswerC)), QByteArray());
    QCOMPARE(bytes(recordField(line, q, Slot::AnswerD)), QByteArray("d)Moliere"));
    QCOMPARE(bytes(recordField(line, q, Slot::Friend)), QByteArray("Ja by som vedel"));
    const Percentages p = percentages(line, q);
    QVERIFY(p.knownEach);
    QCOMPARE(bytes(p.each[0]), QByteArray("05"));
    QCOMPARE(bytes(p.each[1]), QByteArray("60"));
    QCOMPARE(bytes(p.each[2]), QByteArray("15"));
    QCOMPARE(bytes(p.each[3]), QByteArray("20"));
    const Lifelines lifelines = lifelinesOf(line, q);
    QCOMPARE(int(lifelines.fiftyFifty), 0b1010);
    QCOMPARE(lifelines.correct, 3);
    QVERIFY(lifelines.percentages.has_value());
    QCOMPARE(*lifelines.percentages, (std::array<int, 4>{5, 60, 15, 20}));
    QCOMPARE(QString::fromStdString(letters(q.fiftyFifty)), QStringLiteral("BD"));
}

// What the game shows: characters without a glyph repeat the one before them, across fields
// and records as the image runs on.
void TestReader::gameView()
{
    // "\xc8" is a capital C with caron, "\x9a" a small s with caron: neither has a glyph.
    const QByteArray second = record("\xc8o je to?", "AB", "A", "10058005",
                                     {"a)Ko\x9aice", "b)Nitra", "c)Trnava", "d)Zilina"}, "\x9a\x9a");
    const QByteArray text = record("Prva?", "AC", "C") + second + "\r\n" + record("\xc8i?", "AB", "B");
    const TextReading reading = readText(str(text));
    QCOMPARE(reading.questions.size(), std::size_t(3));
    const std::string line1 = str(text.left(text.indexOf('\r')));
    const auto view = zbornik::gameView(line1, reading.questions[1]);
    QCOMPARE(QByteArray::fromStdString(view[0]), QByteArray("Co je to?")); // the C before it
    QCOMPARE(QByteArray::fromStdString(view[1]), QByteArray("a)Kooice"));
    QCOMPARE(QByteArray::fromStdString(view[2]), QByteArray("b)Nitra"));
    QCOMPARE(QByteArray::fromStdString(view[5]), QByteArray("  ")); // after the pad of answer D
    // The next line's first character repeats the last of the line before, the break between
    // them having no glyph either: "A", the correct letter.
    const std::string line2 = str(text.mid(text.indexOf('\n') + 1));
    QCOMPARE(QByteArray::fromStdString(zbornik::gameView(line2, reading.questions[2])[0]), QByteArray("Ai?"));
}

// A window re-reads only the line that changed: the same findings as the whole text gives for
// that line, at the same places.
void TestReader::oneLineAgain()
{
    const QByteArray line2 = kPlain + QByteArray(kPlain).insert(5, 'x') + kPlain;
    const QByteArray text = kPlain + "\r\n" + line2 + "\r\n";
    const TextReading whole = readText(str(text));
    TextReading one;
    readLine(str(line2), 2, std::uint64_t(kPlain.size() + 2), 'C', one);
    QCOMPARE(one.questions.size(), std::size_t(2));
    QCOMPARE(whole.questions.size(), std::size_t(3));
    for (std::size_t i = 0; i < 2; ++i) {
        QCOMPARE(one.questions[i].offset, whole.questions[i + 1].offset);
        QCOMPARE(one.questions[i].column, whole.questions[i + 1].column);
        QCOMPARE(one.questions[i].line, std::uint64_t(2));
    }
    QCOMPARE(one.broken.size(), std::size_t(1));
    QCOMPARE(whole.broken.size(), std::size_t(1));
    QCOMPARE(one.broken[0].offset, std::uint64_t(157 + 155));
    QCOMPARE(whole.broken[0].offset, one.broken[0].offset);
    QCOMPARE(whole.broken[0].at, one.broken[0].at);
    QCOMPARE(whole.broken[0].questionsBefore, std::size_t(2));
    QCOMPARE(one.broken[0].inLine, std::size_t(2));
}

void TestReader::lifelines_data()
{
    QTest::addColumn<int>("fiftyFifty");
    QTest::addColumn<int>("correct");
    QTest::addColumn<QList<int>>("percentages"); // empty: not all four there
    QTest::addColumn<int>("correctRemoved");     // -1: no warning
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("sum");
    QTest::newRow("two left, the correct among them, 100")
        << 0b0101 << 2 << QList<int>{10, 5, 80, 5} << -1 << -1 << -1;
    QTest::newRow("correct answer taken away") << 0b0011 << 2 << QList<int>{10, 5, 80, 5} << 2 << -1 << -1;
    QTest::newRow("three left") << 0b0111 << 0 << QList<int>{} << -1 << 3 << -1;
    QTest::newRow("one left, not the correct one") << 0b1000 << 1 << QList<int>{} << 1 << 1 << -1;
    QTest::newRow("four left") << 0b1111 << 3 << QList<int>{} << -1 << 4 << -1;
    QTest::newRow("percentages short of 100") << 0b0110 << 1 << QList<int>{10, 5, 75, 5} << -1 << -1 << 95;
    QTest::newRow("percentages over 100") << 0b0110 << 1 << QList<int>{99, 99, 99, 99} << -1 << -1 << 396;
    QTest::newRow("nothing marked yet: unfinished, not wrong") << 0 << -1 << QList<int>{} << -1 << -1 << -1;
    QTest::newRow("no 50:50 mark, a correct one") << 0 << 2 << QList<int>{} << -1 << -1 << -1;
    QTest::newRow("all three") << 0b0111 << 3 << QList<int>{0, 0, 0, 0} << 3 << 3 << 0;
}

void TestReader::lifelines()
{
    QFETCH(int, fiftyFifty);
    QFETCH(int, correct);
    QFETCH(QList<int>, percentages);
    QFETCH(int, correctRemoved);
    QFETCH(int, left);
    QFETCH(int, sum);
    Lifelines lifelines;
    lifelines.fiftyFifty = std::uint8_t(fiftyFifty);
    lifelines.correct = correct;
    if (!percentages.isEmpty())
        lifelines.percentages =
            std::array<int, 4>{percentages[0], percentages[1], percentages[2], percentages[3]};
    const LifelineWarnings w = lifelineWarnings(lifelines);
    QCOMPARE(w.correctRemoved.value_or(-1), correctRemoved);
    QCOMPARE(w.leftAfterFiftyFifty.value_or(-1), left);
    QCOMPARE(w.percentageSum.value_or(-1), sum);
    QCOMPARE(w.any(), correctRemoved >= 0 || left >= 0 || sum >= 0);
}

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
