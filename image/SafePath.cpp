// SPDX-License-Identifier: MIT
#include "SafePath.h"

#include "FileSystem.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zbornik {

namespace {

constexpr int kMaxLinks = 40; // the kernel's own limit on links in one path

bool readLink(const std::string &path, std::string &target)
{
    std::vector<char> buffer(PATH_MAX);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0 || std::size_t(n) >= buffer.size())
        return false;
    target.assign(buffer.data(), std::size_t(n));
    return true;
}

// The next step along a link: its target, taken from the link's folder when relative.
std::string nextHop(const std::string &link, const std::string &target)
{
    if (!target.empty() && target.front() == '/')
        return target;
    return folderOf(link) + "/" + target;
}

} // namespace

bool isUntrustedLink(const std::string &path, uid_t user)
{
    struct stat link;
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return false;
    struct stat folder;
    if (::stat(folderOf(path).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && link.st_uid != user && link.st_uid != folder.st_uid;
}

std::string firstUntrustedLink(const std::string &path, uid_t user)
{
    std::string hop = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        if (isUntrustedLink(hop, user))
            return hop;
        std::string target;
        if (!readLink(hop, target))
            return {};
        hop = nextHop(hop, target);
    }
    return {};
}

std::string followLinks(const std::string &path)
{
    std::string hop = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::string target;
        if (!readLink(hop, target))
            return hop;
        hop = nextHop(hop, target);
    }
    return hop; // a loop: the open that follows fails with the system's own reason
}

} // namespace zbornik
