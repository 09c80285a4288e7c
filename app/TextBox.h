// SPDX-License-Identifier: MIT
// The text box: plain text whose every character has a windows-1250 byte, so what the operator
// types or pastes is exactly what "texty.txt" and the image get.
#pragma once

#include "SetDocument.h"

#include <QByteArray>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <optional>

namespace zbornik {

class TextBox : public QPlainTextEdit, public SetDocument
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);

    // The content as "texty.txt" holds it: every line in windows-1250, each ending CR LF. Should a
    // character without a byte ever get in, *ok is set false and nothing is returned, rather
    // than a text with that character changed. Throws std::bad_alloc when memory runs out.
    QByteArray content(bool *ok = nullptr) const override;

    // Replaces the content with lines of windows-1250 text separated by CR LF, LF or CR.
    // Returns false, leaving the box as it was, when the box cannot hold every byte as it is or
    // memory runs out.
    bool setContent(QByteArrayView bytes) override;

    // A line and a place as bytes, and a place's bytes replaced, taken out or moved in one document edit:
    // the undo and every listener see it as any change of the text.
    std::optional<QByteArray> line(qsizetype line) const override;
    std::optional<QByteArray> bytesAt(qsizetype line, qsizetype column, qsizetype length) const override;
    bool replace(qsizetype line, qsizetype column, qsizetype length, QByteArrayView bytes) override;
    bool remove(qsizetype line, qsizetype column, qsizetype length) override;
    bool move(qsizetype line, qsizetype column, qsizetype length, qsizetype toLine,
              qsizetype toColumn) override;

    // Adds a line after the last one.
    void appendLine(QByteArrayView line);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void keepCursorLineShaped();
    // The characters from `column` of `line` (both from 1) that `length` bytes are, selected;
    // nothing when the line is shorter.
    std::optional<QTextCursor> rangeOf(qsizetype line, qsizetype column, qsizetype length) const;

    QTextBlock shaped_; // the line whose glyphs are kept, the cursor's
};

} // namespace zbornik
