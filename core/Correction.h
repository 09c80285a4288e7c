// SPDX-License-Identifier: MIT
// Correcting a question already in the set: its record back into the entry fields, and what the
// operator was typing kept aside meanwhile, so that the same checks and the same record composer
// serve a correction as an accept.
#pragma once

#include "EntryForm.h"

#include <array>
#include <optional>
#include <QByteArray>

namespace zbornik {

// Every field and mark of an entry, as they stood.
struct EntryStash
{
    std::array<QByteArray, kFieldCount> fields;
    std::array<bool, kMarkCount> marks{};

    static EntryStash take(const EntryForm &form);
    // Nothing begun: every field empty or as the reset leaves it, and no mark set.
    bool untouched() const;
    // Puts the fields and marks back; a mark set on the form and not in the stash is cleared.
    void putBack(EntryForm &form) const;
};

// What the fields and marks hold for one whole record: every field without its pad, the
// percentage digits two to a field from A on (an accept of that entry writes the same digits),
// the 50:50 and correct marks. Nothing when `record` is not one whole record.
std::optional<EntryStash> entryOfRecord(const QByteArray &record);

} // namespace zbornik
