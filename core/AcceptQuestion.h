// SPDX-License-Identifier: MIT
// The entry state of one run and the accept-question command that advances it.
#pragma once

#include "EntryForm.h"

#include <QByteArray>
#include <QString>

// The entry state lives for the whole run, beside the window rather than in it.
extern int QuestionNumber;      // question now being entered in its series, 1 to 15
extern int SeriesNumber;        // series now being entered; 15 and more once the set is full
extern QByteArray PendingBlock; // every question record accepted in this run, back to back

namespace zbornik {

inline constexpr int kQuestionsPerSeries = 15;
inline constexpr int kSeriesInSet = 14;

// Label1's caption while question `questionNumber` (1 to 15) of a series is being entered.
QString prizeCaption(int questionNumber);

QString seriesMessage(int seriesNumber);
extern const QString kMsgIncomplete;
extern const QString kMsgMarkAnswer;
extern const QString kMsgSetComplete;

// Resets the entry state, as the window does when it is created.
void resetEntryState();

// The accept-question command: checks the entry, advances the numbering, appends the question's
// record to PendingBlock and resets the entry. A refused entry changes nothing but shows why.
// Once any message is closed, the keyboard goes to the question after an accept, and after a
// refusal to what it is about: the first empty required field in the order of the check, or
// CheckBox1 without a 50:50 mark, or else RadioButton1.
void acceptQuestion(EntryForm &form);

} // namespace zbornik
