// SPDX-License-Identifier: MIT
// Links in shared folders: the rule the kernel applies before following one, for writers that
// resolve a link themselves (and so would step around the kernel's own check).
#pragma once

#include <string>
#include <sys/types.h>

namespace zbornik {

// True when path is a symbolic link that sits in a world-writable sticky folder (such as /tmp)
// and is owned neither by user nor by the folder's owner: someone else may have planted it
// there to make the user write where they never meant to. Anything else, a missing path or an
// ordinary file included, is not such a link.
bool isUntrustedLink(const std::string &path, uid_t user);

// The first untrusted link met while following path's last component from link to link (at
// most 40 of them, as the kernel does), or an empty string when there is none.
std::string firstUntrustedLink(const std::string &path, uid_t user);

// Where following path's last component from link to link ends: the first name that is no link
// (or is not there), or, after 40 links, the next name. Each link is judged as isUntrustedLink
// does by the very look that found it to be one, and a name found to be no link is not looked at
// again: a stranger who turns his own file into a link after that look is never followed. Empty,
// with `untrusted` set to it, at the first untrusted link. Opening the end without following a
// link (O_NOFOLLOW), or renaming onto it, then reaches what was judged or nothing.
std::string trustedEnd(const std::string &path, uid_t user, std::string &untrusted);

// Where writing to path lands: path itself, or the file its chain of links ends at (which may
// not exist yet). Relative link targets are taken from the folder of the link.
std::string followLinks(const std::string &path);

} // namespace zbornik
