// SPDX-License-Identifier: MIT
// Text as the game shows it: each character through the code table, back to the character
// whose glyph the game draws for the byte it becomes.
#pragma once

#include "CodeTable.h"

namespace zbornik {

// Whether the game has a glyph for c; without one a position repeats the byte before it.
inline bool gameCanShow(unsigned char c)
{
    return detail::kCodeTable[c] >= 0;
}

// The character the game draws for an image byte: mostly the byte itself, but the game's
// 0x5C is "]" and its 0x5D is "^". Bytes the code table never produces give '?'.
char shownCharacter(unsigned char imageByte);

} // namespace zbornik
