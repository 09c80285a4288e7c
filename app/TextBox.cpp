// SPDX-License-Identifier: MIT
#include "TextBox.h"

#include "Cp1250.h"
#include "Dialogs.h"
#include "Lines.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cstdlib>
#include <new>

namespace zbornik {

namespace {

QByteArray withLineEnds(QByteArrayView bytes, std::string_view lineEnd)
{
    const std::string out = normalizeLineEnds(std::string_view(bytes.data(), size_t(bytes.size())), lineEnd);
    return QByteArray(out.data(), qsizetype(out.size()));
}

// The document's text with its blocks joined by LF. toPlainText() would turn no-break spaces into
// spaces; the raw text keeps every character.
QString heldText(const QTextDocument &document)
{
    QString raw = document.toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

// Qt's text classes outside its core are built without exceptions: running out of memory inside
// them ends the program at once. Room for what they are about to take is asked for here first,
// where a failure is a std::bad_alloc the caller can report.
void askForRoom(qsizetype characters, qsizetype bytesPerCharacter)
{
    void *volatile room = std::malloc(size_t(characters) * size_t(bytesPerCharacter) + 1);
    if (!room)
        throw std::bad_alloc();
    std::free(room);
}

} // namespace

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextBox::keepCursorLineShaped);
}

// Qt lays a line out whole, without wrapping, and shapes all of it again for every paint:
// a key typed in a line of 32,768 characters shaped it twice, and the cursor's blink once more.
// The cursor's line keeps its glyphs from one layout to the next paint; the line it leaves is
// laid out once more without them, so only one line's glyphs are ever kept.
void TextBox::keepCursorLineShaped()
{
    constexpr int kShapedFrom = 4096; // shorter lines are shaped in well under a millisecond
    const QTextBlock block = textCursor().block();
    if (block == shaped_)
        return;
    if (shaped_.isValid() && shaped_.layout() && shaped_.layout()->cacheEnabled()) {
        shaped_.layout()->setCacheEnabled(false);
        document()->markContentsDirty(shaped_.position(), shaped_.length());
    }
    shaped_ = block;
    if (block.isValid() && block.length() > kShapedFrom && block.layout())
        block.layout()->setCacheEnabled(true);
}

QByteArray TextBox::content(bool *ok) const
{
    const QTextDocument &text = *document();
    askForRoom(text.characterCount(), 12);
    // A line at a time, each converted straight into the content: no copy of the whole text is
    // made on the way, and a Save or the overview reads a 64 MiB text in a fraction of a second.
    // A block never holds a line break: the document splits a text at every CR, LF and CR LF.
    QByteArray bytes;
    bytes.reserve(qsizetype(text.characterCount()) + text.blockCount() + 1);
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        // An empty last block is the end of the line before it.
        if (line.isEmpty() && !block.next().isValid())
            break;
        const qsizetype at = bytes.size();
        bytes.resize(at + line.size() + 2);
        char *const out = bytes.data() + at;
        if (!toCp1250(line, out)) {
            if (ok)
                *ok = false;
            return {};
        }
        out[line.size()] = '\r';
        out[line.size() + 1] = '\n';
    }
    if (ok)
        *ok = true;
    return bytes;
}

bool TextBox::setContent(QByteArrayView bytes)
{
    QString previous;
    bool replaced = false;
    try {
        const QByteArray lines = withLineEnds(bytes, "\n");
        const QString text = fromCp1250(lines);
        // One character per byte, or the decoder gave up: it returns an empty text, without an
        // error, for 512 MB and more.
        if (text.size() != lines.size())
            return false;
        askForRoom(document()->characterCount() + text.size(), 10);
        previous = heldText(*document());
        replaced = true;
        setPlainText(text);
        if (heldText(*document()) == text)
            return true;
    } catch (const std::bad_alloc &) {
        // The new text is freed by now, so the old one has room again.
    }
    if (replaced) {
        try {
            setPlainText(previous);
        } catch (const std::bad_alloc &) {
        }
    }
    return false;
}

void TextBox::appendLine(QByteArrayView line)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QString text;
    if (!cursor.block().text().isEmpty())
        text += QLatin1Char('\n');
    text += fromCp1250(line);
    text += QLatin1Char('\n');
    cursor.insertText(text);
}

std::optional<QByteArray> TextBox::line(qsizetype line) const
{
    if (line < 1 || line > document()->blockCount())
        return std::nullopt;
    return toCp1250(document()->findBlockByNumber(int(line - 1)).text());
}

// Every character the box holds has one byte and is one UTF-16 unit, so a place's bytes are as
// many characters.
std::optional<QTextCursor> TextBox::rangeOf(qsizetype line, qsizetype column, qsizetype length) const
{
    if (line < 1 || line > document()->blockCount() || column < 1 || length < 0)
        return std::nullopt;
    const QTextBlock block = document()->findBlockByNumber(int(line - 1));
    if (column - 1 + length > block.length() - 1)
        return std::nullopt;
    QTextCursor cursor(document());
    cursor.setPosition(block.position() + int(column - 1));
    cursor.setPosition(block.position() + int(column - 1 + length), QTextCursor::KeepAnchor);
    return cursor;
}

std::optional<QByteArray> TextBox::bytesAt(qsizetype line, qsizetype column, qsizetype length) const
{
    const std::optional<QTextCursor> range = rangeOf(line, column, length);
    if (!range)
        return std::nullopt;
    const QTextBlock block = range->block();
    return toCp1250(QStringView(block.text()).sliced(range->selectionStart() - block.position(), length));
}

bool TextBox::replace(qsizetype line, qsizetype column, qsizetype length, QByteArrayView bytes)
{
    std::optional<QTextCursor> range = rangeOf(line, column, length);
    if (!range)
        return false;
    range->insertText(fromCp1250(bytes));
    return true;
}

bool TextBox::remove(qsizetype line, qsizetype column, qsizetype length)
{
    std::optional<QTextCursor> range = rangeOf(line, column, length);
    if (!range)
        return false;
    range->removeSelectedText();
    return true;
}

bool TextBox::move(qsizetype line, qsizetype column, qsizetype length, qsizetype toLine, qsizetype toColumn)
{
    const std::optional<QTextCursor> range = rangeOf(line, column, length);
    const std::optional<QTextCursor> target = rangeOf(toLine, toColumn, 0);
    if (!range || !target)
        return false;
    const int from = range->selectionStart();
    const int to = target->position();
    if (to > from && to < from + int(length))
        return false;
    // The block's own characters: a selection's text would turn a no-break space into a space.
    const QTextBlock block = range->block();
    const QString moved = block.text().mid(from - block.position(), int(length));
    // Put in first, then taken out where the putting in has left them: one edit block, one undo.
    QTextCursor edit(document());
    edit.beginEditBlock();
    edit.setPosition(to);
    edit.insertText(moved);
    const int start = to < from ? from + int(length) : from;
    edit.setPosition(start);
    edit.setPosition(start + int(length), QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    edit.endEditBlock();
    return true;
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would insert a line separator that no file can hold: make it a plain break.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    if (!event->text().isEmpty() && !isCp1250(event->text())) {
        Dialogs::instance().beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (!isCp1250(event->commitString())) {
        Dialogs::instance().beep();
        QInputMethodEvent stripped(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&stripped);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool TextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!isCp1250(text)) {
        Dialogs::instance().beep();
        return;
    }
    textCursor().insertText(text);
    ensureCursorVisible();
}

} // namespace zbornik
