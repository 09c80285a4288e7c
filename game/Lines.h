// SPDX-License-Identifier: MIT
// Line breaks as the operators' files have them: CR LF, LF or CR, all read as one break.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace zbornik {

// Calls each(line, start) for every line of the text, without its break, and start its first
// byte's offset; a break at the very end does not start another line. The next CR and the next
// LF are each found once with memchr, so a 64 MiB text goes at memchr's pace, not searched
// character by character for either.
template <typename Each> void forEachLine(std::string_view text, Each &&each)
{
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
        each(text.substr(start, brk - start), start);
        start = brk + 1;
        if (brk < n && text[brk] == '\r' && start < n && text[start] == '\n')
            ++start;
    }
}

// The text with every line ended by lineEnd: each CR LF, LF or CR becomes lineEnd, and a last
// line without a break gets one. A break at the very end does not start another line, so a text
// that already ends every line with lineEnd comes back unchanged.
std::string normalizeLineEnds(std::string_view text, std::string_view lineEnd);

} // namespace zbornik
