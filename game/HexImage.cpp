// SPDX-License-Identifier: MIT
#include "HexImage.h"

#include "CodeTable.h"

#include <algorithm>

namespace zbornik {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes the two digits of the low byte of value, upper-case, and returns the position after them
// so that calls chain.
inline char *putHex2(char *out, unsigned value)
{
    out[0] = kHexDigits[(value >> 4) & 0xF];
    out[1] = kHexDigits[value & 0xF];
    return out + 2;
}

// Writes the data records, taking byte p from byteAt(p). The caller's byteAt is inlined, so the
// compiler's only per-byte work is its table look-up and the two digits.
template <typename ByteAt> std::string writeHex(ByteAt byteAt)
{
    // The file's length is known beforehand, so the string is sized once and filled through a
    // pointer; the lines below write exactly kHexFileSize characters, overwriting every '\0'.
    std::string hex(kHexFileSize, '\0');
    char *out = hex.data();
    std::size_t p = 0;
    for (std::size_t record = 0; record < kRecordCount; ++record) {
        // The record's address as two bytes; p is at most 0x7FF0 here, so it fits in 16 bits
        // (record 2047: high 0x7F, low 0xF0).
        const unsigned high = static_cast<unsigned>(p >> 8);
        const unsigned low = static_cast<unsigned>(p & 0xFF);
        // The checksum covers the count, both address bytes, the type (0 adds nothing) and the
        // data.
        unsigned sum = kRecordSize + high + low;
        *out++ = ':';
        out = putHex2(out, kRecordSize);
        out = putHex2(out, high);
        out = putHex2(out, low);
        out = putHex2(out, 0x00);
        for (std::size_t i = 0; i < kRecordSize; ++i, ++p) {
            const unsigned char b = byteAt(p);
            sum += b;
            out = putHex2(out, b);
        }
        // The two's complement of the low byte, so that all the record's bytes add up to 0 modulo
        // 256: a sum of 0x1A3 gives 0x5D, and a sum of 0x100 gives 0x00.
        out = putHex2(out, (0x100 - (sum & 0xFF)) & 0xFF);
        out = std::copy(kHexLineEnd.begin(), kHexLineEnd.end(), out);
    }
    out = std::copy(kEndRecord.begin(), kEndRecord.end(), out);
    std::copy(kHexLineEnd.begin(), kHexLineEnd.end(), out);
    return hex;
}

} // namespace

Image mapImage(std::string_view content)
{
    Image image;
    // Content past 32,768 bytes is ignored; shorter content leaves the rest filled with kFillByte.
    const std::size_t used = std::min(content.size(), kImageSize);
    // Each position is mapped from its character and the byte produced before it; the first
    // position sees kFillByte as that byte.
    unsigned char carried = kFillByte;
    for (std::size_t p = 0; p < used; ++p) {
        carried = imageByte(static_cast<unsigned char>(content[p]), carried);
        image[p] = carried;
    }
    std::fill(image.begin() + static_cast<std::ptrdiff_t>(used), image.end(), kFillByte);
    return image;
}

std::string formatHex(const Image &image)
{
    return writeHex([&image](std::size_t p) { return image[p]; });
}

std::string compileImage(std::string_view content)
{
    const std::size_t used = std::min(content.size(), kImageSize);
    unsigned char carried = kFillByte;
    // writeHex asks for p = 0, 1, 2 … once each and in order, so the lambda can carry the previous
    // byte between calls and give the same bytes as mapImage would, without the 32 KB array.
    return writeHex([&](std::size_t p) {
        if (p >= used)
            return kFillByte;
        carried = imageByte(static_cast<unsigned char>(content[p]), carried);
        return carried;
    });
}

} // namespace zbornik
