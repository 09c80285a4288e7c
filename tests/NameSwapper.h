// SPDX-License-Identifier: MIT
// A stranger in a shared folder who keeps swapping two names of his own, so that any look at
// the one finds either: his own file (or FIFO) and a link he planted to a file of the user's.
#pragma once

#include <QByteArray>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nameswapper {

// Whether the kernel itself refuses to follow a link planted in a shared sticky folder
// (fs.protected_symlinks): then no swap can bring the fault out, whatever the program does.
inline bool kernelProtectsLinks()
{
    QFile setting(QStringLiteral("/proc/sys/fs/protected_symlinks"));
    return !setting.open(QIODevice::ReadOnly) || setting.readAll().trimmed() != "0";
}

// A process of `user` that exchanges `a` and `b` (renameat2 with RENAME_EXCHANGE) again and
// again until it is killed. Root only.
class NameSwapper
{
public:
    NameSwapper(const QString &a, const QString &b, uid_t user)
    {
        const QByteArray first = QFile::encodeName(a), second = QFile::encodeName(b);
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            char swapped =
                ::setgroups(0, nullptr) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0 &&
                ::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE) == 0;
            if (::write(ready[1], &swapped, 1) == 1 && swapped) {
                for (;;)
                    ::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE);
            }
            ::_exit(1);
        }
        ::close(ready[1]);
        char swapped = 0;
        running_ = pid_ > 0 && ::read(ready[0], &swapped, 1) == 1 && swapped;
        ::close(ready[0]);
    }
    ~NameSwapper()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    NameSwapper(const NameSwapper &) = delete;
    NameSwapper &operator=(const NameSwapper &) = delete;

    bool running() const { return running_; }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

} // namespace nameswapper
