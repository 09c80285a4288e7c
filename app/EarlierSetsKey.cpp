// SPDX-License-Identifier: MIT
// Ctrl+U: the earlier sets of the working folder, chosen in a file dialog and kept for the folder.

#include "Unit6.h"

#include "Dialogs.h"
#include "EarlierSets.h"
#include "KeyboardBack.h"
#include "SetOverview.h"
#include "StatusStrip.h"

using namespace zbornik;

void TForm1::chooseEarlierSets()
{
    const KeyboardBack back(this);
    QStringList paths;
    // A cancelled dialog leaves the stored sets and the comparison as they were.
    if (!Dialogs::instance().chooseEarlierSets(this, earlierSets(), paths))
        return;
    QStringList lines;
    // Any error from storing the sets leads the message, but the comparison is still rebuilt from
    // the chosen paths.
    if (const QString error = setEarlierSets(paths); !error.isEmpty())
        lines << error;
    QStringList problems;
    earlier_ = std::make_unique<UsedQuestions>(readEarlierSets(paths, &problems));
    QStringList names;
    for (const QString &path : paths)
        names << earlierSetName(path);
    // An empty choice switches the comparison off, and the message says so.
    lines << (names.isEmpty() ? QStringLiteral("Otazky sa s ziadnou starou sadou neporovnavaju.")
                              : QStringLiteral("Otazky sa porovnaju so starymi sadami: ") +
                                    names.join(QStringLiteral(", ")));
    lines << problems;
    // One message carries the storing error, then the compared names, then each problem found
    // while reading.
    showMessage(lines.join(QLatin1Char('\n')));
    // The strip and the overview get the new set only after the message is closed.
    strip_->setEarlierQuestions(earlier_.get());
    if (overview_)
        overview_->setEarlierQuestions(earlier_.get());
}
