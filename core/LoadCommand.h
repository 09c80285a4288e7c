// SPDX-License-Identifier: MIT
// The steps of a Load that decide, without a window: the bounded reading of the chosen file, the
// text box filled, where the run works from then on, what the entry state learns, and the
// numbering offered after the loaded set; and the folder's own set offered at start. The window
// shows the file dialog, the progress and the boxes.
#pragma once

#include "EntryState.h"
#include "SetDocument.h"

#include <QByteArray>
#include <QString>

namespace zbornik {

// What a loaded text reads as, for the numbering after it.
struct LoadedCounts
{
    qsizetype questions = 0;
    qsizetype broken = 0;
};

// The operator's side of a Load, as the window gives it.
class LoadOperator
{
public:
    virtual ~LoadOperator() = default;
    // How far the Load is: step 0 reading the file (`done` of `total` bytes), step 1 filling the
    // text box. False: the operator stops it, and nothing has changed.
    virtual bool progress(int step, qint64 done, qint64 total) = 0;
    // A Yes/No question; no progress is shown after the first one.
    virtual bool ask(const QString &question) = 0;
    // Has the run work in `folder` from now on: its lock, its recovery copy and its Save. False
    // when it stays where it is (the operator has been told why).
    virtual bool workIn(const QString &folder) = 0;
    // What the document reads as, now that it holds `loaded`: read from the bytes here; a window
    // whose strip has just read every line of its text box may answer from that.
    virtual LoadedCounts countsOf(QByteArrayView loaded);
};

struct LoadOutcome
{
    bool loaded = false;     // the document holds the file
    bool renumbered = false; // the numbering goes on after the loaded set
    QString message;         // why it does not hold it, for the operator; empty after a stop
};

// Load of the file at `path` the operator chose: read within what the text box takes, put into
// the document whole, and, from a folder other than the working one, the question whether the
// run works there from now on. The entry state hears "loaded" (knowing the file when it is the
// working folder's texty.txt); then, while this run has no questions of its own, the numbering
// after a whole loaded set is offered.
LoadOutcome loadFile(EntryState &state, SetDocument &document, const QString &path, LoadOperator &op);

// At start: a texty.txt in the working folder that this run does not know and that a Save would
// ask about, offered with the numbering after it. Yes loads it and numbers on; No leaves all as
// it was. Nothing is asked for no such file, nor while the run has questions of its own.
LoadOutcome offerFolderSet(EntryState &state, SetDocument &document, LoadOperator &op);

// The start's offer of a texty.txt that reads as `counts`, `setQuestions` of them a whole set to
// number on after (0: none, when a broken record leaves the count in doubt), and that has
// `textLines` lines that are not empty (named when it holds no question).
QString folderSetQuestion(const LoadedCounts &counts, int setQuestions, qsizetype textLines);

// Whether two paths name one file or folder, as a Load of the folder's own texty.txt by another
// path does.
bool sameFile(const QString &a, const QString &b);

// The question of a Load from another folder, naming `folder` as the operator chose it.
QString workThereQuestion(const QString &folder);

} // namespace zbornik
