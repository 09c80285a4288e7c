// SPDX-License-Identifier: MIT
// The recovery copy of the questions a run has accepted and not yet saved: the file in the
// application data folder, one per working folder and never in it, and the question that offers
// it back.
#pragma once

#include "RecoveryCodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zbornik {

// The recovery copy of one working folder.
class RecoveryFile
{
public:
    // The copy's name holds the folder's path key and its device and inode: a folder renamed
    // since the copy was written finds it by the second, one whose device number changed (after
    // a restart) by the first.
    explicit RecoveryFile(const QByteArray &workingFolder);
    explicit RecoveryFile(const QString &workingFolder);

    QString folder() const { return folder_; }
    // Empty when the application data folder cannot be made.
    QString path() const { return path_; }

    enum class Found { Nothing, Work, Damaged };
    // Nothing: no copy, or one with neither a question, a text box nor a question begun in it.
    // Damaged: `fault` says why, including a copy that belongs to another folder, one that is not a
    // regular file or is too big, and one with a record, a counter or a field no entry can give.
    Found read(UnsavedWork *work, QString *fault) const;

    // Replaces the copy as a whole: a kill at any moment leaves the old copy or the new one.
    // Returns the message for the operator, empty on success.
    QString write(const UnsavedWork &work) const { return writeBytes(encodeRecovery(work)); }
    QString writeBytes(const QByteArray &bytes) const;

    // Removes the copy; true when none is left.
    bool remove() const;

    // Renames the copy aside with the time in its name, so that nothing in it is lost. Returns
    // the new path, empty when it could not be renamed.
    QString setAside(const QDateTime &when) const;

private:
    QString folder_;
    QString path_;
    bool sameInode_ = false; // the copy was found by the folder's inode, under its path of then
};

// The largest copy a start reads: a text box as large as Load takes, with room for every record
// of a full set and the copy's own fields beside it.
inline constexpr qint64 kMaxRecoveryBytes = qint64(65) * 1024 * 1024;
// The bounds of one record as an accept writes it, and of the series counter.
inline constexpr qsizetype kMinRecordBytes = 147;
inline constexpr qsizetype kMaxRecordBytes = 157;
inline constexpr int kMaxSeriesNumber = 100000;

// The message that asks whether to bring `work` back.
QString recoveryQuestion(const UnsavedWork &work);

} // namespace zbornik
