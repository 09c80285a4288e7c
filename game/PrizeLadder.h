// SPDX-License-Identifier: MIT
// The fifteen prizes of a series, once for every place that names or counts them: Label1's
// caption, the overview's and the listing's prize, the command-line tool's list.
#pragma once

#include <array>

namespace zbornik {

struct Prize
{
    const char *ordinal; // the question's place in the series, as Label1 says it: "Prva"
    long amount;         // in SK
};

// From the first question of a series to the fifteenth.
inline constexpr std::array<Prize, 15> kPrizeLadder = {{
    {"Prva", 500},
    {"Druha", 1000},
    {"Tretia", 2000},
    {"Stvrta", 3000},
    {"Piata", 5000},
    {"Siesta", 10000},
    {"Siedma", 20000},
    {"Osma", 35000},
    {"Deviata", 60000},
    {"Desiata", 100000},
    {"Jedenacta", 200000},
    {"Dvanacta", 400000},
    {"Trininacta", 1000000},
    {"Strnasta", 2000000},
    {"Patnasta", 5000000},
}};

} // namespace zbornik
