// SPDX-License-Identifier: MIT
// The image compiler against plain hex formatting of the same 32 KB: the table look-up and the
// carry should cost next to nothing beside writing the digits.

#include "HexImage.h"
#include "timing.h"

#include <cstdio>
#include <string>

namespace {

// What any Intel HEX writer must do at least: digits, addresses, checksums, line ends.
std::string hexFormatOnly(const unsigned char *bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(zbornik::kHexFileSize);
    for (std::size_t address = 0; address < zbornik::kImageSize; address += 16) {
        unsigned sum = 16 + (address >> 8) + (address & 0xFF);
        char line[zbornik::kDataLineLength];
        char *p = line;
        *p++ = ':';
        const unsigned head[] = {16, unsigned(address >> 8), unsigned(address & 0xFF), 0};
        for (unsigned h : head) {
            *p++ = digits[h >> 4];
            *p++ = digits[h & 15];
        }
        for (std::size_t i = 0; i < 16; ++i) {
            const unsigned b = bytes[address + i];
            sum += b;
            *p++ = digits[b >> 4];
            *p++ = digits[b & 15];
        }
        const unsigned check = (0x100 - (sum & 0xFF)) & 0xFF;
        *p++ = digits[check >> 4];
        *p++ = digits[check & 15];
        *p++ = '\r';
        *p++ = '\n';
        out.append(line, p);
    }
    out.append(":00000001FF\r\n");
    return out;
}

} // namespace

int main()
{
    // A full image's worth of question text: letters, digits, accents, line breaks.
    std::string content;
    const std::string record =
        "Ktore mesto je hlavnym mestom Slovenska?                        a)Bratislava    b)Ko\xb9ice       "
        "c)Nitra         d)\x8eilina       Vravim ze A     10058005AC\r\n";
    while (content.size() < zbornik::kImageSize)
        content += record;
    content.resize(zbornik::kImageSize);
    const zbornik::Image raw = zbornik::mapImage(content);

    const double compile = bench::medianMicros([&] { bench::keep(zbornik::compileImage(content)); }, 51, 50);
    const double format = bench::medianMicros([&] { bench::keep(hexFormatOnly(raw.data())); }, 51, 50);

    std::printf("%-44s %10s\n", "32,768 positions to 2,049 HEX lines", "median");
    std::printf("%-44s %8.1f us\n", "image compiler (table + hex)", compile);
    std::printf("%-44s %8.1f us\n", "baseline: hex formatting only", format);
    std::printf("%-44s %8.2f   (goal: under 1.50)\n", "ratio compiler / baseline", compile / format);
    return 0;
}
