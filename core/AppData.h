// SPDX-License-Identifier: MIT
// The program's own folder in the user's data folder, for what must outlive a run but never goes
// into the working folder.
#pragma once

#include <QString>

namespace zbornik {

// The application data folder (created, private to the user), or empty when it cannot be made.
QString appDataFolder();

// The working folder's canonical path, or its clean absolute path when it does not exist.
QString canonicalFolder(const QString &workingFolder);

// A file name that stands for one working folder, the same whatever path led to it.
QString folderKey(const QString &workingFolder);

} // namespace zbornik
