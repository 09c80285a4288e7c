// SPDX-License-Identifier: MIT
#include "EntryForm.h"

namespace zbornik {

// Each field gets its reset text through setFieldText, so the counters are filled as well: Edit2
// starts as "a)" with a counter of 14. The marks start all cleared.
EntryRecord::EntryRecord() : prizeCaption(QStringLiteral("Prva otazka za 500 SK"))
{
    for (int i = 0; i < kFieldCount; ++i)
        setFieldText(static_cast<Field>(i), QByteArray(kFieldInfo[static_cast<std::size_t>(i)].resetText));
}

QByteArray EntryRecord::fieldText(Field field) const
{
    return fields[static_cast<std::size_t>(field)];
}

void EntryRecord::setFieldText(Field field, const QByteArray &text)
{
    // A field holds no more than its capacity, as the window's fields do.
    const QByteArray held = text.left(info(field).capacity);
    fields[static_cast<std::size_t>(field)] = held;
    // The counter is taken from the length actually held, so a 20-byte answer cut to 16 shows 0
    // left, never -4.
    counters[static_cast<std::size_t>(field)] = zbornik::counterCaption(field, held.size());
}

QString EntryRecord::counterCaption(Field field) const
{
    return counters[static_cast<std::size_t>(field)];
}

bool EntryRecord::isMarked(Mark mark) const
{
    return marks[static_cast<std::size_t>(mark)];
}

void EntryRecord::clearMark(Mark mark)
{
    marks[static_cast<std::size_t>(mark)] = false;
}

void EntryRecord::setMark(Mark mark, bool on)
{
    // The radio buttons are one group: setting one clears the others.
    if (on && mark >= Mark::RadioButton1) {
        // Only the four radio buttons are cleared, and only when one is set. A check box, or a
        // radio button set to false, touches no other mark.
        for (int r = static_cast<int>(Mark::RadioButton1); r <= static_cast<int>(Mark::RadioButton4); ++r)
            marks[static_cast<std::size_t>(r)] = false;
    }
    marks[static_cast<std::size_t>(mark)] = on;
}

void EntryRecord::setPrizeCaption(const QString &caption)
{
    prizeCaption = caption;
}

void EntryRecord::showMessage(const QString &text)
{
    // Messages are collected in order instead of shown, so the caller reads every box an accept
    // would have opened.
    messages.append(text);
}

void EntryRecord::focusField(Field field)
{
    // A field and a mark both end up as a control name in `focused`, taken from kFieldInfo or
    // kMarkNames.
    focused = QLatin1String(info(field).field);
}

void EntryRecord::focusMark(Mark mark)
{
    focused = QLatin1String(kMarkNames[static_cast<std::size_t>(mark)]);
}

} // namespace zbornik
