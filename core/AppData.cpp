// SPDX-License-Identifier: MIT
#include "AppData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace zbornik {

QString appDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        return {};
    // What it holds is the operator's unsaved work: nobody else's to read. Asked at every start
    // and Save: a folder already there and private is only looked at, never written to.
    const QByteArray native = QFile::encodeName(folder);
    struct stat st;
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (!QDir().mkpath(folder))
            return {};
    } else if ((st.st_mode & 07777) == S_IRWXU) {
        return folder;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString canonicalFolder(const QString &workingFolder)
{
    const QString canonical = QFileInfo(workingFolder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(workingFolder).absolutePath()) : canonical;
}

QString folderKey(const QString &workingFolder)
{
    const QString path = canonicalFolder(workingFolder);
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace zbornik
