// SPDX-License-Identifier: MIT
#include "QuestionCommands.h"

namespace zbornik {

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

} // namespace zbornik
