// SPDX-License-Identifier: MIT
// Ctrl+D: every accented letter of windows-1250 replaced by the letter it stands on, in a field and
// in the text box, one character for one, and Ctrl+Z taking it back.

#include "KeyTyping.h"
#include "PlainLetters.h"
#include "TextBox.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace zbornik;
using typing::typeInto;

namespace {

// Every letter of windows-1250 that carries a mark, read off the code page with its Unicode name:
// the byte, the character, and the plain letter under the mark.
struct Accented
{
    // The windows-1250 byte, checked against the decoder in tableIsTheCodePage.
    unsigned char byte;
    char16_t unicode;
    // The ASCII letter that plainLetter must return for byte.
    char plain;
    // Used as the data row's tag in eachLetter_data.
    const char *name;
};

const Accented kAccented[] = {
    {0x8A, 0x0160, 'S', "capital letter s with caron"},
    {0x8C, 0x015A, 'S', "capital letter s with acute"},
    {0x8D, 0x0164, 'T', "capital letter t with caron"},
    {0x8E, 0x017D, 'Z', "capital letter z with caron"},
    {0x8F, 0x0179, 'Z', "capital letter z with acute"},
    {0x9A, 0x0161, 's', "small letter s with caron"},
    {0x9C, 0x015B, 's', "small letter s with acute"},
    {0x9D, 0x0165, 't', "small letter t with caron"},
    {0x9E, 0x017E, 'z', "small letter z with caron"},
    {0x9F, 0x017A, 'z', "small letter z with acute"},
    {0xA3, 0x0141, 'L', "capital letter l with stroke"},
    {0xA5, 0x0104, 'A', "capital letter a with ogonek"},
    {0xAA, 0x015E, 'S', "capital letter s with cedilla"},
    {0xAF, 0x017B, 'Z', "capital letter z with dot above"},
    {0xB3, 0x0142, 'l', "small letter l with stroke"},
    {0xB9, 0x0105, 'a', "small letter a with ogonek"},
    {0xBA, 0x015F, 's', "small letter s with cedilla"},
    {0xBC, 0x013D, 'L', "capital letter l with caron"},
    {0xBE, 0x013E, 'l', "small letter l with caron"},
    {0xBF, 0x017C, 'z', "small letter z with dot above"},
    {0xC0, 0x0154, 'R', "capital letter r with acute"},
    {0xC1, 0x00C1, 'A', "capital letter a with acute"},
    {0xC2, 0x00C2, 'A', "capital letter a with circumflex"},
    {0xC3, 0x0102, 'A', "capital letter a with breve"},
    {0xC4, 0x00C4, 'A', "capital letter a with diaeresis"},
    {0xC5, 0x0139, 'L', "capital letter l with acute"},
    {0xC6, 0x0106, 'C', "capital letter c with acute"},
    {0xC7, 0x00C7, 'C', "capital letter c with cedilla"},
    {0xC8, 0x010C, 'C', "capital letter c with caron"},
    {0xC9, 0x00C9, 'E', "capital letter e with acute"},
    {0xCA, 0x0118, 'E', "capital letter e with ogonek"},
    {0xCB, 0x00CB, 'E', "capital letter e with diaeresis"},
    {0xCC, 0x011A, 'E', "capital letter e with caron"},
    {0xCD, 0x00CD, 'I', "capital letter i with acute"},
    {0xCE, 0x00CE, 'I', "capital letter i with circumflex"},
    {0xCF, 0x010E, 'D', "capital letter d with caron"},
    {0xD0, 0x0110, 'D', "capital letter d with stroke"},
    {0xD1, 0x0143, 'N', "capital letter n with acute"},
    {0xD2, 0x0147, 'N', "capital letter n with caron"},
    {0xD3, 0x00D3, 'O', "capital letter o with acute"},
    {0xD4, 0x00D4, 'O', "capital letter o with circumflex"},
    {0xD5, 0x0150, 'O', "capital letter o with double acute"},
    {0xD6, 0x00D6, 'O', "capital letter o with diaeresis"},
    {0xD8, 0x0158, 'R', "capital letter r with caron"},
    {0xD9, 0x016E, 'U', "capital letter u with ring above"},
    {0xDA, 0x00DA, 'U', "capital letter u with acute"},
    {0xDB, 0x0170, 'U', "capital letter u with double acute"},
    {0xDC, 0x00DC, 'U', "capital letter u with diaeresis"},
    {0xDD, 0x00DD, 'Y', "capital letter y with acute"},
    {0xDE, 0x0162, 'T', "capital letter t with cedilla"},
    {0xE0, 0x0155, 'r', "small letter r with acute"},
    {0xE1, 0x00E1, 'a', "small letter a with acute"},
    {0xE2, 0x00E2, 'a', "small letter a with circumflex"},
    {0xE3, 0x0103, 'a', "small letter a with breve"},
    {0xE4, 0x00E4, 'a', "small letter a with diaeresis"},
    {0xE5, 0x013A, 'l', "small letter l with acute"},
    {0xE6, 0x0107, 'c', "small letter c with acute"},
    {0xE7, 0x00E7, 'c', "small letter c with cedilla"},
    {0xE8, 0x010D, 'c', "small letter c with caron"},
    {0xE9, 0x00E9, 'e', "small letter e with acute"},
    {0xEA, 0x0119, 'e', "small letter e with ogonek"},
    {0xEB, 0x00EB, 'e', "small letter e with diaeresis"},
    {0xEC, 0x011B, 'e', "small letter e with caron"},
    {0xED, 0x00ED, 'i', "small letter i with acute"},
    {0xEE, 0x00EE, 'i', "small letter i with circumflex"},
    {0xEF, 0x010F, 'd', "small letter d with caron"},
    {0xF0, 0x0111, 'd', "small letter d with stroke"},
    {0xF1, 0x0144, 'n', "small letter n with acute"},
    {0xF2, 0x0148, 'n', "small letter n with caron"},
    {0xF3, 0x00F3, 'o', "small letter o with acute"},
    {0xF4, 0x00F4, 'o', "small letter o with circumflex"},
    {0xF5, 0x0151, 'o', "small letter o with double acute"},
    {0xF6, 0x00F6, 'o', "small letter o with diaeresis"},
    {0xF8, 0x0159, 'r', "small letter r with caron"},
    {0xF9, 0x016F, 'u', "small letter u with ring above"},
    {0xFA, 0x00FA, 'u', "small letter u with acute"},
    {0xFB, 0x0171, 'u', "small letter u with double acute"},
    {0xFC, 0x00FC, 'u', "small letter u with diaeresis"},
    {0xFD, 0x00FD, 'y', "small letter y with acute"},
    {0xFE, 0x0163, 't', "small letter t with cedilla"},
};

// The code page's other letters: a mark alone, the micro sign and the sharp s stand on no letter.
const QSet<int> kLettersWithoutPlain = {0xA1, 0xB5, 0xDF};

// The text of the QLabel with that object name on the form; the strip labels are looked up by
// name, not through members.
QString stripText(const TForm1 &form, const char *name)
{
    return form.findChild<QLabel *>(QLatin1String(name))->text();
}

// Every warning spelled out, as the band's tooltip and a click on it show them.
QString stripTip(const TForm1 &form)
{
    return form.findChild<QLabel *>(QStringLiteral("StripDetails"))->toolTip();
}

// Sends the key to whichever widget has the keyboard focus, as a real key press would. QVERIFY2
// returns from this helper only, so the calling test carries on after a failure here.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *widget = QApplication::focusWidget();
    QVERIFY2(widget, "no widget has the keyboard");
    QTest::keyClick(widget, key, modifiers);
}

} // namespace

class TestAccents : public QObject, protected WindowFixture<>
{
    Q_OBJECT

private Q_SLOTS:
    // The window must be active, because press sends its keys to QApplication::focusWidget.
    void init()
    {
        QVERIFY(setUpWindow() && activateWindow());
    }
    void cleanup() { tearDownWindow(); }

    void tableIsTheCodePage();
    void everyOtherByteStays();
    void eachLetter_data();
    void eachLetter();
    void eachFieldAndCounter_data();
    void eachFieldAndCounter();
    void signsStayAndKeepTheirWarning();
    void textBoxOnlyAfterYes();
    void elsewhereTheKeyDoesNothing();
    void stripLinkMendsEveryField();
};

void TestAccents::tableIsTheCodePage()
{
    // Each row's byte must decode to its listed character, so a mistyped pair fails here before it
    // can mislead the other tests.
    QStringDecoder decoder("windows-1250");
    QSet<int> listed;
    for (const Accented &row : kAccented) {
        const char byte = char(row.byte);
        QCOMPARE(decoder.decode(QByteArrayView(&byte, 1)), QString(QChar(row.unicode)));
        listed << row.byte;
    }
    // Every letter of the code page is in the table or stands on no letter.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char c = char(byte);
        const QString letter = decoder.decode(QByteArrayView(&c, 1));
        // Only bytes that decode to a single letter are checked. Signs and punctuation in the
        // upper half need no plain letter.
        if (letter.size() == 1 && letter.front().isLetter() && !listed.contains(byte))
            QVERIFY2(kLettersWithoutPlain.contains(byte), qPrintable(QString::number(byte, 16)));
    }
}

void TestAccents::everyOtherByteStays()
{
    QSet<int> listed;
    for (const Accented &row : kAccented)
        listed << row.byte;
    // Every byte not in the table, including 0 and all of ASCII, must map to itself.
    for (int byte = 0; byte <= 0xFF; ++byte) {
        if (!listed.contains(byte))
            QVERIFY2(plainLetter(static_cast<unsigned char>(byte)) == byte,
                     qPrintable(QString::number(byte, 16)));
    }
    std::string all;
    for (int byte = 1; byte <= 0xFF; ++byte)
        all += char(byte);
    std::string expected = all;
    for (const Accented &row : kAccented)
        expected[std::size_t(row.byte - 1)] = row.plain;
    // The return value counts the replaced characters. With each listed byte present exactly once,
    // it must equal the table's size.
    QCOMPARE(replaceAccentedLetters(all), std::size(kAccented));
    QCOMPARE(QByteArray::fromStdString(all), QByteArray::fromStdString(expected));
}

void TestAccents::eachLetter_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("plain");
    for (const Accented &row : kAccented) {
        QTest::addRow("0x%02X %s", row.byte, row.name)
            << int(row.byte) << QString(QChar(row.unicode)) << QString(QLatin1Char(row.plain));
    }
}

void TestAccents::eachLetter()
{
    QFETCH(int, byte);
    QFETCH(QString, letter);
    QFETCH(QString, plain);

    // Checks the mapping directly before going through the window.
    QCOMPARE(int(plainLetter(static_cast<unsigned char>(byte))), int(plain.front().toLatin1()));

    // In the question field, by keys: typed, Ctrl+D, Ctrl+Z.
    const QString typed = QStringLiteral("Kto") + letter + QStringLiteral("re ") + letter + QLatin1Char('?');
    // Both strings are nine characters long: "Kto", the letter, "re ", the letter and "?". The
    // cursor at the end is therefore at 9 before and after Ctrl+D, since the replacement is one
    // character for one.
    const QString mended = QStringLiteral("Kto") + plain + QStringLiteral("re ") + plain + QLatin1Char('?');
    typeInto(form->Edit1, typed);
    QCOMPARE(form->Edit1->text(), typed);
    // While an accented letter is in the question, the strip warns about it.
    QVERIFY(stripText(*form, "StripWarning").startsWith(QStringLiteral("Bez kodu: Otazka")));
    QCOMPARE(form->Edit1->cursorPosition(), 9);
    press(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(form->Edit1->text(), mended);
    QCOMPARE(form->Label4->text(), QStringLiteral("55"));
    QCOMPARE(form->Edit1->cursorPosition(), 9);
    QCOMPARE(stripText(*form, "StripWarning"), QString());
    // One Ctrl+Z restores the whole replacement, so it was made as a single undo step.
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->Edit1->text(), typed);
    QVERIFY(stripText(*form, "StripWarning").startsWith(QStringLiteral("Bez kodu: Otazka")));

    // In the text box: two lines, the question answered Yes, the whole text mended in one step.
    form->Edit1->clear();
    // The text box asks before it changes anything; a Yes answer lets this case go ahead.
    dialogs->answer = true;
    typeInto(form->Richedit1, typed + QLatin1Char('\n') + letter + letter);
    const QByteArray before = form->Richedit1->content();
    QVERIFY(stripText(*form, "StripDetails").contains(QStringLiteral("Text")));
    press(Qt::Key_D, Qt::ControlModifier);
    // The count of 4 is two letters on the first line plus the two typed on the second.
    QCOMPARE(dialogs->questions,
             QStringList{
                 QStringLiteral("Pismena s diakritikou v texte: 4. Nahradit ich pismenami bez diakritiky?")});
    // content() gives the box as bytes with CRLF line ends and a closing line end. Every character
    // is in Latin-1 once mended.
    const QByteArray after = (mended + QStringLiteral("\r\n") + plain + plain).toLatin1() + "\r\n";
    QCOMPARE(form->Richedit1->content(), after);
    // Replacing one byte with one byte keeps the size.
    QCOMPARE(form->Richedit1->content().size(), before.size());
    // The cursor was at the end after typing: typed, one line break and two letters, which is
    // typed.size() + 3. The mend leaves it there.
    QCOMPARE(form->Richedit1->textCursor().position(), int(typed.size() + 3));
    QCOMPARE(stripText(*form, "StripDetails"), QString());
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->Richedit1->content(), before);
}

void TestAccents::eachFieldAndCounter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("typed"); // after the field's prefix
    QTest::addColumn<QString>("mended");
    QTest::addColumn<QString>("free"); // the counter, before and after

    // Each typed value holds the same number of characters as its mended value, so the counter in
    // the last column must not move.
    QTest::newRow("question") << "Edit1"
                              << "Label4" << QStringLiteral("Ktor\u00E9 mesto le\u017E\u00ED?")
                              << QStringLiteral("Ktore mesto lezi?") << "47";
    QTest::newRow("answer A") << "Edit2"
                              << "Label9" << QStringLiteral("Vied\u0148") << QStringLiteral("Viedn") << "9";
    QTest::newRow("answer B") << "Edit3"
                              << "Label11" << QStringLiteral("Budape\u0161\u0165")
                              << QStringLiteral("Budapest") << "6";
    QTest::newRow("answer C") << "Edit4"
                              << "Label13" << QStringLiteral("Ko\u0161ice") << QStringLiteral("Kosice")
                              << "8";
    QTest::newRow("answer D") << "Edit5"
                              << "Label15" << QStringLiteral("\u017Dilina") << QStringLiteral("Zilina")
                              << "8";
    QTest::newRow("friend") << "Edit6"
                            << "Label25" << QStringLiteral("Asi \u010C, m\u00F4\u017Ee")
                            << QStringLiteral("Asi C, moze") << "5";
}

void TestAccents::eachFieldAndCounter()
{
    QFETCH(QString, field);
    QFETCH(QString, counter);
    QFETCH(QString, typed);
    QFETCH(QString, mended);
    QFETCH(QString, free);

    auto *edit = form->findChild<QLineEdit *>(field);
    auto *label = form->findChild<QLabel *>(counter);
    // The field may start with text of its own, such as "b)" in answer B, so the test compares
    // against that prefix plus the typed part.
    const QString prefix = edit->text();
    typeInto(edit, typed);
    QCOMPARE(label->text(), free);
    press(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(edit->text(), prefix + mended);
    QCOMPARE(label->text(), free);
    QCOMPARE(stripText(*form, "StripDetails"), QString());
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), prefix + typed);
    QCOMPARE(label->text(), free);
    // Typing goes on after the undone text, and the field is ready for another Ctrl+D.
    QVERIFY(!edit->hasSelectedText());
    QCOMPARE(edit->cursorPosition(), int(edit->text().size()));
    QTest::keyClicks(edit, QStringLiteral("x"));
    // A second Ctrl+D in a field works again and, unlike the text box, asks no question.
    press(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(edit->text(), prefix + mended + QLatin1Char('x'));
    QVERIFY(dialogs->questions.isEmpty());
}

void TestAccents::signsStayAndKeepTheirWarning()
{
    // Only the a with acute is in the table. The sharp s and the micro sign stay as letters
    // without a plain form, and the other characters are signs.
    const QString typed = QStringLiteral("@\u00E1~\u00DF\u00B5\u02C7\u00A7{");
    typeInto(form->Edit1, typed);
    press(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(form->Edit1->text(), QStringLiteral("@a~\u00DF\u00B5\u02C7\u00A7{"));
    QVERIFY(stripText(*form, "StripWarning").startsWith(QStringLiteral("Bez kodu: Otazka")));
    // The tooltip lists each warning in full; the "@" still has no code after the mend.
    QVERIFY(stripTip(*form).contains(QStringLiteral("\"@\" nema kod")));
}

void TestAccents::textBoxOnlyAfterYes()
{
    typeInto(form->Richedit1, QStringLiteral("\u010Cierny \u010F\u00E1bol"));
    const QByteArray before = form->Richedit1->content();
    // Answering No leaves the text untouched, but the question is still recorded.
    dialogs->answer = false;
    press(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(dialogs->questions.size(), 1);
    QCOMPARE(form->Richedit1->content(), before);
    // Plain text: nothing to ask about.
    form->Richedit1->setContent("Ciste pismena\r\n");
    form->Richedit1->setFocus();
    press(Qt::Key_D, Qt::ControlModifier);
    // Still one question: text with nothing to replace asks nothing.
    QCOMPARE(dialogs->questions.size(), 1);
    QCOMPARE(form->Richedit1->content(), QByteArray("Ciste pismena\r\n"));
}

void TestAccents::elsewhereTheKeyDoesNothing()
{
    // The field is filled through setFieldText with the raw byte, not by typing.
    form->setFieldText(Field::Edit1, QByteArray("Ktor\xE9"));
    form->CheckBox1->setFocus();
    // With a check box focused, Ctrl+D changes no field and asks nothing.
    press(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(form->fieldText(Field::Edit1), QByteArray("Ktor\xE9"));
    QVERIFY(dialogs->questions.isEmpty());
}

void TestAccents::stripLinkMendsEveryField()
{
    auto *link = form->findChild<QLabel *>(QStringLiteral("StripWithoutDiacritics"));
    QVERIFY(link);
    // The link is shown only while some field holds an accented letter.
    QVERIFY(!link->isVisible());
    typeInto(form->Edit1, QStringLiteral("Ktor\u00E9 mesto?"));
    QVERIFY(link->isVisible());
    typeInto(form->Edit3, QStringLiteral("Budape\u0161\u0165"));
    typeInto(form->Edit6, QStringLiteral("Asi \u010C@"));
    form->Richedit1->setContent("\xC8ierny\r\n");
    // The counters are recorded after typing; the click must leave them as they are.
    const QStringList counters = {form->Label4->text(), form->Label11->text(), form->Label25->text()};

    // The operator clicks the link's text.
    const QPoint onText = link->rect().center();
    QTest::mouseClick(link, Qt::LeftButton, {}, onText);
    QCOMPARE(form->Edit1->text(), QStringLiteral("Ktore mesto?"));
    // The field's own "b)" prefix stays in front of the mended text.
    QCOMPARE(form->Edit3->text(), QStringLiteral("b)Budapest"));
    QCOMPARE(form->Edit6->text(), QStringLiteral("Asi C@"));
    QCOMPARE((QStringList{form->Label4->text(), form->Label11->text(), form->Label25->text()}), counters);
    // Once no field holds an accented letter, the link hides again.
    QVERIFY(!link->isVisible());
    // The fields only: the text box is changed by Ctrl+D there, after its question.
    QCOMPARE(form->Richedit1->content(), QByteArray("\xC8ierny\r\n"));
    QVERIFY(dialogs->questions.isEmpty());
    // The "@" keeps its warning.
    QVERIFY(stripTip(*form).contains(QStringLiteral("\"@\" nema kod")));
}

QTEST_MAIN(TestAccents)
#include "tst_accents.moc"
