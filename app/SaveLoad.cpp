// SPDX-License-Identifier: MIT
// Save and Load: the two files, and the text box they come from and go back into.

#include "Unit6.h"

#include "AcceptQuestion.h"
#include "Dialogs.h"
#include "EntryState.h"
#include "FilePair.h"
#include "HexImage.h"
#include "KeyboardBack.h"
#include "RecordList.h"
#include "SetNumbering.h"
#include "StripTexts.h"
#include "TextBox.h"
#include "TextFile.h"

#include <QApplication>
#include <QProgressDialog>

#include <new>

using namespace zbornik;

namespace {
const QString kMsgSaved = QStringLiteral("Uz to je hotove.");

// Steps of a Load, as a progress box shows them: reading the file, then filling the text box.
constexpr int kProgressSteps = 1000;

// A box that appears only when a Load takes more than half a second, so the window never looks
// hung; its button stops the Load.
class LoadProgress
{
public:
    explicit LoadProgress(QWidget *window)
        : box_(QStringLiteral("Nacitavam subor..."), QStringLiteral("Zrusit"), 0, 2 * kProgressSteps, window)
    {
        box_.setWindowModality(Qt::WindowModal);
        box_.setMinimumDuration(500);
        box_.setAutoClose(false);
        box_.setAutoReset(false);
        box_.setValue(0);
    }

    // Shows `done` of `total` of the given half; false when the operator stopped it.
    bool show(int half, qint64 done, qint64 total)
    {
        const int value =
            half * kProgressSteps + int(total > 0 ? done * kProgressSteps / total : kProgressSteps);
        if (value != box_.value())
            box_.setValue(value);
        // Until the box shows, and blocks the window, the window takes no input.
        QApplication::processEvents(box_.isVisible() ? QEventLoop::AllEvents
                                                     : QEventLoop::ExcludeUserInputEvents);
        return !box_.wasCanceled();
    }

private:
    QProgressDialog box_;
};

} // namespace

void TForm1::Save1Click()
{
    // Disabling the window takes the keyboard from the text box or field it was in.
    const KeyboardBack back(this);
    Dialogs::instance().beep();
    setEnabled(false);

    // Everything between disabling the window and enabling it again: the message for the operator,
    // or empty when both files are written.
    qsizetype written = 0; // the content's length, once it is known
    bool taken = false;    // the text box has this Save's lines
    const auto save = [this, &written, &taken]() -> QString {
        bool savable = false;
        const QByteArray before = Richedit1->content(&savable);
        if (!savable) {
            return QStringLiteral(
                "Cannot save: the text box holds a character that windows-1250 has no byte for.");
        }
        const QList<QByteArray> lines = saveRules_.takeLines(before, PendingBlock);
        taken = true;
        for (const QByteArray &line : lines)
            Richedit1->appendLine(line);
        const QByteArray content = SaveRules::withLines(before, lines);
        written = content.size();
        const std::string hex =
            compileImage(std::string_view(content.constData(), std::size_t(content.size())));
        // Each Save starts the list afresh: one image per file, never a stale one before it.
        RichEdit2->setRecords(QByteArray(hex.data(), qsizetype(hex.size())));
        return writeFilePair(kHexFileName, RichEdit2->records(), kTextFileName, content);
    };
    QString error;
    try {
        error = save();
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("Cannot save: there is not enough memory. The files are as they were.");
    }
    setEnabled(true);
    if (taken)
        entryState().saved(error.isEmpty());
    if (!error.isEmpty()) {
        // The recovery copy still holds what the files lack.
        showMessage(error);
        return;
    }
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

    LoadProgress progress(this);
    const TextFileRead file =
        readTextFile(path, [&](qint64 done, qint64 total) { return progress.show(0, done, total); });
    if (file.cancelled)
        return;
    if (!file.error.isEmpty()) {
        showMessage(file.error);
        return;
    }
    progress.show(1, 0, 1);
    if (!Richedit1->setContent(file.bytes)) {
        showMessage(QStringLiteral("Cannot load file \"%1\". The text box cannot hold its text unchanged; it "
                                   "keeps what it had.")
                        .arg(path));
        return;
    }
    saveRules_.loaded();
    entryState().loaded();
    offerNumberingAfter(file.bytes);
}

void TForm1::offerNumberingAfter(const QByteArray &loaded)
{
    // Once this run has questions of its own, their numbering stands.
    if (!entryState().recordEnds().isEmpty())
        return;
    const int questions = loadedSetQuestions(loaded);
    if (questions < 1 || !Dialogs::instance().ask(this, continueNumberingQuestion(questions)))
        return;
    entryState().continueAfter(questions);
    setPrizeCaption(prizeCaption(QuestionNumber));
}
