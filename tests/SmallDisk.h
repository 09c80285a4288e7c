// SPDX-License-Identifier: MIT
// A small file system of its own (tmpfs, which takes root), for the tests of a full disk.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// Full at `kib` KiB, mounted at `path` for as long as it lives.
class SmallDisk
{
public:
    SmallDisk(const QString &path, int kib) : path_(path)
    {
        QDir().mkpath(path);
        const QByteArray options = "size=" + QByteArray::number(kib) + "k";
        mounted_ =
            ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return mounted_; }
    bool grow(int kib)
    {
        const QByteArray options = "size=" + QByteArray::number(kib) + "k";
        return ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_REMOUNT,
                       options.constData()) == 0;
    }

    // The file that takes whatever room is left, in the disk's top folder.
    QString fillerPath() const { return QDir(path_).filePath(QStringLiteral("filler")); }
    // Writes the filler on until the disk has no block left.
    bool fill() const
    {
        const int fd = ::open(QFile::encodeName(fillerPath()).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    // All the room back.
    bool empty() const { return QFile::remove(fillerPath()); }

private:
    QString path_;
    bool mounted_ = false;
};
