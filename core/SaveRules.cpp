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

QList<QByteArray> SaveRules::linesToAdd(const SaveHistory &history, qsizetype inTextBoxUpTo,
                                        const QByteArray &contentBefore, const QByteArray &pendingBlock)
{
    QList<QByteArray> lines;
    if (history.loadedSinceAdded) {
        // A Load replaced the text box: bring back what this run added and the file lacks. An
        // empty line holds no record, so there is nothing to bring back.
        for (const QByteArray &line : history.added) {
            if (!line.isEmpty() && !holdsLine(contentBefore, line))
                lines.append(line);
        }
    }
    // Only the first Save adds a line with nothing new in it, as a Save right after start writes
    // one empty line.
    const QByteArray fresh = pendingBlock.mid(inTextBoxUpTo);
    if (!history.savedOnce || !fresh.isEmpty())
        lines.append(fresh);
    return lines;
}

QList<QByteArray> SaveRules::takeLines(SaveHistory &history, qsizetype &inTextBoxUpTo,
                                       const QByteArray &contentBefore, const QByteArray &pendingBlock)
{
    QList<QByteArray> lines = linesToAdd(history, inTextBoxUpTo, contentBefore, pendingBlock);
    history.loadedSinceAdded = false;
    const QByteArray fresh = pendingBlock.mid(inTextBoxUpTo);
    if (!history.savedOnce || !fresh.isEmpty()) {
        history.added.append(fresh);
        history.savedOnce = true;
        inTextBoxUpTo = pendingBlock.size();
    }
    return lines;
}

void SaveRules::loaded(SaveHistory &history)
{
    if (!history.added.isEmpty())
        history.loadedSinceAdded = true;
}

bool SaveRules::dependsOnText(const SaveHistory &history)
{
    return history.loadedSinceAdded && std::any_of(history.added.cbegin(), history.added.cend(),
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
