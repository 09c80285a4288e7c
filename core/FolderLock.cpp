// SPDX-License-Identifier: MIT
#include "FolderLock.h"

#include "SystemError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zbornik {

FolderLock::FolderLock(const QByteArray &workingFolder) : folder_(workingFolder) {}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FolderLock::Result FolderLock::take()
{
    if (fd_ >= 0)
        return Result::Held;
    problem_.clear();
    const auto unavailable = [this](int error) {
        problem_ =
            QStringLiteral("Priecinok \"%1\" sa neda zamknut pre tento Zbornik: %2. Druhy Zbornik v nom "
                           "nebude odmietnuty.")
                .arg(QFile::decodeName(folder_), reason(error));
        return Result::Unavailable;
    };
    const int fd = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return unavailable(errno);
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldByAnother : unavailable(error);
    }
    fd_ = fd;
    return Result::Held;
}

} // namespace zbornik
