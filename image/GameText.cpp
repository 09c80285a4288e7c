// SPDX-License-Identifier: MIT
#include "GameText.h"

namespace zbornik {

// Searches the code table in character order, so when two characters map to the same byte the
// lower one is drawn.
char shownCharacter(unsigned char imageByte)
{
    for (int c = 0; c < 256; ++c) {
        if (detail::kCodeTable[c] == imageByte)
            return static_cast<char>(c);
    }
    return '?';
}

std::string shownText(std::string_view text, unsigned char carried)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Each byte becomes carried for the next character, so a position repeats its
        // predecessor's byte as the image does.
        carried = imageByte(static_cast<unsigned char>(c), carried);
        shown += shownCharacter(carried);
    }
    return shown;
}

} // namespace zbornik
