// SPDX-License-Identifier: MIT
// The accept-question command, which checks an entry and hands its record to the entry state.
#pragma once

#include "EntryForm.h"
#include "EntryState.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zbornik {

// Label1's caption while question `questionNumber` (1 to 15) of a series is being entered.
QString prizeCaption(int questionNumber);

QString seriesMessage(int seriesNumber);
extern const QString kMsgIncomplete;
extern const QString kMsgMarkAnswer;
extern const QString kMsgSetComplete;

// Why an entry cannot be accepted, and what the keyboard goes to once the message is closed.
struct Refusal
{
    QString message;
    std::optional<Field> field; // else `mark`
    Mark mark = Mark::CheckBox1;
};

// What a refusal is about in the import's words, "Odpoved B je prazdna", for the control the
// keyboard goes to ("Edit3", "CheckBox1"): one table for the import's reasons and the strip.
QString missingText(const QString &control);
QString refusalText(const Refusal &refusal);

// The accept's checks, in their order; nothing when the entry can be taken. A correction of a
// question already in the set runs the same ones.
std::optional<Refusal> checkEntry(const EntryForm &form);
// Shows the refusal's message, then puts the keyboard on what it is about.
void refuse(EntryForm &form, const Refusal &refusal);
// The record of an entry that passed the checks.
QByteArray composeRecord(const EntryForm &form);
// Every field and mark back as the window starts.
void resetEntry(EntryForm &form);

// The accept-question command: checks the entry, has the entry state take the question's
// record and advance the numbering, and resets the entry. A refused entry changes nothing but shows why.
// Once any message is closed, the keyboard goes to the question after an accept, and after a
// refusal to what it is about: the first empty required field in the order of the check, or
// CheckBox1 without a 50:50 mark, or else RadioButton1.
void acceptQuestion(EntryForm &form);

} // namespace zbornik
