// SPDX-License-Identifier: MIT
// The tool's text for spreadsheets and terminals: windows-1250 bytes as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace zbornik {

// Every byte becomes its character; the five bytes windows-1250 leaves unassigned become the
// control characters of the same number, so that no byte is lost on the way.
std::string utf8FromCp1250(std::string_view bytes);
// The same at the end of `out`.
void appendUtf8FromCp1250(std::string &out, std::string_view bytes);

} // namespace zbornik
