// SPDX-License-Identifier: MIT
// Text as the game shows it: each character through the code table, back to the character
// whose glyph the game draws for the byte it becomes.
#pragma once

#include "CodeTable.h"

#include <string>
#include <string_view>

namespace zbornik {

// Whether the game has a glyph for c; without one a position repeats the byte before it.
inline bool gameCanShow(unsigned char c)
{
    return detail::kCodeTable[c] >= 0;
}

// The character the game draws for an image byte: mostly the byte itself, but the game's
// 0x5C is "]" and its 0x5D is "^". Bytes the code table never produces give '?'.
char shownCharacter(unsigned char imageByte);

// What the game shows for text placed after a position that produced carried: one character
// per byte of text, line-break bytes included, which repeat like any other byte without a glyph.
std::string shownText(std::string_view text, unsigned char carried = kFillByte);

} // namespace zbornik
