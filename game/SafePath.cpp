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

// The rule for a link at path, as lstat found it.
bool untrustedAt(const std::string &path, const struct stat &link, uid_t user)
{
    struct stat folder;
    if (::stat(folderOf(path).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && link.st_uid != user && link.st_uid != folder.st_uid;
}

} // namespace

bool isUntrustedLink(const std::string &path, uid_t user)
{
    struct stat link;
    return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && untrustedAt(path, link, user);
}

std::string firstUntrustedLink(const std::string &path, uid_t user)
{
    std::string untrusted;
    trustedEnd(path, user, untrusted);
    return untrusted;
}

std::string trustedEnd(const std::string &path, uid_t user, std::string &untrusted)
{
    untrusted.clear();
    std::string hop = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat link;
        if (::lstat(hop.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return hop;
        if (untrustedAt(hop, link, user)) {
            untrusted = hop;
            return {};
        }
        // A link judged trusted stays what it was: in a shared folder no stranger may replace a
        // name of the user's or the folder owner's.
        std::string target;
        if (!readLink(hop, target))
            return hop;
        hop = nextHop(hop, target);
    }
    return hop;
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
