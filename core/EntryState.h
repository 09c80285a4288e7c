// SPDX-License-Identifier: MIT
// The entry state of one run, and the one place that changes it: every unit that shows or keeps
// a part of it listens here instead of working it out again.
#pragma once

#include "SetReader.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <vector>

// The entry state lives for the whole run, beside the window rather than in it. Only EntryState
// writes these; everyone may read them.
extern int QuestionNumber;      // question now being entered in its series, 1 to 15
extern int SeriesNumber;        // series now being entered; 15 and more once the set is full
extern QByteArray PendingBlock; // every question record accepted in this run, back to back

namespace zbornik {

// A series and a set count as the reader of a text counts them.
inline constexpr int kSeriesInSet = kSeriesPerSet;

// What happened to the entry state, as its listeners hear it.
enum class EntryChange {
    Reset,      // back to the start of a run
    Accepted,   // one more record in PendingBlock, the numbering advanced
    Saved,      // a Save has put its lines into the text box and both its files in place
    SaveFailed, // a Save has put its lines into the text box, but its files are as they were
    Loaded,     // a Load has replaced the text box's content
    Restored,   // PendingBlock and the numbering are those of a recovery copy
    Renumbered, // the numbering goes on after the questions of a loaded set
};

class EntryState
{
public:
    using Listener = std::function<void(EntryChange)>;

    // Hears every change until it is destroyed.
    class Subscription
    {
    public:
        Subscription() = default;
        Subscription(Subscription &&other) noexcept;
        Subscription &operator=(Subscription &&other) noexcept;
        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;
        ~Subscription();

    private:
        friend class EntryState;
        Subscription(EntryState *state, int id) : state_(state), id_(id) {}
        EntryState *state_ = nullptr;
        int id_ = 0;
    };

    // Listeners are called in no promised order, each after the state has changed in full.
    [[nodiscard]] Subscription listen(Listener listener);

    // Question 1 of series 1, nothing accepted, nothing saved.
    void reset();

    // Appends one question's record and advances the numbering past it.
    void accept(const QByteArray &record);

    // A Save has taken PendingBlock into the text box; `written`: both its files are in place,
    // so from now on they hold all of it.
    void saved(bool written);

    // A Load has replaced the text box's content; the entry state itself stays.
    void loaded();

    // The next question is the one after `setQuestions` questions of a loaded set, 15 a series:
    // the series and end messages then come where that set's count says. PendingBlock stays.
    void continueAfter(int setQuestions);

    // The records of a recovery copy become PendingBlock, and the numbering theirs. None of them
    // is in the files.
    void restore(const QList<QByteArray> &records, int questionNumber, int seriesNumber);

    // Where each record of PendingBlock ends, oldest first.
    const QList<qsizetype> &recordEnds() const { return ends_; }
    // How much of PendingBlock the files on disk hold since the last Save that wrote them.
    qsizetype writtenUpTo() const { return writtenUpTo_; }
    // The records not wholly in the files, oldest first, and how many they are.
    QList<QByteArray> unsavedRecords() const;
    int unsavedCount() const;

private:
    void notify(EntryChange change);
    void drop(int id);

    QList<qsizetype> ends_;
    qsizetype writtenUpTo_ = 0;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

// The one entry state of the run.
EntryState &entryState();

} // namespace zbornik
