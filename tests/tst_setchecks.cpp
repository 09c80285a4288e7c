// SPDX-License-Identifier: MIT
// The set's checks against sets written here from the record layout: the question padded to 64
// characters, the four answers and the phone-a-friend text to 16 each, the percentage digits,
// the 50:50 letters, the correct letter. The expected warnings are typed out from the rules:
// a percentage of exactly two digits; questions and answers alike once accents, case,
// punctuation and spaces are left out; near copies the same words in any order or all but one;
// one correct letter at most 6 times a series and at most 3 times in a row.

#include "CheckLimits.h"
#include "SetChecks.h"
#include "SetReader.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QTest>

using namespace zbornik;

namespace {

// Pads with spaces on the right so a field fills its fixed width in the record. For example,
// "Neviem" (6 bytes) padded to 16 gets 10 spaces.
QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - int(text.size()), ' ');
}

// Holds the parts of one record before record() lays them out. The defaults are four distinct
// answers, digits 10 20 50 20 that add up to 100, the letters AB and the correct letter A, so a
// test only has to set what it checks.
struct RecordParts
{
    QByteArray question;
    QList<QByteArray> answers{"a)Prva", "b)Druha", "c)Tretia", "d)Stvrta"};
    QByteArray digits = "10205020";
    QByteArray fiftyFifty = "AB";
    char correct = 'A';
};

// Lays the fields out in a fixed order: the question in 64 bytes, then four answers and "Neviem"
// in 16 each, then the digits, the 50:50 letters and the correct letter unpadded. With the
// defaults a record is 64 + 5×16 + 8 + 2 + 1 = 155 bytes, and a test that changes the digit count
// changes the record's length.
QByteArray record(const RecordParts &s)
{
    return padded(s.question, 64) + padded(s.answers[0], 16) + padded(s.answers[1], 16) +
           padded(s.answers[2], 16) + padded(s.answers[3], 16) + padded("Neviem", 16) + s.digits +
           s.fiftyFifty + s.correct;
}

// `count` questions that warn of nothing: two words each, so never near copies, each its own,
// the correct letters A B C D over and over.
QList<RecordParts> fillers(int count)
{
    QList<RecordParts> set;
    for (int i = 0; i < count; ++i) {
        RecordParts s;
        // The number makes every filler question differ from the others, so no two are ever the
        // same.
        s.question = "Otazka " + QByteArray::number(i + 1) + "?";
        // i % 4 cycles A B C D, so no letter repeats back to back. Any 15 in a row hold at most 4
        // of one letter, well under the limit of 6.
        s.correct = char('A' + i % 4);
        set.append(s);
    }
    return set;
}

// The set as Saves write it: lines of `perLine` records.
QByteArray textOf(const QList<RecordParts> &set, int perLine = 20)
{
    QByteArray text;
    for (int i = 0; i < set.size(); ++i) {
        text += record(set[i]);
        // Ends a line after every perLine-th record and after the last. For example, 45 records
        // with perLine 20 give lines of 20, 20 and 5.
        if (i % perLine == perLine - 1 || i + 1 == set.size())
            text += "\r\n";
    }
    return text;
}

std::string_view view(const QByteArray &bytes)
{
    // Wraps the bytes without copying, so the view is good only while the QByteArray lives
    // unchanged.
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// The questions of texts read one after the other, numbered through all of them.
std::vector<CheckedQuestion> questionsOf(const QList<const QByteArray *> &texts)
{
    std::vector<CheckedQuestion> set;
    for (const QByteArray *text : texts) {
        const TextReading reading = readText(view(*text));
        for (const Question &q : reading.questions) {
            // Steps back from the record's offset by its column (counted from 1), so the view
            // starts where that record's line starts and runs to the end of the text.
            const std::string_view line = view(*text).substr(std::size_t(q.offset - (q.column - 1)));
            // Passes the count read so far, so the questions of a second text follow on from the
            // first. In savedAndUnsaved, the 4th pending record after 20 saved ones comes out as
            // 2/9.
            set.push_back(checkedQuestion(line, q, set.size()));
        }
    }
    return set;
}

// Turns each warning into "game number: text" in the order checkSet returns them. Passing used as
// null checks the set against nothing read before.
QByteArrayList linesOf(const std::vector<CheckedQuestion> &set, const UsedQuestions *used = nullptr)
{
    QByteArrayList lines;
    for (const CheckWarning &w : checkSet(set, used))
        lines << QByteArray::fromStdString(gameNumberText(set[w.question].number) + ": " +
                                           checkWarningText(w, set, used));
    return lines;
}

QByteArrayList warningsOf(const QByteArray &text, const UsedQuestions *used = nullptr)
{
    return linesOf(questionsOf({&text}), used);
}

// One series of 15 with the correct letters as written, e.g. "ABCDABCDABCDABC".
QList<RecordParts> withLetters(QList<RecordParts> set, int from, const char *letters)
{
    // Takes the set by value and returns the changed copy so calls can nest. The letters overwrite
    // the correct letters from index `from` on, and `from` + strlen(letters) must not pass the
    // set's size.
    for (int i = 0; letters[i] != '\0'; ++i)
        set[from + i].correct = letters[i];
    return set;
}

// Same by-value pattern as withLetters, so calls can nest.
QList<RecordParts> withQuestion(QList<RecordParts> set, int at, const QByteArray &question)
{
    set[at].question = question;
    return set;
}

// Turns a series/question pair counted from 1 into a list index with 15 questions a series. For
// example, (2, 7) gives 15 + 6 = 21 and (5, 3) gives 60 + 2 = 62.
int indexOf(int series, int question)
{
    return (series - 1) * 15 + question - 1;
}

} // namespace

// Each slot with a _data partner runs once per row its partner adds, and fetches the row's columns
// with QFETCH.
class TestSetChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checks_data();
    void checks();
    void nearCopies_data();
    void nearCopies();
    void typedPercentages_data();
    void typedPercentages();
    void savedAndUnsaved();
    void usedBefore();
    void twoDigitRecordsReadAsTheyStand_data();
    void twoDigitRecordsReadAsTheyStand();
    void folding_data();
    void folding();
};

void TestSetChecks::checks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("expected");

    // 70 fillers make three lines of 20 and one of 10, across five series, with nothing to warn
    // of.
    QTest::newRow("a clean set of 70") << textOf(fillers(70)) << QByteArrayList();

    // Percentages.
    const auto digits = [](const QByteArray &d) {
        // Only question 1/10 differs from the fillers, so every warning the rows expect is that
        // question's.
        QList<RecordParts> set = fillers(15);
        set[9].digits = d; // 1/10
        return textOf(set);
    };
    QTest::newRow("eight digits: two each") << digits("05900500") << QByteArrayList();
    QTest::newRow("one digit: A has one, B to D none")
        << digits("7")
        << QByteArrayList{
               "1/10: Publikum A ma jednu cislicu: zadaj 07; Publikum B, C, D su prazdne: zadaj dve cislice"};
    // Taken together, the rows show the rule: when exactly one split into fields of up to two
    // digits adds up to 100, each short field is named. When none does, or several do (as with
    // 5050), only the digit count is reported.
    QTest::newRow("seven digits, one split adds up to 100: 10 75 5 10")
        << digits("1075510") << QByteArrayList{"1/10: Publikum C ma jednu cislicu: zadaj 05"};
    QTest::newRow("seven digits, none adds up to 100")
        << digits("1234567")
        << QByteArrayList{"1/10: Percenta maju 7 cislic, nie 8: hra ich nerozdeli, zadaj kazde dvoma (05)"};
    // 50 50 - -, 50 - 50 - and 50 - - 50 all add up to 100.
    QTest::newRow("four digits, three splits add up to 100")
        << digits("5050")
        << QByteArrayList{"1/10: Percenta maju 4 cislice, nie 8: hra ich nerozdeli, zadaj kazde dvoma (05)"};
    QTest::newRow("six digits, one split adds up to 100: 5 5 80 10")
        << digits("558010")
        << QByteArrayList{
               "1/10: Publikum A ma jednu cislicu: zadaj 05; Publikum B ma jednu cislicu: zadaj 05"};

    // The same question twice, both ways round, across series and lines.
    QTest::newRow("the same question at 2/7 and 5/3, accents, case, punctuation and spaces aside")
        << textOf(withQuestion(
               withQuestion(fillers(70), indexOf(2, 7), "Ktor\xE9 mesto je hlavn\xFDm mestom Slovenska?"),
               indexOf(5, 3), "KTORE  mesto -- je hlavnym mestom slovenska"))
        << QByteArrayList{"2/7: rovnaka ako 5/3", "5/3: rovnaka ako 2/7"};
    // The copies sit at indices 1, 4 and 20, which are 1/2, 1/5 and 2/6. Each warning names the
    // first other copy and counts the rest.
    QTest::newRow("three times: each names one and the count")
        << textOf(withQuestion(withQuestion(withQuestion(fillers(30), 1, "Kto je to?"), 4, "kto je to"), 20,
                               "Kto, je, to!"))
        << QByteArrayList{"1/2: rovnaka ako 1/5 a 1 dalsia", "1/5: rovnaka ako 1/2 a 1 dalsia",
                          "2/6: rovnaka ako 1/2 a 1 dalsia"};
    // A changed letter makes the folded texts differ. At three words the pair is also too short to
    // be a near copy.
    QTest::newRow("one letter more is another question")
        << textOf(withQuestion(withQuestion(fillers(15), 0, "Kto je to?"), 1, "Kto je tot?"))
        << QByteArrayList();

    // Two answers alike.
    const auto answers = [](const QList<QByteArray> &a) {
        QList<RecordParts> set = fillers(15);
        // Index 2 is question 1/3.
        set[2].answers = a;
        return textOf(set);
    };
    QTest::newRow("two answers alike once folded")
        << answers({"a)Bratislava", "b)Kosice", "c)BRATISLAVA.", "d)Nitra"})
        << QByteArrayList{"1/3: Odpovede A a C su rovnake"};
    // Folding drops an answer's "a)"-style prefix, so a bare "Nitra" equals "a)Nitra".
    QTest::newRow("an answer without its prefix is the same answer")
        << answers({"a)Nitra", "Nitra", "c)Kosice", "d)Presov"})
        << QByteArrayList{"1/3: Odpovede A a B su rovnake"};
    // Every alike pair gets its own warning, in the order AB, AC, BC.
    QTest::newRow("three alike: each pair")
        << answers({"a)Vah", "b)V\xE1h", "c)vah!", "d)Hron"})
        << QByteArrayList{"1/3: Odpovede A a B su rovnake", "1/3: Odpovede A a C su rovnake",
                          "1/3: Odpovede B a C su rovnake"};
    QTest::newRow("one letter apart is no alike")
        << answers({"a)Nitra", "b)Nitran", "c)Kosice", "d)Presov"}) << QByteArrayList();

    // The correct letter: at most 6 of 15, at most 3 in a row.
    QTest::newRow("six B of fifteen: at the limit")
        << textOf(withLetters(fillers(15), 0, "BABCBDBABCBDAAC")) << QByteArrayList();
    // The Bs fall at positions 1, 3, 5, 7, 9, 11 and 13, so the seventh, and the warning, is at
    // 1/13.
    QTest::newRow("seven B of fifteen: at the seventh")
        << textOf(withLetters(fillers(15), 0, "BABCBDBABCBDBAC"))
        << QByteArrayList{"1/13: Spravna B v 7 otazkach serie 1 (najviac 6 z 15)"};
    // Indices 15 to 29 are series 2. Series 1 keeps exactly 6 Bs, at the limit, so only the second
    // series warns, again at its 13th question.
    QTest::newRow("seven B in the second series, six in the first")
        << textOf(withLetters(withLetters(fillers(30), 0, "BABCBDBABCBDAAC"), 15, "BABCBDBABCBDBAC"))
        << QByteArrayList{"2/13: Spravna B v 7 otazkach serie 2 (najviac 6 z 15)"};
    QTest::newRow("three in a row: at the limit")
        << textOf(withLetters(fillers(15), 0, "ABCCCDABDABDABD")) << QByteArrayList();
    // The Cs sit at 1/3 to 1/6. The warning goes on 1/6, the fourth, and names the run's first and
    // last.
    QTest::newRow("four in a row: at the fourth")
        << textOf(withLetters(fillers(15), 0, "ABCCCCDABDABDAB"))
        << QByteArrayList{"1/6: Spravna C 4-krat za sebou: 1/3 az 1/6"};
    // A run longer than four still gives one warning, at its fourth question, naming the whole run
    // from 1/3 to 1/7.
    QTest::newRow("five in a row: once, the whole run")
        << textOf(withLetters(fillers(15), 0, "ABCCCCCDABDABDA"))
        << QByteArrayList{"1/6: Spravna C 5-krat za sebou: 1/3 az 1/7"};
    // The Cs are at indices 13 to 16, which are 1/14, 1/15, 2/1 and 2/2. A series boundary breaks
    // the run into two runs of two.
    QTest::newRow("four in a row over two series is two series")
        << textOf(withLetters(fillers(30), 13, "CCCCABDABDABDABDA")) << QByteArrayList();
    // The Ds run from 1/2 to 1/8. The fourth D (1/5) gets the run warning and the seventh (1/8)
    // the count warning, so one run gives two lines.
    QTest::newRow("seven in a row: the run and the count")
        << textOf(withLetters(fillers(15), 0, "ADDDDDDDABCABCB"))
        << QByteArrayList{"1/5: Spravna D 7-krat za sebou: 1/2 az 1/8",
                          "1/8: Spravna D v 7 otazkach serie 1 (najviac 6 z 15)"};
}

void TestSetChecks::checks()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, expected);
    // The comparison is by order as well as content.
    QCOMPARE(warningsOf(text), expected);
}

// Real questions a quiz author would and would not call the same question.
void TestSetChecks::nearCopies_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("near");

    // A near copy has the same words in any order, or all but one. One word changed, added or left
    // out each counts as "all but one".
    QTest::newRow("one word changed") << QByteArray("Ktore mesto je hlavnym mestom Slovenska?")
                                      << QByteArray("Ktore mesto je hlavnym mestom Rakuska?") << true;
    QTest::newRow("a typo in one word") << QByteArray("Kto napisal roman Krvava svadba?")
                                        << QByteArray("Kto napisal roman Krvava svatba?") << true;
    QTest::newRow("one word added") << QByteArray("Ktora rieka tecie cez Bratislavu?")
                                    << QByteArray("Ktora velka rieka tecie cez Bratislavu?") << true;
    QTest::newRow("one word left out") << QByteArray("Ako sa vola hlavne mesto Francuzska?")
                                       << QByteArray("Ako sa vola mesto Francuzska?") << true;
    QTest::newRow("the words in another order")
        << QByteArray("Ktore mesto je hlavnym mestom Slovenska?")
        << QByteArray("Hlavnym mestom Slovenska je ktore mesto?") << true;
    QTest::newRow("accents and one word")
        << QByteArray("Ktor\xFD slovensk\xFD b\xE1snik nap\xEDsal Mar\xEDnu?")
        << QByteArray("Ktory slovensky spisovatel napisal Marinu?") << true;
    // Four words are enough for one changed word to count as a near copy. With three words, the
    // rows below expect no warning.
    QTest::newRow("four words, one changed")
        << QByteArray("Kolko noh ma pavuk?") << QByteArray("Kolko noh ma mucha?") << true;

    QTest::newRow("two words changed") << QByteArray("Ktore mesto je hlavnym mestom Slovenska?")
                                       << QByteArray("Ktore mesto je najvacsim mestom Rakuska?") << false;
    QTest::newRow("another question on the same words")
        << QByteArray("Kto bol prvym prezidentom Slovenska?")
        << QByteArray("Kto bol prvym kozmonautom Ceskoslovenska?") << false;
    QTest::newRow("two words added") << QByteArray("Ktora rieka tecie cez Bratislavu?")
                                     << QByteArray("Ktora dlha a siroka rieka tecie cez Bratislavu?")
                                     << false;
    QTest::newRow("one word changed and one added")
        << QByteArray("Ako sa vola hlavne mesto Francuzska?")
        << QByteArray("Ako sa vola najvacsie mesto v Taliansku?") << false;
    QTest::newRow("three words, one changed: too short to tell")
        << QByteArray("Kto je to?") << QByteArray("Co je to?") << false;
    QTest::newRow("three words in another order: too short")
        << QByteArray("Kto to je?") << QByteArray("To je kto?") << false;
    // The split removes "dvakrat" and adds "dva" and "krat", which the row counts as more than one
    // word apart.
    QTest::newRow("a word split in two is two words changed")
        << QByteArray("Kolko je dvakrat dva spolu?") << QByteArray("Kolko je dva krat dva spolu?") << false;
}

// Each pair alone among questions that warn of nothing, at 1/4 and 3/9: both ways round.
void TestSetChecks::nearCopies()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, near);
    // The two questions land at indices 3 and 38 of three series of fillers, apart from the
    // fillers, which never warn.
    const QByteArray text =
        textOf(withQuestion(withQuestion(fillers(45), indexOf(1, 4), first), indexOf(3, 9), second));
    const QByteArrayList expected =
        near ? QByteArrayList{"1/4: podobna ako 3/9", "3/9: podobna ako 1/4"} : QByteArrayList();
    QCOMPARE(warningsOf(text), expected);
}

void TestSetChecks::typedPercentages_data()
{
    QTest::addColumn<QByteArrayList>("typed");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("two digits each") << QByteArrayList{"10", "05", "80", "05"} << QByteArray();
    QTest::newRow("B has one") << QByteArrayList{"10", "5", "80", "05"}
                               << QByteArray("1/1: Publikum B ma jednu cislicu: zadaj 05");
    QTest::newRow("A has one, D empty")
        << QByteArrayList{"9", "05", "80", ""}
        << QByteArray("1/1: Publikum A ma jednu cislicu: zadaj 09; Publikum D je prazdne: zadaj dve cislice");
    QTest::newRow("C and D empty") << QByteArrayList{"50", "50", "", ""}
                                   << QByteArray("1/1: Publikum C, D su prazdne: zadaj dve cislice");
}

// Where the fields are known, as in the entry, each is told by itself.
void TestSetChecks::typedPercentages()
{
    QFETCH(QByteArrayList, typed);
    QFETCH(QByteArray, expected);
    // typedPercentages holds views, so the strings must stay in kept, which is not grown after the
    // views are taken.
    std::vector<std::string> kept;
    for (const QByteArray &t : typed)
        kept.push_back(t.toStdString());
    CheckedQuestion q;
    q.question = "Kto je to?";
    q.answers = {"a)Ja", "b)Ty", "c)On", "d)Ona"};
    q.typedPercentages = std::array<std::string_view, 4>{kept[0], kept[1], kept[2], kept[3]};
    // The joined digits stay in a local for the rest of the check.
    std::string digits = kept[0] + kept[1] + kept[2] + kept[3];
    q.digits = digits;
    // The one-question set is reported as 1/1.
    const QByteArrayList lines = linesOf({q});
    QCOMPARE(lines, expected.isEmpty() ? QByteArrayList() : QByteArrayList{expected});
}

// A saved line and the unsaved records after it are one set: a question in both is named in both.
void TestSetChecks::savedAndUnsaved()
{
    QList<RecordParts> saved = fillers(20);
    saved[6].question = "Ktora rieka tecie cez Bratislavu?"; // 1/7
    const QByteArray savedText = textOf(saved);
    QList<RecordParts> pending = fillers(25);
    // Dropping the first 20 fillers leaves Otazka 21 to 25. Their index 3 is index 23 in the whole
    // set, which is 2/9.
    pending.erase(pending.begin(), pending.begin() + 20);     // Otazka 21 to 25, numbered on
    pending[3].question = "ktora rieka tecie cez Bratislavu"; // 2/9
    QByteArray pendingBlock;
    // The unsaved records are joined with no line end, unlike a saved line.
    for (const RecordParts &s : pending)
        pendingBlock += record(s);
    // The saved text comes first, so the pending block is numbered on from 21.
    QCOMPARE(linesOf(questionsOf({&savedText, &pendingBlock})),
             (QByteArrayList{"1/7: rovnaka ako 2/9", "2/9: rovnaka ako 1/7"}));
}

void TestSetChecks::usedBefore()
{
    // An earlier evening's set: 4/12 is the question asked again.
    QList<RecordParts> earlier = fillers(60);
    // The prefix keeps the earlier set's fillers from matching today's "Otazka n?" questions,
    // which would otherwise all be flagged as used.
    for (RecordParts &s : earlier)
        s.question = "Stara " + s.question;
    // Index 56 is 4/12.
    earlier[indexOf(4, 12)].question = "Kto napisal Hamleta?";
    const QByteArray earlierText = textOf(earlier);
    // The one filler left in the older set, "Otazka 3?", matches nothing, because today's question
    // at index 2 is replaced below.
    QList<RecordParts> older = fillers(3);
    older[0].question = "Kto napisal Hamleta?";
    older[1].question = "Kde lezi Nitra?";
    const QByteArray olderText = textOf(older);

    UsedQuestions used;
    used.add("stare.txt", view(earlierText));
    used.add("starsie.txt", view(olderText));
    QList<RecordParts> now = fillers(15);
    // This folds to the same text as the earlier set's 4/12 and the older set's 1/1. The expected
    // single warning names stare.txt, the file added first.
    now[2].question = "KTO napisal Hamleta";
    // Expected to match the older set's 1/2 once folded, giving the warning at 1/6.
    now[5].question = "Kde le\x9E\xED Nitra?"; // z with caron, i with acute
    // Against "Kto napisal Hamleta?" this is three words with one changed, too short for a near
    // copy, so it brings no warning.
    now[7].question = "Kto napisal Otella?";
    QCOMPARE(warningsOf(textOf(now), &used),
             (QByteArrayList{"1/3: pouzita v stare.txt (4/12)", "1/6: pouzita v starsie.txt (1/2)"}));
    // Without the used questions the same set warns of nothing at all.
    QCOMPARE(warningsOf(textOf(now)), QByteArrayList());
}

// A record holds its digits as typed: eight are read two each, others as they stand and warned.
void TestSetChecks::twoDigitRecordsReadAsTheyStand_data()
{
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<QByteArrayList>("each");
    QTest::addColumn<QByteArrayList>("warnings");
    QTest::newRow("two digits in all: 55 05 20 20")
        << QByteArray("55052020") << QByteArrayList{"55", "05", "20", "20"} << QByteArrayList();
    // Both 55 5 20 20 and 5 55 20 20 add up to 100. With two splits possible, only the digit count
    // is warned of and no field is known.
    QTest::newRow("two digits in some: 55 5 20 20, which 5 55 20 20 reads as well")
        << QByteArray("5552020") << QByteArrayList()
        << QByteArrayList{"1/1: Percenta maju 7 cislic, nie 8: hra ich nerozdeli, zadaj kazde dvoma (05)"};
    QTest::newRow("two digits in some: 10 75 5 10")
        << QByteArray("1075510") << QByteArrayList()
        << QByteArrayList{"1/1: Publikum C ma jednu cislicu: zadaj 05"};
}

void TestSetChecks::twoDigitRecordsReadAsTheyStand()
{
    QFETCH(QByteArray, digits);
    QFETCH(QByteArrayList, each);
    QFETCH(QByteArrayList, warnings);
    RecordParts s;
    s.question = "Kolko percent?";
    s.digits = digits;
    // The line end makes the record a complete saved line.
    const QByteArray text = record(s) + "\r\n";
    const TextReading reading = readText(view(text));
    QCOMPARE(reading.questions.size(), std::size_t(1));
    const Percentages p = percentages(view(text), reading.questions[0]);
    QCOMPARE(QByteArray(p.digits.data(), qsizetype(p.digits.size())), digits);
    // Fields are known one by one only when the record holds eight digits.
    QCOMPARE(p.knownEach, !each.isEmpty());
    for (int i = 0; i < each.size(); ++i)
        QCOMPARE(QByteArray(p.each[std::size_t(i)].data(), qsizetype(p.each[std::size_t(i)].size())),
                 each[i]);
    QCOMPARE(warningsOf(text), warnings);
}

void TestSetChecks::folding_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QByteArray>("folded");
    QTest::newRow("accents and capitals")
        << QByteArray("\x8Eilina \xC8\x61\x64\x63\x61") << false << QByteArray("zilina cadca");
    QTest::newRow("punctuation and runs of spaces")
        << QByteArray("  Kto,  je -- \"to\"?! ") << false << QByteArray("kto je to");
    QTest::newRow("windows-1250 quotes and dashes")
        << QByteArray("\x84Hron\x93 \x96 rieka") << false << QByteArray("hron rieka");
    QTest::newRow("digits are kept") << QByteArray("Rok 1989?") << false << QByteArray("rok 1989");
    // The prefix is dropped only when the text is read as an answer.
    QTest::newRow("an answer's prefix") << QByteArray("c)Nitra") << true << QByteArray("nitra");
    // As a question, the ")" counts as punctuation, so "a" stays as a word of its own.
    QTest::newRow("a question's a) stays") << QByteArray("a)Nitra") << false << QByteArray("a nitra");
}

void TestSetChecks::folding()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, answer);
    QFETCH(QByteArray, folded);
    std::string out;
    foldText(view(text), out, answer);
    QCOMPARE(QByteArray::fromStdString(out), folded);
}

// No QApplication is created, since these checks use no widgets.
QTEST_APPLESS_MAIN(TestSetChecks)
#include "tst_setchecks.moc"
