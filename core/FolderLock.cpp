// SPDX-License-Identifier: MIT
#include "FolderLock.h"

#include "AppData.h"

#include <QDir>

namespace zbornik {

FolderLock::FolderLock(const QString &workingFolder)
{
    const QString data = appDataFolder();
    if (data.isEmpty())
        return;
    lock_.emplace(QDir(data).filePath(folderKey(canonicalFolder(workingFolder)) + QStringLiteral(".lock")));
    // Never stale by age, however long a run lasts: only when its process is gone.
    lock_->setStaleLockTime(0);
}

FolderLock::Result FolderLock::take()
{
    if (!lock_)
        return Result::Unavailable;
    if (lock_->tryLock(0))
        return Result::Held;
    return lock_->error() == QLockFile::LockFailedError ? Result::HeldByAnother : Result::Unavailable;
}

} // namespace zbornik
