// SPDX-License-Identifier: MIT
#include "SaveRules.h"

#include <algorithm>

namespace zbornik {

namespace {

// Whether the content holds `line` as one of its lines.
bool holdsLine(const QByteArray &content, const QByteArray &line)
{
    const QByteArray needle = line + "\r\n";
    for (qsizetype at = content.indexOf(needle); at >= 0; at = content.indexOf(needle, at + 1)) {
        if (at == 0 || content.at(at - 1) == '\n')
            return true;
    }
    return false;
}

} // namespace

QList<QByteArray> SaveRules::linesToAdd(const QByteArray &contentBefore, const QByteArray &pendingBlock) const
{
    QList<QByteArray> lines;
    if (loadedSinceAdded_) {
        // A Load replaced the text box: bring back what this run added and the file lacks. An
        // empty line holds no record, so there is nothing to bring back.
        for (const QByteArray &line : added_) {
            if (!line.isEmpty() && !holdsLine(contentBefore, line))
                lines.append(line);
        }
    }
    // Only the first Save adds a line with nothing new in it, as a Save right after start writes
    // one empty line.
    const QByteArray fresh = pendingBlock.mid(savedUpTo_);
    if (!saved_ || !fresh.isEmpty())
        lines.append(fresh);
    return lines;
}

QList<QByteArray> SaveRules::takeLines(const QByteArray &contentBefore, const QByteArray &pendingBlock)
{
    QList<QByteArray> lines = linesToAdd(contentBefore, pendingBlock);
    loadedSinceAdded_ = false;
    const QByteArray fresh = pendingBlock.mid(savedUpTo_);
    if (!saved_ || !fresh.isEmpty()) {
        added_.append(fresh);
        saved_ = true;
        savedUpTo_ = pendingBlock.size();
    }
    return lines;
}

void SaveRules::loaded()
{
    if (!added_.isEmpty())
        loadedSinceAdded_ = true;
}

void SaveRules::resume(bool savedOnce, qsizetype savedUpTo)
{
    saved_ = savedOnce;
    savedUpTo_ = savedUpTo;
}

bool SaveRules::dependsOnText() const
{
    return loadedSinceAdded_ && std::any_of(added_.cbegin(), added_.cend(),
                                            [](const QByteArray &line) { return !line.isEmpty(); });
}

QByteArray SaveRules::withLines(QByteArray content, const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        content += line;
        content += "\r\n";
    }
    return content;
}

} // namespace zbornik
