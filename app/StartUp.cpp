// SPDX-License-Identifier: MIT
#include "StartUp.h"

#include "AcceptQuestion.h"
#include "AppData.h"
#include "Dialogs.h"
#include "FilePair.h"
#include "FolderLock.h"
#include "KnownText.h"
#include "LoadCommand.h"
#include "Recovery.h"
#include "RecoveryKeeper.h"
#include "SystemError.h"
#include "TextBox.h"
#include "Unit6.h"

#include <cerrno>
#include <memory>
#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace zbornik {

namespace {

const QString kMsgAlreadyRunning = QStringLiteral("Zbornik uz v tomto priecinku bezi.");

} // namespace

bool setAsideCopy(TForm1 &form, const RecoveryFile &file, const QString &why)
{
    const QString aside = file.setAside(QDateTime::currentDateTime());
    if (aside.isEmpty()) {
        form.showMessage(QStringLiteral("Subor s neulozenymi otazkami \"%1\" sa neda odlozit. Tento raz sa "
                                        "neulozene otazky nebudu zalohovat.")
                             .arg(file.path()));
        return false;
    }
    if (!why.isEmpty())
        form.showMessage(
            QStringLiteral("Subor s neulozenymi otazkami %1.\nJe odlozeny ako \"%2\".").arg(why, aside));
    return true;
}

namespace {

// Brings the run back as it stood: its records, and the text box it had, whether that was the
// folder's texty.txt (when the file is still the one it knew) or a text of its own.
void restore(TForm1 &form, const UnsavedWork &work)
{
    TextStamp known;
    const FolderText text = readFolderText(kTextFileName);
    if (text.exists && !work.knownText.isEmpty() && text.stamp.sha256 == work.knownText)
        known = text.stamp;
    bool textBoxDiffers = false;
    if (work.textBox) {
        textBoxDiffers = true;
        if (!form.Richedit1->setContent(*work.textBox))
            form.showMessage(QStringLiteral("Neulozeny text sa neda obnovit: textove pole ho nepojme."));
    } else if (!known.isNull() && !form.Richedit1->setContent(text.bytes)) {
        known = {};
    }
    entryState().restore(work.records, work.questionNumber, work.seriesNumber, known, textBoxDiffers,
                         work.savedOnce, qsizetype(work.recordsInTextBox));
    form.setPrizeCaption(prizeCaption(QuestionNumber));
    // The question begun in the fields, each field and mark as it was.
    if (work.entry)
        work.entry->putBack(form);
}

} // namespace

bool takeWorkingFolder(FolderLock &lock)
{
    return lockTaken(lock.take(), lock);
}

bool lockTaken(FolderLock::Result result, const FolderLock &lock)
{
    switch (result) {
    case FolderLock::Result::Held: return true;
    case FolderLock::Result::HeldByAnother:
        Dialogs::instance().showMessage(nullptr, kMsgAlreadyRunning);
        return false;
    case FolderLock::Result::Unavailable:
        // The operator may still work here, knowing that nothing keeps a second window out.
        Dialogs::instance().showMessage(nullptr, lock.problem());
        return true;
    }
    return true;
}

void finishInterruptedSave(TForm1 &form)
{
    bool finished = false;
    // "." rather than its path: the folder's name need not be UTF-8.
    const QString message = completeInterruptedSave(QStringLiteral("."), &finished);
    if (!message.isEmpty())
        form.showMessage(message);
    if (finished) {
        const RecoveryFile file(currentFolder());
        UnsavedWork work;
        if (file.read(&work, nullptr) == RecoveryFile::Found::Work &&
            !file.setAside(QDateTime::currentDateTime()).isEmpty() && work.entry) {
            // A question begun in the fields is in neither file: it alone is offered still, with
            // the run as that Save left it.
            UnsavedWork begun;
            begun.folder = work.folder;
            begun.questionNumber = work.questionNumber;
            begun.seriesNumber = work.seriesNumber;
            begun.written = work.written;
            begun.knownText = readFolderText(kTextFileName).stamp.sha256;
            begun.savedOnce = true;
            begun.entry = work.entry;
            file.write(begun);
        }
    }
}

Run::Run() = default;
Run::Run(Run &&) noexcept = default;
Run::~Run() = default;

Run startUp(const QString &place)
{
    Run run;
    // A set's folder, or the folder of a set's file: its files are the ones Save writes.
    QString file;
    if (!place.isEmpty()) {
        const QFileInfo named(place);
        const QString folder = named.isDir() ? place : named.absolutePath();
        if (!named.isDir())
            file = named.absoluteFilePath();
        if (::chdir(QFile::encodeName(folder).constData()) != 0) {
            Dialogs::instance().showMessage(
                nullptr, QStringLiteral("Cannot open folder \"%1\". %2").arg(folder, reason(errno)));
            return run;
        }
    }
    // One Zbornik per folder: a second one would overwrite the first one's files and copies. The
    // lock is one system call, taken before the window is built.
    run.lock = std::make_unique<FolderLock>(currentFolder());
    if (!takeWorkingFolder(*run.lock))
        return run;
    run.window = std::make_unique<TForm1>();
    run.window->holdFolder(run.lock.get());
    finishInterruptedSave(*run.window);
    // A copy offered decides how the run goes on; without one, the folder's set is offered, or
    // the file named loaded.
    if (!offerRecovery(*run.window)) {
        if (file.isEmpty() || sameFile(file, kTextFileName))
            run.window->offerFolderSet();
        else
            run.window->loadFile(file);
    }
    run.window->show();
    return run;
}

bool offerRecovery(TForm1 &form)
{
    // Said once here, and kept in the strip: Save still writes, but a kill loses the run's work.
    if (const DataFolder data = dataFolder(); data.path.isEmpty()) {
        form.showMessage(data.problem);
        return false;
    }
    const RecoveryFile file(currentFolder());
    auto keeper = std::make_unique<RecoveryKeeper>(file);
    UnsavedWork work;
    QString fault;
    bool offered = false;
    switch (file.read(&work, &fault)) {
    case RecoveryFile::Found::Nothing: break;
    case RecoveryFile::Found::Damaged:
        if (!setAsideCopy(form, file, QStringLiteral("sa neda pouzit: ") + fault))
            return false;
        break;
    case RecoveryFile::Found::Work:
        if (Dialogs::instance().ask(&form, recoveryQuestion(work))) {
            restore(form, work);
        } else if (!setAsideCopy(form, file, QString())) {
            return true;
        }
        offered = true;
        break;
    }
    form.keepRecovery(std::move(keeper));
    return offered;
}

} // namespace zbornik
