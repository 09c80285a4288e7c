// SPDX-License-Identifier: MIT
#include "ImageSums.h"

#include <array>
#include <cstdio>

namespace zbornik {

namespace {

// zlib would do the same, but the command-line tool links nothing it can do without: a table of
// 256 words, made once at compile time, costs the image 0.1 ms.
constexpr std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

} // namespace

std::uint16_t imageSum(const Image &image)
{
    std::uint32_t sum = 0;
    for (const unsigned char b : image)
        sum += b;
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

std::uint32_t imageCrc32(const Image &image)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char b : image)
        crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string sumText(std::uint16_t sum)
{
    char text[5];
    std::snprintf(text, sizeof text, "%04X", unsigned(sum));
    return text;
}

std::string crcText(std::uint32_t crc)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(crc));
    return text;
}

} // namespace zbornik
