// SPDX-License-Identifier: MIT
// One running Zbornik per working folder.
#pragma once

#include <QByteArray>
#include <QString>

struct stat;

namespace zbornik {

// One running Zbornik per working folder, whoever starts it and with whatever data folder; and
// only a run of the operator's own, or of another user who may write into the folder, holds a run
// out. Two locks, both dropped by the kernel when the process that held them ends, however it
// ends, and both following the folder through a rename:
// - a flock on a file in the data folder named by the folder's device and inode. Nobody else may
//   open that file, so only this user's runs (with this data folder) can take it, whatever else
//   holds the folder;
// - a flock on the folder itself, which any run in the folder sees. Anyone who may read the
//   folder can take that one too, so when it is held, its holders are looked up, by the user
//   and groups that started them: a process of another user who may not write into the folder
//   is no Zbornik of the folder's, and is passed by; in a sticky folder, so is one of any user
//   but root and the folder's owner. While one holds it, only the first lock is this run's: a
//   run of a second operator, or of this user with another data folder, is not held out then.
// Nothing is written into the working folder.
class FolderLock
{
public:
    explicit FolderLock(const QByteArray &workingFolder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Held when either lock is this run's: with the data folder's alone, this user's other runs
    // are still held out. Unavailable when neither is, for a reason the operator is told.
    enum class Result { Held, HeldByAnother, Unavailable };
    Result take();
    // Takes `folder` in this one's place, as take() does: on Held or Unavailable this lock is the
    // new folder's from now on and the old one is free, or held by `left` (an untaken lock) until
    // that goes; on HeldByAnother it keeps the old one.
    Result moveTo(const QByteArray &folder, FolderLock *left = nullptr);
    // Why the last take() was Unavailable, for the operator: the folder and the reason.
    QString problem() const { return problem_; }

private:
    Result takeOwn(const struct stat &folder);
    void release();

    QByteArray folder_;
    int folderFd_ = -1;
    int ownFd_ = -1;
    QString problem_;
};

} // namespace zbornik
