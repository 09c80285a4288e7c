// SPDX-License-Identifier: MIT
// One running Zbornik per working folder.
#pragma once

#include <QByteArray>
#include <QString>

namespace zbornik {

// One running Zbornik per working folder, whoever starts it and with whatever data folder: the
// lock is on the folder itself, so it follows the folder through a rename, and the kernel drops
// it when the process that held it ends, however it ends.
class FolderLock
{
public:
    explicit FolderLock(const QByteArray &workingFolder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    enum class Result { Held, HeldByAnother, Unavailable };
    Result take();
    // Why the last take() was Unavailable, for the operator: the folder and the system's reason.
    QString problem() const { return problem_; }

private:
    QByteArray folder_;
    int fd_ = -1;
    QString problem_;
};

} // namespace zbornik
