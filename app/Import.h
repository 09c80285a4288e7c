// SPDX-License-Identifier: MIT
// Ctrl+I: questions from a spreadsheet's CSV file become the window's unsaved questions, as if
// typed; Ctrl+Z right after it takes the whole import back.
#pragma once

#include "EntryState.h"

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

    // Asks for a file and imports it: one box says what came in, a list window what was refused.
    void run();

    // The last import, taken back whole while nothing has changed since: its questions leave
    // PendingBlock and the numbering returns. False when there is none to take back.
    bool takeBack();

    // How many questions Ctrl+Z would take back now; 0 when it would undo a field's typing instead.
    int takeBackCount() const { return imported_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arm(int imported);
    void disarm();

    TForm1 &form_;
    QAction *takeBack_ = nullptr;
    EntryState::Subscription heard_;
    int imported_ = 0;
    bool importing_ = false;
};

} // namespace zbornik
