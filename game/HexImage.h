// SPDX-License-Identifier: MIT
// The game's 32 KB memory image, written as Intel HEX.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zbornik {

inline constexpr std::size_t kImageSize = 32768;
inline constexpr std::size_t kRecordSize = 16;
inline constexpr std::size_t kRecordCount = kImageSize / kRecordSize;
inline constexpr std::string_view kEndRecord = ":00000001FF";
inline constexpr std::string_view kHexLineEnd = "\r\n";
// ":10" AAAA "00" 32 data digits, checksum, CR LF.
inline constexpr std::size_t kDataLineLength = 1 + 2 + 4 + 2 + 2 * kRecordSize + 2 + kHexLineEnd.size();
inline constexpr std::size_t kHexFileSize =
    kRecordCount * kDataLineLength + kEndRecord.size() + kHexLineEnd.size();

using Image = std::array<unsigned char, kImageSize>;

// Maps the first kImageSize positions of the content through the code table. The content is
// the text exactly as "texty.txt" holds it, each line break two positions (CR LF).
Image mapImage(std::string_view content);

// The Intel HEX text of an image: kRecordCount data records of 16 bytes from address 0, then
// the end record, every line ending CR LF.
std::string formatHex(const Image &image);

// mapImage and formatHex in one pass: the whole "temxyzbg.hex" for a content.
std::string compileImage(std::string_view content);

} // namespace zbornik
