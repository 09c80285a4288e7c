// SPDX-License-Identifier: MIT
// The earlier sets of a working folder: the texty.txt files of past evenings whose questions the
// set's checks look for ("pouzita v ..."). The choice is kept for the folder in the data folder,
// under the folder's key, so that the next run in the folder checks against the same files.
#pragma once

#include "SetChecks.h"

#include <QString>
#include <QStringList>

namespace zbornik {

// The files chosen for the current folder, as absolute paths; none when nothing was chosen or
// there is no data folder.
QStringList earlierSets();

// Keeps `paths` (made absolute) as the current folder's choice; an empty list forgets it.
// Returns the reason for the operator when it cannot be kept, or empty.
QString setEarlierSets(const QStringList &paths);

// How a file is named in a warning: its folder and its name, "2026-11-20/texty.txt", as every
// evening's set is a texty.txt of its own folder.
QString earlierSetName(const QString &path);

// The questions of the files, each read as Load reads a file; `problems` gets one line for each
// file that cannot be read, which then counts as holding none.
UsedQuestions readEarlierSets(const QStringList &paths, QStringList *problems);

} // namespace zbornik
