// SPDX-License-Identifier: MIT
// The steps of a Save that decide, without a window: whether the folder's texty.txt may be
// replaced (and the question when it is one this run does not know), what is kept aside first,
// and which lines the text box gets. The window writes the files and shows the boxes.
#pragma once

#include "EntryState.h"
#include "KnownText.h"
#include "SetDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace zbornik {

enum class SaveAnswer { Yes, No, Cancel };
// Asks the operator `question` with Yes, No and Cancel.
using SaveQuestion = std::function<SaveAnswer(const QString &question)>;

// Whether a Save may go on to write its files.
struct SaveStart
{
    bool go = false;
    QString message;   // when it may not: the box that says why (none after Cancel)
    QString keptAside; // when it may: what was kept aside where, said once the files are written
};

// The question about a texty.txt the run does not know, its count in Slovak grammar: "ma 1
// otazku, ktora ...", "2 otazky", "5 otazok", and its lines called lines where it holds no question.
QString unknownTextQuestion(const TextHolds &holds);

// Before anything is written: a texty.txt in the folder that this run neither loaded nor wrote
// (or that has changed on disk since), holding questions, is asked about. Yes keeps the text box
// aside (when it holds other than the file) and loads the file into it, so the Save adds to it;
// No keeps the file and the image aside, for the Save to replace them; Cancel saves nothing.
SaveStart startSave(EntryState &state, SetDocument &document, const SaveQuestion &ask);

// The lines this Save adds to the text box, taken (EntryState::takeLines) after `before`, the
// box's content; or `error` and nothing taken when the content cannot be saved.
struct SaveLines
{
    QString error;
    QByteArray before;
    QList<QByteArray> lines;
};
SaveLines takeSaveLines(EntryState &state, const SetDocument &document);

} // namespace zbornik
