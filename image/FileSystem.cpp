// SPDX-License-Identifier: MIT
#include "FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zbornik {

// Splits at the last slash only, so "a/b/" gives "a/b", and "/x" gives "/".
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens the folder read-only only to fsync it; just an open or fsync failure is returned.
int syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

std::string errnoText(int error)
{
    return std::strerror(error);
}

} // namespace zbornik
