// SPDX-License-Identifier: MIT
// The names of the columns a set's table starts with, in the order the import reads them:
// `zbornik-hex list --csv` and Ctrl+E write this header, so their files read back alike.
#pragma once

#include <array>
#include <string_view>

namespace zbornik {

inline constexpr std::array<std::string_view, 12> kCsvHeader{"question",
                                                             "A",
                                                             "B",
                                                             "C",
                                                             "D",
                                                             "phone-a-friend",
                                                             "percentage A",
                                                             "percentage B",
                                                             "percentage C",
                                                             "percentage D",
                                                             "50:50",
                                                             "correct"};

} // namespace zbornik
