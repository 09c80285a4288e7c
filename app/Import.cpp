// SPDX-License-Identifier: MIT
#include "Import.h"

#include "AcceptQuestion.h"
#include "CsvImport.h"
#include "Dialogs.h"
#include "StripTexts.h"
#include "TextBox.h"
#include "TextFile.h"
#include "Unit6.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>
#include <new>

namespace zbornik {

ImportCommand::ImportCommand(TForm1 &form) : QObject(&form), form_(form)
{
    auto *import = new QAction(&form);
    import->setObjectName(QStringLiteral("ImportKey"));
    import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    import->setShortcutContext(Qt::WindowShortcut);
    import->setAutoRepeat(false);
    form.addAction(import);
    connect(import, &QAction::triggered, this, &ImportCommand::run);

    takeBack_ = new QAction(&form);
    takeBack_->setObjectName(QStringLiteral("TakeBackImportKey"));
    takeBack_->setShortcut(QKeySequence::Undo);
    takeBack_->setShortcutContext(Qt::WindowShortcut);
    takeBack_->setAutoRepeat(false);
    takeBack_->setEnabled(false);
    form.addAction(takeBack_);
    connect(takeBack_, &QAction::triggered, this, &ImportCommand::takeBack);

    // "Right after the import": whatever the operator or the program changes next ends it, and
    // Ctrl+Z is again the fields' own.
    heard_ = entryState().listen([this](EntryChange) {
        if (!importing_)
            disarm();
    });
    for (QLineEdit *field : form.findChildren<QLineEdit *>())
        connect(field, &QLineEdit::textChanged, this, &ImportCommand::disarm);
    connect(form.Richedit1, &QPlainTextEdit::textChanged, this, &ImportCommand::disarm);
}

void ImportCommand::run()
{
    const QString path = Dialogs::instance().chooseCsvFile(&form_);
    if (path.isEmpty())
        return;
    // As Load's: two steps, reading the file and then its rows; made at the first piece read, so
    // that a refused file is one box with nothing over it, and closed before any message.
    std::unique_ptr<Dialogs::Progress> progress;
    const auto shown = [&](int step, qint64 done, qint64 total) {
        if (!progress)
            progress = Dialogs::instance().progress(&form_, QStringLiteral("Importujem subor..."), 2);
        return progress->show(step, done, total);
    };
    const TextFileRead file =
        readTextFile(path, [&](qint64 done, qint64 total) { return shown(0, done, total); });
    if (file.cancelled)
        return;
    if (!file.error.isEmpty()) {
        progress.reset();
        form_.showMessage(file.error);
        return;
    }
    importing_ = true;
    CsvImport outcome;
    try {
        outcome = importCsv(file.bytes, [&](qint64 done, qint64 total) { return shown(1, done, total); });
    } catch (const std::bad_alloc &) {
        // The rows read so far have been taken back with the batch they were in.
        outcome = CsvImport();
        outcome.error = QStringLiteral("nie je dost pamate");
    }
    importing_ = false;
    progress.reset();
    // Stopped, nothing came in: Ctrl+Z still does what it did before.
    if (outcome.stopped)
        return;
    disarm();
    if (!outcome.error.isEmpty()) {
        form_.showMessage(QStringLiteral("Subor \"%1\" sa neda precitat ako CSV: %2. Nic nepribudlo.")
                              .arg(QDir::toNativeSeparators(path), outcome.error));
        return;
    }
    form_.setPrizeCaption(prizeCaption(QuestionNumber));
    arm(outcome.accepted);
    form_.showMessage(importSummary(outcome, QFileInfo(path).fileName()));
    if (!outcome.refused.isEmpty())
        Dialogs::instance().showLines(&form_, QStringLiteral("Odmietnute riadky"), outcome.refused);
}

bool ImportCommand::takeBack()
{
    const int count = imported_;
    disarm();
    if (count == 0 || !entryState().takeBack(count))
        return false;
    form_.setPrizeCaption(prizeCaption(QuestionNumber));
    form_.showMessage(QStringLiteral("Import je vrateny, odobratych otazok: %1.\nTeraz: ").arg(count) +
                      numberingText(SeriesNumber, QuestionNumber) + QStringLiteral(", ") +
                      prizeCaption(QuestionNumber) + QLatin1Char('.'));
    return true;
}

void ImportCommand::arm(int imported)
{
    imported_ = imported;
    takeBack_->setEnabled(imported_ > 0);
    if (imported_ > 0)
        qApp->installEventFilter(this);
}

void ImportCommand::disarm()
{
    if (imported_ == 0)
        return;
    imported_ = 0;
    takeBack_->setEnabled(false);
    qApp->removeEventFilter(this);
}

bool ImportCommand::eventFilter(QObject *watched, QEvent *event)
{
    // A field or the text box claims Ctrl+Z for its own undo before any window key sees it. Right
    // after an import there is nothing of the operator's to undo there, so the key goes to the
    // window's take-back instead.
    if (event->type() == QEvent::ShortcutOverride && imported_ > 0) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == &form_ &&
            static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zbornik
