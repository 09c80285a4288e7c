// SPDX-License-Identifier: MIT
// The recovery copy of the questions a run has accepted and not yet saved, and the lock that
// keeps one run per working folder. Both live in the application data folder, never in the
// working folder, one of each per working folder.
#pragma once

#include <memory>
#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QString>

namespace zbornik {

// What a recovery copy carries.
struct UnsavedWork
{
    QString folder;         // canonical path of the working folder the questions belong to
    int questionNumber = 1; // the entry state after the last of them
    int seriesNumber = 1;
    QDateTime written;         // when the copy was written
    QList<QByteArray> records; // one question record each, windows-1250 bytes, oldest first
};

// The file's bytes: a header line, the format version, the fields in Qt's data stream form of
// Qt 6.0, and a SHA-256 of everything before it.
QByteArray encodeRecovery(const UnsavedWork &work);

// The work the bytes hold, or nothing with `fault` set to why they cannot be trusted (Slovak,
// for the operator).
std::optional<UnsavedWork> decodeRecovery(const QByteArray &bytes, QString *fault);

// The recovery copy of one working folder.
class RecoveryFile
{
public:
    explicit RecoveryFile(const QString &workingFolder);

    QString folder() const { return folder_; }
    // Empty when the application data folder cannot be made.
    QString path() const { return path_; }

    enum class Found { Nothing, Work, Damaged };
    // Nothing: no copy, or one with no question in it. Damaged: `fault` says why, including a
    // copy that belongs to another folder.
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

// Keeps a window's recovery copy in step with its entry state. The copy is written on a thread
// of its own: putting it safely on disk takes longer than an accept may, and the operator types
// on meanwhile. Copies are written in order; one that a newer copy overtakes before its turn is
// skipped, as only the newest matters.
class RecoveryKeeper
{
public:
    explicit RecoveryKeeper(const RecoveryFile &file);
    // Waits until the last copy is on disk.
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper &) = delete;
    RecoveryKeeper &operator=(const RecoveryKeeper &) = delete;

    const RecoveryFile &file() const { return file_; }

    // Has the copy hold `unsaved`, the records the files on disk lack, with the numbering after
    // them, or removed when there is none. Returns the message for the operator when an earlier
    // copy could not be written, once until one can be again.
    QString update(const QList<QByteArray> &unsaved, int questionNumber, int seriesNumber);

    // Waits until every copy handed over so far is on disk (or has failed).
    void waitForDisk();

private:
    struct Writer;

    RecoveryFile file_;
    bool failing_ = false;
    std::unique_ptr<Writer> writer_;
};

// One running Zbornik per working folder. A lock left by a run that was killed or crashed is
// taken over: the process that held it is gone.
class FolderLock
{
public:
    explicit FolderLock(const QString &workingFolder);

    enum class Result { Held, HeldByAnother, Unavailable };
    Result take();

private:
    std::optional<QLockFile> lock_;
};

// The message that asks whether to bring `work` back.
QString recoveryQuestion(const UnsavedWork &work);

} // namespace zbornik
