// SPDX-License-Identifier: MIT
// The thread that keeps a window's recovery copy in step with what the files lack.
#pragma once

#include "Recovery.h"

#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

namespace zbornik {

// Keeps a window's recovery copy in step with its entry state. The copy is written on a thread
// of its own: putting it safely on disk takes longer than an accept may, and the operator types
// on meanwhile. Copies are written in order; one that a newer copy overtakes before its turn is
// skipped, as only the newest matters.
class RecoveryKeeper
{
public:
    explicit RecoveryKeeper(const RecoveryFile &file);
    // Waits until the last copy is on disk.
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper &) = delete;
    RecoveryKeeper &operator=(const RecoveryKeeper &) = delete;

    const RecoveryFile &file() const { return file_; }

    // Has the copy hold `unsaved`, the records the files on disk lack, with the numbering after
    // them, and the rest of `run` (the texty.txt the run knows, the text box when it holds other
    // than that, what the next Save adds, the question begun in the entry fields); removed when
    // there are neither records, a text box nor a question begun. Returns the message for the operator when
    // an earlier copy could not be written, once until one can be again.
    QString update(const QList<QByteArray> &unsaved, int questionNumber, int seriesNumber,
                   const UnsavedWork &run = {});

    // Waits until every copy handed over so far is on disk (or has failed).
    void waitForDisk();

    // Called on the keeper's own thread, at once, when a copy cannot be written (or removed) after
    // one could, with the message for the operator, and with an empty one when a copy can be again.
    // A failure told here is not returned by update() too. It must not call the keeper.
    using Listener = std::function<void(const QString &problem)>;
    void listen(Listener listener);

private:
    struct Writer;

    RecoveryFile file_;
    std::unique_ptr<Writer> writer_;
};

} // namespace zbornik
