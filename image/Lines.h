// SPDX-License-Identifier: MIT
// Line breaks as the operators' files have them: CR LF, LF or CR, all read as one break.
#pragma once

#include <string>
#include <string_view>

namespace zbornik {

// The text with every line ended by lineEnd: each CR LF, LF or CR becomes lineEnd, and a last
// line without a break gets one. A break at the very end does not start another line, so a text
// that already ends every line with lineEnd comes back unchanged.
std::string normalizeLineEnds(std::string_view text, std::string_view lineEnd);

} // namespace zbornik
