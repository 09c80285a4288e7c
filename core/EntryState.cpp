// SPDX-License-Identifier: MIT
#include "EntryState.h"

#include <algorithm>
#include <utility>

// The question and series the next accept takes, and the records accepted so far, back to back.
// ends_ holds each record's end offset in PendingBlock, ascending.
int QuestionNumber = 1;
int SeriesNumber = 1;
QByteArray PendingBlock;

namespace zbornik {

EntryState &entryState()
{
    // One state for the whole program, built on the first call.
    static EntryState state;
    return state;
}

// The moved-from subscription is left with no state, so its destructor drops nothing and only the
// new one ends the listener.
EntryState::Subscription::Subscription(Subscription &&other) noexcept
    : state_(std::exchange(other.state_, nullptr)), id_(other.id_)
{}

EntryState::Subscription &EntryState::Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        // A subscription being assigned to first drops the listener it held, then takes over the
        // other's.
        if (state_)
            state_->drop(id_);
        state_ = std::exchange(other.state_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

EntryState::Subscription::~Subscription()
{
    if (state_)
        state_->drop(id_);
}

EntryState::Subscription EntryState::listen(Listener listener)
{
    // Each listen takes the next id, so drop removes exactly this entry even after others were
    // dropped.
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return Subscription(this, id);
}

void EntryState::drop(int id)
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto &entry) { return entry.first == id; }),
                     listeners_.end());
}

// Remembers the record count and both numbers, so that a batch ending without commit can cut
// everything back to them.
EntryState::Batch::Batch(EntryState &state)
    : state_(state), records_(state.ends_.size()), questionNumber_(QuestionNumber),
      seriesNumber_(SeriesNumber)
{
    state_.batching_ = true;
}

void EntryState::Batch::commit()
{
    ended_ = true;
    state_.batching_ = false;
    // batching_ is cleared first so that this notify goes through. Accepted is sent once, and only
    // when some change was held back.
    if (std::exchange(state_.heldBack_, false))
        state_.notify(EntryChange::Accepted);
}

EntryState::Batch::~Batch()
{
    if (ended_)
        return;
    // Rollback: with ends 40, 85, 130 at the start and two records added since, ends_ is cut back
    // to three entries and PendingBlock to 130 bytes.
    state_.batching_ = false;
    state_.ends_.resize(records_);
    PendingBlock.truncate(records_ == 0 ? 0 : state_.ends_.constLast());
    QuestionNumber = questionNumber_;
    SeriesNumber = seriesNumber_;
    // If nothing was held back, no listener heard of the batch, so none is told it went away.
    if (!std::exchange(state_.heldBack_, false))
        return;
    // A listener that read the batch's records meanwhile (a timer of the strip) reads again.
    try {
        // A destructor may run while an exception unwinds. A listener's exception escaping here
        // would end the program.
        state_.notify(EntryChange::TakenBack);
    } catch (...) {
        // Ended by an exception already: the state is as before the batch, whoever heard.
    }
}

void EntryState::notify(EntryChange change)
{
    // During a batch only the fact that something changed is kept, not its kind. commit reports it
    // as Accepted.
    if (batching_) {
        heldBack_ = true;
        return;
    }
    // A listener may end its own subscription, or another's, while it is told.
    const auto listeners = listeners_;
    // The loop runs over a copy, so listen or drop inside a listener cannot upset it. Each id is
    // checked against the live list, so a listener dropped by an earlier one is skipped. One added
    // meanwhile is not told this change.
    for (const auto &[id, listener] : listeners) {
        const bool stillListening = std::any_of(listeners_.cbegin(), listeners_.cend(),
                                                [id = id](const auto &entry) { return entry.first == id; });
        if (stillListening)
            listener(change);
    }
}

void EntryState::reset()
{
    QuestionNumber = 1;
    SeriesNumber = 1;
    PendingBlock.clear();
    ends_.clear();
    writtenUpTo_ = 0;
    inTextBoxUpTo_ = 0;
    history_ = {};
    knownText_ = {};
    textBoxDiffers_ = false;
    editedSaved_ = 0;
    notify(EntryChange::Reset);
}

void EntryState::accept(const QByteArray &record)
{
    ++QuestionNumber;
    if (QuestionNumber == kQuestionsPerSeries + 1) {
        QuestionNumber = 1;
        ++SeriesNumber;
    }
    // With ends 40 and 85, a 45-byte record makes PendingBlock 130 bytes long and appends 130.
    PendingBlock += record;
    ends_.append(PendingBlock.size());
    notify(EntryChange::Accepted);
}

void EntryState::saved(bool written, const TextStamp &text)
{
    // inTextBoxUpTo_ moves even when writing failed. writtenUpTo_ moves only on success.
    inTextBoxUpTo_ = PendingBlock.size();
    // One change: a listener never sees the records saved and the text box not, or the reverse.
    if (written) {
        writtenUpTo_ = PendingBlock.size();
        knownText_ = text;
        textBoxDiffers_ = false;
        editedSaved_ = 0;
    }
    notify(written ? EntryChange::Saved : EntryChange::SaveFailed);
}

QList<QByteArray> EntryState::linesToAdd(const QByteArray &contentBefore) const
{
    return SaveRules::linesToAdd(history_, inTextBoxUpTo_, contentBefore, PendingBlock);
}

QList<QByteArray> EntryState::takeLines(const QByteArray &contentBefore)
{
    return SaveRules::takeLines(history_, inTextBoxUpTo_, contentBefore, PendingBlock);
}

void EntryState::loaded(const TextStamp &text)
{
    SaveRules::loaded(history_);
    // A null stamp means the loaded text is not known, so the text box counts as differing.
    if (!text.isNull()) {
        knownText_ = text;
        textBoxDiffers_ = false;
    } else {
        textBoxDiffers_ = true;
    }
    // What was corrected in the old text box is no longer what the next Save writes.
    editedSaved_ = 0;
    notify(EntryChange::Loaded);
}

void EntryState::textBoxChanged()
{
    // Told once, not at every key.
    if (textBoxDiffers_)
        return;
    textBoxDiffers_ = true;
    notify(EntryChange::TextEdited);
}

void EntryState::continueAfter(int setQuestions)
{
    // With setQuestions two full series plus 3, the next entry is question 4 of series 3.
    QuestionNumber = setQuestions % kQuestionsPerSeries + 1;
    SeriesNumber = setQuestions / kQuestionsPerSeries + 1;
    notify(EntryChange::Renumbered);
}

void EntryState::restore(const QList<QByteArray> &records, int questionNumber, int seriesNumber,
                         const TextStamp &text, bool textBoxDiffers, bool savedOnce,
                         qsizetype recordsInTextBox)
{
    PendingBlock.clear();
    ends_.clear();
    for (const QByteArray &record : records) {
        PendingBlock += record;
        ends_.append(PendingBlock.size());
    }
    QuestionNumber = questionNumber;
    SeriesNumber = seriesNumber;
    writtenUpTo_ = 0;
    // A new run: what the copy's run added before is in the text box or the files, not to be
    // brought back; only how much of the records its text box holds goes on.
    history_ = {};
    history_.savedOnce = savedOnce;
    // How much the text box holds counts only when it differs, and never more than the records
    // restored.
    inTextBoxUpTo_ = textBoxDiffers ? std::clamp<qsizetype>(recordsInTextBox, 0, PendingBlock.size()) : 0;
    knownText_ = text;
    textBoxDiffers_ = textBoxDiffers;
    editedSaved_ = 0;
    notify(EntryChange::Restored);
}

int EntryState::takeBackable() const
{
    // upper_bound finds the first record ending past what the text box holds. With ends 40, 85,
    // 130 and inTextBoxUpTo_ 85, one record can be taken back.
    const auto inTextBox = std::upper_bound(ends_.cbegin(), ends_.cend(), inTextBoxUpTo_);
    return int(ends_.cend() - inTextBox);
}

bool EntryState::takeBack(int count)
{
    if (count < 1 || count > takeBackable())
        return false;
    for (int i = 0; i < count; ++i) {
        // The accept's step backwards: question 1 of a series goes back to 15 of the one before.
        if (--QuestionNumber == 0) {
            QuestionNumber = kQuestionsPerSeries;
            --SeriesNumber;
        }
        ends_.removeLast();
    }
    // The block is cut once, to the last end left.
    PendingBlock.truncate(ends_.isEmpty() ? 0 : ends_.constLast());
    notify(EntryChange::TakenBack);
    return true;
}

bool EntryState::replace(int index, const QByteArray &record)
{
    if (index < 0 || index >= ends_.size())
        return false;
    const qsizetype start = index == 0 ? 0 : ends_[index - 1];
    // A record starting inside what the text box holds is refused.
    if (start < inTextBoxUpTo_)
        return false;
    // grown may be negative. With ends 40, 85, 130, replacing record 1 (45 bytes) with 50 bytes
    // gives ends 40, 90, 135.
    const qsizetype grown = record.size() - (ends_[index] - start);
    PendingBlock.replace(start, ends_[index] - start, record);
    for (qsizetype i = index; i < ends_.size(); ++i)
        ends_[i] += grown;
    notify(EntryChange::Replaced);
    return true;
}

bool EntryState::replaceRecords(int first, const QList<QByteArray> &records)
{
    if (first < 0 || first + records.size() > ends_.size() || records.isEmpty())
        return false;
    const qsizetype start = first == 0 ? 0 : ends_[first - 1];
    if (start < inTextBoxUpTo_)
        return false;
    const qsizetype end = ends_[first + records.size() - 1];
    QByteArray replaced;
    for (const QByteArray &record : records)
        replaced += record;
    // The new records' ends are rebuilt from their own lengths, and then every later end shifts by
    // the change in size.
    PendingBlock.replace(start, end - start, replaced);
    qsizetype at = start;
    for (qsizetype i = 0; i < records.size(); ++i) {
        at += records.at(i).size();
        ends_[first + i] = at;
    }
    const qsizetype grown = replaced.size() - (end - start);
    for (qsizetype i = first + records.size(); i < ends_.size(); ++i)
        ends_[i] += grown;
    notify(EntryChange::Replaced);
    return true;
}

bool EntryState::remove(int index)
{
    if (index < 0 || index >= ends_.size())
        return false;
    const qsizetype start = index == 0 ? 0 : ends_[index - 1];
    if (start < inTextBoxUpTo_)
        return false;
    const qsizetype length = ends_[index] - start;
    PendingBlock.remove(start, length);
    ends_.removeAt(index);
    for (qsizetype i = index; i < ends_.size(); ++i)
        ends_[i] -= length;
    // The numbering steps back as for a take-back, wherever the removed record stood, since the
    // numbers count records.
    --QuestionNumber;
    if (QuestionNumber == 0) {
        QuestionNumber = kQuestionsPerSeries;
        --SeriesNumber;
    }
    notify(EntryChange::Removed);
    return true;
}

bool EntryState::move(int from, int to)
{
    if (from < 0 || from >= ends_.size() || to < 0 || to >= ends_.size())
        return false;
    const qsizetype first = std::min(from, to) == 0 ? 0 : ends_[std::min(from, to) - 1];
    // The check applies to the lower index, so a move that reaches into the text box's records is
    // refused, even when the two indices are equal.
    if (first < inTextBoxUpTo_)
        return false;
    if (from == to)
        return true;
    QList<QByteArray> records;
    qsizetype start = first;
    for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i) {
        records.append(PendingBlock.mid(start, ends_[i] - start));
        start = ends_[i];
    }
    if (from < to)
        records.append(records.takeFirst());
    else
        records.prepend(records.takeLast());
    start = first;
    for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i) {
        const QByteArray &record = records[i - std::min(from, to)];
        // The span's total size is unchanged, so overwriting it record by record from its start
        // rebuilds it exactly and corrects each end.
        PendingBlock.replace(start, record.size(), record);
        start += record.size();
        ends_[i] = start;
    }
    notify(EntryChange::Moved);
    return true;
}

QList<QByteArray> EntryState::unsavedRecords() const
{
    QList<QByteArray> records;
    qsizetype start = 0;
    for (const qsizetype end : ends_) {
        // Only records starting at or after what the files hold are returned. A record only partly
        // written therefore does not appear.
        if (start >= writtenUpTo_)
            records.append(PendingBlock.mid(start, end - start));
        start = end;
    }
    return records;
}

void EntryState::savedQuestionEdited()
{
    ++editedSaved_;
    notify(EntryChange::SavedEdited);
}

void EntryState::savedEditTakenBack()
{
    // The count never goes below zero.
    if (editedSaved_ == 0)
        return;
    --editedSaved_;
    notify(EntryChange::SavedEdited);
}

int EntryState::unsavedCount() const
{
    // A record counts as saved only when the files hold all of it.
    const auto written = std::upper_bound(ends_.cbegin(), ends_.cend(), writtenUpTo_);
    return int(ends_.cend() - written);
}

} // namespace zbornik
