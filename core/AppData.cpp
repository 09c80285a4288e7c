// SPDX-License-Identifier: MIT
#include "AppData.h"

#include "SystemError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace zbornik {

namespace {

// Every refusal below goes through here: the operator's message names the quoted path and the
// system's reason, and pairs it with an empty path.
QString off(const QString &path, const QString &why)
{
    return QStringLiteral("Zaloha neulozenych otazok a zaznam o ukladani su vypnute: \"%1\" %2.")
        .arg(path, why);
}

} // namespace

DataFolder dataFolder()
{
    // A relative XDG_DATA_HOME would put the folder wherever the program was started.
    QByteArray base = qgetenv("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME falls back to $HOME, which must itself be absolute.
    if (!base.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/'))
            return {{}, off(QStringLiteral("$HOME"), QStringLiteral("nie je nastaveny"))};
        base = home + "/.local/share";
    }
    // The path is built and used as bytes, so lstat, mkdir and chmod get the file system's own
    // name; it is decoded only for the returned text.
    QByteArray native = base;
    if (const QString organization = QCoreApplication::organizationName(); !organization.isEmpty())
        native += '/' + QFile::encodeName(organization);
    native += '/' + QFile::encodeName(QCoreApplication::applicationName());
    const QString path = QFile::decodeName(native);

    struct stat st;
    // lstat rather than stat: a symbolic link is seen as a link, fails S_ISDIR, and so cannot lead
    // the checks to someone else's folder.
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT)
            return {{}, off(path, reason(errno))};
        // What it holds is the operator's unsaved work: nobody else's to read.
        QDir().mkpath(QFile::decodeName(base));
        // EEXIST is let through when the folder appears between the two calls; the second lstat
        // then checks whatever is there like any found folder.
        if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
            return {{}, off(path, reason(errno))};
        if (::lstat(native.constData(), &st) != 0)
            return {{}, off(path, reason(errno))};
    }
    if (!S_ISDIR(st.st_mode))
        return {{}, off(path, QStringLiteral("nie je priecinok"))};
    // The folder must belong to the effective user and be writable by nobody else.
    if (st.st_uid != ::geteuid())
        return {{}, off(path, QStringLiteral("patri inemu pouzivatelovi"))};
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return {{}, off(path, QStringLiteral("mozu don zapisovat aj ini pouzivatelia"))};
    // Only readable by others: made private, as a new one is. Asked at every start and Save: a
    // folder already private is only looked at.
    if ((st.st_mode & 07777) != S_IRWXU && ::chmod(native.constData(), S_IRWXU) != 0)
        return {{}, off(path, reason(errno))};
    return {path, {}};
}

QString appDataFolder()
{
    return dataFolder().path;
}

QByteArray currentFolder()
{
    // Falls back to Qt's path, encoded to bytes, when getcwd fails, as it does when the path is
    // longer than the buffer.
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer))
        return QByteArray(buffer);
    return QFile::encodeName(QDir::currentPath());
}

QByteArray canonicalFolder(const QByteArray &folder)
{
    // realpath allocates the result itself; it is copied, then freed.
    if (char *resolved = ::realpath(folder.constData(), nullptr)) {
        const QByteArray path(resolved);
        std::free(resolved);
        return path;
    }
    // A folder realpath cannot resolve is only made absolute: "." and ".." in it stay as written.
    if (folder.startsWith('/'))
        return folder;
    return currentFolder() + '/' + folder;
}

QString folderKey(const QByteArray &folder)
{
    // The hex of a SHA-1 digest: always 40 characters of 0-9 and a-f, so it is usable as a file
    // name.
    return QString::fromLatin1(
        QCryptographicHash::hash(canonicalFolder(folder), QCryptographicHash::Sha1).toHex());
}

QString folderKey(const QString &folder)
{
    // Encoded with the file-name encoding, so both overloads hash the same bytes for one folder.
    return folderKey(QFile::encodeName(folder));
}

} // namespace zbornik
