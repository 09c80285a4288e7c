// SPDX-License-Identifier: MIT
// The one model of the set: every question of the text box and every one the next Save adds,
// each with its number in the game, its place and its warnings; the broken and ambiguous places;
// what of it the image cannot hold. The strip and its band, the overview, the listing and
// zbornik-hex check and list all read it, so that none of them works a warning out again.
#pragma once

#include "SetChecks.h"
#include "SetReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zbornik {

// What the operator should look at in one question, as the game would ask it. Warnings only: a
// question is never refused for any of them.
struct QuestionWarnings
{
    LifelineWarnings lifelines;
    std::uint8_t unshowable = 0; // bit s: the text of Slot s holds a character the game cannot show
    bool ambiguous = false;      // its letters read more than one way (TextReading::ambiguities)

    // The warnings that are the question's alone, which the band lists question by question: a
    // character without a code is told for the whole text at once, an ambiguity as a place.
    bool ownWarnings() const { return lifelines.any(); }
    bool any() const { return ownWarnings() || unshowable != 0 || ambiguous; }
};

// The one place a question's warnings are worked out: `line` is the question's line. A new check
// of a single question belongs here, and every reader of the model then names it.
QuestionWarnings questionWarnings(std::string_view line, const Question &q);

// What the set as a whole does wrong. A check of the whole set (one that compares questions)
// belongs here.
struct SetWarnings
{
    std::uint64_t contentSize = 0; // the characters the image is made from, line breaks as CR LF
    // The characters past the image's end: they are in no image.
    std::uint64_t overflow() const;
};

// The questions the next Save adds to the text box: this run's records that the text box does
// not hold yet, each read on its own (tagged by the caller, from firstTag on), and, before them,
// the lines a Save brings back that the text box lacks (read whole, untagged).
struct UnsavedPart
{
    std::vector<std::string> lines;
    std::vector<std::string> records;
    std::int64_t firstTag = 0;
};

// The whole set read at once, the text box's questions numbered first, then the unsaved ones.
// `text` is not copied: it must outlive the reading.
class SetReading
{
public:
    SetReading() = default;
    SetReading(std::string_view text, const UnsavedPart &unsaved);

    // Every question, in the game's order: the text box's (index < savedCount()), then the unsaved.
    std::size_t size() const { return text_.questions.size() + unsaved_.questions.size(); }
    std::size_t savedCount() const { return text_.questions.size(); }
    bool unsaved(std::size_t index) const { return index >= savedCount(); }
    // Its place: line and column in the text box; an unsaved one's in the bytes of its own record
    // or line (unsavedBytes()), line 0.
    Question question(std::size_t index) const;
    // The line it stands in, from its first byte: what recordField, percentages and gameView take.
    std::string_view lineOf(std::size_t index) const;
    // Series and question in the game.
    SetNumber number(std::size_t index) const { return setNumber(index); }
    QuestionWarnings warnings(std::size_t index) const;
    // The caller's tag of an unsaved record; -1 for a saved question or a line brought back.
    std::int64_t tag(std::size_t index) const;
    // Its other readings, when ambiguous; null otherwise.
    const Ambiguity *ambiguity(std::size_t index) const;

    // The text box's reading: its broken places, its ambiguities, its lines of text.
    const TextReading &text() const { return text_; }
    std::string_view textBytes() const { return bytes_; }
    std::string_view unsavedBytes() const { return unsavedBytes_; }
    bool whole() const { return text_.whole() && unsaved_.whole(); }
    // The set-wide warnings of the text as "texty.txt" would hold it.
    SetWarnings setWarnings() const;

private:
    std::string_view bytes_;
    TextReading text_;
    std::string unsavedBytes_; // the unsaved lines and records back to back
    TextReading unsaved_;      // read from unsavedBytes_, line 0
    std::vector<std::int64_t> tags_;
    std::vector<std::size_t> unsavedStarts_; // where each unsaved question's line or record starts
};

// The set's checks (SetChecks) over every question of a reading, the text box's and the unsaved
// ones, numbered as the game numbers them: the one place the set is compared question with
// question. `used`: the earlier sets, or null.
struct SetCheckReport
{
    std::vector<CheckedQuestion> set; // one for each question of the reading
    std::vector<CheckWarning> warnings;
    const UsedQuestions *used = nullptr;
    // Each question's warnings: [firstOf[i], firstOf[i + 1]) in `warnings`.
    std::vector<std::size_t> firstOf;
    std::string text(const CheckWarning &w) const { return checkWarningText(w, set, used); }
};
SetCheckReport checkSet(const SetReading &reading, const UsedQuestions *used = nullptr);

// The questions (their indices, in the game's order) with any warning: their own or the set's.
std::vector<std::size_t> warnedQuestions(const SetReading &reading, const SetCheckReport &checks);

// The same set kept line by line for a window: each key reads only the lines it changed again,
// so that it costs the same in a 50 MB text box as in an empty one.
class QuestionSet
{
public:
    // Counts of the text box and the unsaved part together.
    struct Counts
    {
        std::uint64_t questions = 0; // the text box's and the unsaved ones
        std::uint64_t unsaved = 0;
        std::uint64_t broken = 0;    // broken places of the text box
        std::uint64_t ambiguous = 0; // ambiguous questions of the text box
        std::uint64_t warned = 0;    // questions of the text box with warnings of their own
    };

    // The text box's lines [first, first + removed) are now `added`: those are read again.
    void replaceLines(std::size_t first, std::size_t removed, const std::vector<std::string> &added);
    std::size_t lineCount() const { return lines_.size(); }

    // What the next Save adds.
    void setUnsaved(UnsavedPart unsaved);
    const UnsavedPart &unsavedPart() const { return unsavedPart_; }
    // The unsaved questions read, from 0; in the game they come after the text box's
    // (unsavedNumber).
    const SetReading &unsaved() const { return unsavedReading_; }
    SetNumber unsavedNumber(std::size_t index) const
    {
        return setNumber(std::size_t(counts_.questions) + index);
    }

    Counts counts() const;
    // The questions of the text box before line `line` (from 0): a question's number in the game
    // is these and its place in its line.
    std::uint64_t questionsBefore(std::size_t line) const;
    // Broken places, ambiguous and warned questions of one line.
    std::uint64_t warningsOf(std::size_t line) const;
    // The first `most` lines (from 0) with any of them, top down; no more lines once those taken
    // have `warningsAtMost` together.
    std::vector<std::size_t> warnedLines(std::size_t most, std::uint64_t warningsAtMost) const;

    // The whole set as it stands, from the text box's content (`text`, whose lines these are).
    SetReading read(std::string_view text) const { return SetReading(text, unsavedPart_); }

    // The set-wide warnings, from the size of what the next Save writes (the text box's content
    // as "texty.txt" holds it, and the lines the Save adds).
    SetWarnings setWarnings(std::uint64_t contentSize) const;

private:
    struct Line
    {
        std::uint32_t questions = 0, broken = 0, ambiguous = 0, warned = 0;
    };
    std::vector<Line> lines_;
    // The lines with warnings, in rising order: few in most texts, so the first are found at once.
    std::vector<std::size_t> warnedLines_;
    Counts counts_; // the text box's alone
    UnsavedPart unsavedPart_;
    SetReading unsavedReading_;
};

} // namespace zbornik
