// SPDX-License-Identifier: MIT
// Where the keys go, with real key events to the widget that has the keyboard: the strip's note
// while they go into the text box, and the keyboard back where it was after a command's box.

#include "KeyTyping.h"
#include "TextBox.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zbornik;
using namespace testfiles;

using typing::focusName;
using typing::press;
using typing::typeText;

namespace {

// Compared once with the label's text, before any key is pressed; after that the suite checks only
// whether the label is shown.
const QString kNote = QStringLiteral("Pises do ulozenej sady");

} // namespace

// Each test gets a new window from the fixture in init, activated with the keyboard in Edit1.
// cleanup closes it, so no focus, dialog answer or message from one row reaches the next.
class TestFocus : public QObject, protected WindowFixture<>
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The window must be both set up and active before focus is checked, since the presses
        // below go to whichever widget has the keyboard.
        QVERIFY(setUpWindow() && activateWindow());
        // Every tab count and focus check in the tests starts from this field.
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
    }
    void cleanup() { tearDownWindow(); }

    void noteWhileTheKeysGoIntoTheTextBox();
    void keyboardBackAfterACommand_data();
    void keyboardBackAfterACommand();

private:
    // Looked up by object name on each call instead of being kept. It returns null when no child
    // has that name, which the first check in the note test catches.
    QLabel *note() const { return form->findChild<QLabel *>(QStringLiteral("StripKeys")); }
};

// The note follows the keyboard, not the mouse or the typing. It is hidden in Edit1 and Edit2,
// shown once Tab reaches Richedit1, and still shown while typing there. It hides when Tab or a
// click leaves, and shows again on Shift+Tab back.
void TestFocus::noteWhileTheKeysGoIntoTheTextBox()
{
    QVERIFY(note());
    QCOMPARE(note()->text(), kNote);
    QVERIFY(!note()->isVisible());
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("Edit2"));
    QVERIFY(!note()->isVisible());
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("Richedit1"));
    QVERIFY(note()->isVisible());
    typeText(QStringLiteral(" Torysa"));
    // The test expects the typed text to be stored with a CR LF line end, even though no Enter was
    // typed.
    QCOMPARE(form->Richedit1->content(), QByteArray(" Torysa\r\n"));
    QVERIFY(note()->isVisible());
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("Button1"));
    QVERIFY(!note()->isVisible());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("Richedit1"));
    QVERIFY(note()->isVisible());
    // A click elsewhere takes the keyboard and the note away.
    QTest::mouseClick(form->Edit3, Qt::LeftButton);
    QCOMPARE(focusName(), QStringLiteral("Edit3"));
    QVERIFY(!note()->isVisible());
}

// Each field gets three rows: Ctrl+S, a load that succeeds (an empty message) and a refused load.
// Five fields make fifteen rows.
void TestFocus::keyboardBackAfterACommand_data()
{
    QTest::addColumn<QString>("from"); // where the keyboard is
    QTest::addColumn<int>("key");      // the command's key, with Ctrl
    QTest::addColumn<QString>("message");

    const QString saved = QStringLiteral("Uz to je hotove.");
    const QString loadRefused = QStringLiteral("Cannot open file");
    for (const char *from : {"Richedit1", "Edit1", "Edit3", "Edit6", "Edit9"}) {
        QTest::addRow("Ctrl+S in %s", from) << QString::fromLatin1(from) << int(Qt::Key_S) << saved;
        QTest::addRow("Ctrl+O in %s, a file loaded", from)
            << QString::fromLatin1(from) << int(Qt::Key_O) << QString();
        QTest::addRow("Ctrl+O in %s, the file refused", from)
            << QString::fromLatin1(from) << int(Qt::Key_O) << loadRefused;
    }
}

void TestFocus::keyboardBackAfterACommand()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, message);

    QVERIFY(writeFile(path(QStringLiteral("nacitaj.txt")), "Nacitany riadok\r\n"));
    // An empty message means the load is meant to succeed, so it points at the file just written.
    // Otherwise it points at a name that is never created, and a message starting with "Cannot
    // open file" is expected.
    dialogs->chosenFile =
        message.isEmpty() ? path(QStringLiteral("nacitaj.txt")) : path(QStringLiteral("ziaden"));
    // Edit3 gets text so that putting its cursor at 2 places it between "b)" and "Mor". Typing
    // "79" there must give "b)79Mor", which shows the cursor came back too, not just the focus.
    form->setFieldText(Field::Edit3, "b)Mor");
    form->Richedit1->setContent("Prvy\r\n");
    auto *target = form->findChild<QWidget *>(from);
    target->setFocus(Qt::MouseFocusReason);
    // The cursor somewhere in the middle, where the operator left it.
    if (auto *edit = qobject_cast<QLineEdit *>(target); edit && edit->text().size() > 2)
        edit->setCursorPosition(2);
    QCOMPARE(focusName(), from);

    press(Qt::Key(key), Qt::ControlModifier);
    if (message.isEmpty())
        QVERIFY(dialogs->messages.isEmpty());
    else
        QVERIFY2(dialogs->messages.size() == 1 && dialogs->messages.first().startsWith(message),
                 qPrintable(dialogs->messages.join(QLatin1Char('|'))));
    // The command's box must not leave another window active or the keyboard on another widget.
    QCOMPARE(QApplication::activeWindow(), form.get());
    QCOMPARE(focusName(), from);

    // The next keys land where the keyboard was, at its cursor.
    typeText(QStringLiteral("79"));
    // The text box's cursor is never placed, so this only checks that the digits arrived somewhere
    // in its content.
    if (from == QLatin1String("Richedit1")) {
        QVERIFY2(form->Richedit1->content().contains("79"), form->Richedit1->content().constData());
    } else if (from == QLatin1String("Edit3")) {
        QCOMPARE(form->Edit3->text(), QStringLiteral("b)79Mor"));
    } else {
        // The remaining fields start empty, so the digits are their whole text.
        QCOMPARE(qobject_cast<QLineEdit *>(target)->text(), QStringLiteral("79"));
    }
    // Edit1 must stay empty unless it was the target. This catches focus falling back to the
    // window's first field after the box.
    QCOMPARE(form->Edit1->text(), from == QLatin1String("Edit1") ? QStringLiteral("79") : QString());
}

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
