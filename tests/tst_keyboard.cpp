// SPDX-License-Identifier: MIT
// The window from the keyboard, offscreen but shown and active: every key is a real key event sent
// to the widget that has the keyboard, and where the keyboard goes is read back from the
// application.

#include "KeyTyping.h"
#include "FilePair.h"
#include "TestFiles.h"
#include "TextBox.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace zbornik;
using namespace testfiles;

using typing::focusName;
using typing::press;
using typing::typeText;

namespace {

// The focus order, typed out: Tab walks it forward, Shift+Tab back.
const QStringList kOrder = {
    QStringLiteral("Edit1"),        QStringLiteral("Edit2"),        QStringLiteral("Richedit1"),
    QStringLiteral("Button1"),      QStringLiteral("Edit3"),        QStringLiteral("Edit4"),
    QStringLiteral("Edit5"),        QStringLiteral("Edit6"),        QStringLiteral("Edit7"),
    QStringLiteral("CheckBox1"),    QStringLiteral("CheckBox2"),    QStringLiteral("CheckBox3"),
    QStringLiteral("CheckBox4"),    QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2"),
    QStringLiteral("RadioButton3"), QStringLiteral("RadioButton4"), QStringLiteral("Edit8"),
    QStringLiteral("Edit9"),        QStringLiteral("Edit10"),       QStringLiteral("Button9")};

// A line edit that has just been entered holds the keyboard after its text, nothing selected.
void checkEnteredAtEnd()
{
    // Checks only when the keyboard is in a QLineEdit; marks, buttons and other widgets pass
    // untouched. For "a)" just entered, the cursor must be at 2 with nothing selected.
    if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        QVERIFY2(!edit->hasSelectedText(),
                 qPrintable(edit->objectName() + QLatin1String(" has a selection")));
        QCOMPARE(edit->cursorPosition(), int(edit->text().size()));
    }
}

// Records where the keyboard was while each message was up: it moves only once the box is closed.
class KeyDialogs : public FakeDialogs
{
public:
    // The focus is read before the box is passed on, so each entry shows where the keyboard was
    // while that message was up, not where it went after.
    void showMessage(QWidget *parent, const QString &text) override
    {
        focusAtMessage << focusName();
        FakeDialogs::showMessage(parent, text);
    }
    // One name per message, in the order the messages came; the refusal test expects exactly one
    // entry.
    QStringList focusAtMessage;
};

// The message Save shows when it is done; both the Ctrl+S steps and the Save rows of commandKeys
// compare against it.
const QByteArray kSaved = "Uz to je hotove.";

} // namespace

// Uses KeyDialogs as the window's dialogs, so `dialogs` also carries focusAtMessage next to the
// messages it records.
class TestKeyboard : public QObject, protected WindowFixture<KeyDialogs>
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void tabWalksTheFocusOrder_data();
    void tabWalksTheFocusOrder();
    void refusalSendsTheKeyboardToWhatIsMissing_data();
    void refusalSendsTheKeyboardToWhatIsMissing();
    void enteringByMouse_data();
    void enteringByMouse();
    void spaceSetsMarks();
    void wholeQuestionFromTheKeyboard();
    void commandKeys_data();
    void commandKeys();

private:
    // Looks the control up among the form's descendants by object name and gives nullptr when
    // there is none; click() turns that into a failure.
    QWidget *widget(const QString &name) const { return form->findChild<QWidget *>(name); }
    void click(const QString &name);
    void runSteps(const QStringList &steps);
    void fillWithoutKeys();
};

void TestKeyboard::init()
{
    QVERIFY(setUpWindow() && activateWindow());
    // Every test function and every data row starts from a new window whose keyboard is in Edit1;
    // the walks and the step lists count on this.
    QCOMPARE(focusName(), QStringLiteral("Edit1"));
}

void TestKeyboard::cleanup()
{
    tearDownWindow();
}

void TestKeyboard::click(const QString &name)
{
    // QVERIFY2 returns only from click(), not from its caller, which is why runSteps checks for a
    // failure after each step.
    QWidget *target = widget(name);
    QVERIFY2(target && target->isEnabled(), qPrintable(name));
    // A left click at the middle of the control, so the mouse, not Tab, moves the keyboard there.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

// The operator's steps by mouse and typing, never by Tab, so that the walk afterwards is the only
// thing that tests Tab:
//   "fill"             click each field and type the worked example's texts
//   "50:50 X"          click the 50:50 mark of answer X
//   "correct X"        click the correct-answer mark of answer X
//   "set EditN TEXT"   click the field, Ctrl+A, Delete, type TEXT (which may be empty)
//   "click NAME"       click a control
//   "next"             click "Dalsia otazka"
void TestKeyboard::runSteps(const QStringList &steps)
{
    // Answers are typed without their "a)".."d)" prefixes: a click enters a field at the end, so
    // the prefix already there stays in front, as "a)" + "Cechy" gives "a)Cechy".
    const QList<QPair<const char *, const char *>> example = {{"Edit1", "Kde lezi mesto Presov?"},
                                                              {"Edit2", "Cechy"},
                                                              {"Edit3", "Morava"},
                                                              {"Edit4", "Slovensko"},
                                                              {"Edit5", "Polsko"},
                                                              {"Edit6", "Vychod SR!"},
                                                              {"Edit7", "10"},
                                                              {"Edit8", "05"},
                                                              {"Edit9", "80"},
                                                              {"Edit10", "05"}};
    for (const QString &step : steps) {
        // The verb is the first word and its argument the second; "set" takes its text from the
        // third word on, so "set Edit1 " types nothing and leaves the field empty.
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString what = step.section(QLatin1Char(' '), 1, 1);
        if (verb == QLatin1String("fill")) {
            for (const auto &[name, text] : example) {
                click(QLatin1String(name));
                typeText(QLatin1String(text));
            }
        } else if (verb == QLatin1String("50:50")) {
            // The answer letter picks the mark by its distance from 'A': "A" gives CheckBox1 and
            // "C" gives CheckBox3.
            click(QStringLiteral("CheckBox%1").arg(what.at(0).unicode() - 'A' + 1));
        } else if (verb == QLatin1String("correct")) {
            click(QStringLiteral("RadioButton%1").arg(what.at(0).unicode() - 'A' + 1));
        } else if (verb == QLatin1String("set")) {
            // Ctrl+A and Delete also remove the field's prefix, so "set Edit3 b)" leaves only
            // "b)", the prefix alone, and "set Edit2 ab" leaves a field without one.
            click(what);
            press(Qt::Key_A, Qt::ControlModifier);
            press(Qt::Key_Delete);
            typeText(step.section(QLatin1Char(' '), 2));
        } else if (verb == QLatin1String("click")) {
            click(what);
        } else if (verb == QLatin1String("next")) {
            click(QStringLiteral("Button1"));
        } else {
            // QFAIL returns from runSteps at once; the callers then see the failure and stop.
            QFAIL(qPrintable(QLatin1String("unknown step ") + step));
        }
        // A failed check inside click() does not end this loop, so the steps stop here rather than
        // clicking on after a missing control.
        if (QTest::currentTestFailed())
            return;
    }
}

// The worked example straight into the controls, for tests about what the keys do, not the typing.
void TestKeyboard::fillWithoutKeys()
{
    // The texts go in with their prefixes because they bypass the typing. Edit8 to Edit10 stay as
    // they are, so only percentage A is set; 50:50 marks only A and C is the correct answer.
    form->setFieldText(Field::Edit1, "Kde lezi mesto Presov?");
    form->setFieldText(Field::Edit2, "a)Cechy");
    form->setFieldText(Field::Edit3, "b)Morava");
    form->setFieldText(Field::Edit4, "c)Slovensko");
    form->setFieldText(Field::Edit5, "d)Polsko");
    form->setFieldText(Field::Edit6, "Vychod SR!");
    form->setFieldText(Field::Edit7, "10");
    form->CheckBox1->setChecked(true);
    form->RadioButton3->setChecked(true);
}

// Each row runs its steps by mouse, then walks the whole order both ways from Edit1.
void TestKeyboard::tabWalksTheFocusOrder_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("messages");
    // 155 is 64 for the question, 5 × 16 for the answers and the friend's text, 8 for four
    // percentages, 2 for two 50:50 letters and 1 for the correct letter; with one 50:50 letter it
    // is 154.
    QTest::addColumn<int>("pending"); // records of 155 characters, or 154 with one 50:50 letter

    const QStringList acceptC = {QStringLiteral("fill"), QStringLiteral("50:50 A"), QStringLiteral("50:50 C"),
                                 QStringLiteral("correct C"), QStringLiteral("next")};
    QTest::newRow("at start") << QStringList() << QStringList() << 0;
    QTest::newRow("after an accepted question, C correct") << acceptC << QStringList() << 155;
    // The second "fill" sets only a correct answer, so "next" is refused for the missing 50:50
    // mark; after "50:50 B" the same fields are accepted with one letter, giving 155 + 154 = 309.
    QTest::newRow("after C accepted, a refusal, then A accepted")
        << (acceptC + QStringList{QStringLiteral("fill"), QStringLiteral("correct B"), QStringLiteral("next"),
                                  QStringLiteral("50:50 B"), QStringLiteral("correct A"),
                                  QStringLiteral("next")})
        << QStringList{QStringLiteral("oznac odpoved")} << 155 + 154;
    // Marks set without accepting: D correct and then B leaves B as the answer. The closing click
    // returns the keyboard to Edit1, where the walk starts.
    QTest::newRow("with marks set: 50:50 B and D, D correct, then B")
        << QStringList{QStringLiteral("50:50 B"), QStringLiteral("50:50 D"), QStringLiteral("correct D"),
                       QStringLiteral("correct B"), QStringLiteral("click Edit1")}
        << QStringList() << 0;
}

void TestKeyboard::tabWalksTheFocusOrder()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, messages);
    QFETCH(int, pending);

    // A failed step has already been reported; going on would walk from the wrong control.
    runSteps(steps);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(dialogs->messages, messages);
    QCOMPARE(PendingBlock.size(), pending);
    // After an accept the keyboard is back on the question.
    QCOMPARE(focusName(), QStringLiteral("Edit1"));

    // Every field's text and every mark, to show that walking changes none of them.
    const auto entry = [this] {
        // The state is built from the same findChildren order both times, so the lists compare
        // item for item. Push buttons are included too, as unchecked marks.
        QStringList state;
        for (QLineEdit *edit : form->findChildren<QLineEdit *>())
            state << edit->objectName() + QLatin1Char('=') + edit->text();
        for (QAbstractButton *mark : form->findChildren<QAbstractButton *>())
            state << mark->objectName() + QLatin1Char('=') + QString::number(mark->isChecked());
        return state;
    };
    const QStringList before = entry();

    // Starts at 1 because the keyboard is already on kOrder[0]; each Tab must land on the next
    // name.
    for (qsizetype i = 1; i < kOrder.size(); ++i) {
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), kOrder[i]);
        checkEnteredAtEnd();
    }
    // From Button9, Tab wraps to Edit1 and Shift+Tab wraps back to Button9; then the walk goes
    // back down to index 0.
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), kOrder.first());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), kOrder.last());
    for (qsizetype i = kOrder.size() - 2; i >= 0; --i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), kOrder[i]);
        checkEnteredAtEnd();
    }

    // No tab went into the text box, and no field or mark was touched.
    QCOMPARE(form->Richedit1->content(), QByteArray());
    // The walk both ways leaves every text and mark as it was before it.
    QCOMPARE(entry(), before);
}

// Each row fills a valid question, then spoils one or more parts and clicks "Dalsia otazka". When
// several parts are at fault, the keyboard goes to the one that comes first in kOrder: Edit2
// before Edit5, Edit5 before Edit6, Edit1 before Edit7, the 50:50 marks before the answers.
void TestKeyboard::refusalSendsTheKeyboardToWhatIsMissing_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString incomplete = QStringLiteral("Oznac vsetko");
    const QString markAnswer = QStringLiteral("oznac odpoved");
    const QStringList filled = {QStringLiteral("fill"), QStringLiteral("50:50 A"),
                                QStringLiteral("correct C")};
    // The extra steps come after the marks are set and before "next", so only the spoiled fields
    // are at fault.
    const auto with = [&](const QStringList &more) {
        return filled + more + QStringList{QStringLiteral("next")};
    };

    QTest::newRow("question empty") << with({QStringLiteral("set Edit1 ")}) << incomplete
                                    << QStringLiteral("Edit1");
    QTest::newRow("answer B only its prefix")
        << with({QStringLiteral("set Edit3 b)")}) << incomplete << QStringLiteral("Edit3");
    QTest::newRow("answers A and D two letters: A first")
        << with({QStringLiteral("set Edit5 xy"), QStringLiteral("set Edit2 ab")}) << incomplete
        << QStringLiteral("Edit2");
    QTest::newRow("answer D and the friend's text: D first")
        << with({QStringLiteral("set Edit6 "), QStringLiteral("set Edit5 d)")}) << incomplete
        << QStringLiteral("Edit5");
    QTest::newRow("friend's text empty")
        << with({QStringLiteral("set Edit6 ")}) << incomplete << QStringLiteral("Edit6");
    QTest::newRow("percentage A empty")
        << with({QStringLiteral("set Edit7 ")}) << incomplete << QStringLiteral("Edit7");
    QTest::newRow("question and percentage A empty: the question first")
        << with({QStringLiteral("set Edit7 "), QStringLiteral("set Edit1 ")}) << incomplete
        << QStringLiteral("Edit1");
    QTest::newRow("no 50:50 mark") << QStringList{QStringLiteral("fill"), QStringLiteral("correct C"),
                                                  QStringLiteral("next")}
                                   << markAnswer << QStringLiteral("CheckBox1");
    QTest::newRow("no correct answer")
        << QStringList{QStringLiteral("fill"), QStringLiteral("50:50 D"), QStringLiteral("next")}
        << markAnswer << QStringLiteral("RadioButton1");
    QTest::newRow("no mark at all: the 50:50 marks first")
        << QStringList{QStringLiteral("fill"), QStringLiteral("next")} << markAnswer
        << QStringLiteral("CheckBox1");
}

// A refusal shows one message and accepts nothing.
void TestKeyboard::refusalSendsTheKeyboardToWhatIsMissing()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    runSteps(steps);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(dialogs->messages, QStringList{message});
    // The click on "Dalsia otazka" put the keyboard on Button1, and it is still there while the
    // message is up; it moves to the missing part only after the box closes.
    QCOMPARE(dialogs->focusAtMessage, QStringList{QStringLiteral("Button1")});
    QCOMPARE(focusName(), focus);
    checkEnteredAtEnd();
    QCOMPARE(PendingBlock, QByteArray());
}

// In "a)Cechy Morava" (14 characters), position 4 lies in "Cechy" and 10 in "Morava". A double
// click selects 8..14 with the cursor at 14. A drag from 2 to 7 selects "Cechy", and typing
// "Praha" over it leaves the cursor at 2 + 5 = 7.
void TestKeyboard::enteringByMouse_data()
{
    // Edit2 holds "a)Cechy Morava" with its cursor at the start; the keyboard is in Edit1.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("at");   // a cursor position in the text, where the mouse goes
    QTest::addColumn<int>("then"); // the second position of a drag or a second click
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("cursor");

    const QString text = QStringLiteral("a)Cechy Morava");
    QTest::newRow("a click inside the text enters at the end")
        << QStringLiteral("click") << 4 << -1 << QString() << text << QString() << 14;
    QTest::newRow("typing after the click adds to the end")
        << QStringLiteral("click") << 1 << -1 << QStringLiteral("!") << QStringLiteral("a)Cechy Morava!")
        << QString() << 15;
    QTest::newRow("a double click selects the word")
        << QStringLiteral("double") << 10 << -1 << QString() << text << QStringLiteral("Morava") << 14;
    QTest::newRow("a drag selects what it passes")
        << QStringLiteral("drag") << 2 << 7 << QString() << text << QStringLiteral("Cechy") << 7;
    QTest::newRow("a drag then typing replaces the selection")
        << QStringLiteral("drag") << 2 << 7 << QStringLiteral("Praha") << QStringLiteral("a)Praha Morava")
        << QString() << 7;
    QTest::newRow("Ctrl+A after the click selects all")
        << QStringLiteral("ctrl+a") << 4 << -1 << QString() << text << text << 14;
    // The first click enters the field at the end; the second, now inside the field that has the
    // keyboard, places the cursor at 4.
    QTest::newRow("a second click places the cursor")
        << QStringLiteral("click") << 9 << 4 << QString() << text << QString() << 4;
}

void TestKeyboard::enteringByMouse()
{
    QFETCH(QString, action);
    QFETCH(int, at);
    QFETCH(int, then);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(int, cursor);

    QLineEdit *edit = form->Edit2;
    // The click enters Edit2 after its "a)" prefix, so the typing makes "a)Cechy Morava"; Home
    // then puts the cursor at 0.
    click(QStringLiteral("Edit2"));
    typeText(QStringLiteral("Cechy Morava"));
    press(Qt::Key_Home);
    // Where the mouse goes for a cursor position, read while the field is not being tested.
    const auto pointAt = [edit](int position) {
        // The cursor is moved only to read where the given position is on screen, then put back,
        // so the field's own cursor stays at 0.
        const int before = edit->cursorPosition();
        edit->setCursorPosition(position);
        // The point is one pixel right of the middle of the cursor rectangle at that position.
        const QPoint point = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(1, 0);
        edit->setCursorPosition(before);
        return point;
    };
    const QPoint first = pointAt(at);
    // A second point is needed only by rows with a drag or a second click; the others leave `then`
    // at -1.
    const QPoint second = then >= 0 ? pointAt(then) : QPoint();
    // Leaving Edit2 for Edit1 keeps its cursor at 0, so the end position seen later comes from
    // entering by the mouse.
    click(QStringLiteral("Edit1"));
    QCOMPARE(edit->cursorPosition(), 0);

    if (action == QLatin1String("click")) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, first);
        if (then >= 0)
            QTest::mouseClick(edit, Qt::LeftButton, {}, second);
    } else if (action == QLatin1String("double")) {
        QTest::mouseDClick(edit, Qt::LeftButton, {}, first);
    } else if (action == QLatin1String("drag")) {
        QTest::mousePress(edit, Qt::LeftButton, {}, first);
        QTest::mouseMove(edit, second);
        QTest::mouseRelease(edit, Qt::LeftButton, {}, second);
    } else if (action == QLatin1String("ctrl+a")) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, first);
        press(Qt::Key_A, Qt::ControlModifier);
    }
    // Each of the mouse actions has moved the keyboard into Edit2.
    QCOMPARE(focusName(), QStringLiteral("Edit2"));
    typeText(typed);
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->selectedText(), selected);
    QCOMPARE(edit->cursorPosition(), cursor);
}

void TestKeyboard::spaceSetsMarks()
{
    // Presses Tab at most kOrder.size() times, so a name the walk never reaches fails the
    // comparison instead of looping forever.
    const auto tabTo = [](const QString &name) {
        for (int i = 0; i < kOrder.size() && focusName() != name; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusName(), name);
    };
    tabTo(QStringLiteral("CheckBox2"));
    press(Qt::Key_Space);
    QVERIFY(form->CheckBox2->isChecked());
    press(Qt::Key_Space);
    QVERIFY(!form->CheckBox2->isChecked());
    // The third Space sets CheckBox2 again, which the check at the end confirms is still set after
    // the radio buttons.
    press(Qt::Key_Space);

    tabTo(QStringLiteral("RadioButton2"));
    press(Qt::Key_Space);
    QVERIFY(form->RadioButton2->isChecked());
    // Space again keeps the answer: only another answer takes its place.
    press(Qt::Key_Space);
    QVERIFY(form->RadioButton2->isChecked());
    tabTo(QStringLiteral("RadioButton4"));
    press(Qt::Key_Space);
    QVERIFY(form->RadioButton4->isChecked());
    QVERIFY(!form->RadioButton2->isChecked());
    // The arrow keys move between the answers without setting one.
    press(Qt::Key_Left);
    QCOMPARE(focusName(), QStringLiteral("RadioButton3"));
    press(Qt::Key_Right);
    QCOMPARE(focusName(), QStringLiteral("RadioButton4"));
    QVERIFY(form->RadioButton4->isChecked());
    QVERIFY(!form->RadioButton3->isChecked());
    QVERIFY(form->CheckBox2->isChecked());
}

void TestKeyboard::wholeQuestionFromTheKeyboard()
{
    // Every Tab follows kOrder from Edit1. Between Edit2 and Edit3 the keyboard passes the text
    // box and Button1 without typing.
    typeText(QStringLiteral("Kde lezi mesto Presov?"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("Cechy"));
    press(Qt::Key_Tab); // the text box
    press(Qt::Key_Tab); // "Dalsia otazka"
    press(Qt::Key_Tab);
    typeText(QStringLiteral("Morava"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("Slovensko"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("Polsko"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("Vychod SR!"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("10"));
    press(Qt::Key_Tab); // 50:50 A
    press(Qt::Key_Space);
    // The Tab without Space passes CheckBox2; the next reaches CheckBox3.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab); // 50:50 C
    press(Qt::Key_Space);
    // These four Tabs pass CheckBox4, RadioButton1 and RadioButton2 and reach RadioButton3.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab); // C is right
    press(Qt::Key_Space);
    // Passes RadioButton4 and reaches Edit8, where percentage B is typed.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    typeText(QStringLiteral("05"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("80"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("05"));
    QCOMPARE(focusName(), QStringLiteral("Edit10"));
    QCOMPARE(form->Edit2->text(), QStringLiteral("a)Cechy"));
    QCOMPARE(form->Edit5->text(), QStringLiteral("d)Polsko"));
    // Ctrl+Return accepts the question while the keyboard is in Edit10.
    press(Qt::Key_Return, Qt::ControlModifier);

    // Percentages A to D run together as "10" "05" "80" "05"; the 50:50 letters and the correct
    // letter close the 155 characters.
    const QByteArray record = "Kde lezi mesto Presov?                                          "
                              "a)Cechy         "
                              "b)Morava        "
                              "c)Slovensko     "
                              "d)Polsko        "
                              "Vychod SR!      "
                              "10058005"
                              "AC"
                              "C";
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(PendingBlock, record);
    QCOMPARE(form->Label1->text(), QStringLiteral("Druha otazka za 1000 SK"));
    QCOMPARE(focusName(), QStringLiteral("Edit1"));
    // After the accept, the answer fields are back to their bare prefixes.
    QCOMPARE(form->Edit2->text(), QStringLiteral("a)"));

    press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs->messages, QStringList{QLatin1String(kSaved)});
    QCOMPARE(readFile(path(kTextFileName)), record + "\r\n");
    // In the image each character stands for itself, CR and LF repeat the "C" before them, and
    // spaces fill the rest.
    QCOMPARE(imageFromHex(readFile(path(kHexFileName))), record + "CC" + QByteArray(32768 - 157, ' '));
}

void TestKeyboard::commandKeys_data()
{
    // 21 Ctrl+Return rows, one for each control in kOrder, 4 keypad rows, and 12 rows for S, O and
    // Q from four controls: 37 rows in all.
    QTest::addColumn<QString>("from"); // the control that has the keyboard
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command"); // the button or menu item whose command runs

    const int ctrl = int(Qt::ControlModifier);
    for (const QString &from : kOrder) {
        QTest::addRow("Ctrl+Return in %s", qPrintable(from))
            << from << int(Qt::Key_Return) << ctrl << QStringLiteral("Button1");
    }
    for (const char *from : {"Edit1", "Richedit1", "RadioButton2", "Edit10"}) {
        // The keypad Enter carries KeypadModifier as well as Control and still runs Button1.
        QTest::addRow("keypad Ctrl+Enter in %s", from)
            << QString::fromLatin1(from) << int(Qt::Key_Enter) << (ctrl | int(Qt::KeypadModifier))
            << QStringLiteral("Button1");
    }
    for (const char *from : {"Edit1", "Richedit1", "CheckBox3", "Button9"}) {
        const QString name = QString::fromLatin1(from);
        QTest::addRow("Ctrl+S in %s", from) << name << int(Qt::Key_S) << ctrl << QStringLiteral("Save1");
        QTest::addRow("Ctrl+O in %s", from) << name << int(Qt::Key_O) << ctrl << QStringLiteral("N1");
        QTest::addRow("Ctrl+Q in %s", from) << name << int(Qt::Key_Q) << ctrl << QStringLiteral("Exit1");
    }
}

void TestKeyboard::commandKeys()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);

    fillWithoutKeys();
    form->Richedit1->setContent("Prvy riadok\r\n");
    // Reaches the row's control by Tab from Edit1, bounded by the length of the order as in
    // spaceSetsMarks.
    for (int i = 0; i < kOrder.size() && focusName() != from; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(focusName(), from);
    // Null when the keyboard is not in a QLineEdit; only line edits have their text checked for
    // the key being typed into them.
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    const QString textBefore = edit ? edit->text() : QString();

    QSignalSpy button(form->Button1, &QAbstractButton::clicked);
    QSignalSpy save(form->Save1, &QAction::triggered);
    QSignalSpy load(form->N1, &QAction::triggered);
    QSignalSpy exit(form->Exit1, &QAction::triggered);
    // The key and modifiers are kept as int in the data table and turned back into Qt's types
    // here.
    press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Exactly one of the four commands runs, and the other three count zero.
    QCOMPARE(button.size(), command == QLatin1String("Button1") ? 1 : 0);
    QCOMPARE(save.size(), command == QLatin1String("Save1") ? 1 : 0);
    QCOMPARE(load.size(), command == QLatin1String("N1") ? 1 : 0);
    QCOMPARE(exit.size(), command == QLatin1String("Exit1") ? 1 : 0);
    if (command == QLatin1String("Button1")) {
        QVERIFY(dialogs->messages.isEmpty());
        // 144 is 64 for the question plus 5 × 16 for the answers and the friend's text.
        QCOMPARE(PendingBlock.size(), 144 + 2 + 1 + 1); // percentage A only, one 50:50 letter
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
    } else {
        QCOMPARE(PendingBlock, QByteArray());
        // Ctrl+S, O or Q must not be typed into the field as a letter.
        if (edit)
            QCOMPARE(edit->text(), textBefore);
    }
    if (command == QLatin1String("Save1")) {
        QCOMPARE(dialogs->messages, QStringList{QLatin1String(kSaved)});
        // The first Save adds its line, empty as nothing was accepted.
        QCOMPARE(readFile(path(kTextFileName)), QByteArray("Prvy riadok\r\n\r\n"));
        QVERIFY(QFile::exists(path(kHexFileName)));
        // The window is enabled again once Save has finished.
        QVERIFY(form->isEnabled());
    } else {
        QVERIFY(!QFile::exists(path(kTextFileName)));
    }
    // Only Ctrl+O opens a file dialog, and only Ctrl+Q hides the window.
    QCOMPARE(dialogs->fileDialogs, command == QLatin1String("N1") ? 1 : 0);
    QCOMPARE(form->isVisible(), command != QLatin1String("Exit1"));
    // The text box never takes the key as a line break or a letter; only Save adds its line.
    QCOMPARE(form->Richedit1->content(), command == QLatin1String("Save1") ? QByteArray("Prvy riadok\r\n\r\n")
                                                                           : QByteArray("Prvy riadok\r\n"));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
