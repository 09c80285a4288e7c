// SPDX-License-Identifier: MIT
// The import as one command on the entry state: the files' rows in, the accented letters of what
// came in replaced on request, and Ctrl+Z right after taking back the newest of those steps. It
// needs no window, so a test drives it as the window does.
#pragma once

#include "CsvImport.h"
#include "EntryState.h"

#include <functional>

namespace zbornik {

class ImportRun
{
public:
    explicit ImportRun(EntryState &state);
    ImportRun(const ImportRun &) = delete;
    ImportRun &operator=(const ImportRun &) = delete;

    // Imports the files (importFiles). What came in can be taken back until anything else
    // changes the entry state or disarm() is called; a stopped or refused import leaves the
    // take-back of the import before it as it was.
    CsvImport import(const QList<ImportSource> &files,
                     const std::function<bool(qint64, qint64)> &progress = {});

    // The last import's questions with every accented letter replaced by the letter it stands
    // on, one byte for one, as one step that takeBack() undoes first. Returns how many
    // questions changed (none when there is no import to change).
    int withoutDiacritics();

    enum class TakenBack { Nothing, Diacritics, Import };
    // The newest step taken back: the letters as they came in, else the whole import (its
    // questions out of PendingBlock, the numbering where it stood). Nothing when something else
    // has changed since.
    TakenBack takeBack();

    // How many questions a take-back of the import would take; 0 when there is nothing to take.
    int importedCount() const { return imported_; }
    bool lettersReplaced() const { return !accented_.isEmpty(); }

    // Something the entry state does not hear of has changed (a field typed into): from now on
    // nothing is taken back.
    void disarm();

private:
    EntryState &state_;
    EntryState::Subscription heard_;
    int imported_ = 0;
    QList<QByteArray> accented_; // the import's records as they came in, before withoutDiacritics
    int accentedFrom_ = 0;       // the first of them
    bool busy_ = false;          // its own changes, which do not disarm it
};

} // namespace zbornik
