// SPDX-License-Identifier: MIT
// The program's own command line, read before a window, and so a display, is needed.
#pragma once

#include <QString>

#include <optional>

namespace zbornik {

// Reads the command line the program was started with. Returns the exit status when the run ends
// here: 0 after --help or --version (text on standard output), 2 after an argument it refuses
// (one line naming it, then the usage, on standard error); after --listing TEXT -o FILE.pdf, the
// listing's status (0, or 2 with a message). Returns nothing when the window is to start, with
// the folder or file named for it in `*place` (left as it was when none is). argv is left
// untouched, so that QApplication still finds and takes Qt's own options.
std::optional<int> handleCommandLine(int argc, char **argv, QString *place = nullptr);

} // namespace zbornik
