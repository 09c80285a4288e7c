// SPDX-License-Identifier: MIT
// One running Zbornik per working folder.
#pragma once

#include <optional>
#include <QLockFile>
#include <QString>

namespace zbornik {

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

} // namespace zbornik
