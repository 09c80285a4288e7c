// SPDX-License-Identifier: MIT
// What `zbornik-hex list` and `check` say about a text's questions, read from the set's model.
#pragma once

#include "QuestionSet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zbornik {

// One line of check's report about the questions: a broken stretch, an ambiguous question or
// a lifeline warning, at its place in the file.
struct Finding
{
    enum Kind { Broken, Ambiguous, Lifeline, SetCheck };
    Kind kind;
    std::uint64_t line;
    std::uint64_t column;
    std::string reason; // windows-1250 bytes of the text may be in it
};

// Every finding, in the order of the text; a question named as the game numbers it, "3/10".
// Without lifelines: only the broken places and ambiguous questions, as `list` reports them.
// With checks (of the same reading): their warnings too.
std::vector<Finding> findings(const SetReading &set, bool lifelines = true,
                              const SetCheckReport *checks = nullptr);
// Where what is made goes, a piece at a time.
using Writer = std::function<void(std::string_view)>;

// The same as lines "NAME:LINE:COLUMN: REASON", made straight into the pieces written.
void writeFindingLines(std::string_view name, const SetReading &set, bool lifelines, const Writer &write);

enum class ListForm { Table, Tsv, Csv };

// The questions one a row, a header row first, in UTF-8. Table: line, series, number, prize,
// question, A to D, phone-a-friend, percentages, 50:50, correct, warnings, aligned. TSV and CSV:
// the columns an import reads first (question, A to D, phone-a-friend, the four percentages,
// 50:50, correct), then line, series, number, prize and warnings. A CSV cell that a spreadsheet
// would run as a formula gets the apostrophe in front that the import takes away (FormulaMark.h).
void writeList(const SetReading &set, ListForm form, const Writer &write);

} // namespace zbornik
