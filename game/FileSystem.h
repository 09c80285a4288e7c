// SPDX-License-Identifier: MIT
// The few system calls every writer of files here shares, in plain C++: the program's core and
// the command-line tool call these rather than copies of their own.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace zbornik {

// The folder holding path: "." for a bare name, "/" for a name right under the root.
std::string folderOf(const std::string &path);

// Syncs the folder, so that a rename or a link made in it is on disk. Returns 0 (also where the
// file system has no sync for a folder), or the errno.
int syncFolder(const std::string &folder);

// Writes all of `bytes` to fd, going on after an interrupt. Returns 0, or the errno (also left in
// errno).
int writeAll(int fd, std::string_view bytes);

// Writes all of `bytes` into the new file fd is open on, syncs it to disk and closes fd, which is
// closed whatever fails. Returns 0, or the errno of the first call that failed.
int writeSyncedAndClose(int fd, std::string_view bytes);

// Puts `bytes` at `path` whole or not at all, for a file only this user's runs write: a new file
// `temp` (mode `mode`, anything left under that name before is removed first) takes all of them and
// is synced and closed, then renamed over `path`, and the folder is synced. Every short write and
// every failed sync, close or rename counts: on failure `temp` is gone and `path` is as it was,
// unless only the last sync of the folder failed. Returns 0, or the errno of the call that failed.
int replaceWhole(const std::string &path, const std::string &temp, std::string_view bytes, mode_t mode);

// The system's own words for an errno.
std::string errnoText(int error);

} // namespace zbornik
