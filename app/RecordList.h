// SPDX-License-Identifier: MIT
// The record list: the HEX lines of the last Save. It is never shown, so its lines are kept as
// bytes and only laid out as text if the control is ever made visible; laying out 2,049 lines
// would cost a Save more than writing both files.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>

namespace zbornik {

class RecordList : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    // Replaces the list with these lines, each ending CR LF.
    void setRecords(QByteArray lines);
    const QByteArray &records() const { return records_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QByteArray records_;
    bool shownUpToDate_ = true;
};

} // namespace zbornik
