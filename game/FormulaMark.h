// SPDX-License-Identifier: MIT
// A spreadsheet runs a CSV cell that starts with = + - or @ as a formula (a tab or CR in front
// does not stop it): "=1+1" comes back as 2, "=HYPERLINK(...)" as a link. An apostrophe in front
// keeps such a cell text. `zbornik-hex list --csv` puts one there, and the import takes it away,
// so a question that starts with "-5" or "=" survives the round trip byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace zbornik {

// The first characters that get the mark. An apostrophe is one of them: "'=1" written as "''=1"
// comes back as "'=1" and not as "=1", so no text is ever read back other than it was written.
inline bool takesFormulaMark(char first)
{
    switch (first) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
    case '\'': return true;
    default: return false;
    }
}

inline constexpr char kFormulaMark = '\'';

// The cell as a spreadsheet should read it: with the mark in front when its first character takes one.
inline std::string withFormulaMark(std::string cell)
{
    if (!cell.empty() && takesFormulaMark(cell.front()))
        cell.insert(cell.begin(), kFormulaMark);
    return cell;
}

// Whether a cell read from a CSV file starts with a mark that withFormulaMark put there: an
// apostrophe followed by a character that takes one. An apostrophe before anything else is text.
inline bool hasFormulaMark(char first, char second)
{
    return first == kFormulaMark && takesFormulaMark(second);
}

// One CSV cell appended as `list --csv` and Ctrl+E write it: quoted when it holds the separator,
// a quote or a line break, or begins or ends with a space (which a spreadsheet would strip),
// its quotes doubled, and the mark in front where it takes one.
inline void appendCsvCell(std::string &out, std::string_view text)
{
    const bool mark = !text.empty() && takesFormulaMark(text.front());
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && ((!mark && text.front() == ' ') || text.back() == ' '));
    if (quote)
        out += '"';
    if (mark)
        out += kFormulaMark;
    for (const char c : text) {
        out += c;
        if (quote && c == '"')
            out += '"';
    }
    if (quote)
        out += '"';
}

} // namespace zbornik
