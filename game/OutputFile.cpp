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
    static const char refused[] =
        "a link in a shared folder, owned by neither you nor the folder's owner: not followed";
    // Everything below acts on the end of the links as they were judged, never through a link
    // put in its place since: a stranger's own FIFO or file in a shared folder may turn into a
    // link to the user's file between any two looks.
    std::string untrusted;
    const std::string end = trustedEnd(path, ::geteuid(), untrusted);
    if (!untrusted.empty()) {
        error = {untrusted, refused};
        return false;
    }
    struct stat st;
    bool throughKernel = false; // a link only the kernel can follow, such as /dev/stdout to a pipe
    if (::lstat(end.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error = {path, systemReason()};
            return false;
        }
        struct stat folder;
        const bool shared = ::stat(folderOf(end).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
                            (folder.st_mode & S_IWOTH);
        // Where a stranger may put a link in the missing end's place, the name is not followed.
        if (shared || ::stat(path.c_str(), &st) != 0) {
            if (!shared && errno != ENOENT) {
                error = {path, systemReason()};
                return false;
            }
            return replaceFile(end, path, nullptr, bytes, error);
        }
        throughKernel = true;
    } else if (S_ISLNK(st.st_mode)) {
        // More links than the kernel follows, or one that took the place of what was judged.
        struct stat followed;
        if (::stat(path.c_str(), &followed) != 0 && errno == ELOOP)
            error = {path, systemReason()};
        else
            error = {end, refused};
        return false;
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
    if (S_ISREG(st.st_mode) && !throughKernel)
        return replaceFile(end, path, &st, bytes, error);

    // A device or a FIFO is the destination itself: replacing the node would lose it. So is a
    // file behind a link only the kernel can follow. Opened without truncating, and emptied only
    // once it is known to be what was looked at.
    const int fd = ::open(throughKernel ? path.c_str() : end.c_str(),
                          O_WRONLY | O_NOCTTY | O_CLOEXEC | (throughKernel ? 0 : O_NOFOLLOW));
    if (fd < 0 && errno == ELOOP && !throughKernel) {
        error = {end, refused};
        return false;
    }
    if (fd >= 0 && !sameFile(st, fd)) {
        ::close(fd);
        error = {throughKernel ? path : end, refused};
        return false;
    }
    // A regular file is synced as any other output is; a device or a FIFO has nothing to sync.
    if (fd < 0 || (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) || writeAll(fd, bytes) != 0 ||
        (S_ISREG(st.st_mode) && ::fsync(fd) != 0)) {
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
