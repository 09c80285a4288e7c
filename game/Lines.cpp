// SPDX-License-Identifier: MIT
#include "Lines.h"

namespace zbornik {

std::string normalizeLineEnds(std::string_view text, std::string_view lineEnd)
{
    std::string out;
    // Reserves room for breaks that grow, say LF to CR LF, plus a final break.
    out.reserve(text.size() + text.size() / 8 + lineEnd.size());
    forEachLine(text, [&](std::string_view line, std::size_t) {
        out.append(line);
        out.append(lineEnd);
    });
    return out;
}

} // namespace zbornik
