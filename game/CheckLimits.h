// SPDX-License-Identifier: MIT
// The limits of the set's checks, in one place: the README names them, and the checks, their
// texts and the tests all read them from here.
#pragma once

namespace zbornik {

// One letter may be the correct answer of at most this many questions of a series of 15; one
// more and the series gets a warning (a guessing player would win too often on that letter).
inline constexpr int kMostSameCorrectInSeries = 6;

// This many questions in a row of one series with the same correct letter get a warning.
inline constexpr int kCorrectRunWarned = 4;

// Near copies: two questions whose texts, folded (accents, case, punctuation and spaces left
// out), hold the same words in any order, or the same but one word (one changed, added or left
// out). Only questions of at least this many words take part: in "Kto je to?" one word is half
// the question.
inline constexpr int kNearMinWords = 4;

} // namespace zbornik
