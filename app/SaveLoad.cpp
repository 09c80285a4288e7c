// SPDX-License-Identifier: MIT
// Save and Load: the two files, and the text box they come from and go back into.

#include "Unit6.h"

#include "AcceptQuestion.h"
#include "Dialogs.h"
#include "EntryState.h"
#include "FilePair.h"
#include "HexImage.h"
#include "ImageSums.h"
#include "KeyboardBack.h"
#include "KnownText.h"
#include "LoadCommand.h"
#include "QuestionSet.h"
#include "RecordList.h"
#include "SaveCommand.h"
#include "StatusStrip.h"
#include "StripTexts.h"
#include "TextBox.h"
#include "TextTally.h"

#include <QDir>

#include <memory>
#include <new>

using namespace zbornik;

namespace {
const QString kMsgSaved = QStringLiteral("Uz to je hotove.");

// The window's side of a Load: its progress box, its boxes, and the strip's counts of the text
// box just filled.
class WindowLoad final : public LoadOperator
{
public:
    WindowLoad(QWidget *window, std::function<bool(const QString &)> workIn,
               std::function<LoadedCounts()> counts)
        : window_(window), workIn_(std::move(workIn)), counts_(std::move(counts))
    {}

    bool progress(int step, qint64 done, qint64 total) override
    {
        // Made at the first piece read, once the file has passed its checks, so a refusal is one
        // box with nothing over it. Two steps: reading the file, then filling the text box.
        if (asked_)
            return true;
        if (!progress_)
            progress_ = Dialogs::instance().progress(window_, QStringLiteral("Nacitavam subor..."), 2);
        return progress_->show(step, done, total);
    }
    bool ask(const QString &question) override
    {
        // A question is a box of its own: nothing may stand over it.
        closeProgress();
        return Dialogs::instance().ask(window_, question);
    }
    bool workIn(const QString &folder) override { return workIn_(folder); }
    LoadedCounts countsOf(QByteArrayView) override { return counts_(); }
    // Closed before any message, which it would stand over, modal.
    void closeProgress()
    {
        asked_ = true;
        progress_.reset();
    }

private:
    QWidget *window_;
    std::function<bool(const QString &)> workIn_;
    std::function<LoadedCounts()> counts_;
    std::unique_ptr<Dialogs::Progress> progress_;
    bool asked_ = false;
};

} // namespace

void TForm1::settleRecovery(const TextStamp &written)
{
    if (!recovery_)
        return;
    // The pair holds every record and the whole text box: only a question begun in the fields is
    // left to keep.
    UnsavedWork run;
    run.knownText = written.sha256;
    run.entry = entryBegun();
    if (const QString error = recovery_->update({}, QuestionNumber, SeriesNumber, run); !error.isEmpty())
        showMessage(error);
    recovery_->waitForDisk();
}

void TForm1::Save1Click()
{
    // Disabling the window takes the keyboard from the text box or field it was in.
    const KeyboardBack back(this);
    Dialogs::instance().beep();
    // A texty.txt this run does not know is asked about before anything is written.
    TextBox &document = *Richedit1;
    const SaveStart start = startSave(entryState(), document, [this](const QString &question) {
        switch (Dialogs::instance().askYesNoCancel(this, question)) {
        case Dialogs::Answer::Yes: return SaveAnswer::Yes;
        case Dialogs::Answer::No: return SaveAnswer::No;
        case Dialogs::Answer::Cancel: break;
        }
        return SaveAnswer::Cancel;
    });
    if (!start.go) {
        if (!start.message.isEmpty())
            showMessage(start.message);
        return;
    }
    const QString &keptAside = start.keptAside;
    setEnabled(false);
    // The copy holds every accepted question before the files can, so that a kill in the Save
    // finds each in one of them.
    if (recovery_)
        recovery_->waitForDisk();

    // Everything between disabling the window and enabling it again: the message for the operator,
    // or empty when both files are written.
    qsizetype written = 0; // the content's length, once it is known
    bool taken = false;    // the text box has this Save's lines
    TextStamp writtenText; // texty.txt as this Save leaves it
    QString unrecorded;    // why the pair went without its record
    Image image{};         // what the programmer will be given
    QByteArray content;    // texty.txt as this Save writes it
    const auto save = [this, &document, &written, &taken, &writtenText, &unrecorded, &image,
                       &content]() -> QString {
        const SaveLines next = takeSaveLines(entryState(), document);
        if (!next.error.isEmpty())
            return next.error;
        taken = true;
        for (const QByteArray &line : next.lines)
            Richedit1->appendLine(line);
        content = SaveRules::withLines(next.before, next.lines);
        written = content.size();
        image = mapImage(std::string_view(content.constData(), std::size_t(content.size())));
        const std::string hex =
            compileImage(std::string_view(content.constData(), std::size_t(content.size())));
        // Each Save starts the list afresh: one image per file, never a stale one before it.
        RichEdit2->setRecords(QByteArray(hex.data(), qsizetype(hex.size())));
        return writeFilePair(
            kHexFileName, RichEdit2->records(), kTextFileName, content,
            [&] {
                writtenText = stampOf(kTextFileName, content);
                settleRecovery(writtenText);
            },
            &unrecorded);
    };
    QString error;
    try {
        error = save();
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("Cannot save: there is not enough memory. The files are as they were.");
    }
    setEnabled(true);
    if (taken)
        entryState().saved(error.isEmpty(), writtenText);
    if (!error.isEmpty()) {
        // The recovery copy still holds what the files lack.
        showMessage(error);
        return;
    }
    // Said once, until a Save can write its record again.
    if (!unrecorded.isEmpty() && !unrecordedTold_)
        showMessage(unrecorded);
    unrecordedTold_ = !unrecorded.isEmpty();
    if (!keptAside.isEmpty())
        showMessage(keptAside);
    // Both files are whole, but the image holds only its first 32,768 characters: say so first.
    if (const QString overflow = overflowMessage(written); !overflow.isEmpty())
        showMessage(overflow);
    const QString where =
        savedWhereText(QDir::toNativeSeparators(QDir::currentPath()), imageSum(image), imageCrc32(image));
    strip_->showSaved(where, imageSum(image));
    // The questions with warnings, before the message that closes the Save: never a reason to
    // refuse it, only to look again (Ctrl+L).
    const SetReading set(std::string_view(content.constData(), std::size_t(content.size())), {});
    QStringList warned;
    for (const std::size_t i : warnedQuestions(set, checkSet(set, &earlierQuestions())))
        warned << QString::fromStdString(gameNumberText(set.number(i)));
    const QString line = warnedQuestionsLine(warned);
    showMessage(where + QLatin1Char('\n') + (line.isEmpty() ? QString() : line + QLatin1Char('\n')) + kMsgSaved);
    Dialogs::instance().beep();
}

void TForm1::N1Click()
{
    const KeyboardBack back(this);
    const QString path = Dialogs::instance().chooseTextFile(this);
    if (path.isEmpty())
        return;
    loadFile(path);
}

namespace {
// The outcome of a Load or the start's offer, shown: the caption of the question now numbered on,
// or why nothing was loaded.
void showOutcome(TForm1 &form, WindowLoad &load, const LoadOutcome &outcome)
{
    load.closeProgress();
    if (!outcome.message.isEmpty())
        form.showMessage(outcome.message);
    if (outcome.renumbered)
        form.setPrizeCaption(prizeCaption(QuestionNumber));
}
} // namespace

void TForm1::loadFile(const QString &path)
{
    // The strip's tally has just read every line of the text box, which holds the file: its
    // counts are what reading the text again would give.
    WindowLoad load(
        this, [this](const QString &folder) { return workIn(folder); },
        [this] {
            const TextTally::SetCounts counts = strip_->tally().setCounts();
            return LoadedCounts{counts.questions, counts.broken};
        });
    showOutcome(*this, load, zbornik::loadFile(entryState(), *Richedit1, path, load));
}

void TForm1::offerFolderSet()
{
    // At start the run is where the set is, and the offer counts the file's questions itself,
    // before the text box holds them.
    WindowLoad load(
        this, [](const QString &) { return false; }, [] { return LoadedCounts{}; });
    showOutcome(*this, load, zbornik::offerFolderSet(entryState(), *Richedit1, load));
}
