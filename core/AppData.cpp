// SPDX-License-Identifier: MIT
#include "AppData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zbornik {

QString appDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    // What it holds is the operator's unsaved work: nobody else's to read.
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
