// SPDX-License-Identifier: MIT
// The entry state of one run, and the one place that changes it: every unit that shows or keeps
// a part of it listens here instead of working it out again.
#pragma once

#include "KnownText.h"
#include "SaveRules.h"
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
    Reset,       // back to the start of a run
    Accepted,    // one more record in PendingBlock, the numbering advanced
    Saved,       // a Save has put its lines into the text box and both its files in place
    SaveFailed,  // a Save has put its lines into the text box, but its files are as they were
    Loaded,      // a Load has replaced the text box's content
    Restored,    // PendingBlock and the numbering are those of a recovery copy
    TakenBack,   // the newest records have left PendingBlock, the numbering stands where it did before them
    Replaced,    // one unsaved record of PendingBlock corrected in place, the numbering as it was
    Removed,     // one unsaved record taken out of PendingBlock, the numbering back by one
    Moved,       // one unsaved record put in another place among the unsaved ones, the numbering as it was
    TextEdited,  // the text box no longer holds the texty.txt the run knows
    Renumbered,  // the numbering goes on after the questions of a loaded set
    SavedEdited, // a saved question corrected or taken out of the text box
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

    // The accepts made while a batch lives (an import's) are one change: listeners hear nothing
    // of them until commit() says "accepted" once. A batch that ends without commit() (stopped,
    // or left by an exception) takes all of them back, the numbering with them, and says "taken
    // back" when it had accepted any. Nothing but accepts may happen in a batch.
    class Batch
    {
    public:
        explicit Batch(EntryState &state);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        void commit();

    private:
        EntryState &state_;
        qsizetype records_;
        int questionNumber_;
        int seriesNumber_;
        bool ended_ = false;
    };
    // Whether a batch is open: what PendingBlock holds past its start is not yet the state's.
    bool batching() const { return batching_; }

    // Question 1 of series 1, nothing accepted, nothing saved.
    void reset();

    // Appends one question's record and advances the numbering past it.
    void accept(const QByteArray &record);

    // A Save has taken PendingBlock into the text box; `written`: both its files are in place,
    // so from now on they hold all of it, and the text box is the texty.txt of `text`.
    void saved(bool written, const TextStamp &text = {});

    // A Load has replaced the text box's content; the entry state itself stays, and the next
    // Save brings back what this run added and the new content lacks. `text`: the file was the
    // folder's texty.txt, which the run now knows; null for any other file.
    void loaded(const TextStamp &text = {});

    // The next question is the one after `setQuestions` questions of a loaded set, 15 a series:
    // the series and end messages then come where that set's count says. PendingBlock stays.
    void continueAfter(int setQuestions);

    // The records of a recovery copy become PendingBlock, and the numbering theirs. None of them
    // is in the files. `text`: the folder's texty.txt, when it is the one the copy's run knew;
    // `textBoxDiffers`: the text box holds the copy's own text instead, and with it the first
    // `recordsInTextBox` bytes of the records (none, in the folder's texty.txt). `savedOnce`: the
    // copy's run had saved, so the next Save adds no empty line.
    void restore(const QList<QByteArray> &records, int questionNumber, int seriesNumber,
                 const TextStamp &text = {}, bool textBoxDiffers = false, bool savedOnce = false,
                 qsizetype recordsInTextBox = 0);

    // The text box has changed in any way: from now on it may hold what no file does.
    void textBoxChanged();

    // The folder's texty.txt as this run last loaded or wrote it; null when the run knows none.
    // A Save replaces it unasked only while the file on disk is still this one.
    const TextStamp &knownText() const { return knownText_; }
    // Whether the text box may hold other than knownText() (nothing, when that is null).
    bool textBoxDiffers() const { return textBoxDiffers_; }

    // Takes back the newest `count` records as if they had never been accepted: they leave
    // PendingBlock and the numbering returns to where it stood before them. Only records that no
    // Save has put into the text box can go: returns false, changing nothing, for more.
    bool takeBack(int count);
    // How many of the newest records takeBack can take: those accepted since the last Save.
    int takeBackable() const;
    // Record `index` (in recordEnds' order) becomes `record`; the records after it move with
    // its new length. Only a record no Save has put into the text box can change (one that has
    // is corrected in the text box); false, and nothing changes, for any other.
    bool replace(int index, const QByteArray &record);
    // Records `first` onwards become `records`, one for one, under the same rule, as one change
    // that listeners hear of once (an import's letters without their accents).
    bool replaceRecords(int first, const QList<QByteArray> &records);
    // Takes record `index` out, under the same rule, and the numbering back by one question.
    bool remove(int index);
    // Record `from` put where record `to` stands, the records between one place towards where
    // it was, so that the next Save adds them in this order; under the same rule for both.
    bool move(int from, int to);

    // The lines the next Save adds after `contentBefore`, the text box as "texty.txt" holds it.
    // Asks only; changes nothing.
    QList<QByteArray> linesToAdd(const QByteArray &contentBefore) const;
    // The same lines, now taken as put into the text box: no later Save adds them again, whether
    // or not this Save's files can be written. Told to the listeners by the saved() that follows.
    QList<QByteArray> takeLines(const QByteArray &contentBefore);
    // Whether linesToAdd hangs on the text box's content (a Load came after a Save that added
    // records): what the next Save adds may then differ from what PendingBlock lacks.
    bool saveDependsOnText() const { return SaveRules::dependsOnText(history_); }
    // Whether a Save of this run, or of the run a recovery copy brought back, has added its line.
    bool savedOnce() const { return history_.savedOnce; }
    // How much of PendingBlock the text box holds: up to here a record is corrected in the text
    // box and cannot be taken back; past it only PendingBlock has it.
    qsizetype inTextBoxUpTo() const { return inTextBoxUpTo_; }

    // Where each record of PendingBlock ends, oldest first.
    const QList<qsizetype> &recordEnds() const { return ends_; }
    // How much of PendingBlock the files on disk hold since the last Save that wrote them.
    qsizetype writtenUpTo() const { return writtenUpTo_; }
    // The records not wholly in the files, oldest first, and how many they are.
    QList<QByteArray> unsavedRecords() const;
    int unsavedCount() const;

    // A saved question has been corrected or taken out of the text box: the files hold it as it
    // was until the next Save that writes them. Counted for the operator, not kept anywhere else.
    void savedQuestionEdited();
    // One such edit undone in the text box by the command that made it.
    void savedEditTakenBack();
    int editedSavedCount() const { return editedSaved_; }

private:
    void notify(EntryChange change);
    void drop(int id);

    QList<qsizetype> ends_;
    qsizetype writtenUpTo_ = 0;
    qsizetype inTextBoxUpTo_ = 0; // PendingBlock up to here is in the text box
    SaveHistory history_;
    TextStamp knownText_;
    bool textBoxDiffers_ = false;
    int editedSaved_ = 0;
    bool batching_ = false;
    bool heldBack_ = false; // a change in the open batch that its end must tell
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

// The one entry state of the run.
EntryState &entryState();

} // namespace zbornik
