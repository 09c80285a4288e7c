// SPDX-License-Identifier: MIT
#include "QuestionSet.h"

#include "GameText.h"
#include "HexImage.h"
#include "Lines.h"

#include <algorithm>

namespace zbornik {

QuestionWarnings questionWarnings(std::string_view line, const Question &q)
{
    QuestionWarnings warnings;
    // Lifeline warnings come from the question's own lifelines; the slot loop below adds bit s for
    // each slot with a byte the game cannot show, and the ambiguity flag is copied from the
    // reading.
    warnings.lifelines = lifelineWarnings(lifelinesOf(line, q));
    // A slot's pad spaces have a code: the whole slot is looked at, without a branch a byte, as
    // `list` asks this of every question of 64 MiB.
    const unsigned char *const record =
        reinterpret_cast<const unsigned char *>(line.data()) + std::size_t(q.column - 1);
    for (int s = 0; s < kSlotCount; ++s) {
        const unsigned char *const slot = record + slotStart(Slot(s));
        unsigned lacking = 0;
        for (std::size_t i = 0; i < slotLength(Slot(s)); ++i)
            lacking |= gameCanShow(slot[i]) ? 0u : 1u;
        // For example, one unshowable byte in slot 2 makes lacking 1 and sets bit 4.
        warnings.unshowable = static_cast<std::uint8_t>(warnings.unshowable | lacking << s);
    }
    warnings.ambiguous = q.ambiguous;
    return warnings;
}

SetCheckReport checkSet(const SetReading &reading, const UsedQuestions *used)
{
    SetCheckReport report;
    report.used = used;
    report.set.reserve(reading.size());
    for (std::size_t i = 0; i < reading.size(); ++i) {
        CheckedQuestion q = checkedQuestion(reading.lineOf(i), reading.question(i), i);
        q.number = reading.number(i);
        report.set.push_back(q);
    }
    report.warnings = checkSet(report.set, used);
    // firstOf has one entry more than there are questions, each starting at warnings.size(), so a
    // question's range [firstOf[i], firstOf[i + 1]) can be read for the last question too.
    report.firstOf.assign(reading.size() + 1, report.warnings.size());
    // Walking down leaves each question with its lowest warning index. The ranges come out right
    // only when warnings are grouped by question in rising order.
    for (std::size_t k = report.warnings.size(); k-- > 0;)
        report.firstOf[report.warnings[k].question] = k;
    // A question without warnings takes the next one's start, so its range is empty. For example,
    // with 3 questions and warnings for questions [0, 0, 2], firstOf goes from [3,3,3,3] to
    // [0,3,2,3] and then to [0,2,2,3].
    for (std::size_t i = reading.size(); i-- > 0;)
        report.firstOf[i] = std::min(report.firstOf[i], report.firstOf[i + 1]);
    return report;
}

std::vector<std::size_t> warnedQuestions(const SetReading &reading, const SetCheckReport &checks)
{
    std::vector<std::size_t> warned;
    for (std::size_t i = 0; i < reading.size(); ++i) {
        // Own warnings are worked out again here for each question; the set's checks count when
        // the question's firstOf range is not empty.
        if (reading.warnings(i).any() || checks.firstOf[i] != checks.firstOf[i + 1])
            warned.push_back(i);
    }
    return warned;
}

std::uint64_t SetWarnings::overflow() const
{
    // The result is never negative: content that fits gives 0, and kImageSize + 10 gives 10.
    return contentSize > kImageSize ? contentSize - kImageSize : 0;
}

SetReading::SetReading(std::string_view text, const UnsavedPart &unsaved) : bytes_(text)
{
    text_ = readText(text);
    // Each piece is appended to unsavedBytes_ at start. One tag and one start are pushed for every
    // question it yields, keeping tags_ and unsavedStarts_ parallel to unsaved_.questions.
    const auto readOne = [&](const std::string &bytes, std::int64_t tag, bool one) {
        const std::size_t before = unsaved_.questions.size();
        const std::size_t start = unsavedBytes_.size();
        readLine(bytes, 0, start, kFillByte, unsaved_);
        unsavedBytes_ += bytes;
        // A record of this run is whole: the reading has it once.
        if (one && unsaved_.questions.size() > before + 1)
            unsaved_.questions.resize(before + 1);
        for (std::size_t i = before; i < unsaved_.questions.size(); ++i) {
            tags_.push_back(tag);
            unsavedStarts_.push_back(start);
        }
    };
    // Lines brought back come first and are untagged; records follow, tagged firstTag, firstTag +
    // 1, and so on.
    for (const std::string &line : unsaved.lines)
        readOne(line, -1, false);
    // A record alone on its line reads one way, whole: only the lines brought back can hold a
    // broken or ambiguous place.
    for (std::size_t r = 0; r < unsaved.records.size(); ++r)
        readOne(unsaved.records[r], unsaved.firstTag + std::int64_t(r), true);
    unsaved_.textLines.clear();
}

SetWarnings SetReading::setWarnings() const
{
    // Counted when asked: `list` never needs it.
    SetWarnings warnings;
    // Each line forEachLine yields counts with 2 for CR LF, so lines of 10 and 5 bytes give 19.
    forEachLine(bytes_, [&](std::string_view line, std::size_t) { warnings.contentSize += line.size() + 2; });
    return warnings;
}

Question SetReading::question(std::size_t index) const
{
    // No bounds check: index must be below size().
    return index < savedCount() ? text_.questions[index] : unsaved_.questions[index - savedCount()];
}

std::string_view SetReading::lineOf(std::size_t index) const
{
    if (index < savedCount()) {
        const Question &q = text_.questions[index];
        // The offset minus the 0-based column is where the line starts. For example, offset 130
        // and column 11 give 120. The view runs on to the end of bytes_, not just to the line's
        // end.
        return bytes_.substr(std::size_t(q.offset - (q.column - 1)));
    }
    // This view also runs from the piece's start to the end of unsavedBytes_.
    return std::string_view(unsavedBytes_).substr(unsavedStarts_[index - savedCount()]);
}

QuestionWarnings SetReading::warnings(std::size_t index) const
{
    const Question q = question(index);
    return questionWarnings(lineOf(index), q);
}

std::int64_t SetReading::tag(std::size_t index) const
{
    return index < savedCount() ? -1 : tags_[index - savedCount()];
}

const Ambiguity *SetReading::ambiguity(std::size_t index) const
{
    const bool saved = index < savedCount();
    const TextReading &reading = saved ? text_ : unsaved_;
    const std::size_t at = saved ? index : index - savedCount();
    // The binary search below needs ambiguities sorted by question, with indices counted within
    // the reading the question belongs to.
    if (!reading.questions[at].ambiguous)
        return nullptr;
    const auto found = std::lower_bound(reading.ambiguities.begin(), reading.ambiguities.end(), at,
                                        [](const Ambiguity &a, std::size_t i) { return a.question < i; });
    return found != reading.ambiguities.end() && found->question == at ? &*found : nullptr;
}

void QuestionSet::replaceLines(std::size_t first, std::size_t removed, const std::vector<std::string> &added)
{
    // Out-of-range arguments are clamped, not refused. With 5 lines, first 7 and removed 3 become
    // first 5 and removed 0, which appends.
    first = std::min(first, lines_.size());
    removed = std::min(removed, lines_.size() - first);
    for (std::size_t i = first; i < first + removed; ++i) {
        counts_.questions -= lines_[i].questions;
        counts_.broken -= lines_[i].broken;
        counts_.ambiguous -= lines_[i].ambiguous;
        counts_.warned -= lines_[i].warned;
    }
    std::vector<Line> now(added.size());
    TextReading reading;
    for (std::size_t k = 0; k < added.size(); ++k) {
        // One reading is reused for every added line, and it is cleared so that no line's counts
        // include the previous line's.
        reading.questions.clear();
        reading.broken.clear();
        reading.ambiguities.clear();
        reading.textLines.clear();
        // Whether a line reads as whole records, and what its questions warn of, does not hang
        // on the lines above it.
        readLine(added[k], 1, 0, kFillByte, reading);
        Line &line = now[k];
        line.questions = std::uint32_t(reading.questions.size());
        line.broken = std::uint32_t(reading.broken.size());
        line.ambiguous = std::uint32_t(reading.ambiguities.size());
        for (const Question &q : reading.questions)
            line.warned += questionWarnings(added[k], q).ownWarnings() ? 1 : 0;
        counts_.questions += line.questions;
        counts_.broken += line.broken;
        counts_.ambiguous += line.ambiguous;
        counts_.warned += line.warned;
    }
    // Most changes are one line for one: nothing moves.
    if (removed == added.size()) {
        std::copy(now.begin(), now.end(), lines_.begin() + std::ptrdiff_t(first));
    } else {
        lines_.erase(lines_.begin() + std::ptrdiff_t(first),
                     lines_.begin() + std::ptrdiff_t(first + removed));
        lines_.insert(lines_.begin() + std::ptrdiff_t(first), now.begin(), now.end());
    }
    // [from, to) are the warned lines among those replaced. from and to are found before any index
    // shifts, so they still match the old numbering.
    const auto from = std::lower_bound(warnedLines_.begin(), warnedLines_.end(), first);
    auto to = std::lower_bound(from, warnedLines_.end(), first + removed);
    const std::ptrdiff_t moved = std::ptrdiff_t(added.size()) - std::ptrdiff_t(removed);
    if (moved != 0) {
        for (auto it = to; it != warnedLines_.end(); ++it)
            *it = std::size_t(std::ptrdiff_t(*it) + moved);
    }
    std::vector<std::size_t> warnedNow;
    for (std::size_t k = 0; k < now.size(); ++k) {
        if (now[k].broken + now[k].ambiguous + now[k].warned > 0)
            warnedNow.push_back(first + k);
    }
    const std::ptrdiff_t at = from - warnedLines_.begin();
    if (std::size_t(to - from) == warnedNow.size()) {
        std::copy(warnedNow.begin(), warnedNow.end(), warnedLines_.begin() + at);
    } else {
        to = warnedLines_.erase(warnedLines_.begin() + at, to);
        warnedLines_.insert(to, warnedNow.begin(), warnedNow.end());
    }
}

void QuestionSet::setUnsaved(UnsavedPart unsaved)
{
    unsavedPart_ = std::move(unsaved);
    // The reading is built from the member, since the parameter has just been moved from. Its text
    // is empty, so every question it holds is unsaved.
    unsavedReading_ = SetReading({}, unsavedPart_);
}

QuestionSet::Counts QuestionSet::counts() const
{
    Counts counts = counts_;
    // counts_ stays the text box's alone, which unsavedNumber relies on to number unsaved
    // questions after the text box's.
    counts.unsaved = unsavedReading_.size();
    counts.questions += counts.unsaved;
    return counts;
}

std::uint64_t QuestionSet::questionsBefore(std::size_t line) const
{
    std::uint64_t before = 0;
    // This is a linear sum, so its cost grows with the line; lines past the end add nothing.
    for (std::size_t i = 0; i < line && i < lines_.size(); ++i)
        before += lines_[i].questions;
    return before;
}

std::uint64_t QuestionSet::warningsOf(std::size_t line) const
{
    if (line >= lines_.size())
        return 0;
    const Line &l = lines_[line];
    return std::uint64_t(l.broken) + l.ambiguous + l.warned;
}

std::vector<std::size_t> QuestionSet::warnedLines(std::size_t most, std::uint64_t warningsAtMost) const
{
    std::vector<std::size_t> found;
    std::uint64_t taken = 0;
    // The limit is checked before each take, so the last line taken can pass warningsAtMost. With
    // a limit of 5, lines with 3 and 4 warnings are both returned.
    for (std::size_t i = 0; i < warnedLines_.size() && found.size() < most && taken < warningsAtMost; ++i) {
        found.push_back(warnedLines_[i]);
        taken += warningsOf(warnedLines_[i]);
    }
    return found;
}

SetWarnings QuestionSet::setWarnings(std::uint64_t contentSize) const
{
    SetWarnings warnings;
    // Nothing is counted here: the caller supplies the size of what the next Save writes.
    warnings.contentSize = contentSize;
    return warnings;
}

} // namespace zbornik
