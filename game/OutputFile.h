// SPDX-License-Identifier: MIT
// Where a file named on the command line is written (`zbornik-hex build -o`, `zbornik --listing
// -o`), and how, so that an old file is never half replaced and a name given by someone else
// cannot send it elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace zbornik {

struct OutputError
{
    std::string file;   // the name the message gives: the output, or the link that was refused
    std::string reason; // the system's own reason, or why the name was refused
};

// Writes bytes to path and returns true, or fills error and returns false.
// - A link in a world-writable sticky folder that neither the user nor the folder's owner
//   owns is refused (see isUntrustedLink); other links are followed. What is written is the
//   end of the links as they were judged (see trustedEnd): a name that has turned into a link
//   since, or now opens as another file, is refused in the same words.
// - A name that lands on something other than a regular file (a device, a FIFO, a socket), or
//   on the very file already open as standard output or error, is written into directly.
// - Otherwise the bytes go into a new file in the same folder, synced, which then takes the
//   name in one rename and keeps an old file's mode. It has no name at all until it is
//   complete where the system allows that, and it is removed on every failure before the
//   rename. A failed sync of the folder after it is told too, the new file in place.
// - Every short write and every failed sync, close or rename is told.
bool writeOutput(const std::string &path, std::string_view bytes, OutputError &error);

} // namespace zbornik
