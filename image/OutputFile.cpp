// SPDX-License-Identifier: MIT
#include "OutputFile.h"

#include "FileSystem.h"
#include "SafePath.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zbornik {

namespace {

// A short name for the temporary, so that it fits beside a name of any valid length.
constexpr char kTemporaryPattern[] = "/.zbhXXXXXX";

// While a named temporary exists, an interrupt or a kill request removes it before the program
// ends as the signal would have ended it.
char g_temporary[4096];
volatile std::sig_atomic_t g_haveTemporary = 0;

extern "C" void removeTemporaryAndDie(int signal)
{
    if (g_haveTemporary)
        ::unlink(g_temporary);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class NamedTemporary
{
public:
    bool set(const std::string &name)
    {
        if (name.size() >= sizeof g_temporary)
            return false;
        std::memcpy(g_temporary, name.c_str(), name.size() + 1);
        g_haveTemporary = 1;
        for (const int s : {SIGINT, SIGTERM, SIGHUP})
            std::signal(s, removeTemporaryAndDie);
        return true;
    }
    void remove()
    {
        if (g_haveTemporary)
            ::unlink(g_temporary);
        release();
    }
    void release() { g_haveTemporary = 0; }
    ~NamedTemporary() { remove(); }
};

std::string systemReason()
{
    return errnoText(errno);
}

bool sameFile(const struct stat &a, int fd)
{
    struct stat b;
    return ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A name the system picks nothing for: the tool's own pid and a counter, tried until free.
std::string freshName(const std::string &folder, unsigned attempt)
{
    char tail[sizeof kTemporaryPattern];
    std::snprintf(tail, sizeof tail, "/.zbh%06X", (unsigned(::getpid()) * 2654435761u + attempt) & 0xFFFFFF);
    return folder + tail;
}

// The new name is on disk only once its folder is: a sync that fails is told, the file being in
// place as far as the system shows it.
bool synced(const std::string &folder, const std::string &shown, OutputError &error)
{
    if (const int failed = syncFolder(folder)) {
        error = {shown, errnoText(failed)};
        return false;
    }
    return true;
}

// Writes, syncs and moves the bytes into place at target, which is, or will be, a regular file;
// messages name the file as shown.
bool replaceFile(const std::string &target, const std::string &shown, const struct stat *old,
                 std::string_view bytes, OutputError &error)
{
    const std::string folder = folderOf(target);
    mode_t mode;
    if (old) {
        mode = old->st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    NamedTemporary temporary;
    std::string name;
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        error = {shown, systemReason()};
        return false;
    }
#endif
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        name = folder + kTemporaryPattern;
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0 || !temporary.set(name)) {
            error = {shown, systemReason()};
            if (fd >= 0) {
                ::close(fd);
                ::unlink(name.c_str());
            }
            return false;
        }
    }
    const auto failed = [&] {
        error = {shown, systemReason()};
        ::close(fd);
        return false;
    };
    if (writeAll(fd, bytes) != 0 || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        return failed();

    if (unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        // No old file: the complete file takes its name in one step, never seen half written.
        if (!old && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            ::close(fd);
            return synced(folder, shown, error);
        }
        if (!old && errno != EEXIST)
            return failed();
        bool linked = false;
        for (unsigned attempt = 0; attempt < 100 && !linked; ++attempt) {
            name = freshName(folder, attempt);
            if (!temporary.set(name))
                return failed();
            linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
            if (!linked) {
                temporary.release();
                if (errno != EEXIST)
                    return failed();
            }
        }
        if (!linked)
            return failed();
    }
    if (::close(fd) != 0) {
        error = {shown, systemReason()};
        return false;
    }
    if (std::rename(name.c_str(), target.c_str()) != 0) {
        error = {shown, systemReason()};
        return false;
    }
    temporary.release();
    return synced(folder, shown, error);
}

} // namespace

bool writeOutput(const std::string &path, std::string_view bytes, OutputError &error)
{
    if (const std::string link = firstUntrustedLink(path, ::geteuid()); !link.empty()) {
        error = {link,
                 "a link in a shared folder, owned by neither you nor the folder's owner: not followed"};
        return false;
    }
    // What the name is as the system opens it: links the kernel resolves itself (such as
    // /dev/stdout) included.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error = {path, systemReason()};
            return false;
        }
        return replaceFile(followLinks(path), path, nullptr, bytes, error);
    }
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (sameFile(st, fd)) {
            if (writeAll(fd, bytes) != 0) {
                error = {path, systemReason()};
                return false;
            }
            return true;
        }
    }
    if (S_ISREG(st.st_mode)) {
        const std::string target = followLinks(path);
        struct stat found;
        if (::stat(target.c_str(), &found) == 0 && found.st_dev == st.st_dev && found.st_ino == st.st_ino)
            return replaceFile(target, path, &st, bytes, error);
    }

    // A device or a FIFO is the destination itself: replacing the node would lose it. So is a
    // file behind a link only the kernel can follow.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (S_ISREG(st.st_mode) ? O_TRUNC : 0));
    // A regular file is synced as any other output is; a device or a FIFO has nothing to sync.
    if (fd < 0 || writeAll(fd, bytes) != 0 || (S_ISREG(st.st_mode) && ::fsync(fd) != 0)) {
        error = {path, systemReason()};
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = {path, systemReason()};
        return false;
    }
    return true;
}

} // namespace zbornik
