// SPDX-License-Identifier: MIT
#include "Lines.h"

#include <algorithm>
#include <cstring>

namespace zbornik {

std::string normalizeLineEnds(std::string_view text, std::string_view lineEnd)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8 + lineEnd.size());
    // The next CR and the next LF, each found once with memchr: a 64 MiB text is copied at
    // memcpy's pace, not searched character by character for either.
    const std::size_t n = text.size();
    const auto find = [&](char c, std::size_t from) {
        const void *hit = from < n ? std::memchr(text.data() + from, c, n - from) : nullptr;
        return hit ? std::size_t(static_cast<const char *>(hit) - text.data()) : n;
    };
    std::size_t nextCr = find('\r', 0);
    std::size_t nextLf = find('\n', 0);
    std::size_t start = 0;
    while (start < n) {
        if (nextCr < start)
            nextCr = find('\r', start);
        if (nextLf < start)
            nextLf = find('\n', start);
        const std::size_t brk = std::min(nextCr, nextLf);
        out.append(text.substr(start, brk - start));
        out.append(lineEnd);
        start = brk + 1;
        if (brk < n && text[brk] == '\r' && start < n && text[start] == '\n')
            ++start;
    }
    return out;
}

} // namespace zbornik
