// SPDX-License-Identifier: MIT
// The set document as a byte buffer, lines ending CR LF, for tests of the commands without a
// window: what it holds, whether all of it has a windows-1250 byte, whether it takes a new
// content, and how many edits (undo steps) it has had.
#pragma once

#include "SetDocument.h"

#include <QByteArray>
#include <QList>

#include <optional>

class ByteDocument final : public zbornik::SetDocument
{
public:
    QByteArray bytes;
    bool encodable = true;
    bool holds = true;
    int edits = 0;

    QByteArray content(bool *ok) const override
    {
        *ok = encodable;
        return encodable ? bytes : QByteArray();
    }
    bool setContent(QByteArrayView content) override
    {
        if (holds)
            bytes = content.toByteArray();
        return holds;
    }
    // As the text box's blocks: what follows the last line end is a line too, empty or not.
    std::optional<QByteArray> line(qsizetype line) const override
    {
        const QList<QByteArray> lines = bytes.split('\n');
        if (line < 1 || line > lines.size())
            return std::nullopt;
        QByteArray text = lines[line - 1];
        if (text.endsWith('\r'))
            text.chop(1);
        return text;
    }
    std::optional<QByteArray> bytesAt(qsizetype line, qsizetype column, qsizetype length) const override
    {
        const qsizetype at = offsetOf(line, column, length);
        if (at < 0)
            return std::nullopt;
        return bytes.mid(at, length);
    }
    bool replace(qsizetype line, qsizetype column, qsizetype length, QByteArrayView with) override
    {
        const qsizetype at = offsetOf(line, column, length);
        if (at < 0)
            return false;
        bytes.replace(at, length, with);
        ++edits;
        return true;
    }
    bool remove(qsizetype line, qsizetype column, qsizetype length) override
    {
        return replace(line, column, length, {});
    }
    bool move(qsizetype line, qsizetype column, qsizetype length, qsizetype toLine,
              qsizetype toColumn) override
    {
        const qsizetype from = offsetOf(line, column, length);
        const qsizetype to = offsetOf(toLine, toColumn, 0);
        if (from < 0 || to < 0 || (to > from && to < from + length))
            return false;
        const QByteArray moved = bytes.mid(from, length);
        bytes.insert(to, moved);
        bytes.remove(to < from ? from + length : from, length);
        ++edits;
        return true;
    }

private:
    // Where the range starts in `bytes`, -1 when the line is shorter.
    qsizetype offsetOf(qsizetype line, qsizetype column, qsizetype length) const
    {
        const std::optional<QByteArray> text = this->line(line);
        if (!text || column < 1 || length < 0 || column - 1 + length > text->size())
            return -1;
        qsizetype start = 0;
        for (qsizetype l = 1; l < line; ++l)
            start = bytes.indexOf('\n', start) + 1;
        return start + column - 1;
    }
};
