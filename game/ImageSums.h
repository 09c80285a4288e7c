// SPDX-License-Identifier: MIT
// The two checksums an EPROM programmer shows for the buffer it is about to burn, so that the
// operator can tell the programmer holds the image just saved.
#pragma once

#include "HexImage.h"

#include <cstdint>
#include <string>

namespace zbornik {

// Every byte of the 32 KB added up, modulo 65,536: what a programmer calls the checksum of a
// 27256 part.
std::uint16_t imageSum(const Image &image);

// The CRC-32 of zlib and PNG (IEEE 802.3, reflected, 0xEDB88320, starting and ending inverted).
std::uint32_t imageCrc32(const Image &image);

// "3F2A" and "1C291CA3": upper-case, zero-filled, as a programmer's display shows them.
std::string sumText(std::uint16_t sum);
std::string crcText(std::uint32_t crc);

} // namespace zbornik
