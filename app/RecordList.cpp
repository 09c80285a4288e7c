// SPDX-License-Identifier: MIT
#include "RecordList.h"

namespace zbornik {

// Laying out waits for a show. If the list is visible now, showEvent runs with null, which lays it
// out without calling the base handler.
void RecordList::setRecords(QByteArray lines)
{
    records_ = std::move(lines);
    shownUpToDate_ = false;
    if (isVisible())
        showEvent(nullptr);
}

void RecordList::showEvent(QShowEvent *event)
{
    if (event)
        QPlainTextEdit::showEvent(event);
    if (shownUpToDate_)
        return;
    setPlainText(QString::fromLatin1(records_).remove(QLatin1Char('\r')));
    shownUpToDate_ = true;
}

} // namespace zbornik
