// SPDX-License-Identifier: MIT
#include "FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zbornik {

std::string folderOf(const std::string &path)
{
    // "/home/a/b.txt" gives "/home/a", "/b" gives "/", and "b" gives ".".
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The errno is taken before close, which could otherwise change it.
    int error = ::fsync(fd) == 0 ? 0 : errno;
    // A file system that cannot sync a folder (some network and user-space ones) has nothing
    // there to sync: only a sync that failed counts.
    if (error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP)
        error = 0;
    ::close(fd);
    return error;
}

int writeAll(int fd, std::string_view bytes)
{
    // write() may take only part of the bytes, so the written prefix is dropped and the loop goes
    // on; empty input returns 0 with no call.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return 0;
}

int writeSyncedAndClose(int fd, std::string_view bytes)
{
    int error = writeAll(fd, bytes);
    if (!error && ::fsync(fd) != 0)
        error = errno;
    // close runs even after a failed write or sync, but only the first error is returned.
    if (::close(fd) != 0 && !error)
        error = errno;
    return error;
}

int replaceWhole(const std::string &path, const std::string &temp, std::string_view bytes, mode_t mode)
{
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return errno;
    // O_EXCL fails if something took the name after the unlink, and O_NOFOLLOW refuses a link
    // planted at `temp`.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return errno;
    int error = writeSyncedAndClose(fd, bytes);
    // The rename comes only after the data is synced, so `path` never names a partly written file.
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    // The folder is synced after the rename so that the new name itself is on disk.
    return syncFolder(folderOf(path));
}

std::string errnoText(int error)
{
    return std::strerror(error);
}

} // namespace zbornik
