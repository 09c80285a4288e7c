// SPDX-License-Identifier: MIT
// The two files of a Save, written as one pair: both old or both new, whatever stops the Save.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace zbornik {

// The two files of every Save, in the current folder.
inline const QString kTextFileName = QStringLiteral("texty.txt");
inline const QString kHexFileName = QStringLiteral("temxyzbg.hex");

// Replaces both files. Each new file is written and synced beside its old one first; the two then
// take their places back to back, recorded in the application data folder while they do, so that
// a Save cut short there is finished at the next start. Returns the message for the operator
// naming the file that failed and the system's reason, empty on success; on failure both old
// files are as they were. `settled` is called once both new files are in place and on disk, and
// before the record of the renames goes: what must never disagree with the files (the recovery
// copy) is brought in step there, so that no kill finds the new pair with the old copy and no
// record to tell them apart. The record is a safety net, not a condition: when it cannot be
// written the Save goes on without it, as it does with no data folder at all, and *unrecorded (when
// given) gets the message for the operator; it is emptied when the record was written.
QString writeFilePair(const QString &hexPath, QByteArrayView hex, const QString &textPath,
                      QByteArrayView text, const std::function<void()> &settled = {},
                      QString *unrecorded = nullptr);

// At start: finishes a Save into `workingFolder` that was cut short between its two renames, when
// both new files are whole, or else takes it back so both files are the old ones; removes new
// files no Save is waiting for. Returns the message for the operator, empty when nothing was
// pending; *finished tells whether the new pair is now in place.
QString completeInterruptedSave(const QString &workingFolder, bool *finished = nullptr);

// For tests: called between the image's rename and the text's, when set; a non-zero errno it
// returns fails the text's rename as the system would.
using BetweenRenames = int (*)(void *context);
void setBetweenRenames(BetweenRenames hook, void *context);

// For tests: the steps of writeFilePair, after each of which `hook` is called when set, so that a
// test can stop a Save at every one of them.
enum class SaveStep {
    NewFilesWritten, // both new files synced beside the old ones
    OldKept,         // the old image kept under its second name
    RecordWritten,   // the record of the renames on disk
    ImageInPlace,    // the new image renamed over the old
    TextInPlace,     // the new text renamed over the old, both folders synced
    Settled,         // `settled` has run
    RecordRemoved,   // the record gone; only the kept old image is left to remove
};
using SaveStepHook = void (*)(SaveStep step, void *context);
void setSaveStepHook(SaveStepHook hook, void *context);

} // namespace zbornik
