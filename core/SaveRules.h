// SPDX-License-Identifier: MIT
// What a Save adds to the text box. No window and no file is needed: the rules only decide, and
// they are the same whoever presses Save.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zbornik {

// Owns what this run has put into the text box, so that no Save adds a record twice and none is
// lost to a Load.
class SaveRules
{
public:
    // The lines a Save adds after `contentBefore` (the text box as "texty.txt" holds it, every
    // line ending CR LF), given `pendingBlock`. Asks only; changes nothing.
    QList<QByteArray> linesToAdd(const QByteArray &contentBefore, const QByteArray &pendingBlock) const;

    // The same lines, now taken as put into the text box: a later Save does not add them again,
    // whether or not this Save's files could be written.
    QList<QByteArray> takeLines(const QByteArray &contentBefore, const QByteArray &pendingBlock);

    // A Load has replaced the text box's content.
    void loaded();

    // PendingBlock up to here is in the text box; what follows only in PendingBlock.
    qsizetype takenUpTo() const { return savedUpTo_; }
    // What a run's next Save adds, as a recovery copy carries it: whether a Save has added its
    // line, and how much of PendingBlock the text box holds beyond what the files do.
    bool savedOnce() const { return saved_; }
    qsizetype savedUpTo() const { return savedUpTo_; }
    // Goes on from there in a new run, whose PendingBlock holds only what the files lack.
    void resume(bool savedOnce, qsizetype savedUpTo);

    // Whether what the next Save adds hangs on the text box's content: only once a Load has come
    // after a Save that added a line with records in it, which comes back unless the text holds it.
    bool dependsOnText() const;

    // `content` with `lines` added, each ending CR LF: what the text box holds after the Save.
    static QByteArray withLines(QByteArray content, const QList<QByteArray> &lines);

private:
    bool saved_ = false;            // a Save has added its line
    qsizetype savedUpTo_ = 0;       // PendingBlock up to here is in the text box
    QList<QByteArray> added_;       // every line a Save added, oldest first
    bool loadedSinceAdded_ = false; // a Load may have replaced some of them
};

} // namespace zbornik
