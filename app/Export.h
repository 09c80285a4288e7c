// SPDX-License-Identifier: MIT
// Ctrl+E: the whole set, the text box's questions and those the next Save adds, written as a
// spreadsheet (CSV, ODS or XLSX) in the columns the import reads.
#pragma once

#include <QObject>

class TForm1;

namespace zbornik {

class ExportCommand : public QObject
{
    Q_OBJECT

public:
    // The key is the window's: "ExportKey" (Ctrl+E).
    explicit ExportCommand(TForm1 &form);

    // Asks for a file and writes the set into it; one box says how many questions it holds.
    void run();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm1 &form_;
};

} // namespace zbornik
