// SPDX-License-Identifier: MIT
// Two states of a set compared as the game will show them: which questions were added, taken
// out, moved to another number or changed, and which bytes of the image differ. Either state may
// be a text or an image read back, so that what was burnt can be compared with what is typed now.
#pragma once

#include "HexImage.h"
#include "HexReader.h"
#include "SetReader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zbornik {

// What a question compares by, one field a Slot and then the percentage digits, the 50:50
// letters and the correct letter.
inline constexpr int kShownFieldCount = kSlotCount + 3;
inline constexpr int kDigitsField = kSlotCount;
inline constexpr int kFiftyFiftyField = kSlotCount + 1;
inline constexpr int kCorrectField = kSlotCount + 2;

// One question as the game shows it: every field without the spaces after it.
struct ShownQuestion
{
    std::array<std::string, kShownFieldCount> fields;
    std::uint64_t line = 0;   // where it stands in its text, from 1; in an image, 0
    std::uint64_t column = 0; // in its line, or its address in an image plus 1

    bool operator==(const ShownQuestion &other) const { return fields == other.fields; }
};

struct ShownSet
{
    std::vector<ShownQuestion> questions; // in the order of the set, so numbered by index
    Image image{};
};

// A text as Load takes it (any line ends): its questions through the code table, and the image
// Save makes of it. A text longer than the image keeps all of its questions.
ShownSet shownSetOfText(std::string_view text);

// An image read back: its bytes are the characters the game draws, and each line break of the
// text it was made of stands there as two positions repeating the byte before them. A stretch that
// reads as no record, between the breaks, holds no question.
ShownSet shownSetOfImage(const Image &image);

// A file's bytes as a set: an Intel HEX image (read as `verify` reads one) when its first byte
// is ':', which no question starts a line of the window's texts with; else a text. Returns the
// HEX's faults; when there are any, `set` is left as it was.
std::vector<HexFault> shownSetOfFile(std::string_view bytes, ShownSet &set);

enum class Change : std::uint8_t { Added, Removed, Moved, Changed };

struct QuestionChange
{
    static constexpr std::size_t kNone = std::size_t(-1);
    Change change = Change::Changed;
    std::size_t before = kNone; // index in the old set
    std::size_t after = kNone;  // index in the new set
    std::vector<int> fields;    // Changed: the fields that differ, in field order
};

// A stretch of the image from the first to the last of some bytes that differ, with fewer than
// 16 equal bytes between any two of them.
struct ByteRun
{
    std::size_t first = 0;
    std::size_t length = 0; // addresses from first on
    std::size_t count = 0;  // bytes among them that differ
};

struct SetChanges
{
    // By the new set's number, a question taken out where it stood in the old one.
    std::vector<QuestionChange> questions;
    std::vector<ByteRun> bytes;
    bool none() const { return questions.empty() && bytes.empty(); }
};

// Equal questions are paired first, in order (a pair at another number has moved); then the
// rest with the same question, in order; then the rest at the same number, as changed. What is
// left was taken out of the old set or added to the new one.
SetChanges compareSets(const ShownSet &before, const ShownSet &after);

// "question", "A" ... "D", "phone-a-friend", "percentages", "50:50", "correct".
const char *shownFieldName(int field);

} // namespace zbornik
