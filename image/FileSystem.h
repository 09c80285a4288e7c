// SPDX-License-Identifier: MIT
// The few system calls every writer of files here shares, in plain C++: the program's core and
// the command-line tool call these rather than copies of their own.
#pragma once

#include <string>
#include <string_view>

namespace zbornik {

// The folder holding path: "." for a bare name, "/" for a name right under the root.
std::string folderOf(const std::string &path);

// Syncs the folder, so that a rename or a link made in it is on disk. Returns 0, or the errno.
int syncFolder(const std::string &folder);

// Writes all of `bytes` to fd, going on after an interrupt. Returns 0, or the errno (also left in
// errno).
int writeAll(int fd, std::string_view bytes);

// Writes all of `bytes` into the new file fd is open on, syncs it to disk and closes fd, which is
// closed whatever fails. Returns 0, or the errno of the first call that failed.
int writeSyncedAndClose(int fd, std::string_view bytes);

// The system's own words for an errno.
std::string errnoText(int error);

} // namespace zbornik
