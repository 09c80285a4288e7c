// SPDX-License-Identifier: MIT
// What a Save adds to the text box, and the pair of files it ends with. No window is needed:
// the rules are the same whoever presses Save.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zbornik {

inline const QString kTextFileName = QStringLiteral("texty.txt");
inline const QString kHexFileName = QStringLiteral("temxyzbg.hex");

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

    // Writes "temxyzbg.hex" and "texty.txt" into the current folder as one pair. Returns the
    // message for the operator, empty when both files are in place.
    QString writeFiles(QByteArrayView hex, QByteArrayView text);

    // How much of PendingBlock the files on disk hold since the last Save that wrote them.
    qsizetype writtenUpTo() const { return writtenUpTo_; }

    // `content` with `lines` added, each ending CR LF: what the text box holds after the Save.
    static QByteArray withLines(QByteArray content, const QList<QByteArray> &lines);

private:
    bool saved_ = false;            // a Save has added its line
    qsizetype savedUpTo_ = 0;       // PendingBlock up to here is in the text box
    qsizetype writtenUpTo_ = 0;     // and up to here in the files
    QList<QByteArray> added_;       // every line a Save added, oldest first
    bool loadedSinceAdded_ = false; // a Load may have replaced some of them
};

} // namespace zbornik
