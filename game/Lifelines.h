// SPDX-License-Identifier: MIT
// The lifelines as a question marks them: what the game would make of them that the operator
// probably did not mean. Warnings only; a question is never refused for them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zbornik {

struct Lifelines
{
    std::uint8_t fiftyFifty = 0; // the answers left after 50:50: bit 0 A ... bit 3 D
    int correct = -1;            // 0 A ... 3 D; -1 none marked yet
    // The four audience percentages, when all four are there; an entry with one left empty,
    // or a record whose digits split more than one way, has none to add up.
    std::optional<std::array<int, 4>> percentages;
};

struct LifelineWarnings
{
    std::optional<int> correctRemoved;      // the correct answer (0 A ... 3 D), which 50:50 takes away
    std::optional<int> leftAfterFiftyFifty; // how many answers 50:50 leaves, when not 2
    std::optional<int> percentageSum;       // the percentages' sum, when not 100

    bool any() const { return correctRemoved || leftAfterFiftyFifty || percentageSum; }
};

// With no 50:50 mark yet the entry is unfinished, not wrong: the first two then say nothing.
LifelineWarnings lifelineWarnings(const Lifelines &lifelines);

} // namespace zbornik
