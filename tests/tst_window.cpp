// SPDX-License-Identifier: MIT
// The real window, offscreen: its layout, its counters, its marks and its commands.

#include "KeyTyping.h"
#include "RecordList.h"
#include "TextBox.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace zbornik;
using typing::typeInto;

namespace {

// Each field, the label that counts what is left of it, and its capacity, in the order of the
// fields: typed out here, so that the window's own table is not the judge.
struct CounterOf
{
    // Object name of the text field, looked up with findChild.
    const char *field;
    // Object name of the label whose text counts the characters still free in that field.
    const char *counter;
    // Most characters the field holds; counters() predicts the label's text as this capacity minus
    // the text's length.
    int capacity;
};
// Rows follow the same order as kResetCounters, so index i in one list matches index i in the
// other, and counters() relies on that.
const CounterOf kCounters[] = {
    {"Edit1", "Label4", 64},  {"Edit2", "Label9", 16},  {"Edit3", "Label11", 16}, {"Edit4", "Label13", 16},
    {"Edit5", "Label15", 16}, {"Edit6", "Label25", 16}, {"Edit7", "Label27", 2},  {"Edit8", "Label26", 2},
    {"Edit9", "Label41", 2},  {"Edit10", "Label42", 2},
};

// Reads each counter label's text in kCounters order. The result compares directly with
// kResetCounters, or with a copy of it that has one entry changed. Each label must exist, since
// the result of findChild is used at once.
QStringList counterCaptions(const TForm1 &form)
{
    QStringList captions;
    for (const CounterOf &entry : kCounters)
        captions << form.findChild<QLabel *>(QLatin1String(entry.counter))->text();
    return captions;
}

// Counter texts on a fresh question, one per kCounters row. Edit2 to Edit5 start with a
// two-character prefix such as "a)", so 16 minus 2 gives 14. Edit1, Edit6 and the percentage
// fields start empty and show their full capacity.
const QStringList kResetCounters = {QStringLiteral("64"), QStringLiteral("14"), QStringLiteral("14"),
                                    QStringLiteral("14"), QStringLiteral("14"), QStringLiteral("16"),
                                    QStringLiteral("2"),  QStringLiteral("2"),  QStringLiteral("2"),
                                    QStringLiteral("2")};

// Clicks the centre of a checkbox or radio button, as an operator would. Checking that it is
// enabled first makes a click that does nothing fail here, rather than later as an unset mark.
void clickMark(QAbstractButton *button)
{
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
}

// Fills every field and sets the 50:50 marks A and C and the correct answer C. Accepted, this
// gives a 155-character block: 64 for the question, 4 times 16 for the answers and 16 for Edit6,
// then the four two-digit percentages and the letters "ACC".
void fillQuestion(TForm1 &form)
{
    typeInto(form.Edit1, QStringLiteral("Kde lezi mesto Presov?"));
    typeInto(form.Edit2, QStringLiteral("Cechy"));
    typeInto(form.Edit3, QStringLiteral("Morava"));
    typeInto(form.Edit4, QStringLiteral("Slovensko"));
    typeInto(form.Edit5, QStringLiteral("Polsko"));
    typeInto(form.Edit6, QStringLiteral("Vychod SR!"));
    typeInto(form.Edit7, QStringLiteral("10"));
    typeInto(form.Edit8, QStringLiteral("05"));
    typeInto(form.Edit9, QStringLiteral("80"));
    typeInto(form.Edit10, QStringLiteral("05"));
    clickMark(form.CheckBox1);
    clickMark(form.CheckBox3);
    clickMark(form.RadioButton3);
}

} // namespace

// Each private slot is a Qt Test function. init and cleanup run around every one of them, and a
// slot with a _data partner runs once for each row that partner adds.
class TestWindow : public QObject, protected WindowFixture<>
{
    Q_OBJECT

private Q_SLOTS:
    // Each test gets a freshly built window. It waits until the window is exposed, so that
    // geometry, frame margins and mouse clicks act on a shown window.
    void init()
    {
        QVERIFY(setUpWindow());
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    // Tears the window down after each test, so no text, mark or counter carries into the next
    // one.
    void cleanup() { tearDownWindow(); }

    void window();
    void layout_data();
    void layout();
    void menu();
    void counters_data();
    void counters();
    void marksClearedForTheNextQuestion_data();
    void marksClearedForTheNextQuestion();
    void onlyCp1250IsTyped();
    void percentagesTakeDigitsOnly_data();
    void percentagesTakeDigitsOnly();
    void textBoxRefusesWhatItCannotSave();
    void textBoxContent_data();
    void textBoxContent();
    void acceptThroughTheWindow();
    void refusedChangesNothing();
    void oneCorrectAnswer();
    void exitAsksNothing();
};

void TestWindow::window()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Zbornik"));
    // QTRY_COMPARE retries while events are processed, since the frame position may settle only
    // after the window is shown.
    QTRY_COMPARE(form->frameGeometry().topLeft(), QPoint(150, 11));
    // The outer size counts the frame. The offscreen platform draws one, so the rule is seen at work:
    // the inner size gives way to the frame.
    const QMargins frame = form->windowHandle()->frameMargins();
    // With a null frame the next two checks would be equal and would prove nothing about the frame
    // being taken off the inner size.
    QVERIFY(!frame.isNull());
    QCOMPARE(form->frameGeometry().size(), QSize(639, 556));
    QCOMPARE(form->geometry().size(), QSize(639, 556).shrunkBy(frame));
    QCOMPARE(form->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("Label1"))->palette().color(QPalette::WindowText),
             QColor(0x00, 0x80, 0x00));
    QCOMPARE(form->Button1->palette().color(QPalette::ButtonText), QColor(0x80, 0x00, 0x00));
    QCOMPARE(form->Button1->font().pixelSize(), 23);
    QVERIFY(form->Button1->font().bold());
    QCOMPARE(form->Edit1->font().pixelSize(), 13);
    // RichEdit2 has a place in the layout rows below, but it must stay hidden.
    QVERIFY(!form->RichEdit2->isVisible());
    QCOMPARE(form->Richedit1->toPlainText(), QString());
}

void TestWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // width and height 0: sized to the caption
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("maxLength"); // text fields only

    // Labels have no maximum length, so -1 fills that column. Width and height default to 0, so a
    // label's size is judged only against its caption.
    const auto label = [](const char *name, int x, int y, const char *caption, int w = 0, int h = 0) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(x, y, w, h) << QString::fromLatin1(caption)
                            << -1;
    };
    // Text fields give their starting text and their maximum length; for the answer fields that
    // text is a prefix.
    const auto edit = [](const char *name, int x, int y, int w, int h, const char *text, int max) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(x, y, w, h) << QString::fromLatin1(text)
                            << max;
    };
    // Checkboxes, radio buttons, text boxes and push buttons have a fixed size. The caption stays
    // empty unless the control shows one.
    const auto control = [](const char *name, int x, int y, int w, int h, const char *caption = "") {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(x, y, w, h) << QString::fromLatin1(caption)
                            << -1;
    };
    // Shared caption of every label that stands beside a counter.
    const char *remaining = "Pocet zostavajucich znakov:";

    label("Label1", 8, 8, "Prva otazka za 500 SK", 188, 20);
    label("Label3", 272, 8, remaining);
    label("Label4", 448, 8, "64");
    edit("Edit1", 7, 40, 561, 24, "", 64);
    label("Label2", 8, 72, "Odpoved A");
    label("Label8", 120, 72, remaining);
    label("Label9", 296, 72, "14");
    edit("Edit2", 7, 96, 210, 24, "a)", 16);
    label("Label5", 8, 136, "Odpoved B");
    label("Label10", 120, 136, remaining);
    label("Label11", 296, 136, "14");
    edit("Edit3", 7, 160, 210, 24, "b)", 16);
    label("Label6", 8, 192, "Odpoved C");
    label("Label12", 120, 192, remaining);
    label("Label13", 296, 192, "14");
    edit("Edit4", 7, 216, 210, 24, "c)", 16);
    label("Label7", 8, 248, "Odpoved D");
    label("Label14", 120, 248, remaining);
    label("Label15", 296, 248, "14");
    edit("Edit5", 7, 272, 210, 24, "d)", 16);
    label("Label16", 8, 304, "Zolik 50:50");
    label("Label23", 120, 304, "Zaskrtni ktore odpovede zostanu");
    label("Label19", 16, 336, "A)");
    label("Label20", 80, 336, "B)");
    label("Label21", 144, 336, "C)");
    label("Label22", 208, 336, "D)");
    control("CheckBox1", 32, 336, 17, 17);
    control("CheckBox2", 96, 336, 17, 17);
    control("CheckBox3", 160, 336, 17, 17);
    control("CheckBox4", 224, 336, 17, 17);
    label("Label17", 8, 360, "Zolik zavolam znamemu");
    label("Label24", 8, 384, remaining);
    label("Label25", 184, 384, "16");
    edit("Edit6", 7, 408, 210, 24, "", 16);
    label("Label18", 8, 440, "Zolik pomoc publika");
    label("Label27", 192, 440, "2");
    label("Label26", 224, 440, "2");
    label("Label41", 256, 440, "2");
    label("Label42", 288, 440, "2");
    label("Label33", 8, 464, "A)");
    label("Label34", 96, 464, "B)");
    label("Label35", 184, 464, "C)");
    label("Label36", 272, 464, "D)");
    edit("Edit7", 31, 464, 26, 24, "", 2);
    edit("Edit8", 119, 464, 26, 24, "", 2);
    edit("Edit9", 207, 464, 26, 24, "", 2);
    edit("Edit10", 295, 464, 26, 24, "", 2);
    label("Label37", 72, 464, "%");
    label("Label38", 160, 464, "%");
    label("Label39", 248, 464, "%");
    label("Label40", 336, 464, "%");
    label("Label28", 352, 80, "Spravna odpoved je");
    label("Label29", 352, 112, "A)");
    label("Label30", 400, 112, "B)");
    label("Label31", 440, 112, "C)");
    label("Label32", 480, 112, "D)");
    control("RadioButton1", 368, 112, 17, 17);
    control("RadioButton2", 408, 112, 17, 17);
    control("RadioButton3", 456, 112, 17, 17);
    control("RadioButton4", 496, 112, 17, 17);
    control("Richedit1", 344, 136, 265, 185);
    control("Button1", 408, 360, 177, 33, "Dalsia otazka");
    control("Button9", 408, 432, 177, 33, "Save");
    control("RichEdit2", 568, 88, 33, 33);
}

void TestWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, maxLength);

    // Each widget is found by name under the form and must be a direct child of ClientArea. Its
    // position is therefore relative to that area, not to the window frame.
    auto *widget = form->findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->parentWidget(), form->findChild<QWidget *>(QStringLiteral("ClientArea")));
    QCOMPARE(widget->pos(), geometry.topLeft());
    // An empty size in the row means the label sizes itself; only then is its width compared with
    // sizeHint.
    if (!geometry.size().isEmpty())
        QCOMPARE(widget->size(), geometry.size());
    else
        QVERIFY(widget->width() >= widget->sizeHint().width()); // a caption is never cut

    // Each widget kind is checked for its own text: a label's text, a button's caption, or a line
    // edit's starting text and maximum length. Other widgets get only position and size checked.
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), caption);
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        QCOMPARE(button->text(), caption);
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        QCOMPARE(edit->text(), caption);
        QCOMPARE(edit->maxLength(), maxLength);
    }
}

void TestWindow::menu()
{
    // The bar must hold exactly three plain actions without submenus, in the order Save, Load,
    // Exit, each with its object name.
    const QList<QAction *> items = form->menuBar()->actions();
    QCOMPARE(items.size(), 3);
    QStringList names, texts;
    for (QAction *item : items) {
        names << item->objectName();
        texts << item->text();
        QVERIFY(!item->menu());
    }
    QCOMPARE(names, (QStringList{QStringLiteral("Save1"), QStringLiteral("N1"), QStringLiteral("Exit1")}));
    QCOMPARE(texts, (QStringList{QStringLiteral("Save"), QStringLiteral("Load"), QStringLiteral("Exit")}));
    QCOMPARE(form->menuBar()->objectName(), QStringLiteral("MainMenu1"));
}

void TestWindow::counters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("deletePrefix"); // End, then Backspace twice
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<int>("length");

    // Each row gives the field, whether its prefix is removed first, what is typed, the expected
    // counter and the text length. The counter is capacity minus length: Edit3 keeps "b)" and adds
    // ten letters for 12, and 16 minus 12 gives "4".
    QTest::newRow("Edit1, 10 characters")
        << QStringLiteral("Edit1") << false << QStringLiteral("0123456789") << QStringLiteral("54") << 10;
    // Seventy characters typed into a 64-character field stop at 64, so the counter reads 0.
    QTest::newRow("Edit1 stops at 64")
        << QStringLiteral("Edit1") << false << QString(70, QLatin1Char('x')) << QStringLiteral("0") << 64;
    QTest::newRow("Edit2 without its prefix")
        << QStringLiteral("Edit2") << true << QString() << QStringLiteral("16") << 0;
    // After the prefix is removed, 18 characters are typed but only 16 fit.
    QTest::newRow("Edit2 full") << QStringLiteral("Edit2") << true << QStringLiteral("0123456789abcdefgh")
                                << QStringLiteral("0") << 16;
    QTest::newRow("Edit3 prefix and word")
        << QStringLiteral("Edit3") << false << QStringLiteral("Bratislava") << QStringLiteral("4") << 12;
    QTest::newRow("Edit4 prefix and word")
        << QStringLiteral("Edit4") << false << QStringLiteral("Bratislava") << QStringLiteral("4") << 12;
    QTest::newRow("Edit5 prefix and word")
        << QStringLiteral("Edit5") << false << QStringLiteral("Bratislava") << QStringLiteral("4") << 12;
    // Eight accented letters count as eight, so 16 minus 8 leaves 8.
    QTest::newRow("Edit6 accented, one byte each")
        << QStringLiteral("Edit6") << false << QString::fromUtf8("Ľščťžýáí") << QStringLiteral("8") << 8;
    QTest::newRow("Edit7 one digit") << QStringLiteral("Edit7") << false << QStringLiteral("7")
                                     << QStringLiteral("1") << 1;
    QTest::newRow("Edit8 stops at 2")
        << QStringLiteral("Edit8") << false << QStringLiteral("123") << QStringLiteral("0") << 2;
    QTest::newRow("Edit9 one digit") << QStringLiteral("Edit9") << false << QStringLiteral("7")
                                     << QStringLiteral("1") << 1;
    QTest::newRow("Edit10 stops at 2")
        << QStringLiteral("Edit10") << false << QStringLiteral("123") << QStringLiteral("0") << 2;
}

void TestWindow::counters()
{
    QFETCH(QString, field);
    QFETCH(bool, deletePrefix);
    QFETCH(QString, typed);
    QFETCH(QString, counter);
    QFETCH(int, length);

    // Focus and End put the cursor after any prefix. Typed text therefore appends, and the two
    // Backspaces remove exactly the two prefix characters.
    auto *edit = form->findChild<QLineEdit *>(field);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    if (deletePrefix) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    typeInto(edit, typed);
    // The length is counted in characters, as the field shows them.
    QCOMPARE(edit->text().size(), length);
    // The field's own counter shows what is left of its capacity; every other counter stays.
    QStringList expected = kResetCounters;
    // Rewrites only the entry for the tested field. It also checks the computed number against the
    // row's counter column, so a wrong capacity in kCounters and a wrong row both fail.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (field == QLatin1String(kCounters[i].field)) {
            expected[i] = QString::number(kCounters[i].capacity - length);
            QCOMPARE(expected[i], counter);
        }
    }
    // Comparing the whole list also catches a keystroke in one field that changes another field's
    // counter.
    QCOMPARE(counterCaptions(*form), expected);
}

// Every mark is cleared by the accept, whichever was set: the next question carries none of them.
void TestWindow::marksClearedForTheNextQuestion_data()
{
    QTest::addColumn<QStringList>("first");  // the marks set for the first question
    QTest::addColumn<QByteArray>("letters"); // its record's 50:50 and correct letters
    QTest::addColumn<QStringList>("second"); // and for the next one
    QTest::addColumn<QByteArray>("next");

    // Each row's letters are the 50:50 checkbox letters followed by the correct-answer letter;
    // CheckBox1 and RadioButton1 give "AA".
    QTest::newRow("CheckBox1 and RadioButton1, then CheckBox2 and RadioButton2")
        << QStringList{QStringLiteral("CheckBox1"), QStringLiteral("RadioButton1")} << QByteArray("AA")
        << QStringList{QStringLiteral("CheckBox2"), QStringLiteral("RadioButton2")} << QByteArray("BB");
    QTest::newRow("CheckBox2 and RadioButton2, then CheckBox3 and RadioButton3")
        << QStringList{QStringLiteral("CheckBox2"), QStringLiteral("RadioButton2")} << QByteArray("BB")
        << QStringList{QStringLiteral("CheckBox3"), QStringLiteral("RadioButton3")} << QByteArray("CC");
    QTest::newRow("CheckBox3 and RadioButton3, then CheckBox4 and RadioButton4")
        << QStringList{QStringLiteral("CheckBox3"), QStringLiteral("RadioButton3")} << QByteArray("CC")
        << QStringList{QStringLiteral("CheckBox4"), QStringLiteral("RadioButton4")} << QByteArray("DD");
    QTest::newRow("CheckBox4 and RadioButton4, then CheckBox1 and RadioButton1")
        << QStringList{QStringLiteral("CheckBox4"), QStringLiteral("RadioButton4")} << QByteArray("DD")
        << QStringList{QStringLiteral("CheckBox1"), QStringLiteral("RadioButton1")} << QByteArray("AA");
    // Four checkboxes give "ABCD" and RadioButton2 adds "B". The second question sets CheckBox2
    // and RadioButton3, which gives "BC".
    QTest::newRow("all four 50:50 marks, then CheckBox2 alone")
        << QStringList{QStringLiteral("CheckBox1"), QStringLiteral("CheckBox2"), QStringLiteral("CheckBox3"),
                       QStringLiteral("CheckBox4"), QStringLiteral("RadioButton2")}
        << QByteArray("ABCDB") << QStringList{QStringLiteral("CheckBox2"), QStringLiteral("RadioButton3")}
        << QByteArray("BC");
}

void TestWindow::marksClearedForTheNextQuestion()
{
    QFETCH(QStringList, first);
    QFETCH(QByteArray, letters);
    QFETCH(QStringList, second);
    QFETCH(QByteArray, next);
    const QStringList allMarks = {QStringLiteral("CheckBox1"),    QStringLiteral("CheckBox2"),
                                  QStringLiteral("CheckBox3"),    QStringLiteral("CheckBox4"),
                                  QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2"),
                                  QStringLiteral("RadioButton3"), QStringLiteral("RadioButton4")};
    // Types a question in which only Edit7 has a percentage and sets the chosen marks. It checks
    // that exactly those marks are set and no others, then presses the accept button.
    const auto fill = [&](const QStringList &marks) {
        typeInto(form->Edit1, QStringLiteral("Otazka?"));
        typeInto(form->Edit2, QStringLiteral("A"));
        typeInto(form->Edit3, QStringLiteral("B"));
        typeInto(form->Edit4, QStringLiteral("C"));
        typeInto(form->Edit5, QStringLiteral("D"));
        typeInto(form->Edit6, QStringLiteral("Znamy"));
        typeInto(form->Edit7, QStringLiteral("25"));
        for (const QString &name : marks)
            clickMark(form->findChild<QAbstractButton *>(name));
        for (const QString &name : allMarks)
            QCOMPARE(form->findChild<QAbstractButton *>(name)->isChecked(), marks.contains(name));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
    };

    // The first accept must show no message and must append the percentage "25" followed by the
    // letters.
    fill(first);
    QVERIFY(dialogs->messages.isEmpty());
    QVERIFY2(PendingBlock.endsWith("25" + letters), PendingBlock.constData());
    // After the accept no mark may remain, whichever ones were set.
    for (const QString &name : allMarks)
        QVERIFY2(!form->findChild<QAbstractButton *>(name)->isChecked(), qPrintable(name));

    // Remembers where the first block ends, so the second question's tail can be found.
    const qsizetype firstSize = PendingBlock.size();
    // Had any mark from the first question survived, the letters of the second block would not
    // match next.
    fill(second);
    QVERIFY(dialogs->messages.isEmpty());
    // Pieces 1 to 12 are 144 characters, then the one percentage and the letters.
    QCOMPARE(PendingBlock.mid(firstSize + 144), "25" + next);
}

void TestWindow::onlyCp1250IsTyped()
{
    // All eight characters have a byte in the code page and are typed; fieldText returns the
    // stored bytes.
    typeInto(form->Edit1, QString::fromUtf8("Čo je €?"));
    QCOMPARE(form->fieldText(Field::Edit1), QByteArray("\xc8o je \x80?"));
    // None of these three characters is accepted, key by key. The text stays as it was, and so
    // does the counter: 64 minus 8 gives 56.
    typeInto(form->Edit1, QString::fromUtf8("日本ñ"));
    QCOMPARE(form->Edit1->text(), QString::fromUtf8("Čo je €?"));
    QCOMPARE(form->Label4->text(), QStringLiteral("56"));

    // A paste with one character the code page lacks is refused whole, not stored as "?".
    QApplication::clipboard()->setText(QString::fromUtf8("Zoltán → Žilina"));
    // The paste goes to Edit6, which is empty at this point.
    form->Edit6->setFocus();
    form->Edit6->paste();
    QCOMPARE(form->Edit6->text(), QString());
    QApplication::clipboard()->setText(QString::fromUtf8("Žilina"));
    form->Edit6->paste();
    QCOMPARE(form->fieldText(Field::Edit6), QByteArray("\x8eilina"));
}

void TestWindow::percentagesTakeDigitsOnly_data()
{
    QTest::addColumn<int>("field");
    // Adds one row per percentage field, named after the field in kFieldInfo. The field is passed
    // as an int so that QFETCH can carry it.
    for (Field field : {Field::Edit7, Field::Edit8, Field::Edit9, Field::Edit10})
        QTest::newRow(kFieldInfo[std::size_t(field)].field) << int(field);
}

void TestWindow::percentagesTakeDigitsOnly()
{
    QFETCH(int, field);
    // The edit is found through the same kFieldInfo name that fieldText uses later on.
    auto *edit = form->findChild<QLineEdit *>(QLatin1String(kFieldInfo[std::size_t(field)].field));
    QVERIFY(edit);
    // A letter, a sign, a space and digits of other scripts are refused, key by key.
    typeInto(edit, QString::fromUtf8("4a-+ %٣²٤"));
    QCOMPARE(edit->text(), QStringLiteral("4"));
    // A digit typed after the refused keys still appends, so the refusals left the text and cursor
    // usable.
    typeInto(edit, QStringLiteral("9"));
    QCOMPARE(edit->text(), QStringLiteral("49"));
    // A paste with one non-digit is refused whole.
    edit->clear();
    QApplication::clipboard()->setText(QStringLiteral("3%"));
    edit->paste();
    QCOMPARE(edit->text(), QString());
    QApplication::clipboard()->setText(QStringLiteral("07"));
    edit->paste();
    // The leading zero is stored as typed, not dropped.
    QCOMPARE(form->fieldText(Field(field)), QByteArray("07"));
}

void TestWindow::textBoxContent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("savable");
    QTest::addColumn<QByteArray>("bytes");
    // Each written line ends with CR LF, an empty last line adds nothing, and an empty box gives
    // no bytes at all. "abc\n" therefore gives the same five bytes as "abc".
    QTest::newRow("empty") << QString() << true << QByteArray();
    QTest::newRow("one line") << QStringLiteral("abc") << true << QByteArray("abc\r\n");
    QTest::newRow("a line and an empty last one") << QStringLiteral("abc\n") << true << QByteArray("abc\r\n");
    QTest::newRow("only a line end") << QStringLiteral("\n") << true << QByteArray("\r\n");
    QTest::newRow("an empty line between")
        << QStringLiteral("a\n\nb") << true << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("accents") << QStringLiteral("Ko\u0161ice\n\u010Co je \u20AC?") << true
                             << QByteArray("Ko\x9Aice\r\n\xC8o je \x80?\r\n");
    QTest::newRow("no-break space kept") << QStringLiteral("a\u00A0b") << true
                                         << QByteArray("a\xA0"
                                                       "b\r\n");
    // One character without a byte anywhere refuses the whole content, not just its line.
    QTest::newRow("a character without a byte, in the second line")
        << QStringLiteral("ok\nn\u0436") << false << QByteArray();
    // A lone high surrogate: half a character, which no code page can encode.
    const QChar high(0xD800);
    QTest::newRow("half a character at a line's end")
        << QStringLiteral("\u00E9") + high + QStringLiteral("\nb") << false << QByteArray();
    QTest::newRow("half a character alone in the last line")
        << QStringLiteral("a\n") + high << false << QByteArray();
}

void TestWindow::textBoxContent()
{
    QFETCH(QString, text);
    QFETCH(bool, savable);
    QFETCH(QByteArray, bytes);
    // Put in past the checks of typing and pasting, as no operator could.
    form->Richedit1->setPlainText(text);
    // Starting ok at the opposite of the expected value proves that content() sets the flag in
    // both cases, rather than leaving it as it was.
    bool ok = !savable;
    QCOMPARE(form->Richedit1->content(&ok), bytes);
    QCOMPARE(ok, savable);
}

void TestWindow::textBoxRefusesWhatItCannotSave()
{
    // The last typed character has no byte and is refused. Only the first five reach content,
    // which ends that single line with CR LF.
    typeInto(form->Richedit1, QString::fromUtf8("Ťažký日"));
    QCOMPARE(form->Richedit1->content(), QByteArray("\x8d"
                                                    "a\x9ek\xfd\r\n"));

    // A paste with one character that lacks a byte is refused whole, and content stays as it was.
    QApplication::clipboard()->setText(QString::fromUtf8("x → y"));
    form->Richedit1->paste();
    QCOMPARE(form->Richedit1->content(), QByteArray("\x8d"
                                                    "a\x9ek\xfd\r\n"));

    // The pasted CR LF and the lone CR end lines. The expected bytes show no doubled break and no
    // stray CR.
    QApplication::clipboard()->setText(QString::fromUtf8("\r\nňa\u00a0b\r"));
    form->Richedit1->paste();
    QCOMPARE(form->Richedit1->content(), QByteArray("\x8d"
                                                    "a\x9ek\xfd\r\n\xf2"
                                                    "a\xa0"
                                                    "b\r\n"));

    // Shift+Enter is a plain line break, not a separator no file can hold.
    QTest::keyClick(form->Richedit1, Qt::Key_Return, Qt::ShiftModifier);
    // The empty line between b and z shows that the paste's trailing CR had already opened a line.
    // Content left that line out while it was the empty last one.
    typeInto(form->Richedit1, QStringLiteral("z"));
    QCOMPARE(form->Richedit1->content(), QByteArray("\x8d"
                                                    "a\x9ek\xfd\r\n\xf2"
                                                    "a\xa0"
                                                    "b\r\n\r\nz\r\n"));
}

void TestWindow::acceptThroughTheWindow()
{
    // The accept goes the window's own way: fields typed, marks clicked, button pressed.
    fillQuestion(*form);
    QTest::mouseClick(form->Button1, Qt::LeftButton);

    QVERIFY(dialogs->messages.isEmpty());
    // The 155 matches the total traced at fillQuestion. The question is padded with spaces to 64,
    // that is 22 characters plus 42.
    QCOMPARE(PendingBlock.size(), 155);
    QVERIFY(PendingBlock.startsWith("Kde lezi mesto Presov?" + QByteArray(42, ' ') + "a)Cechy"));
    // Edit6's ten characters are padded to 16, followed by the four percentages as typed and then
    // the letters.
    QVERIFY(PendingBlock.endsWith("Vychod SR!      10058005ACC"));
    // The accept moves on to the next question's caption and resets the counters, prefixes and
    // marks.
    QCOMPARE(form->Label1->text(), QStringLiteral("Druha otazka za 1000 SK"));
    QCOMPARE(counterCaptions(*form), kResetCounters);
    QCOMPARE(form->Edit2->text(), QStringLiteral("a)"));
    QCOMPARE(form->Edit5->text(), QStringLiteral("d)"));
    for (QAbstractButton *mark : std::initializer_list<QAbstractButton *>{
             form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4, form->RadioButton1,
             form->RadioButton2, form->RadioButton3, form->RadioButton4})
        QVERIFY2(!mark->isChecked(), qPrintable(mark->objectName()));
}

void TestWindow::refusedChangesNothing()
{
    fillQuestion(*form);
    // With one percentage field cleared, the accept refuses with a message.
    form->Edit7->clear();
    // Counters and question text are saved before the click, so the refused accept can be shown to
    // leave them unchanged.
    const QStringList counters = counterCaptions(*form);
    const QString question = form->Edit1->text();

    QTest::mouseClick(form->Button1, Qt::LeftButton);

    QCOMPARE(dialogs->messages, QStringList{QStringLiteral("Oznac vsetko")});
    // After a refusal nothing is appended and the question number stays at 1.
    QCOMPARE(PendingBlock, QByteArray());
    QCOMPARE(QuestionNumber, 1);
    QCOMPARE(form->Label1->text(), QStringLiteral("Prva otazka za 500 SK"));
    QCOMPARE(counterCaptions(*form), counters);
    QCOMPARE(form->Edit1->text(), question);
    // The marks set by fillQuestion stay set.
    QVERIFY(form->CheckBox1->isChecked());
    QVERIFY(form->RadioButton3->isChecked());
}

void TestWindow::oneCorrectAnswer()
{
    // The radio buttons act as one group, so setting C clears A. The 50:50 checkboxes are
    // independent of each other and of the radio group.
    clickMark(form->RadioButton1);
    clickMark(form->RadioButton3);
    QVERIFY(!form->RadioButton1->isChecked());
    QVERIFY(form->RadioButton3->isChecked());
    clickMark(form->CheckBox2);
    clickMark(form->CheckBox4);
    QVERIFY(form->CheckBox2->isChecked());
    QVERIFY(form->CheckBox4->isChecked());
    QVERIFY(form->RadioButton3->isChecked());
}

void TestWindow::exitAsksNothing()
{
    fillQuestion(*form);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // A block is pending when Exit runs, and still no message or file dialog may appear.
    QCOMPARE(PendingBlock.size(), 155);

    // Exit, chosen while the program's event loop runs, ends that loop: the program ends. Should it
    // not, the guard ends the loop with another code.
    QTimer guard;
    guard.setSingleShot(true);
    // Exiting with 1 turns a window that never closes into a wrong return code instead of a hang.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    // A zero-delay single shot fires only once exec() has started its loop, so Exit is triggered
    // inside the running loop.
    QTimer::singleShot(0, form->Exit1, &QAction::trigger);
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(!form->isVisible());
    QVERIFY(dialogs->messages.isEmpty());
    // No file dialog was opened, so exit offered no save.
    QCOMPARE(dialogs->fileDialogs, 0);
}

// QTEST_MAIN creates the application object that the window and clipboard need, then runs each
// private slot as a test.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
