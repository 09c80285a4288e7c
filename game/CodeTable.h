// SPDX-License-Identifier: MIT
// The character code table of the game's memory: which byte an image position becomes.
#pragma once

#include <array>
#include <cstdint>

namespace zbornik {

// The image's fill byte, and the byte carried before the first position.
inline constexpr unsigned char kFillByte = 0x20;

namespace detail {

// -1 marks a character without an entry: such a position repeats the carried byte.
inline constexpr std::array<std::int16_t, 256> makeCodeTable()
{
    std::array<std::int16_t, 256> table{};
    for (auto &entry : table)
        entry = -1;
    for (int c = 0x20; c <= 0x3F; ++c)
        table[c] = static_cast<std::int16_t>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = static_cast<std::int16_t>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<std::int16_t>(c);
    table['['] = 0x5B;
    // The game's character generator has no backslash and no caret: its "]" and "^" glyphs
    // sit one code lower than ASCII puts them.
    table[']'] = 0x5C;
    table['^'] = 0x5D;
    table['_'] = 0x5F;
    return table;
}

inline constexpr std::array<std::int16_t, 256> kCodeTable = makeCodeTable();

} // namespace detail

// The byte for a position holding the single byte c, given the byte carried from the position before.
inline unsigned char imageByte(unsigned char c, unsigned char carried)
{
    const std::int16_t entry = detail::kCodeTable[c];
    return entry < 0 ? carried : static_cast<unsigned char>(entry);
}

} // namespace zbornik
