// SPDX-License-Identifier: MIT
#include "Correction.h"

#include "SetReader.h"

#include <algorithm>
#include <string_view>

namespace zbornik {

EntryStash EntryStash::take(const EntryForm &form)
{
    EntryStash stash;
    // Copies each field and mark by index, as the form holds it now.
    for (int f = 0; f < kFieldCount; ++f)
        stash.fields[std::size_t(f)] = form.fieldText(static_cast<Field>(f));
    for (int m = 0; m < kMarkCount; ++m)
        stash.marks[std::size_t(m)] = form.isMarked(static_cast<Mark>(m));
    return stash;
}

bool EntryStash::untouched() const
{
    for (std::size_t f = 0; f < fields.size(); ++f) {
        // A field counts as begun only when it is neither empty nor equal to its reset text: an
        // answer that holds only its prefix is untouched.
        if (!fields[f].isEmpty() && fields[f] != kFieldInfo[f].resetText)
            return false;
    }
    return std::none_of(marks.cbegin(), marks.cend(), [](bool marked) { return marked; });
}

void EntryStash::putBack(EntryForm &form) const
{
    for (int f = 0; f < kFieldCount; ++f)
        form.setFieldText(static_cast<Field>(f), fields[std::size_t(f)]);
    // Clearing all first, then setting, leaves exactly the stashed marks under the rule that one
    // correct answer clears the others.
    for (int m = 0; m < kMarkCount; ++m)
        form.clearMark(static_cast<Mark>(m));
    for (int m = 0; m < kMarkCount; ++m) {
        if (marks[std::size_t(m)])
            form.setMark(static_cast<Mark>(m), true);
    }
}

std::optional<EntryStash> entryOfRecord(const QByteArray &record)
{
    const std::string_view line(record.constData(), std::size_t(record.size()));
    TextReading reading;
    readLine(line, 1, 0, kFillByte, reading);
    // Refused unless the line gives exactly one question, nothing broken, and that question ends
    // at the line's end: two records, or trailing bytes, give nothing.
    if (reading.questions.size() != 1 || !reading.broken.empty() ||
        reading.questions[0].length != line.size())
        return std::nullopt;
    const Question &q = reading.questions[0];
    EntryStash entry;
    const auto bytes = [](std::string_view text) { return QByteArray(text.data(), qsizetype(text.size())); };
    // The six record slots fill Edit1 to Edit6 in slot order.
    const Field slots[kSlotCount] = {Field::Edit1, Field::Edit2, Field::Edit3,
                                     Field::Edit4, Field::Edit5, Field::Edit6};
    for (int s = 0; s < kSlotCount; ++s)
        entry.fields[std::size_t(slots[s])] = bytes(recordField(line, q, static_cast<Slot>(s)));
    const std::string_view digits = percentages(line, q).digits;
    // Two digits a field from Edit7 on; fewer digits leave the later fields empty, e.g. "402515"
    // gives "40", "25", "15" and an empty Edit10.
    for (std::size_t i = 0; i < 4; ++i) {
        if (2 * i < digits.size())
            entry.fields[std::size_t(Field::Edit7) + i] = bytes(digits.substr(2 * i, 2));
    }
    // Bit i of the 50:50 set marks CheckBox1 + i, bit 0 being A.
    for (int i = 0; i < 4; ++i)
        entry.marks[std::size_t(Mark::CheckBox1) + std::size_t(i)] = (q.fiftyFifty >> i) & 1;
    // The stash starts with no mark set, so exactly one correct mark is set, counted from
    // RadioButton1.
    entry.marks[std::size_t(Mark::RadioButton1) + q.correct] = true;
    return entry;
}

} // namespace zbornik
