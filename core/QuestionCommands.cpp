// SPDX-License-Identifier: MIT
#include "QuestionCommands.h"

namespace zbornik {

// A saved question is checked against the document's bytes at its line and column. An unsaved one
// is checked against its span in PendingBlock, where record i runs from ends[i-1] (0 for the
// first) to ends[i]. For example, ends {40, 95} and index 1 compare mid(40, 55).
bool stillHolds(const EntryState &state, const SetDocument &document, const QuestionAt &at)
{
    if (at.saved)
        return document.bytesAt(at.line, at.column, at.record.size()) == at.record;
    const QList<qsizetype> &ends = state.recordEnds();
    if (at.pendingIndex < 0 || at.pendingIndex >= ends.size())
        return false;
    const qsizetype start = at.pendingIndex == 0 ? 0 : ends[at.pendingIndex - 1];
    // A record the text box holds is corrected there, as a saved one.
    return start >= state.inTextBoxUpTo() &&
           PendingBlock.mid(start, ends[at.pendingIndex] - start) == at.record;
}

bool correctQuestion(EntryState &state, SetDocument &document, const QuestionAt &at, const QByteArray &record)
{
    if (!stillHolds(state, document, at))
        return false;
    // An unsaved record's change is left to the entry state. A saved one counts as edited only
    // after the document took the replacement.
    if (!at.saved)
        return state.replace(at.pendingIndex, record);
    if (!document.replace(at.line, at.column, at.record.size(), record))
        return false;
    state.savedQuestionEdited();
    return true;
}

bool removeQuestion(EntryState &state, SetDocument &document, const QuestionAt &at)
{
    if (!stillHolds(state, document, at))
        return false;
    if (!at.saved)
        return state.remove(at.pendingIndex);
    if (!document.remove(at.line, at.column, at.record.size()))
        return false;
    state.savedQuestionEdited();
    return true;
}

bool moveQuestion(EntryState &state, SetDocument &document, const QuestionAt &at, const QuestionAt &to)
{
    // Both questions must be of one kind and both still as read; otherwise nothing changes.
    if (at.saved != to.saved || !stillHolds(state, document, at) || !stillHolds(state, document, to))
        return false;
    if (!at.saved)
        return state.move(at.pendingIndex, to.pendingIndex);
    if (at.line == to.line && at.column == to.column)
        return true;
    // Two records of one line that share bytes are no two questions.
    if (at.line == to.line && at.column < to.column + to.record.size() &&
        to.column < at.column + at.record.size())
        return false;
    const bool down = to.line > at.line || (to.line == at.line && to.column > at.column);
    // Up: in before the question it takes the place of; down: in after it.
    const bool moved =
        down ? document.move(at.line, at.column, at.record.size(), to.line, to.column + to.record.size())
             : document.move(at.line, at.column, at.record.size(), to.line, to.column);
    if (!moved)
        return false;
    state.savedQuestionEdited();
    return true;
}

} // namespace zbornik
