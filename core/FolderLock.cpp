// SPDX-License-Identifier: MIT
#include "FolderLock.h"

#include "AppData.h"
#include "SystemError.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace zbornik {

namespace {

// 0 when the lock is this file's now, else why not (EWOULDBLOCK: someone holds it).
int lockAlone(int fd)
{
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

QByteArray procFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The device /proc/locks names the folder's file system by: that of its mount, which is not
// always the one stat gives (a btrfs subvolume has a device of its own).
dev_t mountDevice(int fd)
{
    struct statx stx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &stx) != 0 || !(stx.stx_mask & STATX_MNT_ID))
        return 0;
    // "36 35 98:0 / /mnt rw - ext4 /dev/root rw": the mount's number, its parent's, the device.
    for (const QByteArray &line : procFile(QStringLiteral("/proc/self/mountinfo")).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields[0].toULongLong() != stx.stx_mnt_id)
            continue;
        const QList<QByteArray> device = fields[2].split(':');
        if (device.size() == 2)
            return ::makedev(device[0].toUInt(), device[1].toUInt());
    }
    return 0;
}

// The processes that hold a flock on the folder, as /proc/locks shows them: 0 for one it names by
// no number. Empty when it shows none, as when the holder has just let go.
QList<qint64> flockHolders(int fd, const struct stat &folder)
{
    const dev_t mounted = mountDevice(fd);
    QList<qint64> holders;
    // "1: FLOCK  ADVISORY  WRITE 27994 fe:00:10953874 0 EOF", the device in hex; a process
    // waiting for the lock has "->" after the number, and holds nothing.
    for (const QByteArray &line : procFile(QStringLiteral("/proc/locks")).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] != "FLOCK")
            continue;
        const QList<QByteArray> file = fields[5].split(':');
        if (file.size() != 3 || file[2].toULongLong() != folder.st_ino)
            continue;
        const dev_t device = ::makedev(file[0].toUInt(nullptr, 16), file[1].toUInt(nullptr, 16));
        if (device == folder.st_dev || device == mounted)
            holders.append(qMax(fields[4].toLongLong(), qint64(0)));
    }
    return holders;
}

// Who started a process: its real user and groups. Not the ones it opens files with: a stranger's
// process that holds the lock and then runs a set-user-id program (su, passwd) opens files as root
// while it waits, but it is still the stranger's.
struct Opener
{
    uid_t user = 0;
    gid_t group = 0;
    QList<gid_t> groups;
};

// As /proc shows it; nothing for a process it shows nothing of (gone, or hidden from other users).
std::optional<Opener> openerOf(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    Opener opener;
    bool haveUser = false, haveGroup = false;
    // "Uid:\t1000\t1000\t1000\t1000": real, effective, saved and file system's, the same for Gid.
    for (const QByteArray &line : procFile(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields[0] == "Uid:" && fields.size() == 5) {
            opener.user = fields[1].toUInt(&haveUser);
        } else if (fields[0] == "Gid:" && fields.size() == 5) {
            opener.group = fields[1].toUInt(&haveGroup);
        } else if (fields[0] == "Groups:") {
            for (qsizetype i = 1; i < fields.size(); ++i)
                opener.groups.append(fields[i].toUInt());
        }
    }
    if (!haveUser || !haveGroup)
        return std::nullopt;
    return opener;
}

// Whether the opener may write into the folder, and enter it, as a write there needs: the checks
// the kernel makes, by the folder's access list when it has one (as the file system keeps it:
// entries of tag, permission and id, little-endian), else by its mode. Root may write anywhere.
bool mayWrite(const Opener &opener, const struct stat &folder, const QByteArray &acl)
{
    constexpr unsigned writeEnter = 2 | 1;
    if (opener.user == 0)
        return true;
    if (opener.user == folder.st_uid)
        return (folder.st_mode & (S_IWUSR | S_IXUSR)) == (S_IWUSR | S_IXUSR);
    const auto member = [&](gid_t group) { return group == opener.group || opener.groups.contains(group); };
    const auto may = [](unsigned permission) { return (permission & writeEnter) == writeEnter; };
    struct Entry
    {
        unsigned tag, permission;
        quint32 id;
    };
    QList<Entry> entries;
    const auto *bytes = reinterpret_cast<const uchar *>(acl.constData());
    constexpr qsizetype header = sizeof(posix_acl_xattr_header), entry = sizeof(posix_acl_xattr_entry);
    if (acl.size() > header && (acl.size() - header) % entry == 0 &&
        qFromLittleEndian<quint32>(bytes) == POSIX_ACL_XATTR_VERSION) {
        for (qsizetype at = header; at < acl.size(); at += entry)
            entries.append({qFromLittleEndian<quint16>(bytes + at),
                            qFromLittleEndian<quint16>(bytes + at + 2),
                            qFromLittleEndian<quint32>(bytes + at + 4)});
    }
    if (entries.isEmpty()) {
        if (member(folder.st_gid))
            return (folder.st_mode & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP);
        return (folder.st_mode & (S_IWOTH | S_IXOTH)) == (S_IWOTH | S_IXOTH);
    }
    unsigned mask = 7;
    for (const Entry &e : entries) {
        if (e.tag == ACL_MASK)
            mask = e.permission;
    }
    for (const Entry &e : entries) {
        if (e.tag == ACL_USER && e.id == opener.user)
            return may(e.permission & mask);
    }
    // A member of any group the list names gets what one of them allows, and never the rest's.
    bool named = false;
    for (const Entry &e : entries) {
        if ((e.tag == ACL_GROUP_OBJ && member(folder.st_gid)) || (e.tag == ACL_GROUP && member(e.id))) {
            named = true;
            if (may(e.permission & mask))
                return true;
        }
    }
    if (named)
        return false;
    for (const Entry &e : entries) {
        if (e.tag == ACL_OTHER)
            return may(e.permission);
    }
    return false;
}

// The folder's access list, or nothing when it has none beyond its mode.
QByteArray accessList(int fd)
{
    static const char name[] = "system.posix_acl_access";
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size <= 0)
            return {};
        QByteArray acl(size, Qt::Uninitialized);
        const ssize_t read = ::fgetxattr(fd, name, acl.data(), size_t(acl.size()));
        if (read >= 0)
            return acl.left(read);
        if (errno != ERANGE)
            return {};
    }
}

// Whether a process's lock on the folder holds this run out: when it is one of this user's, or
// of a user who may write into the folder. One that cannot be shown to be either does not. In a
// sticky folder no second operator could replace this one's files anyway, and such folders are
// where strangers are: there only root and the folder's owner may write as an operator would.
bool holdsOut(qint64 pid, const struct stat &folder, const QByteArray &acl)
{
    const std::optional<Opener> opener = openerOf(pid);
    if (!opener)
        return false;
    if (opener->user == ::geteuid())
        return true;
    if ((folder.st_mode & S_ISVTX) && opener->user != 0 && opener->user != folder.st_uid)
        return false;
    return mayWrite(*opener, folder, acl);
}

} // namespace

FolderLock::FolderLock(const QByteArray &workingFolder) : folder_(workingFolder) {}

FolderLock::~FolderLock()
{
    release();
}

void FolderLock::release()
{
    for (int *fd : {&folderFd_, &ownFd_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

FolderLock::Result FolderLock::takeOwn(const struct stat &folder)
{
    const QString data = appDataFolder();
    if (data.isEmpty())
        return Result::Unavailable;
    const QString name = QStringLiteral("%1-%2.lock").arg(quint64(folder.st_dev)).arg(quint64(folder.st_ino));
    // The data folder is this user's alone, so nothing else is in its place but what this user
    // put there; a pipe would still not wait, and a link is not followed.
    const int fd = ::open(QFile::encodeName(QDir(data).filePath(name)).constData(),
                          O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return Result::Unavailable;
    if (const int error = lockAlone(fd)) {
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldByAnother : Result::Unavailable;
    }
    ownFd_ = fd;
    return Result::Held;
}

FolderLock::Result FolderLock::moveTo(const QByteArray &folder, FolderLock *left)
{
    FolderLock next(folder);
    const Result result = next.take();
    if (result == Result::HeldByAnother)
        return result;
    // The old locks go with `next`, or to `left`.
    std::swap(folder_, next.folder_);
    std::swap(folderFd_, next.folderFd_);
    std::swap(ownFd_, next.ownFd_);
    problem_ = next.problem_;
    if (left) {
        left->release();
        std::swap(left->folder_, next.folder_);
        std::swap(left->folderFd_, next.folderFd_);
        std::swap(left->ownFd_, next.ownFd_);
    }
    return result;
}

FolderLock::Result FolderLock::take()
{
    if (folderFd_ >= 0 || ownFd_ >= 0)
        return Result::Held;
    problem_.clear();
    const auto unavailable = [this](const QString &why) {
        problem_ =
            QStringLiteral("Priecinok \"%1\" sa neda zamknut pre tento Zbornik: %2. Druhy Zbornik v nom "
                           "nebude odmietnuty.")
                .arg(QFile::decodeName(folder_), why);
        return Result::Unavailable;
    };
    const int fd = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int openError = fd < 0 ? errno : 0;
    struct stat folder;
    // A folder this user may enter and write but not read is still found by its path.
    if ((fd >= 0 ? ::fstat(fd, &folder) : ::stat(folder_.constData(), &folder)) != 0) {
        const int error = fd >= 0 ? errno : openError;
        if (fd >= 0)
            ::close(fd);
        return unavailable(reason(error));
    }
    if (takeOwn(folder) == Result::HeldByAnother) {
        if (fd >= 0)
            ::close(fd);
        return Result::HeldByAnother;
    }
    if (fd < 0)
        return ownFd_ >= 0 ? Result::Held : unavailable(reason(openError));

    QString why;
    for (int look = 1;; ++look) {
        const int error = lockAlone(fd);
        if (error == 0) {
            folderFd_ = fd;
            return Result::Held;
        }
        if (error != EWOULDBLOCK) {
            why = reason(error);
            break;
        }
        const QList<qint64> holders = flockHolders(fd, folder);
        const QByteArray acl = accessList(fd);
        if (std::any_of(holders.begin(), holders.end(),
                        [&](qint64 pid) { return holdsOut(pid, folder, acl); })) {
            ::close(fd);
            release();
            return Result::HeldByAnother;
        }
        if (!holders.isEmpty()) {
            why = QStringLiteral("zamkol ho proces ineho pouzivatela");
            break;
        }
        // Let go between the two looks, or held by a process /proc does not name at all: then
        // it may be a Zbornik of this folder, and keeps this run out as before.
        if (look == 3) {
            ::close(fd);
            release();
            return Result::HeldByAnother;
        }
    }
    ::close(fd);
    return ownFd_ >= 0 ? Result::Held : unavailable(why);
}

} // namespace zbornik
