// SPDX-License-Identifier: MIT
// What `zbornik-hex diff` prints: the changes of a set, one a row, aligned or tab-separated.
#pragma once

#include "SetDiff.h"

#include <string>

namespace zbornik {

// "3/10": series and question, as the game numbers a question.
std::string gameNumber(std::size_t index);

// A header row, then per question change one row (a changed question one row per field):
// change, old number, new number, field, old text, new text; then one row per run of differing
// image bytes: "bytes", its first and last address, how many differ, and up to 40 of its bytes
// on each side as the game shows them. Nothing at all when nothing changed. Aligned for a terminal, or
// tab-separated (a tab \t, a backslash
// \\), every row ending LF.
std::string diffReport(const ShownSet &before, const ShownSet &after, const SetChanges &changes, bool tsv);

} // namespace zbornik
