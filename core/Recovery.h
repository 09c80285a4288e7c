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
    explicit RecoveryFile(const QString &workingFolder);

    QString folder() const { return folder_; }
    // Empty when the application data folder cannot be made.
    QString path() const { return path_; }

    enum class Found { Nothing, Work, Damaged };
    // Nothing: no copy, or one with neither a question nor a text box in it. Damaged: `fault` says why,
    // including a copy that belongs to another folder.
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
};

// The message that asks whether to bring `work` back.
QString recoveryQuestion(const UnsavedWork &work);

} // namespace zbornik
