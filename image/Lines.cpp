// SPDX-License-Identifier: MIT
#include "Lines.h"

namespace zbornik {

std::string normalizeLineEnds(std::string_view text, std::string_view lineEnd)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8 + lineEnd.size());
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t brk = text.find_first_of("\r\n", start);
        if (brk == std::string_view::npos) {
            out.append(text.substr(start));
            out.append(lineEnd);
            break;
        }
        out.append(text.substr(start, brk - start));
        out.append(lineEnd);
        start = brk + 1;
        if (text[brk] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return out;
}

} // namespace zbornik
