// SPDX-License-Identifier: MIT
// "Prehlad sady": the set as rows, found by a search, corrected and taken out question by question,
// with the files afterwards as if each question had been typed right the first time.
#include "ByteDocument.h"
#include "FilePair.h"
#include "KeyTyping.h"
#include "QuestionFixture.h"
#include "SaveRules.h"
#include "SetModel.h"
#include "SetOverview.h"
#include "TextBox.h"
#include "ToolRun.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace zbornik;
using namespace questions;
using testfiles::hexOf;
using testfiles::imageFromHex;
using testfiles::imageOf;
using testfiles::readFile;

using typing::focusName;

namespace {

// The prizes of the fifteen questions of a series, in SK, as the game pays them.
const long kPrizes[15] = {500,   1000,   2000,   3000,   5000,    10000,   20000,  35000,
                          60000, 100000, 200000, 400000, 1000000, 2000000, 5000000};

// Adds spaces to a field up to its fixed width, as the record layout needs. For example,
// pad("a)Prva", 16) gives those six bytes followed by ten spaces, and text already at the width
// comes back unchanged.
QByteArray pad(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

// A record written from the layout: fields padded, the digits, the 50:50 letters, the correct one.
QByteArray layoutRecord(const QByteArray &question, const QByteArray &a, const QByteArray &digits,
                        const QByteArray &fifty, char correct)
{
    // The padded fields come to 64 + 5 × 16 = 144 bytes. The eight percentage digits bring that to
    // 152, two 50:50 letters to 154 and the correct letter to 155. That is the record length the
    // tests use as an offset, so the second record starts at byte 155. A third 50:50 letter or a
    // one-digit percentage moves the length by one.
    return pad(question, 64) + pad(a, 16) + pad("b)Druha", 16) + pad("c)Tretia", 16) + pad("d)Stvrta", 16) +
           pad("Volaj mi", 16) + digits + fifty + correct;
}

} // namespace

// Qt runs init before every test function and cleanup after it, so each test starts from a window
// set up anew. The form, the fake dialogs and their recorded questions, messages and events belong
// to that window.
class TestOverview : public QObject, public WindowFixture<>
{
    Q_OBJECT

private Q_SLOTS:
    // If setting the window up fails, QVERIFY fails in init, and Qt then does not run that test
    // function.
    void init() { QVERIFY(setUpWindow()); }
    void cleanup() { tearDownWindow(); }

    void contentAsTheTextBoxGivesIt_data();
    void contentAsTheTextBoxGivesIt();
    void characterWithoutByte();
    void placeEditedInOneStep_data();
    void placeEditedInOneStep();
    void placeMovedInOneStep_data();
    void placeMovedInOneStep();
    void wholeSetWithUnsaved();
    void bandOverviewAndCheckNameTheSameQuestions();
    void brokenPlaceIsARow();
    void searchIgnoresAccents_data();
    void searchIgnoresAccents();
    void correctSavedQuestion();
    void correctUnsavedQuestion();
    void refusedCorrectionChangesNothing();
    void escBringsTypingBack();
    void removeSavedQuestion();
    void removeUnsavedQuestion();
    void noToRemoveKeepsAll();
    void savedRecordsStayInPendingBlock();
    void moveQuestion_data();
    void moveQuestion();
    void noMoveBesideALineASaveBringsBack();
    void realKeys();
    void realKeysMove();

private:
    // Opens the overview the way the form's own command does and hands back the form's overview
    // widget. Tests that must open it by keys press Ctrl+L instead.
    SetOverview *open()
    {
        form->showSetOverview();
        return form->setOverview();
    }
    // Reads the display text of a cell from the overview's model. A row number therefore means the
    // row as the overview shows it now, after any search or "len s upozorneniami" filter has taken
    // rows out.
    QString cell(SetOverview *overview, int row, int column) const
    {
        return overview->model()->data(overview->model()->index(row, column)).toString();
    }
    // Makes a row current. That row is what correctCurrent, removeCurrent, the Alt moves and the
    // move field act on. During a correction, choosing a different row gives the correction up.
    void choose(SetOverview *overview, int row)
    {
        overview->table()->setCurrentIndex(overview->model()->index(row, 0));
    }
    // Leaves a half-typed question in the main form before a correction starts. checkTypingBack
    // can then show that accepting or cancelling the correction put this exact typing back: three
    // fields and two marks, and nothing else.
    void fillTyping()
    {
        form->setFieldText(Field::Edit1, "Rozpisana otazka");
        form->setFieldText(Field::Edit3, "b)Tu");
        form->setFieldText(Field::Edit8, "7");
        form->CheckBox3->setChecked(true);
        form->RadioButton3->setChecked(true);
    }
    // Fields that fillTyping did not touch must come back as they stood. Edit2 keeps its "a)" and
    // Edit6 and Edit7 stay empty. Of the kMarkCount marks, exactly the two that fillTyping set
    // must be on.
    void checkTypingBack()
    {
        QCOMPARE(form->Edit1->text(), QStringLiteral("Rozpisana otazka"));
        QCOMPARE(form->Edit2->text(), QStringLiteral("a)"));
        QCOMPARE(form->Edit3->text(), QStringLiteral("b)Tu"));
        QCOMPARE(form->Edit6->text(), QString());
        QCOMPARE(form->Edit7->text(), QString());
        QCOMPARE(form->Edit8->text(), QStringLiteral("7"));
        const bool marks[8] = {false, false, true, false, false, false, true, false};
        for (int m = 0; m < kMarkCount; ++m)
            QCOMPARE(form->isMarked(Mark(m)), marks[m]);
        QCOMPARE(form->Label4->text(), QStringLiteral("48"));
    }
};

// The text box as the overview, the Save and the commands read it: every line in windows-1250
// ending CR LF (a last line without one gets it), and each line alone as those bytes.
void TestOverview::contentAsTheTextBoxGivesIt_data()
{
    // Each row gives the bytes loaded into the text box and the bytes content() must then return.
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("one line, no break") << QByteArray("abc") << QByteArray("abc\r\n");
    QTest::newRow("one line") << QByteArray("abc\r\n") << QByteArray("abc\r\n");
    QTest::newRow("an empty line between")
        << QByteArray("abc\r\n\r\ndef\r\n") << QByteArray("abc\r\n\r\ndef\r\n");
    QTest::newRow("empty lines at the end") << QByteArray("abc\r\n\r\n\r\n") << QByteArray("abc\r\n\r\n\r\n");
    // A lone LF and a lone CR each end a line, so "a\nb\rc" comes back as three lines, each ending
    // in CR LF, the last one included.
    QTest::newRow("LF and CR") << QByteArray("a\nb\rc") << QByteArray("a\r\nb\r\nc\r\n");
    // The "every byte but the breaks" row is bytes 1 to 255 without CR and LF, 253 in all, on one
    // line. All of them must come back unchanged with CR LF added. Byte 0 is left out of the row.
    QByteArray all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            all += char(b);
    }
    QTest::newRow("every byte but the breaks") << all << all + "\r\n";
    QTest::newRow("accents on two lines") << QByteArray("\x9E"
                                                        "iak\r\n\xC8"
                                                        "ierny")
                                          << QByteArray("\x9E"
                                                        "iak\r\n\xC8"
                                                        "ierny\r\n");
}

void TestOverview::contentAsTheTextBoxGivesIt()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QByteArray, content);
    // setContent may refuse a text. Such a row is skipped rather than failed, so only texts the
    // box accepts are checked against content and line.
    if (!form->Richedit1->setContent(loaded))
        QSKIP("the text box does not take this text");
    const SetDocument &document = *form->Richedit1;
    bool ok = false;
    QCOMPARE(document.content(&ok), content);
    QVERIFY(ok);
    // The lines as the content separates them, and an empty one after the last line end.
    const QList<QByteArray> lines = content.isEmpty() ? QList<QByteArray>{QByteArray()} : content.split('\n');
    for (qsizetype l = 0; l < lines.size(); ++l)
        QCOMPARE(document.line(l + 1),
                 std::optional<QByteArray>(lines[l].chopped(l + 1 < lines.size() ? 1 : 0)));
    QCOMPARE(document.line(lines.size() + 1), std::nullopt);
    QCOMPARE(document.line(0), std::nullopt);
}

// A character the code page has no byte for (pasted in some way the box did not see) makes the
// content unreadable as a whole and its line alone, and the lines around it stay readable.
void TestOverview::characterWithoutByte()
{
    QVERIFY(form->Richedit1->setContent("abc\r\ndef\r\nghi\r\n"));
    // findBlockByNumber(1) is the second line. Inserting at the cursor, which stands at that
    // line's start, puts the character before "def".
    QTextCursor cursor(form->Richedit1->document()->findBlockByNumber(1));
    cursor.insertText(QStringLiteral("\u0436"));
    const SetDocument &document = *form->Richedit1;
    bool ok = true;
    // When any character cannot be written as a byte, content reports it through ok and returns an
    // empty array rather than a text with a gap.
    QCOMPARE(document.content(&ok), QByteArray());
    QVERIFY(!ok);
    QCOMPARE(document.line(1), std::optional<QByteArray>("abc"));
    QCOMPARE(document.line(2), std::nullopt);
    QCOMPARE(document.line(3), std::optional<QByteArray>("ghi"));
    QCOMPARE(document.bytesAt(2, 2, 2), std::optional<QByteArray>("de"));
    QCOMPARE(document.bytesAt(2, 1, 2), std::nullopt);
}

// A place's bytes replaced or taken out is one step: one undo brings back the text as it was.
void TestOverview::placeEditedInOneStep_data()
{
    QTest::addColumn<QByteArray>("with"); // "-": the place taken out
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("replaced, same length") << QByteArray("XY") << QByteArray("abc\r\nd\x8AXYgh\r\nijk\r\n");
    QTest::newRow("replaced, longer")
        << QByteArray("\xC8WXYZ") << QByteArray("abc\r\nd\x8A\xC8WXYZgh\r\nijk\r\n");
    QTest::newRow("taken out") << QByteArray("-") << QByteArray("abc\r\nd\x8Agh\r\nijk\r\n");
}

void TestOverview::placeEditedInOneStep()
{
    QFETCH(QByteArray, with);
    QFETCH(QByteArray, after);
    const QByteArray before = "abc\r\nd\x8A"
                              "efgh\r\nijk\r\n";
    QVERIFY(form->Richedit1->setContent(before));
    // The stacks are cleared after setContent so that the closing check, that no undo is left,
    // proves the edit was exactly one step.
    form->Richedit1->document()->clearUndoRedoStacks();
    SetDocument &document = *form->Richedit1;
    QCOMPARE(document.bytesAt(2, 3, 2), std::optional<QByteArray>("ef"));
    // Past the line's end: nothing read, nothing changed.
    QCOMPARE(document.bytesAt(2, 5, 3), std::nullopt);
    QVERIFY(!document.replace(2, 5, 3, "zzz"));
    QVERIFY(!document.remove(4, 1, 1));
    // "-" picks remove. Any other value replaces the same two bytes "ef", and the new bytes may be
    // longer than the old.
    QVERIFY(with == "-" ? document.remove(2, 3, 2) : document.replace(2, 3, 2, with));
    bool ok = false;
    QCOMPARE(document.content(&ok), after);
    // One undo must bring back the whole text as it was before the edit.
    form->Richedit1->undo();
    QCOMPARE(document.content(&ok), before);
    QVERIFY(!form->Richedit1->document()->isUndoAvailable());
}

// A place's bytes moved elsewhere is one step too, in the text box as in the tests' byte document.
void TestOverview::placeMovedInOneStep_data()
{
    // The target column counts in the line as it stood before the move. In the first row, the
    // bytes at columns 1 and 2 go before the old column 5, "g", giving "ef", the two moved bytes,
    // then "gh".
    QTest::addColumn<QList<int>>("move");  // line, column, length, to line, to column
    QTest::addColumn<QByteArray>("after"); // empty: refused, nothing changed
    // Line 2 holds a no-break space (0xA0), which must move as itself.
    QTest::newRow("forward within a line") << QList<int>{2, 1, 2, 2, 5}
                                           << QByteArray("abc\r\nef"
                                                         "d\xA0gh\r\nijk\r\n");
    QTest::newRow("back within a line") << QList<int>{2, 5, 2, 2, 1}
                                        << QByteArray("abc\r\nghd\xA0"
                                                      "ef\r\nijk\r\n");
    // "ijk" has three bytes, so column 4 is its end and the moved bytes are appended there.
    QTest::newRow("down to the end of a later line")
        << QList<int>{2, 1, 2, 3, 4} << QByteArray("abc\r\nefgh\r\nijkd\xA0\r\n");
    QTest::newRow("up into the first line") << QList<int>{3, 2, 2, 1, 2}
                                            << QByteArray("ajkbc\r\nd\xA0"
                                                          "efgh\r\ni\r\n");
    QTest::newRow("the whole line's bytes up to the start") << QList<int>{3, 1, 3, 1, 1}
                                                            << QByteArray("ijkabc\r\nd\xA0"
                                                                          "efgh\r\n\r\n");
    // Column 3 lies inside the moved columns 1 to 4, so the target is within the bytes being
    // moved.
    QTest::newRow("into itself: refused") << QList<int>{2, 1, 4, 2, 3} << QByteArray();
    QTest::newRow("past its line: refused") << QList<int>{2, 5, 3, 1, 1} << QByteArray();
    QTest::newRow("to past a line's end: refused") << QList<int>{2, 1, 1, 1, 5} << QByteArray();
    QTest::newRow("to no line: refused") << QList<int>{2, 1, 1, 5, 1} << QByteArray();
}

void TestOverview::placeMovedInOneStep()
{
    QFETCH(QList<int>, move);
    QFETCH(QByteArray, after);
    const QByteArray before = "abc\r\nd\xA0"
                              "efgh\r\nijk\r\n";
    QVERIFY(form->Richedit1->setContent(before));
    form->Richedit1->document()->clearUndoRedoStacks();
    ByteDocument bytes;
    bytes.bytes = before;
    // The same move runs on the text box and on a ByteDocument holding the same bytes. Both must
    // agree on whether the move is refused and on the resulting text. A refused move leaves the
    // text as it was.
    for (SetDocument *document : std::initializer_list<SetDocument *>{form->Richedit1, &bytes}) {
        QCOMPARE(document->move(move[0], move[1], move[2], move[3], move[4]), !after.isEmpty());
        bool ok = false;
        QCOMPARE(document->content(&ok), after.isEmpty() ? before : after);
    }
    // Undo is offered only after a move that was done. For a refused move, the undo that follows
    // finds nothing and changes nothing. Either way, no undo is left at the end.
    QCOMPARE(form->Richedit1->document()->isUndoAvailable(), !after.isEmpty());
    form->Richedit1->undo();
    bool ok = false;
    QCOMPARE(form->Richedit1->content(&ok), before);
    QVERIFY(!form->Richedit1->document()->isUndoAvailable());
}

void TestOverview::wholeSetWithUnsaved()
{
    // 210 questions in 14 lines as 14 Saves write them, then three accepted in this run.
    QByteArray text;
    // Each line holds fifteen records, one series, so question numbers run from 1 to 210 over 14
    // lines.
    for (int line = 0; line < 14; ++line)
        text += plain::records(line * 15 + 1, 15) + "\r\n";
    QVERIFY(form->Richedit1->setContent(text));
    // These three go to PendingBlock, not the text box; the overview lists them after the 210
    // saved ones.
    for (int n = 211; n <= 213; ++n)
        plain::acceptQuestion(*form, n);

    SetOverview *overview = open();
    QVERIFY(overview->isVisible());
    QCOMPARE(overview->model()->rowCount(), 213);
    // Row i is numbered by series and place. For i = 212: 212 / 15 + 1 = 15 and 212 % 15 + 1 = 3,
    // giving "15/3", with prize kPrizes[2], 2000 SK.
    for (int i = 0; i < 213; ++i) {
        const QString number = QStringLiteral("%1/%2").arg(i / 15 + 1).arg(i % 15 + 1);
        QCOMPARE(cell(overview, i, SetModel::Number), number);
        QCOMPARE(cell(overview, i, SetModel::Prize),
                 QString::number(kPrizes[i % 15]) + QStringLiteral(" SK"));
        QCOMPARE(cell(overview, i, SetModel::QuestionText), QStringLiteral("Otazka cislo %1?").arg(i + 1));
        QCOMPARE(cell(overview, i, SetModel::AnswerA), QStringLiteral("a)Prva"));
        QCOMPARE(cell(overview, i, SetModel::AnswerB), QStringLiteral("b)Druha"));
        QCOMPARE(cell(overview, i, SetModel::AnswerC), QStringLiteral("c)Tretia"));
        QCOMPARE(cell(overview, i, SetModel::AnswerD), QStringLiteral("d)Stvrta"));
        QCOMPARE(cell(overview, i, SetModel::Friend), QStringLiteral("Volaj mi"));
        QCOMPARE(cell(overview, i, SetModel::Correct), QStringLiteral("B"));
        QCOMPARE(cell(overview, i, SetModel::FiftyFifty), QStringLiteral("BD"));
        QCOMPARE(cell(overview, i, SetModel::Audience), QStringLiteral("10 20 80 50"));
        // 10 + 20 + 80 + 50: every row says the sum is off; the unsaved ones say so too.
        const QString warnings = cell(overview, i, SetModel::Warnings);
        QVERIFY2(warnings.contains(QStringLiteral("160")), qPrintable(warnings));
        // Only rows 210 to 212, the accepted ones, have warnings that begin with "neulozena".
        QCOMPARE(warnings.startsWith(QStringLiteral("neulozena")), i >= 210);
    }
}

// The band, the overview and zbornik-hex check on what the next Save writes all name the same
// questions: the text box's and those only this run holds, before any Save.
void TestOverview::bandOverviewAndCheckNameTheSameQuestions()
{
    // 10 + 20 + 50 + 20 is 100, 50:50 leaves B and D, B is correct: nothing to warn of.
    const QByteArray fine = layoutRecord("Bez chyby?", "a)Prva", "10205020", "BD", 'B');
    // Question 1/2: the percentages add up to 40. Question 1/4: 50:50 takes the correct B away.
    const QByteArray sum = layoutRecord("Zly sucet?", "a)Prva", "10101010", "BD", 'B');
    const QByteArray removed = layoutRecord("Bez spravnej?", "a)Prva", "10205020", "AC", 'B');
    QVERIFY(form->Richedit1->setContent(fine + sum + fine + "\r\n" + removed + fine + "\r\n"));
    // Questions 1/6 and 1/7, accepted and not saved; 1/7 keeps three answers after 50:50.
    const auto accept = [this](const QByteArray &question, bool three) {
        // Fills every field as the fine record has it and accepts with Button1. The two calls
        // differ only in the question text and in whether CheckBox1 is on.
        form->setFieldText(Field::Edit1, question);
        form->setFieldText(Field::Edit2, "a)Prva");
        form->setFieldText(Field::Edit3, "b)Druha");
        form->setFieldText(Field::Edit4, "c)Tretia");
        form->setFieldText(Field::Edit5, "d)Stvrta");
        form->setFieldText(Field::Edit6, "Volaj mi");
        form->setFieldText(Field::Edit7, "10");
        form->setFieldText(Field::Edit8, "20");
        form->setFieldText(Field::Edit9, "50");
        form->setFieldText(Field::Edit10, "20");
        form->CheckBox1->setChecked(three);
        form->CheckBox2->setChecked(true);
        form->CheckBox4->setChecked(true);
        form->RadioButton2->setChecked(true);
        form->Button1->click();
    };
    accept("Neulozena bez chyby?", false);
    accept("Neulozena s tromi?", true);
    // Each accepted record is 155 bytes. With CheckBox1 also on, the second one carries a third
    // 50:50 letter and is 156.
    QCOMPARE(PendingBlock.size(), 155 + 156); // the second with three 50:50 letters
    // And the set's checks: 1/1, 1/3 and 1/5 are the same question, and all seven answers are B,
    // four in a row at 1/4 and seven of the series at 1/7.
    const QSet<QString> expected{QStringLiteral("1/1"), QStringLiteral("1/2"), QStringLiteral("1/3"),
                                 QStringLiteral("1/4"), QStringLiteral("1/5"), QStringLiteral("1/7")};

    // The band names every question by its number in the game, saved or not.
    const QString all = form->findChild<QLabel *>(QStringLiteral("StripDetails"))->toolTip();
    QSet<QString> band;
    // Band lines begin with one of the two labels and a game number. Other tooltip lines do not
    // match and are ignored.
    const QRegularExpression inBand(QStringLiteral("^(Neulozena otazka|Otazka) (\\d+/\\d+): "));
    for (const QString &line : all.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = inBand.match(line); m.hasMatch())
            band << m.captured(2);
    }
    QCOMPARE(band, expected);

    SetOverview *overview = open();
    QCOMPARE(overview->model()->rowCount(), 7);
    QSet<QString> rows;
    for (int r = 0; r < overview->model()->rowCount(); ++r) {
        QString warnings = cell(overview, r, SetModel::Warnings);
        // Unsaved rows begin with "neulozena", maybe followed by "; " and real warnings. Stripping
        // that prefix leaves 1/6 with nothing, so 1/6 is the one row outside the expected set.
        warnings.remove(QRegularExpression(QStringLiteral("^neulozena(; )?")));
        if (!warnings.isEmpty())
            rows << cell(overview, r, SetModel::Number);
    }
    QCOMPARE(rows, expected);
    // The warnings are the second column, seen without scrolling; "len s upozorneniami" keeps
    // only the rows that have any.
    QCOMPARE(overview->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Upozornenia"));
    // Pinning Warnings to column 1 ties the header check to the model's own column enum.
    QCOMPARE(int(SetModel::Warnings), 1);
    auto *warnedOnly = overview->findChild<QCheckBox *>(QStringLiteral("SetWarnedOnly"));
    QVERIFY(warnedOnly);
    QCOMPARE(warnedOnly->text(), QStringLiteral("len s upozorneniami"));
    // With the filter on, the six warned rows are all that is left. Turning it off brings back all
    // seven.
    warnedOnly->setChecked(true);
    QSet<QString> shown;
    for (int r = 0; r < overview->model()->rowCount(); ++r)
        shown << cell(overview, r, SetModel::Number);
    QCOMPARE(shown, expected);
    QCOMPARE(overview->model()->rowCount(), expected.size());
    warnedOnly->setChecked(false);
    QCOMPARE(overview->model()->rowCount(), 7);

    // What the next Save writes, as zbornik-hex check reads it.
    bool ok = false;
    const QByteArray before = form->Richedit1->content(&ok);
    QVERIFY(ok);
    const QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("next.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is the box's content together with the lines linesToAdd gives for it, the text the
    // next Save writes. The tool therefore also reads the unsaved 1/6 and 1/7.
    file.write(SaveRules::withLines(before, entryState().linesToAdd(before)));
    file.close();
    const toolrun::Run run = toolrun::runTool({QStringLiteral("check"), file.fileName()}, dir.path());
    // Exit code 1 is expected here. Only output lines of the form FILE:LINE:COLUMN: number: are
    // collected.
    QCOMPARE(run.exitCode, 1);
    QSet<QString> check;
    // FILE:LINE:COLUMN: 3/10: reason
    const QRegularExpression named(QStringLiteral("^[^:]+:\\d+:\\d+: (\\d+/\\d+): "));
    for (const QString &line : QString::fromUtf8(run.out).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = named.match(line); m.hasMatch())
            check << m.captured(1);
    }
    QCOMPARE(check, expected);
}

void TestOverview::brokenPlaceIsARow()
{
    // Question 2 of 3 has one character too many in its answer A.
    QByteArray second = plain::questionRecord(2);
    // Offset 68 lies inside answer A, bytes 64 to 79. The record becomes 156 bytes, and every
    // field after it shifts by one.
    second.insert(64 + 4, 'x');
    QVERIFY(
        form->Richedit1->setContent(plain::questionRecord(1) + second + plain::questionRecord(3) + "\r\n"));
    SetOverview *overview = open();
    SetModel *model = overview->model();
    // The reader finds the third question again after the broken stretch; it is the set's second.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(cell(overview, 0, SetModel::QuestionText), QStringLiteral("Otazka cislo 1?"));
    QCOMPARE(model->row(1).kind, SetModel::Kind::Broken);
    // The broken stretch is named by its text line, "riadok 1", and takes no game number. That is
    // why question 3 becomes 1/2.
    QCOMPARE(cell(overview, 1, SetModel::Number), QStringLiteral("riadok 1"));
    QVERIFY2(cell(overview, 1, SetModel::QuestionText).startsWith(QStringLiteral("Poskodene, stlpec ")),
             qPrintable(cell(overview, 1, SetModel::QuestionText)));
    QCOMPARE(model->row(2).kind, SetModel::Kind::Saved);
    QCOMPARE(cell(overview, 2, SetModel::QuestionText), QStringLiteral("Otazka cislo 3?"));
    QCOMPARE(cell(overview, 2, SetModel::Number), QStringLiteral("1/2"));

    // Enter and Delete on the broken row change nothing.
    const QByteArray content = form->Richedit1->content();
    choose(overview, 1);
    // correctCurrent and removeCurrent on a Broken row do nothing: no correction opens, no
    // confirmation is asked, and the content stays as it was.
    overview->correctCurrent();
    overview->removeCurrent();
    QVERIFY(!overview->correcting());
    QVERIFY(dialogs->questions.isEmpty());
    QCOMPARE(form->Richedit1->content(), content);
}

void TestOverview::searchIgnoresAccents_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");
    const QStringList kosice{QStringLiteral("Kde je Ko\u0161ice?"), QStringLiteral("Ktore mesto je Kosice?")};
    QTest::newRow("plain finds accented and plain") << QStringLiteral("Kosice") << kosice;
    QTest::newRow("accented finds both") << QStringLiteral("Ko\u0161ice") << kosice;
    QTest::newRow("capitals") << QStringLiteral("KO\u0160ICE") << kosice;
    // "zilin" appears only in answer A of the first record, so answers are searched as well as
    // question texts.
    QTest::newRow("an answer") << QStringLiteral("zilin")
                               << QStringList{QStringLiteral("Kde je Ko\u0161ice?")};
    QTest::newRow("a letter windows-1250 lacks")
        << QStringLiteral("\u017e\u0115lezo") << QStringList{QStringLiteral("Z coho je klinec?")};
    // "1/3" matches the Number column. The third record is 1/3 because the line break does not
    // restart the numbering.
    QTest::newRow("the number") << QStringLiteral("1/3") << QStringList{QStringLiteral("Z coho je klinec?")};
    QTest::newRow("nothing") << QStringLiteral("Presov") << QStringList{};
    // An empty search filters nothing, and the rows keep their set order.
    QTest::newRow("empty shows all") << QString()
                                     << QStringList{kosice[0], kosice[1],
                                                    QStringLiteral("Z coho je klinec?")};
}

void TestOverview::searchIgnoresAccents()
{
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    const QByteArray text = layoutRecord("Kde je Ko\x9a"
                                         "ice?",
                                         "a)\x8eilina", "25252525", "AB", 'A') +
                            layoutRecord("Ktore mesto je Kosice?", "a)Nitra", "25252525", "AB", 'B') +
                            "\r\n" +
                            layoutRecord("Z coho je klinec?",
                                         "a)\x9e"
                                         "elezo",
                                         "25252525", "AB", 'A') +
                            "\r\n";
    QVERIFY(form->Richedit1->setContent(text));
    SetOverview *overview = open();
    // Setting the text filters the model at once; the rows are read straight after it.
    overview->search()->setText(search);
    QStringList shown;
    for (int row = 0; row < overview->model()->rowCount(); ++row) {
        shown << cell(overview, row, SetModel::QuestionText);
        // The game has no code for "š", "Ž" or "ž": each such row says what it shows instead.
        const QString warnings = cell(overview, row, SetModel::Warnings);
        QVERIFY2(warnings.contains(QStringLiteral("nema kod")) ==
                     (shown.last() != QStringLiteral("Ktore mesto je Kosice?")),
                 qPrintable(warnings));
    }
    QCOMPARE(shown, found);
}

void TestOverview::correctSavedQuestion()
{
    plain::acceptQuestions(*form, 5);
    form->Save1Click();
    // Five accepted and saved questions make one line of five 155-byte records plus CR LF.
    const QByteArray before = readFile(path(kTextFileName));
    QCOMPARE(before, plain::records(1, 5) + "\r\n");
    fillTyping();

    SetOverview *overview = open();
    // Row 1 is question 2. correctCurrent puts its fields in place of the typing in the form, and
    // Label1 shows that question's place and prize.
    choose(overview, 1);
    overview->correctCurrent();
    QVERIFY(overview->correcting());
    QCOMPARE(form->Edit1->text(), QStringLiteral("Otazka cislo 2?"));
    QCOMPARE(form->Edit5->text(), QStringLiteral("d)Stvrta"));
    QCOMPARE(form->Edit7->text(), QStringLiteral("10"));
    QCOMPARE(form->Edit10->text(), QStringLiteral("50"));
    QVERIFY(form->CheckBox2->isChecked() && form->CheckBox4->isChecked() && form->RadioButton2->isChecked());
    QVERIFY(!form->CheckBox3->isChecked() && !form->RadioButton3->isChecked());
    QCOMPARE(form->Label1->text(), QStringLiteral("Druha otazka za 1000 SK"));
    auto *note = form->findChild<QLabel *>(QStringLiteral("StripCorrecting"));
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Oprava otazky 1/2 (Esc zrusi)"));

    form->setFieldText(Field::Edit1, "Z coho je klinec?");
    form->RadioButton4->setChecked(true);
    // Button1 accepts the correction. The text box's copy of question 2 is replaced, PendingBlock
    // stays as it was, and the form gets back the typing from fillTyping and its own place, the
    // sixth question.
    form->Button1->click();
    QVERIFY(!overview->correcting());
    QVERIFY(!note->isVisible());
    checkTypingBack();
    QCOMPARE(form->Label1->text(), QStringLiteral("Siesta otazka za 10000 SK"));
    // A correction adds no question, so the next number stays 6.
    QCOMPARE(QuestionNumber, 6);
    QCOMPARE(PendingBlock, plain::records(1, 5));
    QCOMPARE(cell(overview, 1, SetModel::QuestionText), QStringLiteral("Z coho je klinec?"));
    QCOMPARE(cell(overview, 1, SetModel::Correct), QStringLiteral("D"));
    // The corrected question is not in the files yet, and the strip counts it until Save.
    auto *status = form->findChild<QLabel *>(QStringLiteral("StripStatus"));
    QVERIFY(status);
    // The corrected saved question counts as one unsaved change until the next Save.
    QCOMPARE(status->text(), QStringLiteral("Seria 1, otazka 6   Neulozene otazky: 1"));

    const QByteArray corrected = pad("Z coho je klinec?", 64) + pad("a)Prva", 16) + pad("b)Druha", 16) +
                                 pad("c)Tretia", 16) + pad("d)Stvrta", 16) + pad("Volaj mi", 16) +
                                 "10208050BDD";
    QByteArray expected = before;
    // The second record covers bytes 155 to 309. The corrected record has the same 155-byte
    // length, so it replaces exactly those bytes.
    expected.replace(155, 155, corrected);
    form->Save1Click();
    QCOMPARE(readFile(path(kTextFileName)), expected);
    // The hex file must match the text file when both are turned into images by imageFromHex and
    // imageOf.
    QCOMPARE(imageFromHex(readFile(path(kHexFileName))), imageOf(expected));
    QCOMPARE(status->text(), QStringLiteral("Seria 1, otazka 6   Neulozene otazky: 0"));
}

void TestOverview::correctUnsavedQuestion()
{
    plain::acceptQuestions(*form, 3);
    fillTyping();
    SetOverview *overview = open();
    QCOMPARE(overview->model()->rowCount(), 3);
    choose(overview, 1);
    overview->correctCurrent();
    form->setFieldText(Field::Edit2, "a)Jedna");
    // "5" has one digit, so the percentages become "1020550", seven digits, and the corrected
    // record is 154 bytes.
    form->setFieldText(Field::Edit9, "5");
    form->Button1->click();
    checkTypingBack();
    QCOMPARE(QuestionNumber, 4);
    QCOMPARE(form->Label1->text(), QStringLiteral("Stvrta otazka za 3000 SK"));
    const QByteArray corrected = pad("Otazka cislo 2?", 64) + pad("a)Jedna", 16) + pad("b)Druha", 16) +
                                 pad("c)Tretia", 16) + pad("d)Stvrta", 16) + pad("Volaj mi", 16) +
                                 "1020550BDB";
    QCOMPARE(PendingBlock, plain::questionRecord(1) + corrected + plain::questionRecord(3));
    // The record ends are 155, 155 + 154 = 309 and 309 + 155 = 464: the shorter corrected record
    // moves the third one back by a byte.
    QCOMPARE(entryState().recordEnds(), (QList<qsizetype>{155, 309, 464}));
    QCOMPARE(entryState().unsavedCount(), 3);
    // The correction happened inside PendingBlock. The box is still empty, and unsavedCount stays
    // 3.
    QVERIFY(form->Richedit1->content().isEmpty());
    form->Save1Click();
    // Save writes PendingBlock, corrected record and all, as one line.
    QCOMPARE(readFile(path(kTextFileName)), PendingBlock + "\r\n");
}

void TestOverview::refusedCorrectionChangesNothing()
{
    plain::acceptQuestions(*form, 2);
    form->Save1Click();
    plain::acceptQuestions(*form, 1);
    const QByteArray content = form->Richedit1->content();
    SetOverview *overview = open();
    // Row 0 is a saved question in the box and row 2 an unsaved one in PendingBlock, so both kinds
    // of correction are refused.
    for (int row : {0, 2}) {
        choose(overview, row);
        overview->correctCurrent();
        // An empty question text makes the accept refuse with kMsgIncomplete and put focus on
        // Edit1. The correction stays open.
        form->setFieldText(Field::Edit1, QByteArray());
        dialogs->messages.clear();
        form->Button1->click();
        QCOMPARE(dialogs->messages, QStringList{kMsgIncomplete});
        QCOMPARE(form->focusWidget(), form->Edit1);
        QVERIFY(overview->correcting());
        QCOMPARE(form->Richedit1->content(), content);
        QCOMPARE(PendingBlock, plain::records(1, 3));
        QCOMPARE(QuestionNumber, 4);
        // Without a 50:50 mark: the accept's other message, and still nothing changes.
        form->setFieldText(Field::Edit1, "Nova?");
        // With all four check box marks off, no 50:50 letters are marked, and the accept refuses
        // with kMsgMarkAnswer.
        for (Mark m : {Mark::CheckBox1, Mark::CheckBox2, Mark::CheckBox3, Mark::CheckBox4})
            form->clearMark(m);
        form->Button1->click();
        QCOMPARE(dialogs->messages.last(), kMsgMarkAnswer);
        QCOMPARE(form->Richedit1->content(), content);
        QCOMPARE(PendingBlock, plain::records(1, 3));
        // The correction is cancelled before the next row, so that row starts from a closed
        // correction.
        overview->cancelCorrection();
    }
}

void TestOverview::escBringsTypingBack()
{
    plain::acceptQuestions(*form, 3);
    fillTyping();
    SetOverview *overview = open();
    choose(overview, 2);
    overview->correctCurrent();
    QCOMPARE(form->Label1->text(), QStringLiteral("Tretia otazka za 2000 SK"));
    // Cancelling puts back the typing and Label1's fourth question, and PendingBlock stays as it
    // was.
    overview->cancelCorrection();
    checkTypingBack();
    QCOMPARE(form->Label1->text(), QStringLiteral("Stvrta otazka za 3000 SK"));
    QCOMPARE(PendingBlock, plain::records(1, 3));

    // A search that keeps or hides the row is no choice of another one: the correction goes on.
    choose(overview, 1);
    overview->correctCurrent();
    // "cislo 2" keeps the row and "cislo 3" hides it; "" shows all again. None of these ends the
    // correction, and Edit1 still holds question 2.
    for (const char *search : {"cislo 2", "cislo 3", ""}) {
        overview->search()->setText(QString::fromLatin1(search));
        QVERIFY(overview->correcting());
    }
    QCOMPARE(form->Edit1->text(), QStringLiteral("Otazka cislo 2?"));
    overview->cancelCorrection();
    checkTypingBack();

    // Choosing another row gives the correction up too.
    choose(overview, 0);
    overview->correctCurrent();
    // Making row 1 current while row 0 is being corrected ends the correction and restores the
    // typing.
    choose(overview, 1);
    QVERIFY(!overview->correcting());
    checkTypingBack();
}

void TestOverview::removeSavedQuestion()
{
    const QByteArray text = plain::records(1, 5) + "\r\n" + plain::records(6, 2) + "\r\n";
    QVERIFY(form->Richedit1->setContent(text));
    SetOverview *overview = open();
    choose(overview, 1);
    overview->removeCurrent();
    // The confirmation is recorded in dialogs->questions. With the fixture's default answer, the
    // removal goes ahead.
    QCOMPARE(dialogs->questions, QStringList{QStringLiteral("Odstranit otazku 1/2 \"Otazka cislo 2?\"?")});
    QByteArray expected = text;
    expected.remove(155, 155);
    QCOMPARE(form->Richedit1->content(), expected);
    QCOMPARE(overview->model()->rowCount(), 6);
    QCOMPARE(cell(overview, 1, SetModel::QuestionText), QStringLiteral("Otazka cislo 3?"));
    // Question 3 moves up into place 1/2.
    QCOMPARE(cell(overview, 1, SetModel::Number), QStringLiteral("1/2"));
    // Nothing was accepted in this run, and a removal from the box leaves the next number alone.
    QCOMPARE(QuestionNumber, 1);
    auto *status = form->findChild<QLabel *>(QStringLiteral("StripStatus"));
    QVERIFY(status);
    // The removal from the box counts as one unsaved change until Save.
    QCOMPARE(status->text(), QStringLiteral("Seria 1, otazka 1   Neulozene otazky: 1"));
    form->Save1Click();
    QCOMPARE(status->text(), QStringLiteral("Seria 1, otazka 1   Neulozene otazky: 0"));
    // The text file holds the box's content followed by one more CR LF, and the hex file matches
    // it.
    QCOMPARE(readFile(path(kTextFileName)), expected + "\r\n");
    QCOMPARE(imageFromHex(readFile(path(kHexFileName))), imageOf(expected + "\r\n"));
}

void TestOverview::removeUnsavedQuestion()
{
    plain::acceptQuestions(*form, 3);
    SetOverview *overview = open();
    choose(overview, 1);
    overview->removeCurrent();
    QCOMPARE(dialogs->questions, QStringList{QStringLiteral("Odstranit otazku 1/2 \"Otazka cislo 2?\"?")});
    QCOMPARE(PendingBlock, plain::questionRecord(1) + plain::questionRecord(3));
    // Two 155-byte records now end at 155 and 310.
    QCOMPARE(entryState().recordEnds(), (QList<qsizetype>{155, 310}));
    // With two records left, the next question is the third of series 1, and Label1 names it with
    // its 2000 SK prize.
    QCOMPARE(QuestionNumber, 3);
    QCOMPARE(SeriesNumber, 1);
    QCOMPARE(form->Label1->text(), QStringLiteral("Tretia otazka za 2000 SK"));
    auto *status = form->findChild<QLabel *>(QStringLiteral("StripStatus"));
    QVERIFY(status->text().contains(QStringLiteral("otazka 3")));
    QCOMPARE(overview->model()->rowCount(), 2);
    QCOMPARE(cell(overview, 1, SetModel::QuestionText), QStringLiteral("Otazka cislo 3?"));
    QCOMPARE(cell(overview, 1, SetModel::Number), QStringLiteral("1/2"));

    // Back over a series: the numbering returns to its fifteenth question.
    plain::acceptQuestions(*form, 13);
    QCOMPARE(QuestionNumber, 1);
    QCOMPARE(SeriesNumber, 2);
    choose(overview, 0);
    // Removing one leaves 14, so the next question falls back to 1/15. Label1 names the fifteenth
    // question and kPrizes[14], 5000000 SK.
    overview->removeCurrent();
    QCOMPARE(QuestionNumber, 15);
    QCOMPARE(SeriesNumber, 1);
    QCOMPARE(form->Label1->text(), QStringLiteral("Patnasta otazka za 5000000 SK"));
}

void TestOverview::noToRemoveKeepsAll()
{
    plain::acceptQuestions(*form, 2);
    form->Save1Click();
    plain::acceptQuestions(*form, 1);
    const QByteArray content = form->Richedit1->content();
    // With answer false, each confirmation is answered no: both rows are asked about, and nothing
    // is removed from either place.
    dialogs->answer = false;
    SetOverview *overview = open();
    for (int row : {0, 2}) {
        choose(overview, row);
        overview->removeCurrent();
    }
    QCOMPARE(dialogs->questions.size(), 2);
    QCOMPARE(form->Richedit1->content(), content);
    QCOMPARE(PendingBlock, plain::records(1, 3));
    QCOMPARE(QuestionNumber, 4);
}

void TestOverview::savedRecordsStayInPendingBlock()
{
    // What a Save has written is the text box's now: PendingBlock keeps it as it was, so that
    // the next Save's share of it still starts where the last one ended.
    plain::acceptQuestions(*form, 2);
    form->Save1Click();
    plain::acceptQuestions(*form, 1);
    for (int index : {0, 1}) {
        // Indices 0 and 1 are records the Save has written. replace and remove refuse them, and
        // PendingBlock keeps them as they were.
        QVERIFY(!entryState().replace(index, plain::questionRecord(9)));
        QVERIFY(!entryState().remove(index));
    }
    // Index 3 is one past the three records and -1 is before the first; both are refused.
    QVERIFY(!entryState().replace(3, plain::questionRecord(9)));
    QVERIFY(!entryState().remove(-1));
    QCOMPARE(PendingBlock, plain::records(1, 3));
    QCOMPARE(QuestionNumber, 4);
    // Index 2 is the one unsaved record, so only it can be replaced.
    QVERIFY(entryState().replace(2, plain::questionRecord(9)));
    QCOMPARE(PendingBlock, plain::records(1, 2) + plain::questionRecord(9));
    form->Save1Click();
    // The next Save writes only the replaced record as a new line after the first Save's line.
    QCOMPARE(readFile(path(kTextFileName)),
             plain::records(1, 2) + "\r\n" + plain::questionRecord(9) + "\r\n");
}

// Two Saves have put questions 1 to 12 and 13 to 18 into two lines of the text box, and 19 to
// 32 are unsaved: set places 0 to 31, series 1 to 3 (3/1 is question 31). Each row moves one
// question by the overview's keys; a Save then writes the set in its new order.
void TestOverview::moveQuestion_data()
{
    // Each row names a question, the keys that move it, whether Ctrl+Z follows, the expected
    // contents of the two box lines and of the unsaved part, and the expected refusal.
    QTest::addColumn<int>("chosen");         // the question, by the number it was accepted as
    QTest::addColumn<QString>("keys");       // "up", "down", or a number typed after "Presunut na cislo:"
    QTest::addColumn<bool>("takeBack");      // Ctrl+Z afterwards
    QTest::addColumn<QList<int>>("lineOne"); // the questions of the text box's line 1, in order
    QTest::addColumn<QList<int>>("lineTwo"); // of its line 2
    QTest::addColumn<QList<int>>("unsaved"); // and those the next Save adds
    QTest::addColumn<QString>("refusal");    // the beep or the message of a move that cannot be

    // Counts from first to last, both included.
    const auto run = [](int first, int last) {
        QList<int> n;
        for (int i = first; i <= last; ++i)
            n.append(i);
        return n;
    };
    // Inserts n at index at of a copy of the list.
    const auto with = [](QList<int> list, int at, int n) {
        list.insert(at, n);
        return list;
    };
    // Removes the first n from a copy of the list.
    const auto without = [](QList<int> list, int n) {
        list.removeOne(n);
        return list;
    };
    const QList<int> one = run(1, 12), two = run(13, 18), unsaved = run(19, 32);
    QTest::newRow("saved, up") << 5 << "up" << false << QList<int>{1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12}
                               << two << unsaved << QString();
    QTest::newRow("saved, down") << 5 << "down" << false << QList<int>{1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12}
                                 << two << unsaved << QString();
    QTest::newRow("saved, down into the next line")
        << 12 << "down" << false << run(1, 11) << QList<int>{13, 12, 14, 15, 16, 17, 18} << unsaved
        << QString();
    QTest::newRow("saved, up into the line before")
        << 13 << "up" << false << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 12} << run(14, 18)
        << unsaved << QString();
    QTest::newRow("saved, to a number across a series and a line")
        << 3 << "2/2" << false << without(one, 3) << with(two, 5, 3) << unsaved << QString();
    QTest::newRow("saved, to the first place")
        << 15 << "1" << false << with(one, 0, 15) << without(two, 15) << unsaved << QString();
    QTest::newRow("saved, up and Ctrl+Z") << 5 << "up" << true << one << two << unsaved << QString();
    QTest::newRow("saved, across a line and Ctrl+Z")
        << 3 << "2/2" << true << one << two << unsaved << QString();
    // The first question has no place above it, and the last saved one would go among the unsaved.
    // Either way the move beeps and nothing changes.
    QTest::newRow("saved, the first up: nothing moves")
        << 1 << "up" << false << one << two << unsaved << QStringLiteral("beep");
    QTest::newRow("saved, the last down into the unsaved: nothing moves")
        << 18 << "down" << false << one << two << unsaved << QStringLiteral("beep");
    // The 18 saved questions move only among 1/1 to 2/3, and the unsaved only among 2/4 to 3/2. A
    // number outside that range gets a message naming it.
    QTest::newRow("saved, to an unsaved number: nothing moves")
        << 2 << "2/5" << false << one << two << unsaved
        << QStringLiteral("message Otazku 1/2 mozno presunut len na cislo 1/1 az 2/3");
    QTest::newRow("unsaved, up") << 25 << "up" << false << one << two << with(without(unsaved, 25), 5, 25)
                                 << QString();
    QTest::newRow("unsaved, down") << 25 << "down" << false << one << two << with(without(unsaved, 25), 7, 25)
                                   << QString();
    // Question 30 is index 29, 2/15. One down puts it at 3/1, which is index 12 of the unsaved
    // part.
    QTest::newRow("unsaved, down across a series")
        << 30 << "down" << false << one << two << with(without(unsaved, 30), 12, 30) << QString();
    // 2/4 is index 18, the first unsaved place, so question 32 goes to the front of the unsaved
    // part.
    QTest::newRow("unsaved, to a number across a series")
        << 32 << "2/4" << false << one << two << with(without(unsaved, 32), 0, 32) << QString();
    // "31" is index 30, which is index 12 of the unsaved part, counted from index 18.
    QTest::newRow("unsaved, to a place in the set")
        << 20 << "31" << false << one << two << with(without(unsaved, 20), 12, 20) << QString();
    QTest::newRow("unsaved, down and Ctrl+Z") << 30 << "down" << true << one << two << unsaved << QString();
    QTest::newRow("unsaved, to a number and Ctrl+Z")
        << 32 << "2/4" << true << one << two << unsaved << QString();
    QTest::newRow("unsaved, the first up into the saved: nothing moves")
        << 19 << "up" << false << one << two << unsaved << QStringLiteral("beep");
    QTest::newRow("unsaved, the last down: nothing moves")
        << 32 << "down" << false << one << two << unsaved << QStringLiteral("beep");
    QTest::newRow("unsaved, to a saved number: nothing moves")
        << 20 << "1/1" << false << one << two << unsaved
        << QStringLiteral("message Otazku 2/5 mozno presunut len na cislo 2/4 az 3/2");
    QTest::newRow("unsaved, past the set: nothing moves")
        << 20 << "3/3" << false << one << two << unsaved
        << QStringLiteral("message Otazku 2/5 mozno presunut len na cislo 2/4 az 3/2");
    // A series has fifteen places, so 2/16 names no place and gets the range message.
    QTest::newRow("unsaved, no number: nothing moves")
        << 20 << "2/16" << false << one << two << unsaved
        << QStringLiteral("message Otazku 2/5 mozno presunut len na cislo 2/4 az 3/2");
}

void TestOverview::moveQuestion()
{
    QFETCH(int, chosen);
    QFETCH(QString, keys);
    QFETCH(bool, takeBack);
    QFETCH(QList<int>, lineOne);
    QFETCH(QList<int>, lineTwo);
    QFETCH(QList<int>, unsaved);
    QFETCH(QString, refusal);

    // Two Saves make a line of 12 and a line of 6, and then 14 questions stay unsaved: 32 in all.
    plain::acceptQuestions(*form, 12);
    form->Save1Click();
    plain::acceptQuestions(*form, 6);
    form->Save1Click();
    plain::acceptQuestions(*form, 14);
    QCOMPARE(form->Richedit1->content(), plain::records(1, 12) + "\r\n" + plain::records(13, 6) + "\r\n");
    // Earlier events are cleared so that refusal is compared only with what the move itself
    // caused.
    dialogs->events.clear();
    dialogs->messages.clear();

    SetOverview *overview = open();
    // Before any move, the question accepted as number n stands at row n - 1.
    choose(overview, chosen - 1);
    // Up and down are Alt+Up and Alt+Down on the table. Anything else is typed into the move field
    // and confirmed with Return.
    if (keys == QLatin1String("up") || keys == QLatin1String("down")) {
        QTest::keyClick(overview->table(), keys == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down,
                        Qt::AltModifier);
    } else {
        overview->moveTo()->setText(keys);
        QTest::keyClick(overview->moveTo(), Qt::Key_Return);
    }
    // The joined events are empty when the move was done, so a beep or message appears only for a
    // refused move.
    QCOMPARE(dialogs->events.join(QLatin1Char('\n')), refusal);
    if (takeBack) {
        // The set as it stood; the question stays chosen, now at its place again.
        QApplication::setActiveWindow(overview);
        QVERIFY(QTest::qWaitForWindowActive(overview));
        QTest::keyClick(overview->table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(dialogs->events, QStringList());
    }

    const QList<int> order = lineOne + lineTwo + unsaved;
    QCOMPARE(overview->model()->rowCount(), 32);
    for (int i = 0; i < 32; ++i) {
        QCOMPARE(cell(overview, i, SetModel::Number),
                 QStringLiteral("%1/%2").arg(i / 15 + 1).arg(i % 15 + 1));
        QCOMPARE(cell(overview, i, SetModel::Prize),
                 QString::number(kPrizes[i % 15]) + QStringLiteral(" SK"));
        QCOMPARE(cell(overview, i, SetModel::QuestionText), QStringLiteral("Otazka cislo %1?").arg(order[i]));
        // Rows 18 and on are the unsaved ones whatever moved, because no move crosses between
        // saved and unsaved.
        QCOMPARE(cell(overview, i, SetModel::Warnings).startsWith(QStringLiteral("neulozena")), i >= 18);
    }
    // The chosen question is still the chosen row, where it went.
    QCOMPARE(cell(overview, overview->table()->currentIndex().row(), SetModel::QuestionText),
             QStringLiteral("Otazka cislo %1?").arg(chosen));
    // The numbering goes on as before; a moved saved question is one change the files lack.
    QCOMPARE(QuestionNumber, 3);
    QCOMPARE(SeriesNumber, 3);
    QCOMPARE(form->Label1->text(), QStringLiteral("Tretia otazka za 2000 SK"));
    QList<int> savedBefore;
    for (int n = 1; n <= 18; ++n)
        savedBefore.append(n);
    // A change to the saved order is one more unsaved change for the strip: 15 instead of 14.
    // unsavedCount still counts only the 14 new records.
    const bool savedMoved = lineOne + lineTwo != savedBefore;
    auto *status = form->findChild<QLabel *>(QStringLiteral("StripStatus"));
    QCOMPARE(status->text(),
             QStringLiteral("Seria 3, otazka 3   Neulozene otazky: %1").arg(savedMoved ? 15 : 14));
    QCOMPARE(entryState().unsavedCount(), 14);

    const auto records = [](const QList<int> &numbers) {
        QByteArray bytes;
        for (int n : numbers)
            bytes += plain::questionRecord(n);
        return bytes;
    };
    // Save writes both lines in their new order and then the unsaved records as a third line; the
    // hex file is compared with hexOf of the same bytes.
    const QByteArray expected =
        records(lineOne) + "\r\n" + records(lineTwo) + "\r\n" + records(unsaved) + "\r\n";
    form->Save1Click();
    QCOMPARE(readFile(path(kTextFileName)), expected);
    QCOMPARE(readFile(path(kHexFileName)), hexOf(expected));
    QCOMPARE(status->text(), QStringLiteral("Seria 3, otazka 3   Neulozene otazky: 0"));
}

void TestOverview::realKeys()
{
    // Real key presses need the main window active.
    QVERIFY(activateWindow());
    plain::acceptQuestions(*form, 4);
    form->Save1Click();
    plain::acceptQuestions(*form, 1);
    // "Moja" typed into Edit1 is the typing a correction has to put back.
    QTest::keyClicks(form->Edit1, QStringLiteral("Moja"));

    // Ctrl+L from the main window opens the overview, and focus starts on the table.
    QTest::keyClick(form->Edit1, Qt::Key_L, Qt::ControlModifier);
    SetOverview *overview = form->setOverview();
    QVERIFY(overview && overview->isVisible());
    QApplication::setActiveWindow(overview);
    QVERIFY(QTest::qWaitForWindowActive(overview));
    QCOMPARE(focusName(), QStringLiteral("SetTable"));
    QTest::keyClick(overview->table(), Qt::Key_Down);
    // Down makes question 2 current, and Return starts its correction. The main window then has
    // focus on Edit1 with that question's text.
    QTest::keyClick(overview->table(), Qt::Key_Return);
    QVERIFY(overview->correcting());
    QVERIFY(activateWindow());
    QCOMPARE(focusName(), QStringLiteral("Edit1"));
    QCOMPARE(form->Edit1->text(), QStringLiteral("Otazka cislo 2?"));
    // Backspace deletes the "?" and "!" takes its place. Ctrl+Return accepts the correction and
    // brings "Moja" back.
    QTest::keyClick(form->Edit1, Qt::Key_Backspace);
    QTest::keyClicks(form->Edit1, QStringLiteral("!"));
    QTest::keyClick(form->Edit1, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!overview->correcting());
    QCOMPARE(form->Edit1->text(), QStringLiteral("Moja"));
    QByteArray expected = plain::records(1, 4) + "\r\n";
    // In "Otazka cislo 2?" the "?" is byte 14 of the second record, which is offset 155 + 14 in
    // the box.
    expected.replace(155 + 14, 1, "!");
    QCOMPARE(form->Richedit1->content(), expected);

    // Esc in the main window gives a correction up.
    QApplication::setActiveWindow(overview);
    QVERIFY(QTest::qWaitForWindowActive(overview));
    QTest::keyClick(overview->table(), Qt::Key_Down);
    // Enter starts a correction as Return does. Escape pressed on whatever has focus in the main
    // window ends it.
    QTest::keyClick(overview->table(), Qt::Key_Enter);
    QVERIFY(overview->correcting());
    QVERIFY(activateWindow());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!overview->correcting());
    QCOMPARE(form->Edit1->text(), QStringLiteral("Moja"));

    // Delete on the unsaved fifth question.
    QApplication::setActiveWindow(overview);
    QVERIFY(QTest::qWaitForWindowActive(overview));
    overview->table()->setFocus();
    // Ctrl+End reaches the last row, the unsaved fifth question. Delete asks, then takes it out of
    // PendingBlock, and the next number becomes 5.
    QTest::keyClick(overview->table(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(overview->table(), Qt::Key_Delete);
    QCOMPARE(dialogs->questions, QStringList{QStringLiteral("Odstranit otazku 1/5 \"Otazka cislo 5?\"?")});
    QCOMPARE(PendingBlock, plain::records(1, 4));
    QCOMPARE(QuestionNumber, 5);

    // Typing in the table goes to the search; Ctrl+F goes there too, and the rows follow the typing.
    QTest::keyClicks(overview->table(), QStringLiteral("cislo"));
    QCOMPARE(focusName(), QStringLiteral("SetSearch"));
    QCOMPARE(overview->search()->text(), QStringLiteral("cislo"));
    QCOMPARE(overview->model()->rowCount(), 4);
    // Down in the search field goes back to the table, and Ctrl+F on the table goes to the search
    // field again.
    QTest::keyClick(overview->search(), Qt::Key_Down);
    QCOMPARE(focusName(), QStringLiteral("SetTable"));
    QTest::keyClick(overview->table(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(focusName(), QStringLiteral("SetSearch"));
    QTest::keyClicks(overview->search(), QStringLiteral("Otazka cislo 3"));
    QCOMPARE(overview->model()->rowCount(), 1);
    QCOMPARE(cell(overview, 0, SetModel::QuestionText), QStringLiteral("Otazka cislo 3?"));

    // Enter in the search goes to the first question found, wherever the table stood.
    overview->search()->clear();
    QTest::keyClicks(overview->search(), QStringLiteral("cislo"));
    // The table is put on row 3 first, so the check shows that Enter goes to row 0 whatever row
    // was current.
    overview->table()->setCurrentIndex(overview->model()->index(3, 0));
    overview->search()->setFocus();
    QTest::keyClick(overview->search(), Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("SetTable"));
    QCOMPARE(overview->table()->currentIndex().row(), 0);
    QCOMPARE(cell(overview, 0, SetModel::QuestionText), QStringLiteral("Otazka cislo 1?"));
}

// After a Load, the next Save brings back the line an earlier Save added, before the run's own
// new records: that line's questions are in neither the text box nor PendingBlock, so they do
// not move, and nothing moves onto their places.
void TestOverview::noMoveBesideALineASaveBringsBack()
{
    plain::acceptQuestions(*form, 2);
    form->Save1Click();
    // ina.txt holds only record 9. N1Click loads the file the fake dialog chooses into the box,
    // which then holds only that record.
    QVERIFY(testfiles::writeFile(path(QStringLiteral("ina.txt")), plain::questionRecord(9) + "\r\n"));
    dialogs->chosenFile = path(QStringLiteral("ina.txt"));
    form->N1Click();
    plain::acceptQuestion(*form, 3);
    const QByteArray box = form->Richedit1->content();
    // The line written by the first Save is not in the box, and question 3 stays unsaved.
    QCOMPARE(box, plain::questionRecord(9) + "\r\n");
    dialogs->events.clear();

    SetOverview *overview = open();
    const auto shown = [&] {
        QStringList texts;
        for (int row = 0; row < overview->model()->rowCount(); ++row)
            texts << cell(overview, row, SetModel::QuestionText);
        return texts;
    };
    const QStringList before{QStringLiteral("Otazka cislo 9?"), QStringLiteral("Otazka cislo 1?"),
                             QStringLiteral("Otazka cislo 2?"), QStringLiteral("Otazka cislo 3?")};
    // The box's question 9 comes first, then 1 and 2 from the line the next Save brings back, then
    // the unsaved 3.
    QCOMPARE(shown(), before);
    // Alt+Up on question 3, and Alt+Down and Alt+Up on question 1, would each touch a place of
    // that brought-back line.
    choose(overview, 3);
    QTest::keyClick(overview->table(), Qt::Key_Up, Qt::AltModifier);
    choose(overview, 1);
    QTest::keyClick(overview->table(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(overview->table(), Qt::Key_Up, Qt::AltModifier);
    // A numbered move of question 1 beeps instead of getting the range message.
    overview->moveTo()->setText(QStringLiteral("1/4"));
    QTest::keyClick(overview->moveTo(), Qt::Key_Return);
    choose(overview, 3);
    // For question 3 the allowed range is only its own place, 1/4, so it cannot go to 1/2.
    overview->moveTo()->setText(QStringLiteral("1/2"));
    QTest::keyClick(overview->moveTo(), Qt::Key_Return);
    QCOMPARE(dialogs->events, (QStringList{QStringLiteral("beep"), QStringLiteral("beep"),
                                           QStringLiteral("beep"), QStringLiteral("beep"),
                                           QStringLiteral("message Otazku 1/4 mozno presunut len na cislo "
                                                          "1/4 az 1/4")}));
    QCOMPARE(shown(), before);
    QCOMPARE(form->Richedit1->content(), box);
    QCOMPARE(PendingBlock, plain::records(1, 3));
}

// Alt+Up, Alt+Down, Alt+P with a number and Ctrl+Z as the operator presses them in the shown
// overview; Ctrl+Z takes back the move alone, not the typing in the text box before it.
void TestOverview::realKeysMove()
{
    QVERIFY(activateWindow());
    plain::acceptQuestions(*form, 4);
    form->Save1Click();
    plain::acceptQuestions(*form, 3);
    // "pozn" typed at the end of the box forms a line of its own after the saved records. Moves
    // must keep it, and Ctrl+Z must not undo it.
    form->Richedit1->setFocus();
    QTest::keyClick(form->Richedit1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(form->Richedit1, QStringLiteral("pozn"));
    const QByteArray typed = plain::records(1, 4) + "\r\npozn\r\n";
    QCOMPARE(form->Richedit1->content(), typed);

    // Ctrl+L works from the main window even though the typing went to the text box.
    QTest::keyClick(form->Edit1, Qt::Key_L, Qt::ControlModifier);
    SetOverview *overview = form->setOverview();
    QApplication::setActiveWindow(overview);
    QVERIFY(QTest::qWaitForWindowActive(overview));
    QCOMPARE(focusName(), QStringLiteral("SetTable"));
    const auto shown = [&] {
        QStringList texts;
        for (int row = 0; row < overview->model()->rowCount(); ++row)
            texts << cell(overview, row, SetModel::QuestionText).mid(13).chopped(1);
        return texts.join(QLatin1Char(' '));
    };
    const auto current = [&] { return overview->table()->currentIndex().row(); };

    // The second saved question up, then down twice: it stands third.
    QTest::keyClick(overview->table(), Qt::Key_Down);
    // The current row follows the moved question: row 0 after moving up, and row 2 after the two
    // moves down.
    QTest::keyClick(overview->table(), Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(shown(), QStringLiteral("2 1 3 4 5 6 7"));
    QCOMPARE(current(), 0);
    QTest::keyClick(overview->table(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(overview->table(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(shown(), QStringLiteral("1 3 2 4 5 6 7"));
    QCOMPARE(current(), 2);
    // The saved records change order inside the box's first line, and the "pozn" line after it
    // stays as typed.
    QCOMPARE(form->Richedit1->content(), plain::records(1, 1) + plain::questionRecord(3) +
                                             plain::questionRecord(2) + plain::questionRecord(4) +
                                             "\r\npozn\r\n");
    // Ctrl+Z: the last move back, the typing in the text box stays.
    QTest::keyClick(overview->table(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(), QStringLiteral("1 2 3 4 5 6 7"));
    QCOMPARE(current(), 1);
    QCOMPARE(form->Richedit1->content(), typed);

    // The last unsaved question to 1/5 by Alt+P and its number; Ctrl+Z in the field is the field's.
    QTest::keyClick(overview->table(), Qt::Key_End, Qt::ControlModifier);
    // Alt+P puts focus in the move field. "1/5" is index 4, so question 7 goes from row 6 to row 4
    // and focus returns to the table.
    QTest::keyClick(overview->table(), Qt::Key_P, Qt::AltModifier);
    QCOMPARE(focusName(), QStringLiteral("MoveTo"));
    QTest::keyClicks(overview->moveTo(), QStringLiteral("1/5"));
    QTest::keyClick(overview->moveTo(), Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("SetTable"));
    QCOMPARE(shown(), QStringLiteral("1 2 3 4 7 5 6"));
    QCOMPARE(current(), 4);
    // PendingBlock keeps the saved records 1 to 4 unchanged before the reordered unsaved ones, and
    // the next number stays 8.
    QCOMPARE(PendingBlock, plain::records(1, 4) + plain::questionRecord(7) + plain::records(5, 2));
    QCOMPARE(QuestionNumber, 8);
    // Ctrl+Z puts question 7 back at row 6.
    QTest::keyClick(overview->table(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(PendingBlock, plain::records(1, 7));
    QCOMPARE(current(), 6);
    // Nothing more to take back: a beep, and nothing changes.
    dialogs->events.clear();
    // A further Ctrl+Z beeps. The order and the box's text stay as they were.
    QTest::keyClick(overview->table(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(dialogs->events, QStringList{QStringLiteral("beep")});
    QCOMPARE(shown(), QStringLiteral("1 2 3 4 5 6 7"));
    QCOMPARE(form->Richedit1->content(), typed);
}

QTEST_MAIN(TestOverview)
#include "tst_overview.moc"
