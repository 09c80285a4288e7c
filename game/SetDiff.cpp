// SPDX-License-Identifier: MIT
#include "SetDiff.h"

#include "GameText.h"
#include "Lines.h"

#include <algorithm>
#include <map>
#include <optional>

namespace zbornik {

namespace {

constexpr std::size_t kRunGap = 16;

void dropTrailingSpaces(std::string &text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
}

ShownQuestion shownQuestion(std::string_view line, const Question &q,
                            const std::array<std::string, kSlotCount> &shown)
{
    ShownQuestion result;
    for (int s = 0; s < kSlotCount; ++s) {
        result.fields[std::size_t(s)] = shown[std::size_t(s)];
        // A letter without a glyph at a field's end repeats the space before it.
        dropTrailingSpaces(result.fields[std::size_t(s)]);
    }
    result.fields[kDigitsField] = std::string(percentages(line, q).digits);
    result.fields[kFiftyFiftyField] = letters(q.fiftyFifty);
    result.fields[kCorrectField] = std::string(1, char('A' + q.correct));
    result.line = q.line;
    result.column = q.column;
    return result;
}

// The reader's questions of one stretch of the image, each where it stands.
void addQuestions(std::string_view shown, std::size_t start, const TextReading &reading, std::size_t count,
                  std::vector<ShownQuestion> &into)
{
    const std::string_view stretch = shown.substr(start);
    for (std::size_t i = 0; i < count; ++i) {
        const Question &q = reading.questions[i];
        std::array<std::string, kSlotCount> fields;
        for (int s = 0; s < kSlotCount; ++s)
            fields[std::size_t(s)] = std::string(recordField(stretch, q, Slot(s)));
        ShownQuestion question = shownQuestion(stretch, q, fields);
        question.line = 0;
        question.column = q.offset + 1;
        into.push_back(std::move(question));
    }
}

TextReading readStretch(std::string_view shown, std::size_t start, std::size_t end)
{
    TextReading reading;
    readLine(shown.substr(start, end - start), 1, start, kFillByte, reading);
    return reading;
}

} // namespace

ShownSet shownSetOfText(std::string_view text)
{
    ShownSet set;
    const TextReading reading = readText(text);
    set.questions.reserve(reading.questions.size());
    for (const Question &q : reading.questions) {
        const std::string_view line = text.substr(std::size_t(q.offset - (q.column - 1)));
        set.questions.push_back(shownQuestion(line, q, gameView(line, q)));
    }
    set.image = mapImage(normalizeLineEnds(text.substr(0, std::min(text.size(), 2 * kImageSize)), "\r\n"));
    return set;
}

ShownSet shownSetOfImage(const Image &image)
{
    ShownSet set;
    set.image = image;
    std::string shownBytes(kImageSize, ' ');
    for (std::size_t p = 0; p < kImageSize; ++p)
        shownBytes[p] = shownCharacter(image[p]);
    const std::string_view shown = shownBytes;
    // The fill after the text holds no record.
    const std::size_t last = shown.find_last_not_of(' ');
    const std::size_t end = last == std::string_view::npos ? 0 : last + 1;
    // A line break is two positions repeating the byte before them: the fill byte at the start.
    const auto breakAt = [&](std::size_t k) {
        const char carried = k == 0 ? char(kFillByte) : shown[k - 1];
        return k + 1 < kImageSize && shown[k] == carried && shown[k + 1] == carried;
    };
    // Beyond this a line of the text that held no record is not looked for: each place is a read.
    constexpr std::size_t kLongestSearch = 2 * kMaxRecordLength + 2;
    // Empty lines in a row looked past for the record after them.
    constexpr int kEmptyLinesLooked = 8;

    std::size_t pos = 0;
    while (pos < end) {
        // Read on as one line: the records up to the first break come out whole, the one after it
        // reads as a broken stretch.
        const TextReading rest = readStretch(shown, pos, end);
        const std::uint64_t brokenAt = rest.broken.empty() ? end : rest.broken.front().offset;
        std::size_t good = 0;
        while (good < rest.questions.size() && rest.questions[good].offset < brokenAt)
            ++good;
        if (rest.broken.empty()) {
            addQuestions(shown, pos, rest, good, set.questions);
            break;
        }
        // The last good record's letters may have been read into the break after it: it is
        // read again with the line that ends it.
        const std::size_t keep = good > 0 ? good - 1 : 0;
        addQuestions(shown, pos, rest, keep, set.questions);
        const std::size_t from = good > 0 ? std::size_t(rest.questions[keep].offset) : pos;
        const Broken &broken = rest.broken.front();
        const std::size_t brokenEnd = std::size_t(broken.offset + broken.length);
        const std::size_t limit = std::min({brokenEnd + 2, end, from + kLongestSearch});
        // The line ends where it reads whole and the next line starts as a line can: with a
        // record, a break, or the end. Where the letters and the break are the same letter
        // ("AC" "D", the break "DD", then "Datum" shown "DDtum"), only one place does both.
        // A record starts at p: read alone, with none of a next one it could be blamed for.
        const auto recordAt = [&](std::size_t p) {
            const TextReading ahead = readStretch(shown, p, std::min(end, p + kMaxRecordLength));
            return !ahead.questions.empty() && ahead.questions.front().offset == p;
        };
        // How well what follows a line ending at k starts one: 3 a record or the end, 2 empty lines
        // and then one, 1 empty lines and then something else, 0 anything else.
        const auto nextStarts = [&](std::size_t k) {
            std::size_t next = k + 2;
            if (next >= end || recordAt(next))
                return 3;
            if (!breakAt(next))
                return 0;
            // A record may start with the letter the breaks repeat: looked for after each.
            for (int lines = 0; lines < kEmptyLinesLooked && breakAt(next); ++lines) {
                next += 2;
                if (next >= end || recordAt(next))
                    return 2;
            }
            return 1;
        };
        std::optional<std::size_t> lineEnd; // a line of records, the best start after it
        int lineEndStarts = -1;
        std::optional<std::size_t> textLine; // a line without a record, a record after it
        for (std::size_t k = from; k <= limit; ++k) {
            if (!breakAt(k))
                continue;
            const TextReading line = readStretch(shown, from, k);
            if (!line.broken.empty())
                continue;
            const int starts = nextStarts(k);
            if (!line.questions.empty()) {
                if (starts >= lineEndStarts) {
                    lineEnd = k;
                    lineEndStarts = starts;
                }
            } else if (starts >= 2 && !textLine) {
                textLine = k;
            }
        }
        // A line of records before a line that is neither (a broken record, a long note) still
        // ends; the start of a record's pad that reads as a note does not.
        if (lineEnd && lineEndStarts < 2 && textLine)
            lineEnd.reset();
        bool ended = false;
        if (lineEnd) {
            const TextReading line = readStretch(shown, from, *lineEnd);
            addQuestions(shown, from, line, line.questions.size(), set.questions);
            pos = *lineEnd + 2;
            ended = true;
        } else if (textLine) {
            pos = *textLine + 2;
            ended = true;
        }
        if (!ended) {
            // No line ends there: the good records stand, the broken stretch holds none.
            if (good > keep) {
                const TextReading last = readStretch(shown, from, std::size_t(brokenAt));
                addQuestions(shown, from, last, std::min<std::size_t>(last.questions.size(), 1),
                             set.questions);
            }
            pos = std::max(brokenEnd, pos + 1);
        }
    }
    return set;
}

std::vector<HexFault> shownSetOfFile(std::string_view bytes, ShownSet &set)
{
    if (bytes.empty() || bytes.front() != ':') {
        set = shownSetOfText(bytes);
        return {};
    }
    HexReader reader(false);
    reader.feed(bytes);
    reader.finish();
    if (reader.whole())
        set = shownSetOfImage(reader.image());
    return reader.faults();
}

SetChanges compareSets(const ShownSet &before, const ShownSet &after)
{
    SetChanges changes;
    constexpr std::size_t kNone = QuestionChange::kNone;
    std::vector<std::size_t> pairOfAfter(after.questions.size(), kNone);
    std::vector<std::size_t> pairOfBefore(before.questions.size(), kNone);

    // Pairs the unpaired questions whose key is the same, each with the first of the old ones.
    const auto pairBy = [&](auto key) {
        std::map<decltype(key(before.questions.front())), std::vector<std::size_t>> waiting;
        for (std::size_t i = before.questions.size(); i-- > 0;) {
            if (pairOfBefore[i] == kNone)
                waiting[key(before.questions[i])].push_back(i);
        }
        for (std::size_t j = 0; j < after.questions.size(); ++j) {
            if (pairOfAfter[j] != kNone)
                continue;
            const auto found = waiting.find(key(after.questions[j]));
            if (found == waiting.end() || found->second.empty())
                continue;
            pairOfAfter[j] = found->second.back();
            pairOfBefore[found->second.back()] = j;
            found->second.pop_back();
        }
    };
    // A question that stands as it was stays where it was, even when a copy of it stands elsewhere.
    for (std::size_t j = 0; j < after.questions.size() && j < before.questions.size(); ++j) {
        if (after.questions[j] == before.questions[j]) {
            pairOfAfter[j] = j;
            pairOfBefore[j] = j;
        }
    }
    if (!before.questions.empty()) {
        pairBy([](const ShownQuestion &q) { return q.fields; });
        pairBy([](const ShownQuestion &q) { return q.fields[0]; });
    }
    for (std::size_t j = 0; j < after.questions.size() && j < before.questions.size(); ++j) {
        if (pairOfAfter[j] == kNone && pairOfBefore[j] == kNone) {
            pairOfAfter[j] = j;
            pairOfBefore[j] = j;
        }
    }

    for (std::size_t j = 0; j < after.questions.size(); ++j) {
        const std::size_t i = pairOfAfter[j];
        QuestionChange change;
        change.after = j;
        change.before = i;
        if (i == kNone) {
            change.change = Change::Added;
        } else {
            for (int f = 0; f < kShownFieldCount; ++f) {
                if (before.questions[i].fields[std::size_t(f)] != after.questions[j].fields[std::size_t(f)])
                    change.fields.push_back(f);
            }
            if (!change.fields.empty())
                change.change = Change::Changed;
            else if (i != j)
                change.change = Change::Moved;
            else
                continue;
        }
        changes.questions.push_back(std::move(change));
    }
    // Each question taken out goes where it stood, before the new set's question of that number.
    std::vector<QuestionChange> merged;
    merged.reserve(changes.questions.size());
    auto next = changes.questions.begin();
    for (std::size_t i = 0; i < before.questions.size(); ++i) {
        if (pairOfBefore[i] != kNone)
            continue;
        for (; next != changes.questions.end() && next->after < i; ++next)
            merged.push_back(std::move(*next));
        QuestionChange removed;
        removed.change = Change::Removed;
        removed.before = i;
        merged.push_back(std::move(removed));
    }
    for (; next != changes.questions.end(); ++next)
        merged.push_back(std::move(*next));
    changes.questions = std::move(merged);

    // A few equal bytes do not part a run: an edited word is one run, not one a letter.
    for (std::size_t p = 0; p < kImageSize; ++p) {
        if (before.image[p] == after.image[p])
            continue;
        ByteRun *last = changes.bytes.empty() ? nullptr : &changes.bytes.back();
        if (last && p - (last->first + last->length) < kRunGap) {
            last->length = p + 1 - last->first;
            ++last->count;
        } else {
            changes.bytes.push_back({p, 1, 1});
        }
    }
    return changes;
}

const char *shownFieldName(int field)
{
    static const char *const kNames[kShownFieldCount] = {
        "question", "A", "B", "C", "D", "phone-a-friend", "percentages", "50:50", "correct"};
    return field >= 0 && field < kShownFieldCount ? kNames[field] : "";
}

} // namespace zbornik
