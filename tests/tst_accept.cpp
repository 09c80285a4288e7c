// SPDX-License-Identifier: MIT
// The accept-question command against a plain record of the window's texts and marks.

#include "AcceptQuestion.h"

#include <QTest>

using namespace zbornik;

namespace {

// The question of the worked example: 22 characters, four prefixed answers, a 10-character hint,
// percentages 10 05 80 05, 50:50 leaves A and C, C is right.
void fillExample(EntryRecord &form)
{
    form.setFieldText(Field::Edit1, "Kde lezi mesto Presov?");
    form.setFieldText(Field::Edit2, "a)Cechy");
    form.setFieldText(Field::Edit3, "b)Morava");
    form.setFieldText(Field::Edit4, "c)Slovensko");
    form.setFieldText(Field::Edit5, "d)Polsko");
    form.setFieldText(Field::Edit6, "Vychod SR!");
    form.setFieldText(Field::Edit7, "10");
    form.setFieldText(Field::Edit8, "05");
    form.setFieldText(Field::Edit9, "80");
    form.setFieldText(Field::Edit10, "05");
    form.setMark(Mark::CheckBox1, true);
    form.setMark(Mark::CheckBox3, true);
    form.setMark(Mark::RadioButton3, true);
}

// Right-pads with spaces up to width; every call here passes text no longer than width, and text
// exactly width long (the 64 q's) comes back unchanged.
QByteArray pad(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

// The example record is 155 bytes: the question in 64 columns, the four answers and the hint in 16
// columns each (to offset 144), the four percentages run together with no separators ("10058005",
// 8 bytes), then the 50:50 letters A and C and the correct letter C.
const QByteArray kExampleRecord = pad("Kde lezi mesto Presov?", 64) + pad("a)Cechy", 16) +
                                  pad("b)Morava", 16) + pad("c)Slovensko", 16) + pad("d)Polsko", 16) +
                                  pad("Vychod SR!", 16) + "10058005" + "ACC";

// What a refused accept must leave alone: the global numbering, PendingBlock, and a full copy of
// the form taken before the call.
struct Snapshot
{
    int question;
    int series;
    QByteArray pending;
    EntryRecord form;
};

Snapshot snapshot(const EntryRecord &form)
{
    // The form is captured by value, so edits that acceptQuestion makes to the live form later
    // show up as differences.
    return {QuestionNumber, SeriesNumber, PendingBlock, form};
}

void compareUnchanged(const Snapshot &before, const EntryRecord &form)
{
    QCOMPARE(QuestionNumber, before.question);
    QCOMPARE(SeriesNumber, before.series);
    QCOMPARE(PendingBlock, before.pending);
    // Messages, refusals and focus are left out because a refusal is expected to write exactly
    // those.
    QCOMPARE(form.fields, before.form.fields);
    QCOMPARE(form.counters, before.form.counters);
    QCOMPARE(form.marks, before.form.marks);
    QCOMPARE(form.prizeCaption, before.form.prizeCaption);
}

void compareReset(const EntryRecord &form)
{
    // A default EntryRecord supplies the expected emptied fields and cleared marks, so these
    // checks follow whatever the type's defaults are.
    const EntryRecord fresh;
    QCOMPARE(form.fields, fresh.fields);
    QCOMPARE(form.marks, fresh.marks);
    // The counters are not compared against the default record but against these fixed values: 64
    // for the question, 14 for each answer, 16 for the hint and 2 for each percentage.
    const std::array<QString, kFieldCount> resetCounters = {
        QStringLiteral("64"), QStringLiteral("14"), QStringLiteral("14"), QStringLiteral("14"),
        QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("2"),  QStringLiteral("2"),
        QStringLiteral("2"),  QStringLiteral("2")};
    QCOMPARE(form.counters, resetCounters);
}

// Accepts `count` copies of the example question.
void acceptExamples(EntryRecord &form, int count)
{
    // The form is refilled each time because a successful accept clears its fields and marks.
    for (int i = 0; i < count; ++i) {
        fillExample(form);
        acceptQuestion(form);
    }
}

} // namespace

class TestAccept : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QuestionNumber, SeriesNumber and PendingBlock are globals shared by every test, so each test
    // starts from a reset state at series 1, question 1 with nothing pending.
    void init() { entryState().reset(); }

    void exampleRecord();
    void recordVariants_data();
    void recordVariants();
    void percentagesBToDMayBeEmpty();
    void refused_data();
    void refused();
    void prizeCaptions();
    void seriesChange();
    void endOfSetKeepsLastQuestion();
    void afterTheSetIsFull();
    void entryStateTellsWhatHappened();
    void numberingAfterALoadedSet_data();
    void numberingAfterALoadedSet();
};

void TestAccept::exampleRecord()
{
    EntryRecord form;
    fillExample(form);
    acceptQuestion(form);
    // 155 = 64 + 5 × 16 + 8 + 3, the layout traced in kExampleRecord.
    QCOMPARE(PendingBlock.size(), 155);
    QCOMPARE(PendingBlock, kExampleRecord);
    QCOMPARE(form.prizeCaption, QStringLiteral("Druha otazka za 1000 SK"));
    // After the first accept the numbering moves on to the second question of series 1, and the
    // caption names that question.
    QCOMPARE(QuestionNumber, 2);
    QCOMPARE(SeriesNumber, 1);
    QVERIFY(form.messages.isEmpty());
    compareReset(form);
    QCOMPARE(form.focused, QStringLiteral("Edit1"));
}

void TestAccept::recordVariants_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("record");

    QByteArray deletedAnswer = kExampleRecord;
    // Offset 80 is where answer B's 16 columns start; deleting its text entirely is accepted and
    // stores 16 blanks, unlike the two-character texts that refused_data expects to be rejected.
    deletedAnswer.replace(64 + 16, 16, QByteArray(16, ' '));
    QTest::newRow("answer text deleted entirely") << int(Field::Edit3) << QByteArray() << deletedAnswer;

    QByteArray noPrefix = kExampleRecord;
    // The "a)" prefix is not added back: the answer is stored as typed and padded to 16.
    noPrefix.replace(64, 16, pad("Cechy", 16));
    QTest::newRow("answer without its prefix") << int(Field::Edit2) << QByteArray("Cechy") << noPrefix;

    QByteArray fullQuestion = kExampleRecord;
    fullQuestion.replace(0, 64, QByteArray(64, 'q'));
    QTest::newRow("full question, no pad") << int(Field::Edit1) << QByteArray(64, 'q') << fullQuestion;

    QByteArray oneDigit = kExampleRecord;
    // Offset 144 is percentage A; a "7" replaces the two bytes "10", so this record is 154 bytes
    // long.
    oneDigit.replace(144, 2, "7");
    QTest::newRow("one-digit percentage is not padded") << int(Field::Edit7) << QByteArray("7") << oneDigit;

    QByteArray accents = kExampleRecord;
    // Offset 128 is the hint; each of the four bytes fills one column, and pad adds the remaining
    // 12 blanks.
    accents.replace(144 - 16, 16, pad("\x8a\xe9\xe1\x9e", 16));
    QTest::newRow("windows-1250 letters, one byte each")
        << int(Field::Edit6) << QByteArray("\x8a\xe9\xe1\x9e") << accents;
}

void TestAccept::recordVariants()
{
    QFETCH(int, field);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, record);
    EntryRecord form;
    fillExample(form);
    // The data column holds the field as an int, so it is cast back to Field before the example
    // text is overwritten.
    form.setFieldText(Field(field), text);
    acceptQuestion(form);
    QVERIFY(form.messages.isEmpty());
    QCOMPARE(PendingBlock, record);
}

// Only the percentage for A is required: B to D left empty add nothing, and the record is 149
// characters.
void TestAccept::percentagesBToDMayBeEmpty()
{
    EntryRecord form;
    fillExample(form);
    for (Field empty : {Field::Edit8, Field::Edit9, Field::Edit10})
        form.setFieldText(empty, QByteArray());
    acceptQuestion(form);
    QCOMPARE(form.messages, QStringList());
    QCOMPARE(PendingBlock.size(), 149);
    // 149 = 144 + "10" + "ACC": empty percentages add no bytes at all, not even blanks.
    QCOMPARE(PendingBlock, kExampleRecord.left(144) + "10" + "ACC");
    QCOMPARE(QuestionNumber, 2);
}

void TestAccept::refused_data()
{
    QTest::addColumn<int>("field"); // -1: leave the texts as in the example
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("clearedMarks");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");   // where the operator goes on
    QTest::addColumn<QString>("missing"); // in the import's words, for the strip

    // Rows that change only a text clear no marks, so this empty list is shared between them.
    const QList<int> none;
    const QString incomplete = QStringLiteral("Oznac vsetko");
    const QString markAnswer = QStringLiteral("oznac odpoved");
    QTest::newRow("empty question") << int(Field::Edit1) << QByteArray() << none << incomplete
                                    << QStringLiteral("Edit1") << QStringLiteral("Otazka je prazdna");
    QTest::newRow("answer A only its prefix")
        << int(Field::Edit2) << QByteArray("a)") << none << incomplete << QStringLiteral("Edit2")
        << QStringLiteral("Odpoved A je prazdna");
    QTest::newRow("answer B two letters")
        << int(Field::Edit3) << QByteArray("ab") << none << incomplete << QStringLiteral("Edit3")
        << QStringLiteral("Odpoved B je prazdna");
    QTest::newRow("answer C two characters")
        << int(Field::Edit4) << QByteArray("1.") << none << incomplete << QStringLiteral("Edit4")
        << QStringLiteral("Odpoved C je prazdna");
    QTest::newRow("answer D only its prefix")
        << int(Field::Edit5) << QByteArray("d)") << none << incomplete << QStringLiteral("Edit5")
        << QStringLiteral("Odpoved D je prazdna");
    QTest::newRow("empty phone-a-friend")
        << int(Field::Edit6) << QByteArray() << none << incomplete << QStringLiteral("Edit6")
        << QStringLiteral("Zolik zavolam znamemu je prazdny");
    QTest::newRow("empty percentage A")
        << int(Field::Edit7) << QByteArray() << none << incomplete << QStringLiteral("Edit7")
        << QStringLiteral("Zolik pomoc publika A je prazdny");
    // With -1 all texts stay valid, so only the cleared marks can cause the refusal.
    QTest::newRow("no 50:50 mark") << -1 << QByteArray()
                                   << QList<int>{int(Mark::CheckBox1), int(Mark::CheckBox3)} << markAnswer
                                   << QStringLiteral("CheckBox1") << QStringLiteral("Zolik 50:50 je prazdny");
    // Focus goes to RadioButton1 even though RadioButton3 was the mark that was cleared.
    QTest::newRow("no correct answer")
        << -1 << QByteArray() << QList<int>{int(Mark::RadioButton3)} << markAnswer
        << QStringLiteral("RadioButton1") << QStringLiteral("Spravna odpoved je prazdna");
    // With both mark groups empty, one message is given and the 50:50 is reported first.
    QTest::newRow("both marks missing, one message")
        << -1 << QByteArray()
        << QList<int>{int(Mark::CheckBox1), int(Mark::CheckBox3), int(Mark::RadioButton3)} << markAnswer
        << QStringLiteral("CheckBox1") << QStringLiteral("Zolik 50:50 je prazdny");
    // A missing text takes precedence over missing marks: the message, the focus and the refusal
    // all concern Edit6.
    QTest::newRow("field missing and marks missing: the field first")
        << int(Field::Edit6) << QByteArray() << QList<int>{int(Mark::CheckBox1), int(Mark::CheckBox3)}
        << incomplete << QStringLiteral("Edit6") << QStringLiteral("Zolik zavolam znamemu je prazdny");
}

void TestAccept::refused()
{
    QFETCH(int, field);
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, clearedMarks);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, missing);

    EntryRecord form;
    acceptExamples(form, 3); // mid-series, with records already pending
    fillExample(form);
    if (field >= 0)
        form.setFieldText(Field(field), text);
    for (int mark : clearedMarks)
        form.setMark(Mark(mark), false);
    // Messages and focus left over from the three earlier accepts are cleared, so the comparisons
    // below see only what the refusal wrote.
    form.messages.clear();
    form.focused.clear();
    // The snapshot is taken after the form has been set up, so it holds the broken input exactly
    // as acceptQuestion receives it.
    const Snapshot before = snapshot(form);

    acceptQuestion(form);

    QCOMPARE(form.messages, QStringList{message});
    QCOMPARE(form.refusals, QStringList{missing});
    QCOMPARE(form.focused, focus);
    // A refusal must not advance the numbering, append to PendingBlock, or clear the form the
    // operator is still correcting.
    compareUnchanged(before, form);
}

void TestAccept::prizeCaptions()
{
    EntryRecord form;
    // The caption shown before any accept is the first question's, so 14 accepts yield 15
    // captions, one per question of a series.
    QStringList seen{form.prizeCaption};
    for (int q = 1; q < 15; ++q) {
        acceptExamples(form, 1);
        seen << form.prizeCaption;
    }
    const QStringList expected = {
        QStringLiteral("Prva otazka za 500 SK"),           QStringLiteral("Druha otazka za 1000 SK"),
        QStringLiteral("Tretia otazka za 2000 SK"),        QStringLiteral("Stvrta otazka za 3000 SK"),
        QStringLiteral("Piata otazka za 5000 SK"),         QStringLiteral("Siesta otazka za 10000 SK"),
        QStringLiteral("Siedma otazka za 20000 SK"),       QStringLiteral("Osma otazka za 35000 SK"),
        QStringLiteral("Deviata otazka za 60000 SK"),      QStringLiteral("Desiata otazka za 100000 SK"),
        QStringLiteral("Jedenacta otazka za 200000 SK"),   QStringLiteral("Dvanacta otazka za 400000 SK"),
        QStringLiteral("Trininacta otazka za 1000000 SK"), QStringLiteral("Strnasta otazka za 2000000 SK"),
        QStringLiteral("Patnasta otazka za 5000000 SK"),
    };
    QCOMPARE(seen, expected);
    QCOMPARE(QuestionNumber, 15);
    // Fourteen accepted records; the fifteenth accept would start a new series, as seriesChange
    // checks.
    QCOMPARE(PendingBlock.size(), 14 * 155);
}

void TestAccept::seriesChange()
{
    EntryRecord form;
    // Questions 1 to 14 of series 1 are accepted without any message.
    acceptExamples(form, 14);
    QVERIFY(form.messages.isEmpty());

    // Accepting question 15 ends the series: it is still stored, a message names the new series,
    // and the numbering returns to question 1.
    acceptExamples(form, 1);
    QCOMPARE(form.messages, QStringList{QStringLiteral("Uz je 2 seria zlatovky")});
    QCOMPARE(form.prizeCaption, QStringLiteral("Prva otazka za 500 SK"));
    QCOMPARE(QuestionNumber, 1);
    QCOMPARE(SeriesNumber, 2);
    QCOMPARE(PendingBlock.size(), 15 * 155);
    // The record of question 15 is kept in full, not dropped by the series change.
    QCOMPARE(PendingBlock.right(155), kExampleRecord);
    compareReset(form);

    acceptExamples(form, 1);
    QCOMPARE(form.prizeCaption, QStringLiteral("Druha otazka za 1000 SK"));
    QCOMPARE(PendingBlock.size(), 16 * 155);
}

void TestAccept::endOfSetKeepsLastQuestion()
{
    EntryRecord form;
    // 209 = 14 × 15 − 1 leaves exactly one question, the fifteenth of series 14, before the set is
    // full.
    acceptExamples(form, 14 * 15 - 1);
    QCOMPARE(QuestionNumber, 15);
    QCOMPARE(SeriesNumber, 14);
    // One series message for each change from series 2 to 14, which is 13.
    QCOMPARE(form.messages.size(), 13);
    QCOMPARE(form.messages.last(), QStringLiteral("Uz je 14 seria zlatovky"));

    fillExample(form);
    form.setFieldText(Field::Edit1, "Posledna otazka?");
    // The last question uses a distinctive text so its record can be found at the end of
    // PendingBlock.
    acceptQuestion(form);

    QCOMPARE(form.messages.last(), QStringLiteral("Uz je koniec !!!!! daj save !!!!"));
    QCOMPARE(form.messages.size(), 14);
    // The end message replaces the series message here, yet the numbering still moves on to series
    // 15, question 1.
    QCOMPARE(QuestionNumber, 1);
    QCOMPARE(SeriesNumber, 15);
    QCOMPARE(form.prizeCaption, QStringLiteral("Prva otazka za 500 SK"));
    // All 210 records stay pending until the operator saves.
    QCOMPARE(PendingBlock.size(), 210 * 155);
    QCOMPARE(PendingBlock.right(155).left(64), pad("Posledna otazka?", 64));
    compareReset(form);
    QCOMPARE(form.focused, QStringLiteral("Edit1"));
}

void TestAccept::afterTheSetIsFull()
{
    EntryRecord form;
    acceptExamples(form, 210);
    form.messages.clear();

    // Accepts continue past the end of the set: series 15 counts like any other series.
    acceptExamples(form, 1);
    QCOMPARE(QuestionNumber, 2);
    QCOMPARE(SeriesNumber, 15);
    QCOMPARE(form.prizeCaption, QStringLiteral("Druha otazka za 1000 SK"));
    QCOMPARE(PendingBlock.size(), 211 * 155);

    acceptExamples(form, 14);
    // Only the series message remains because messages were cleared after the 210th accept; 225
    // accepts in total put the next question at series 16, question 1.
    QCOMPARE(form.messages, QStringList{QStringLiteral("Uz je 16 seria zlatovky")});
    QCOMPARE(SeriesNumber, 16);
    QCOMPARE(QuestionNumber, 1);
    QCOMPARE(PendingBlock.size(), 225 * 155);
}

// Every listener hears each change once the state has changed in full, and what it hears is what
// happened; records are counted where they end, never guessed from PendingBlock's size.
void TestAccept::entryStateTellsWhatHappened()
{
    QStringList heard;
    // Turns each change into the word the expected list uses; "?" is returned for any value that
    // no case names.
    const auto name = [](EntryChange change) {
        switch (change) {
        case EntryChange::Reset: return QStringLiteral("reset");
        case EntryChange::Accepted: return QStringLiteral("accepted");
        case EntryChange::Saved: return QStringLiteral("saved");
        case EntryChange::SaveFailed: return QStringLiteral("save failed");
        case EntryChange::Loaded: return QStringLiteral("loaded");
        case EntryChange::Restored: return QStringLiteral("restored");
        case EntryChange::TakenBack: return QStringLiteral("taken back");
        case EntryChange::Replaced: return QStringLiteral("replaced");
        case EntryChange::Removed: return QStringLiteral("removed");
        case EntryChange::TextEdited: return QStringLiteral("text edited");
        case EntryChange::Renumbered: return QStringLiteral("renumbered");
        case EntryChange::SavedEdited: return QStringLiteral("saved edited");
        case EntryChange::Moved: return QStringLiteral("moved");
        }
        return QStringLiteral("?");
    };
    // What a listener sees: the change, the numbering, and the unsaved count, as the strip shows it.
    auto subscription = entryState().listen([&](EntryChange change) {
        // Reads the globals and unsavedCount inside the callback, so what it records proves the
        // state was already complete when the notification was sent.
        heard << QStringLiteral("%1 %2/%3 unsaved %4")
                     .arg(name(change))
                     .arg(SeriesNumber)
                     .arg(QuestionNumber)
                     .arg(entryState().unsavedCount());
    });

    EntryRecord form;
    fillExample(form);
    acceptQuestion(form);
    fillExample(form);
    form.setFieldText(Field::Edit8, ""); // a shorter record: 153 characters
    acceptQuestion(form);
    // The ends are cumulative offsets into PendingBlock: 155, then 155 + 153 = 308.
    QCOMPARE(entryState().recordEnds(), (QList<qsizetype>{155, 155 + 153}));
    // A failed save reports but keeps both records unsaved; the successful save that follows
    // brings the count to zero and writtenUpTo to the end at 308.
    entryState().saved(false);
    entryState().saved(true);
    QCOMPARE(entryState().writtenUpTo(), qsizetype(308));
    fillExample(form);
    acceptQuestion(form);
    // Only the record accepted after the save counts as unsaved.
    QCOMPARE(entryState().unsavedRecords(), QList<QByteArray>{kExampleRecord});
    entryState().loaded();
    // 23 questions already exist, so the next is number 24: 15 fill series 1 and 8 more are in
    // series 2, which makes it the 9th question of series 2.
    entryState().continueAfter(23);
    // The records replace PendingBlock and give ends 2, 5 and 9; afterwards the strip reads series
    // 2, question 4, with all three records unsaved.
    entryState().restore({"Q1", "Q22", "Q333"}, 4, 2);
    QCOMPARE(PendingBlock, QByteArray("Q1Q22Q333"));
    QCOMPARE(entryState().recordEnds(), (QList<qsizetype>{2, 5, 9}));
    QCOMPARE(entryState().unsavedRecords(), (QList<QByteArray>{"Q1", "Q22", "Q333"}));
    // A reset sends its notification too, back at 1/1 with nothing unsaved.
    entryState().reset();

    QCOMPARE(heard, (QStringList{
                        QStringLiteral("accepted 1/2 unsaved 1"),
                        QStringLiteral("accepted 1/3 unsaved 2"),
                        QStringLiteral("save failed 1/3 unsaved 2"),
                        QStringLiteral("saved 1/3 unsaved 0"),
                        QStringLiteral("accepted 1/4 unsaved 1"),
                        QStringLiteral("loaded 1/4 unsaved 1"),
                        QStringLiteral("renumbered 2/9 unsaved 1"),
                        QStringLiteral("restored 2/4 unsaved 3"),
                        QStringLiteral("reset 1/1 unsaved 0"),
                    }));

    // A subscription that ends hears nothing more.
    subscription = {};
    // Through the state directly rather than acceptQuestion; heard stays at the nine lines from
    // before.
    entryState().accept("Q");
    QCOMPARE(heard.size(), 9);
}

// A loaded set of N questions, 15 a series: the next is the (N+1)th, and the accepts after it
// meet the series and end messages where that count says, PendingBlock untouched.
void TestAccept::numberingAfterALoadedSet_data()
{
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("acceptsToMessage"); // accepts until the first message
    QTest::addColumn<QString>("message");

    QTest::newRow("one question: the second of series 1")
        << 1 << 1 << 2 << 14 << QStringLiteral("Uz je 2 seria zlatovky");
    QTest::newRow("23: the 9th of series 2") << 23 << 2 << 9 << 7 << QStringLiteral("Uz je 3 seria zlatovky");
    QTest::newRow("a whole series: the first of series 2")
        << 15 << 2 << 1 << 15 << QStringLiteral("Uz je 3 seria zlatovky");
    // Zero accepts lead up to the message here, so acceptExamples with count 0 does nothing and
    // the single accept meets the end message.
    QTest::newRow("209: the last of the set") << 209 << 14 << 15 << 1 << kMsgSetComplete;
    QTest::newRow("210, full: past the set")
        << 210 << 15 << 1 << 15 << QStringLiteral("Uz je 16 seria zlatovky");
}

void TestAccept::numberingAfterALoadedSet()
{
    QFETCH(int, loaded);
    QFETCH(int, series);
    QFETCH(int, question);
    QFETCH(int, acceptsToMessage);
    QFETCH(QString, message);

    // Only the numbering moves; no records are added, which the isEmpty check confirms.
    entryState().continueAfter(loaded);
    QCOMPARE(SeriesNumber, series);
    QCOMPARE(QuestionNumber, question);
    QVERIFY(PendingBlock.isEmpty());

    EntryRecord form;
    // One accept fewer than the count must stay silent, which proves the message arrives on
    // exactly that accept.
    acceptExamples(form, acceptsToMessage - 1);
    QVERIFY(form.messages.isEmpty());
    acceptExamples(form, 1);
    QCOMPARE(form.messages, QStringList{message});
}

QTEST_GUILESS_MAIN(TestAccept)
#include "tst_accept.moc"
