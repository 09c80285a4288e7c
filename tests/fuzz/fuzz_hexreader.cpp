// SPDX-License-Identifier: MIT
// Any bytes, fed in pieces of any size, in either mode: no crash, no hang, no read out of bounds,
// and the same verdict however the file is cut into pieces.

#include "HexReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool strict = data[0] & 1;
    const std::size_t piece = 1 + (data[0] >> 1);
    const std::string_view file(reinterpret_cast<const char *>(data + 1), size - 1);

    zbornik::HexReader whole(strict);
    whole.feed(file);
    whole.finish();

    zbornik::HexReader pieces(strict);
    for (std::size_t at = 0; at < file.size(); at += piece)
        pieces.feed(file.substr(at, piece));
    pieces.finish();

    if (whole.faults().size() != pieces.faults().size() || whole.image() != pieces.image())
        std::abort();
    for (std::size_t i = 0; i < whole.faults().size(); ++i) {
        if (whole.faults()[i].line != pieces.faults()[i].line ||
            whole.faults()[i].reason != pieces.faults()[i].reason)
            std::abort();
    }
    return 0;
}
