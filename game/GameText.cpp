// SPDX-License-Identifier: MIT
#include "GameText.h"

#include <array>

namespace zbornik {

namespace {

// The code table read backwards, once: the window asks it for every character of every field on
// every keystroke.
constexpr std::array<char, 256> makeShownTable()
{
    std::array<char, 256> shown{};
    for (auto &entry : shown)
        entry = '?';
    for (int c = 255; c >= 0; --c) {
        if (detail::kCodeTable[std::size_t(c)] >= 0)
            shown[std::size_t(detail::kCodeTable[std::size_t(c)])] = static_cast<char>(c);
    }
    return shown;
}

constexpr std::array<char, 256> kShownTable = makeShownTable();

} // namespace

char shownCharacter(unsigned char imageByte)
{
    return kShownTable[imageByte];
}

std::string shownText(std::string_view text, unsigned char carried)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        carried = imageByte(static_cast<unsigned char>(c), carried);
        shown += shownCharacter(carried);
    }
    return shown;
}

} // namespace zbornik
