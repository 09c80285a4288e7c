// SPDX-License-Identifier: MIT
// Reads a question text back as its questions: the records a Save writes, back to back in each
// line, where a hand edit broke one, and lines that hold none.
#pragma once

#include "CodeTable.h"
#include "Lifelines.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zbornik {

// The record: the question padded to 64, the answers A to D and the phone-a-friend text padded
// to 16 each, then 1 to 8 percentage digits, 1 to 4 50:50 letters in rising order, the correct
// letter.
inline constexpr std::size_t kQuestionSlot = 64;
inline constexpr std::size_t kAnswerSlot = 16;
inline constexpr std::size_t kFixedLength = kQuestionSlot + 5 * kAnswerSlot;
inline constexpr std::size_t kMaxPercentDigits = 8;
inline constexpr std::size_t kMinRecordLength = kFixedLength + 1 + 1 + 1;
inline constexpr std::size_t kMaxRecordLength = kFixedLength + kMaxPercentDigits + 4 + 1;
inline constexpr int kQuestionsPerSeries = 15;
inline constexpr int kSeriesPerSet = 14;
inline constexpr int kSetSize = kQuestionsPerSeries * kSeriesPerSet;

// The largest text the reader's users take whole, as Load does.
inline constexpr std::uint64_t kMaxTextBytes = std::uint64_t(64) * 1024 * 1024;

enum class Slot : std::uint8_t { Question, AnswerA, AnswerB, AnswerC, AnswerD, Friend };
inline constexpr int kSlotCount = 6;
inline constexpr std::size_t slotStart(Slot slot)
{
    return slot == Slot::Question ? 0 : kQuestionSlot + (std::size_t(slot) - 1) * kAnswerSlot;
}
inline constexpr std::size_t slotLength(Slot slot)
{
    return slot == Slot::Question ? kQuestionSlot : kAnswerSlot;
}

// One whole record. Small and flat, so that a model can hold one per question: its texts are
// read from the line on demand (recordField, gameView).
struct Question
{
    std::uint64_t offset = 0;    // its first character in the text, from 0
    std::uint64_t line = 0;      // from 1
    std::uint64_t column = 0;    // from 1, in bytes
    std::uint16_t length = 0;    // kMinRecordLength to kMaxRecordLength
    std::uint8_t digits = 0;     // percentage digits
    std::uint8_t fiftyFifty = 0; // bit 0 A ... bit 3 D
    std::uint8_t correct = 0;    // 0 A ... 3 D
    // The byte the image holds just before the record: what a character without a glyph at its
    // start repeats.
    unsigned char carriedBefore = kFillByte;
    bool ambiguous = false; // its other readings are in TextReading::ambiguities
};

// One way to read the letters at a record's end.
struct LetterReading
{
    std::uint8_t fiftyFifty = 0;
    std::uint8_t correct = 0;
    std::uint16_t length = 0; // the record's length under this reading
};

// A question whose letters run into the next record more than one way that all read the rest
// of the line as well. readings[0] is the one its Question holds and the rest of the line was
// read by.
struct Ambiguity
{
    std::size_t question = 0; // index in TextReading::questions
    std::vector<LetterReading> readings;
};

enum class Fault : std::uint8_t {
    TooShort,          // the line ends before a record could
    NoPercentages,     // no digit after the 144 fixed characters
    TooManyDigits,     // more than 8 digits there
    NoLetters,         // fewer than two letters A to D after the digits
    LettersOutOfOrder, // the 50:50 letters are not in rising order
    Shifted,           // a field one or more characters too long or short: the rest moved with it
    NotARecord,        // characters between records that are no record
};

// A stretch of a line that reads as no record, and why.
struct Broken
{
    std::uint64_t offset = 0; // the stretch's first character in the text
    std::uint64_t line = 0;
    std::uint64_t column = 0; // of its first character, from 1
    std::uint64_t length = 0;
    std::uint64_t at = 0; // the column the reason points at, from 1
    Fault fault = Fault::NotARecord;
    // Shifted: how many characters too many (negative: too few), and the field that has them;
    // Slot count (kSlotCount) when no prefix tells which.
    int shift = 0;
    int field = kSlotCount;
    std::size_t inLine = 0;          // which record of its line, from 1
    std::size_t questionsBefore = 0; // whole questions before it in the text
};

struct TextReading
{
    std::vector<Question> questions;
    std::vector<Ambiguity> ambiguities;
    std::vector<Broken> broken;
    // Lines that hold no record at all, and are not empty. A text of lines of one character has
    // one for every two bytes: kept in pieces of 32 bits, never copied whole to grow.
    std::deque<std::uint32_t> textLines;
    std::uint64_t lines = 0;

    bool whole() const { return broken.empty() && ambiguities.empty(); }
};

// Reads one line, its bytes without the line break, standing at lineNumber (from 1) and offset
// in the text, and appends what it finds to `into`. carriedBefore is the image's byte before the
// line (carriedAfter of the lines above; kFillByte for the first). A window re-reads only the
// line that changed with this, into a reading of its own.
void readLine(std::string_view line, std::uint64_t lineNumber, std::uint64_t offset,
              unsigned char carriedBefore, TextReading &into);

// A whole text with CR LF, LF or CR line ends, each a break as Load reads it.
TextReading readText(std::string_view text);

// The image's byte after bytes that follow a position which produced carried.
unsigned char carriedAfter(std::string_view bytes, unsigned char carried);

// Where a question stands in the set: series and question from 1, 15 questions a series; past
// the fourteenth series the count goes on.
struct SetNumber
{
    int series = 1;
    int question = 1;
};
inline SetNumber setNumber(std::size_t index)
{
    return {int(index / kQuestionsPerSeries) + 1, int(index % kQuestionsPerSeries) + 1};
}

// The prize of a question (1 to 15 in its series), in SK.
long prizeOf(int questionInSeries);

// A field's text as typed: its slot without the pad spaces after it. `line` is the question's line.
std::string_view recordField(std::string_view line, const Question &q, Slot slot);

// The percentage digits as they stand, and each percentage where the count of digits allows
// only one split (8 digits: 2 each; 1 digit: A alone, B to D empty).
struct Percentages
{
    std::string_view digits;
    bool knownEach = false;
    std::array<std::string_view, 4> each{}; // when knownEach
};
Percentages percentages(std::string_view line, const Question &q);

// The lifelines as the record marks them, for lifelineWarnings.
Lifelines lifelinesOf(std::string_view line, const Question &q);

// What the game shows for each field, in Slot order: the slot with its pad, through the code
// table, carrying from the byte before as the image does.
std::array<std::string, kSlotCount> gameView(std::string_view line, const Question &q);

// The letters of a bit set, "AC".
std::string letters(std::uint8_t set);

} // namespace zbornik
