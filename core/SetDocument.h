// SPDX-License-Identifier: MIT
// The text box's content as the commands read and change it: windows-1250 bytes, lines and places
// counted from 1. The window's text box is one; a byte buffer is one in the tests.
#pragma once

#include <QByteArray>

#include <optional>

namespace zbornik {

class SetDocument
{
public:
    virtual ~SetDocument() = default;

    // The whole content as "texty.txt" holds it, every line ending CR LF; `*encodable` false and
    // nothing when it holds a character windows-1250 has no byte for.
    virtual QByteArray content(bool *encodable) const = 0;
    // The whole content replaced; false when the box cannot hold `bytes` unchanged (it keeps what it had).
    virtual bool setContent(QByteArrayView bytes) = 0;

    // Line `line` without its end; nothing when there is no such line or a character of it has no byte.
    virtual std::optional<QByteArray> line(qsizetype line) const = 0;
    // The `length` bytes from `column` of `line`; nothing when the line is shorter or one of them
    // has no byte.
    virtual std::optional<QByteArray> bytesAt(qsizetype line, qsizetype column, qsizetype length) const = 0;
    // The `length` bytes from `column` of `line` replaced by `bytes`, or taken out, as one step
    // that one undo takes back; false, and nothing changed, when the line is shorter.
    virtual bool replace(qsizetype line, qsizetype column, qsizetype length, QByteArrayView bytes) = 0;
    virtual bool remove(qsizetype line, qsizetype column, qsizetype length) = 0;
    // The `length` bytes from `column` of `line` taken out and put in before column `toColumn` of
    // `toLine` (one past a line's last byte: at its end), both counted as the text stands before,
    // as one step that one undo takes back; false, and nothing changed, when a line is shorter
    // or the place to put them in lies inside them.
    virtual bool move(qsizetype line, qsizetype column, qsizetype length, qsizetype toLine,
                      qsizetype toColumn) = 0;
};

} // namespace zbornik
