// SPDX-License-Identifier: MIT
// Save and Load: the two files, and the text box they come from and go back into.

#include "Unit6.h"

#include "AcceptQuestion.h"
#include "Dialogs.h"
#include "EntryState.h"
#include "FilePair.h"
#include "HexImage.h"
#include "KeyboardBack.h"
#include "KnownText.h"
#include "RecordList.h"
#include "SaveCommand.h"
#include "SetNumbering.h"
#include "StatusStrip.h"
#include "StripTexts.h"
#include "TextBox.h"
#include "TextFile.h"
#include "TextTally.h"

#include <QFile>

#include <memory>
#include <new>
#include <sys/stat.h>

using namespace zbornik;

namespace {
const QString kMsgSaved = QStringLiteral("Uz to je hotove.");

// Whether two paths name one file, as a Load of the folder's own texty.txt by another path does.
bool sameFile(const QString &a, const QString &b)
{
    struct stat first, second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace

void TForm1::settleRecovery(const TextStamp &written)
{
    if (!recovery_)
        return;
    // The pair holds every record and the whole text box: nothing is left to keep.
    UnsavedWork run;
    run.knownText = written.sha256;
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
    const auto save = [this, &document, &written, &taken, &writtenText, &unrecorded]() -> QString {
        const SaveLines next = takeSaveLines(entryState(), document);
        if (!next.error.isEmpty())
            return next.error;
        taken = true;
        for (const QByteArray &line : next.lines)
            Richedit1->appendLine(line);
        const QByteArray content = SaveRules::withLines(next.before, next.lines);
        written = content.size();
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
    showMessage(kMsgSaved);
    Dialogs::instance().beep();
}

void TForm1::N1Click()
{
    const KeyboardBack back(this);
    const QString path = Dialogs::instance().chooseTextFile(this);
    if (path.isEmpty())
        return;

    // Made at the first piece read, once the file has passed its checks, so a refusal is one box
    // with nothing over it; and closed before any message, which it would stand over, modal.
    // Two steps: reading the file, then filling the text box.
    std::unique_ptr<Dialogs::Progress> progress;
    const auto shown = [&](int step, qint64 done, qint64 total) {
        if (!progress)
            progress = Dialogs::instance().progress(this, QStringLiteral("Nacitavam subor..."), 2);
        return progress->show(step, done, total);
    };
    TextBound bound;
    bound.line = kMaxLoadLine; // what the text box takes
    const TextFileRead file = readTextFile(
        path, [&](qint64 done, qint64 total) { return shown(0, done, total); }, bound);
    if (file.cancelled)
        return;
    if (!file.error.isEmpty()) {
        progress.reset();
        showMessage(file.error);
        return;
    }
    shown(1, 0, 1);
    if (!Richedit1->setContent(file.bytes)) {
        progress.reset();
        showMessage(QStringLiteral("Cannot load file \"%1\". The text box cannot hold its text unchanged; it "
                                   "keeps what it had.")
                        .arg(path));
        return;
    }
    // The folder's own texty.txt, loaded, is one the run knows from now on.
    entryState().loaded(sameFile(path, kTextFileName) ? stampOf(path, file.bytes) : TextStamp());
    // The question is a box of its own: nothing may stand over it.
    progress.reset();
    offerNumberingAfter(file.bytes);
}

void TForm1::offerNumberingAfter(const QByteArray &)
{
    // Once this run has questions of its own, their numbering stands.
    if (!entryState().recordEnds().isEmpty())
        return;
    // The strip's tally has just read every line of the text box, which holds `loaded`: its
    // counts are what reading the text again would give.
    const TextTally::SetCounts counts = strip_->tally().setCounts();
    const int questions = loadedSetQuestions(counts.questions, counts.broken);
    if (questions < 1 || !Dialogs::instance().ask(this, continueNumberingQuestion(questions)))
        return;
    entryState().continueAfter(questions);
    setPrizeCaption(prizeCaption(QuestionNumber));
}
