// SPDX-License-Identifier: MIT
#include "DiffReport.h"

#include "GameText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace zbornik {

namespace {

// Each row has six cells: the change, the old and new number (or the first and last address), the
// field (or the count of differing bytes), and the old and new text.
constexpr std::size_t kColumns = 6;
// A longer run shows its first 40 bytes and then "...", so a run of 50 bytes prints 40 characters
// and the dots.
constexpr std::size_t kBytesShown = 40;
using Row = std::array<std::string, kColumns>;

// Gives the word in the report's first column; a value outside the four cases gives an empty cell.
const char *changeName(Change change)
{
    switch (change) {
    case Change::Added: return "added";
    case Change::Removed: return "removed";
    case Change::Moved: return "moved";
    case Change::Changed: return "changed";
    }
    return "";
}

// Four hex digits at least, zero-padded: 300 gives "0x012C".
std::string address(std::size_t p)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04zX", p);
    return text;
}

// Reads the same range from whichever image it is given, so the before and after cells of one run
// cover the same addresses.
std::string shownBytes(const Image &image, const ByteRun &run)
{
    std::string text;
    for (std::size_t p = run.first; p < run.first + std::min(run.length, kBytesShown); ++p)
        text += shownCharacter(image[p]);
    if (run.length > kBytesShown)
        text += "...";
    return text;
}

// A tab becomes backslash-t so it cannot split a cell. A backslash is doubled so that an escaped
// tab can be told apart from a typed backslash followed by t.
std::string tsvField(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string gameNumber(std::size_t index)
{
    const SetNumber n = setNumber(index);
    return std::to_string(n.series) + "/" + std::to_string(n.question);
}

std::string diffReport(const ShownSet &before, const ShownSet &after, const SetChanges &changes, bool tsv)
{
    // The header is always the first row, so a size of 1 later means that no change was added.
    std::vector<Row> rows{{"change", "old", "new", "field", "old text", "new text"}};
    constexpr std::size_t kNone = QuestionChange::kNone;
    for (const QuestionChange &c : changes.questions) {
        // kNone marks a side that does not exist, such as the before side of an added question;
        // its cells stay empty.
        const std::string old = c.before == kNone ? std::string() : gameNumber(c.before);
        const std::string now = c.after == kNone ? std::string() : gameNumber(c.after);
        const std::string oldQuestion =
            c.before == kNone ? std::string() : before.questions[c.before].fields[0];
        const std::string newQuestion = c.after == kNone ? std::string() : after.questions[c.after].fields[0];
        // Added, removed and moved questions get one row, which shows field 0 (the question text)
        // from each side that exists.
        if (c.change != Change::Changed) {
            rows.push_back({changeName(c.change), old, now, shownFieldName(0), oldQuestion, newQuestion});
            continue;
        }
        // A changed question gets one row per changed field index, each indexing both sides, so
        // both before and after must be set here.
        for (const int f : c.fields)
            rows.push_back({changeName(c.change), old, now, shownFieldName(f),
                            before.questions[c.before].fields[std::size_t(f)],
                            after.questions[c.after].fields[std::size_t(f)]});
    }
    // The last address is inclusive: a run at 0x10 of length 4 reads "0x0010" to "0x0013".
    for (const ByteRun &run : changes.bytes)
        rows.push_back({"bytes", address(run.first), address(run.first + run.length - 1),
                        std::to_string(run.count), shownBytes(before.image, run),
                        shownBytes(after.image, run)});

    std::string out;
    if (rows.size() == 1)
        return out;
    if (tsv) {
        for (const Row &row : rows) {
            for (std::size_t i = 0; i < kColumns; ++i)
                out += (i > 0 ? "\t" : "") + tsvField(row[i]);
            out += '\n';
        }
        return out;
    }
    // Each width is the longest cell of its column, header included, counted in bytes.
    std::array<std::size_t, kColumns> width{};
    for (const Row &row : rows) {
        for (std::size_t i = 0; i < kColumns; ++i)
            width[i] = std::max(width[i], row[i].size());
    }
    for (const Row &row : rows) {
        std::string line;
        for (std::size_t i = 0; i < kColumns; ++i) {
            line += row[i];
            // Each cell except the last is padded to its column width plus two spaces.
            if (i + 1 < kColumns)
                line += std::string(width[i] - row[i].size() + 2, ' ');
        }
        // Empty trailing cells would otherwise leave padding at the end of the line.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + '\n';
    }
    return out;
}

} // namespace zbornik
