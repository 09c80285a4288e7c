// SPDX-License-Identifier: MIT
// What a Save adds to the text box. No window and no file is needed: the rules only decide, and
// they are the same whoever presses Save. What they decide from is kept by EntryState.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zbornik {

// What this run's Saves have put into the text box, so that no Save adds a record twice and none
// is lost to a Load. EntryState keeps the one copy, with how much of PendingBlock the text box holds.
struct SaveHistory
{
    bool savedOnce = false;        // a Save has added its line
    QList<QByteArray> added;       // every line a Save added, oldest first
    bool loadedSinceAdded = false; // a Load may have replaced some of them
};

class SaveRules
{
public:
    // The lines a Save adds after `contentBefore` (the text box as "texty.txt" holds it, every
    // line ending CR LF), given `pendingBlock` of which the text box holds `inTextBoxUpTo`.
    static QList<QByteArray> linesToAdd(const SaveHistory &history, qsizetype inTextBoxUpTo,
                                        const QByteArray &contentBefore, const QByteArray &pendingBlock);

    // The same lines, now taken as put into the text box: a later Save does not add them again,
    // whether or not this Save's files could be written. `inTextBoxUpTo` moves with them.
    static QList<QByteArray> takeLines(SaveHistory &history, qsizetype &inTextBoxUpTo,
                                       const QByteArray &contentBefore, const QByteArray &pendingBlock);

    // A Load has replaced the text box's content.
    static void loaded(SaveHistory &history);

    // Whether what the next Save adds hangs on the text box's content: only once a Load has come
    // after a Save that added a line with records in it, which comes back unless the text holds it.
    static bool dependsOnText(const SaveHistory &history);

    // `content` with `lines` added, each ending CR LF: what the text box holds after the Save.
    static QByteArray withLines(QByteArray content, const QList<QByteArray> &lines);
};

} // namespace zbornik
