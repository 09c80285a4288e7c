// SPDX-License-Identifier: MIT
#include "Import.h"

#include "AcceptQuestion.h"
#include "CsvImport.h"
#include "Dialogs.h"
#include "SheetFile.h"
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

#include <algorithm>
#include <memory>
#include <new>

namespace zbornik {

ImportCommand::ImportCommand(TForm1 &form) : QObject(&form), form_(form), run_(entryState())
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
        if (!own_)
            disarm();
    });
    for (QLineEdit *field : form.findChildren<QLineEdit *>())
        connect(field, &QLineEdit::textChanged, this, &ImportCommand::disarm);
    connect(form.Richedit1, &QPlainTextEdit::textChanged, this, &ImportCommand::disarm);
}

void ImportCommand::run()
{
    const QStringList paths = Dialogs::instance().chooseSheetFiles(&form_);
    if (paths.isEmpty())
        return;
    // As Load's: two steps, reading the files and then their rows; made at the first piece read,
    // so that a refused file is one box with nothing over it, and closed before any message.
    std::unique_ptr<Dialogs::Progress> progress;
    const auto shown = [&](int step, qint64 done, qint64 total) {
        if (!progress)
            progress = Dialogs::instance().progress(&form_, QStringLiteral("Importujem subor..."), 2);
        return progress->show(step, done, total);
    };
    // A zip has no lines: the bound of a line is the file's.
    TextBound bound;
    bound.line = kMaxLoadBytes;
    QList<ImportSource> files;
    QStringList names;
    for (const QString &path : paths) {
        const TextFileRead file = readTextFile(
            path, [&](qint64 done, qint64 total) { return shown(0, done, total); }, bound);
        if (file.cancelled)
            return;
        if (!file.error.isEmpty()) {
            progress.reset();
            form_.showMessage(file.error);
            return;
        }
        names << QFileInfo(path).fileName();
        files.append(ImportSource{names.constLast(), file.bytes});
    }
    own_ = true;
    CsvImport outcome;
    try {
        outcome = run_.import(files, [&](qint64 done, qint64 total) { return shown(1, done, total); });
    } catch (const std::bad_alloc &) {
        // The rows read so far have been taken back with the batch they were in.
        outcome = CsvImport();
        outcome.error = QStringLiteral("nie je dost pamate");
    }
    own_ = false;
    progress.reset();
    // Stopped, nothing came in: Ctrl+Z still does what it did before.
    if (outcome.stopped)
        return;
    if (!outcome.error.isEmpty()) {
        disarm();
        const qsizetype at = std::max(qsizetype(0), names.indexOf(outcome.errorFile));
        static const char *const kFormats[] = {"CSV", "ODS", "XLSX"};
        const char *format = kFormats[int(sheetFormatOf(files.at(at).bytes))];
        form_.showMessage(
            QStringLiteral("Subor \"%1\" sa neda precitat ako %2: %3. Nic nepribudlo.")
                .arg(QDir::toNativeSeparators(paths.at(at)), QLatin1String(format), outcome.error));
        return;
    }
    form_.setPrizeCaption(prizeCaption(QuestionNumber));
    arm();
    const QString summary = importSummary(outcome, names);
    if (outcome.accented > 0) {
        const QString offer = QStringLiteral("\nPismena s diakritikou hra nezobrazi (otazky: %1). "
                                             "Prepisat ich bez diakritiky?")
                                  .arg(outcome.accented);
        if (Dialogs::instance().offer(&form_, summary + offer)) {
            own_ = true;
            run_.withoutDiacritics();
            own_ = false;
        }
    } else {
        form_.showMessage(summary);
    }
    if (!outcome.refused.isEmpty())
        Dialogs::instance().showLines(&form_, QStringLiteral("Odmietnute riadky"), outcome.refused);
}

bool ImportCommand::takeBack()
{
    const int count = run_.importedCount();
    own_ = true;
    const ImportRun::TakenBack taken = run_.takeBack();
    own_ = false;
    if (taken == ImportRun::TakenBack::Diacritics) {
        form_.showMessage(
            QStringLiteral("Pismena s diakritikou su vratene. Dalsie Ctrl+Z vrati cely import."));
        return true;
    }
    disarm();
    if (taken != ImportRun::TakenBack::Import)
        return false;
    form_.setPrizeCaption(prizeCaption(QuestionNumber));
    form_.showMessage(QStringLiteral("Import je vrateny, odobratych otazok: %1.\nTeraz: ").arg(count) +
                      numberingText(SeriesNumber, QuestionNumber) + QStringLiteral(", ") +
                      prizeCaption(QuestionNumber) + QLatin1Char('.'));
    return true;
}

void ImportCommand::arm()
{
    const bool armed = run_.importedCount() > 0;
    takeBack_->setEnabled(armed);
    if (armed)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void ImportCommand::disarm()
{
    if (!takeBack_->isEnabled())
        return;
    run_.disarm();
    takeBack_->setEnabled(false);
    qApp->removeEventFilter(this);
}

bool ImportCommand::eventFilter(QObject *watched, QEvent *event)
{
    // A field or the text box claims Ctrl+Z for its own undo before any window key sees it. Right
    // after an import there is nothing of the operator's to undo there, so the key goes to the
    // window's take-back instead.
    if (event->type() == QEvent::ShortcutOverride && takeBack_->isEnabled()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == &form_ &&
            static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zbornik
