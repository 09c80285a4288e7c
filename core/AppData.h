// SPDX-License-Identifier: MIT
// The program's own folder in the user's data folder, for what must outlive a run but never goes
// into the working folder, and the key that names a working folder there.
#pragma once

#include <QByteArray>
#include <QString>

namespace zbornik {

// The application data folder, or why there is none.
struct DataFolder
{
    QString path;    // empty when there is no usable folder
    QString problem; // then for the operator: the path and the system's reason
};

// The application data folder: $XDG_DATA_HOME (only when absolute) or $HOME/.local/share, with
// the application's name. Made private to the user when missing; used only when it is a real
// folder of the user's own that nobody else can write to, since a start trusts what it holds.
DataFolder dataFolder();
// Its path, or empty.
QString appDataFolder();

// The current folder as the file system names it: a name that is not UTF-8 stays as it is.
QByteArray currentFolder();

// The folder's path with links resolved, or its absolute path when it does not exist.
QByteArray canonicalFolder(const QByteArray &folder);

// A file name that stands for one working folder, the same whatever path led to it; two folders
// whose names differ in any byte never share it.
QString folderKey(const QByteArray &folder);
QString folderKey(const QString &folder);

} // namespace zbornik
