// SPDX-License-Identifier: MIT
// Ctrl+I: questions from spreadsheets (CSV, ODS, XLSX; one file or several) become the window's
// unsaved questions, as if typed; Ctrl+Z right after it takes the whole import back. The
// command itself is ImportRun's; this is its keys, its dialogs and its boxes.
#pragma once

#include "ImportRun.h"

#include <QObject>

class QAction;
class TForm1;

namespace zbornik {

class ImportCommand : public QObject
{
    Q_OBJECT

public:
    // The keys are the window's: "ImportKey" (Ctrl+I) and "TakeBackImportKey" (Ctrl+Z).
    explicit ImportCommand(TForm1 &form);

    // Asks for files and imports them: one box says what came in (and offers the letters without
    // their accents when the game could not show them), a list window what was refused.
    void run();

    // The last step of the last import taken back while nothing has changed since: the accents
    // put back, else its questions out of PendingBlock and the numbering where it was. False
    // when there is none to take back.
    bool takeBack();

    // How many questions Ctrl+Z would take back now; 0 when it would undo a field's typing instead.
    int takeBackCount() const { return run_.importedCount(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arm();
    void disarm();

    TForm1 &form_;
    QAction *takeBack_ = nullptr;
    ImportRun run_;
    EntryState::Subscription heard_;
    bool own_ = false; // the import's own changes, which do not end what Ctrl+Z takes back
};

} // namespace zbornik
