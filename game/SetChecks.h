// SPDX-License-Identifier: MIT
// The set checked whole: what no single question shows alone. Percentages the game cannot split,
// the same question twice or nearly so, two answers alike, the correct answer at one letter too
// often, and questions asked on an earlier evening. Warnings only; nothing is refused for them.
// Nothing here compares the questions two by two: a 64 MiB text has 430,000 of them.
#pragma once

#include "CheckLimits.h"
#include "SetReader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zbornik {

// One question as the checks read it. The views point into the caller's text, which outlives
// the checks.
struct CheckedQuestion
{
    SetNumber number;                        // series/question in the game
    std::string_view question;               // as typed, without its pad
    std::array<std::string_view, 4> answers; // A to D as typed, prefix and all
    std::string_view digits;                 // the percentage digits, one run as the record holds them
    // Each percentage as typed, where the fields are known (the entry, an import's row); a record
    // holds only the run of digits.
    std::optional<std::array<std::string_view, 4>> typedPercentages;
    std::uint8_t fiftyFifty = 0; // bit 0 A ... bit 3 D
    int correct = 0;             // 0 A ... 3 D
};

// A question of a text read by SetReader: `line` is its line, `index` its place in the reading.
CheckedQuestion checkedQuestion(std::string_view line, const Question &q, std::size_t index);

// The text folded for comparing: every accented letter to its plain letter (PlainLetters), capitals
// to small letters, and every character that is neither letter nor digit (punctuation, quotes,
// dashes, spaces) a break between words; the words joined by one space. "Ktoré  mesto -- je?" and
// "ktore mesto je" fold alike. With answerPrefix, an answer's "a)" to "d)" is left out first.
void foldText(std::string_view text, std::string &out, bool answerPrefix = false);

// Questions of earlier sets (texty.txt files of past evenings), folded, each with the file it
// was in and its number there.
class UsedQuestions
{
public:
    // Reads the questions of `text` (a texty.txt as it is) and keeps `name` to say where they were.
    // A question in several files is named by the first added.
    void add(std::string name, std::string_view text);

    struct Use
    {
        std::size_t file = 0; // in the order added
        SetNumber number;
    };
    // Where a folded question text was used first; none when it was not.
    const Use *find(std::string_view folded) const;
    const std::string &fileName(std::size_t file) const { return names_[file]; }
    std::size_t files() const { return names_.size(); }

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, Use> folded_;
};

enum class CheckKind : std::uint8_t {
    SameQuestion,  // the text equal to another's once folded
    UsedBefore,    // asked in an earlier set
    PercentDigits, // a percentage not of exactly two digits: the game cannot split them
    SameAnswers,   // two answers of the question alike once folded
    NearQuestion,  // the same words in another order, or but one word
    CorrectCount,  // the correct letter more than kMostSameCorrectInSeries times in the series
    CorrectRun,    // the correct letter kCorrectRunWarned or more times in a row
};

// One warning, about the question at `question` (an index in the list checked). The kinds come
// worst first: a band sorts by kind.
struct CheckWarning
{
    CheckKind kind = CheckKind::SameQuestion;
    std::size_t question = 0;
    // SameQuestion, NearQuestion: the other question named (an index) and how many more there are
    // besides it. CorrectRun: the run's first question and its length.
    std::size_t other = 0;
    std::size_t more = 0;
    // PercentDigits: the fields with one digit (bit 0 A ... bit 3 D) and the empty ones; 0 and 0
    // when the digits split more than one way and none can be named.
    std::uint8_t oneDigit = 0;
    std::uint8_t empty = 0;
    // SameAnswers: the two answers (0 A ... 3 D). CorrectCount, CorrectRun: the letter in `first`.
    // CorrectCount: how often in the series in `more`.
    int first = 0;
    int second = 0;
    // UsedBefore: where.
    UsedQuestions::Use used;
};

// Every warning of the set, grouped by question in the order of the list, each question's in the
// order of CheckKind. The questions must stand in the order of the game: a series' questions one
// after the other. `used` may be null: no earlier sets.
std::vector<CheckWarning> checkSet(const std::vector<CheckedQuestion> &set,
                                   const UsedQuestions *used = nullptr);

// "3/10": a question as the game numbers it.
std::string gameNumberText(SetNumber number);

// The warning in the window's Slovak, without the question's own number: "rovnaka ako 2/7",
// "Publikum B ma jednu cislicu: zadaj 05", "pouzita v stare.txt (4/12)". A file's name comes as
// `used` holds it.
std::string checkWarningText(const CheckWarning &warning, const std::vector<CheckedQuestion> &set,
                             const UsedQuestions *used = nullptr);

// Where in the question's record the warning points, from its first character: the question,
// the second of two alike answers, the percentage digits, the correct letter.
std::size_t placeInRecord(const CheckWarning &warning, std::size_t recordLength);

} // namespace zbornik
