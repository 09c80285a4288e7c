// SPDX-License-Identifier: MIT
// Correcting, taking out and moving one question of the set, without a window: a saved one in
// the set document, an unsaved one in what the run owns. The overview finds the question and
// says what happened.
#pragma once

#include "EntryState.h"
#include "SetDocument.h"

#include <QByteArray>

namespace zbornik {

// A question where it was read: in the text box (saved), or in PendingBlock past what the text
// box holds (unsaved).
struct QuestionAt
{
    bool saved = true;
    qsizetype line = 0;    // saved: the text box's line, from 1
    qsizetype column = 0;  // saved: the record's first column there, from 1
    int pendingIndex = -1; // unsaved: the record's index in PendingBlock
    QByteArray record;     // its bytes as they were read
};

// Whether the question is still where, and as, it was read.
bool stillHolds(const EntryState &state, const SetDocument &document, const QuestionAt &at);

// The question becomes `record`: a saved one in the document, one undo step, and the run
// counts a saved question edited; an unsaved one in PendingBlock. False, and nothing changes,
// when it has changed since it was read.
bool correctQuestion(EntryState &state, SetDocument &document, const QuestionAt &at,
                     const QByteArray &record);

// The question taken out, under the same rule: a saved one from the document (one undo step,
// counted as edited), an unsaved one from PendingBlock with the numbering back by one.
bool removeQuestion(EntryState &state, SetDocument &document, const QuestionAt &at);

// The question put where the question `to` stands, the ones between one place towards where it
// was, so that it takes the number and the prize `to` had (a record holds neither: its place in
// the set gives them): a saved one within the document (one undo step, counted as edited), an
// unsaved one within PendingBlock, the numbering as it was. A saved question stays in the text
// box and an unsaved one in what the next Save adds: false for two of different kinds. False,
// and nothing changes, when either has changed since it was read; true, and nothing changes,
// for its own place.
bool moveQuestion(EntryState &state, SetDocument &document, const QuestionAt &at, const QuestionAt &to);

} // namespace zbornik
