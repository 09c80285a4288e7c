// SPDX-License-Identifier: MIT
#include "WithoutDiacritics.h"

#include "Cp1250.h"
#include "Dialogs.h"
#include "KeyboardBack.h"
#include "PlainLetters.h"
#include "TextBox.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>

namespace zbornik {

namespace {

// The byte rule read through the code page once: each accented letter as Qt holds it, and its
// plain letter.
const QHash<char16_t, QChar> &plainLetters()
{
    // Built on the first call only, as a function-local static; only bytes 0x80 to 0xFF are read,
    // so ASCII letters never enter the map.
    static const QHash<char16_t, QChar> letters = [] {
        QHash<char16_t, QChar> map;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const unsigned char plain = plainLetter(static_cast<unsigned char>(byte));
            // A byte whose plain letter is itself is no accented letter and gets no entry.
            if (plain == byte)
                continue;
            const char c = static_cast<char>(byte);
            const QString accented = fromCp1250(QByteArrayView(&c, 1));
            // A byte that the code page does not decode to exactly one character is skipped, so
            // each key is a single UTF-16 unit.
            if (accented.size() == 1)
                map.insert(accented.front().unicode(), QLatin1Char(char(plain)));
        }
        return map;
    }();
    return letters;
}

QChar plainFor(QChar c)
{
    // A null QChar means the character has no plain letter and stays as it is.
    return plainLetters().value(c.unicode(), QChar());
}

} // namespace

QString withoutDiacritics(const QString &text, qsizetype *replaced)
{
    QString plain = text;
    qsizetype count = 0;
    // Replaced in place, one character for one, so the length and every position stay the same.
    for (QChar &c : plain) {
        if (const QChar letter = plainFor(c); !letter.isNull()) {
            c = letter;
            ++count;
        }
    }
    if (replaced)
        *replaced = count;
    return plain;
}

qsizetype replaceInField(QLineEdit *field)
{
    qsizetype count = 0;
    const QString plain = withoutDiacritics(field->text(), &count);
    if (count == 0)
        return 0;
    // With no selection, selectedText() is empty, so selectionLength is 0 and the plain cursor
    // branch below is taken.
    const int cursor = field->cursorPosition();
    const int selectionStart = field->selectionStart();
    const int selectionLength = field->selectedText().size();
    // setText() would forget the field's undo history; an insert over the whole text is one
    // more step in it.
    field->selectAll();
    field->insert(plain);
    // The cursor at the selection's start means it was made leftwards; a negative length puts the
    // anchor back at the end. For example, a selection from 5 back to 2 becomes setSelection(5,
    // -3).
    if (selectionLength > 0 && cursor == selectionStart)
        field->setSelection(selectionStart + selectionLength, -selectionLength);
    else if (selectionLength > 0)
        field->setSelection(selectionStart, selectionLength);
    else
        field->setCursorPosition(cursor);
    return count;
}

qsizetype countInTextBox(const TextBox &box)
{
    qsizetype count = 0;
    // Reads every block's text, whose paragraph separators are never counted.
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        for (const QChar c : block.text())
            count += plainFor(c).isNull() ? 0 : 1;
    }
    return count;
}

qsizetype replaceInTextBox(TextBox *box)
{
    QTextDocument *document = box->document();
    const QTextCursor before = box->textCursor();
    QTextCursor edit(document);
    qsizetype count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype i = 0; i < text.size();) {
            // A character with no plain letter is stepped over.
            if (plainFor(text[i]).isNull()) {
                ++i;
                continue;
            }
            // Each run of accented letters at once: a word such as "čáš" is one replacement.
            qsizetype end = i;
            while (end < text.size() && !plainFor(text[end]).isNull())
                ++end;
            // The edit block is opened only at the first replacement, so when nothing is found
            // none is begun and the early return below never has to close one.
            if (count == 0)
                edit.beginEditBlock();
            // Positions are the block's start plus the offset; since replacements keep lengths,
            // offsets read from the old text still fit.
            edit.setPosition(block.position() + int(i));
            edit.setPosition(block.position() + int(end), QTextCursor::KeepAnchor);
            edit.insertText(withoutDiacritics(text.mid(i, end - i)));
            count += end - i;
            i = end;
        }
    }
    if (count == 0)
        return 0;
    edit.endEditBlock();
    // Every character kept its place, so the cursor's positions still mean what they meant.
    QTextCursor cursor(document);
    cursor.setPosition(before.anchor());
    cursor.setPosition(before.position(), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    return count;
}

QString textBoxQuestion(qsizetype count)
{
    return QStringLiteral("Pismena s diakritikou v texte: %1. Nahradit ich pismenami bez diakritiky?")
        .arg(count);
}

namespace {

// The key, and the undo that goes with it. Qt's undo of a replacement selects what it brings
// back, so the operator's next key would replace the whole field: the undo right after Ctrl+D
// puts the cursor back where it was instead.
class WithoutDiacriticsKey : public QObject
{
public:
    // Parented to the window, so it lives as long as the window; each field's key presses pass
    // through eventFilter first.
    WithoutDiacriticsKey(QWidget *window, const QList<QLineEdit *> &fields, TextBox *box)
        : QObject(window), window_(window), fields_(fields), box_(box)
    {
        for (QLineEdit *field : fields_)
            field->installEventFilter(this);
    }

    void run()
    {
        QWidget *focused = QApplication::focusWidget();
        // Only the fields given at construction count; any other line edit is left alone.
        if (auto *field = qobject_cast<QLineEdit *>(focused); field && fields_.contains(field)) {
            const int cursor = field->cursorPosition();
            // Remembers the field, its text after the replacement and the cursor before it, for
            // the undo that eventFilter handles.
            if (replaceInField(field) > 0)
                mended_ = {field, field->text(), cursor};
        } else if (focused == box_) {
            const qsizetype count = countInTextBox(*box_);
            if (count == 0)
                return;
            const KeyboardBack back(window_);
            // The text box changes only when the operator answers yes.
            if (Dialogs::instance().ask(window_, textBoxQuestion(count)))
                replaceInTextBox(box_);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses in the field last replaced are looked at; every other event passes on
        // unchanged.
        if (event->type() != QEvent::KeyPress || watched != mended_.field)
            return false;
        QLineEdit *field = mended_.field;
        const bool undo = static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo);
        const bool untouched = field->text() == mended_.text;
        if (!undo || !untouched) {
            // Once the text differs, the memory is dropped, so a later undo is the field's own.
            if (!untouched)
                mended_ = {};
            return false;
        }
        const int cursor = mended_.cursor;
        mended_ = {};
        // Undoes the replacement and sets the cursor where it was before Ctrl+D; returning true
        // keeps the key from the field, so the undo is not run twice.
        field->undo();
        field->setCursorPosition(cursor);
        return true;
    }

private:
    struct Mended
    {
        // A QPointer, so a field deleted since reads as null instead of dangling.
        QPointer<QLineEdit> field;
        QString text;
        int cursor = 0;
    };

    QWidget *window_;
    QList<QLineEdit *> fields_;
    TextBox *box_;
    Mended mended_;
};

} // namespace

void addWithoutDiacriticsKey(QWidget *window, const QList<QLineEdit *> &fields, TextBox *box)
{
    auto *handler = new WithoutDiacriticsKey(window, fields, box);
    auto *key = new QAction(window);
    key->setObjectName(QStringLiteral("WithoutDiacriticsKey"));
    key->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Ctrl+D works anywhere in the window; run then picks the target by which widget has the
    // focus.
    key->setShortcutContext(Qt::WindowShortcut);
    // Holding the keys down runs the replacement once, not once per repeat.
    key->setAutoRepeat(false);
    window->addAction(key);
    QObject::connect(key, &QAction::triggered, handler, &WithoutDiacriticsKey::run);
}

} // namespace zbornik
