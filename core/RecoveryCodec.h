// SPDX-License-Identifier: MIT
// The recovery copy's bytes: what it carries, and how it is written and read back.
#pragma once

#include "Correction.h"

#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zbornik {

// What a recovery copy carries.
struct UnsavedWork
{
    QString folder;         // canonical path of the working folder the questions belong to
    int questionNumber = 1; // the entry state after the last of them
    int seriesNumber = 1;
    QDateTime written;                 // when the copy was written
    QList<QByteArray> records;         // one question record each, windows-1250 bytes, oldest first
    QByteArray knownText;              // SHA-256 of the texty.txt the run knew; empty when none
    std::optional<QByteArray> textBox; // the text box, when it held other than that texty.txt
    // What the run's next Save would add: whether a Save has added its line already, and how
    // much of `records` the text box holds (a Save whose files failed put them there).
    bool savedOnce = false;
    qint64 recordsInTextBox = 0;
    // What the entry fields and marks held, when the operator had begun a question there: the
    // fields in windows-1250 bytes, the marks in the order of `Mark`.
    std::optional<EntryStash> entry;
};

// The file's bytes: a header line, the format version, the fields in Qt's data stream form of
// Qt 6.0, and a SHA-256 of everything before it. Each version appends to the one before, and a
// copy of an older version is read as one without what came later.
QByteArray encodeRecovery(const UnsavedWork &work);

// The work the bytes hold, or nothing with `fault` set to why they cannot be trusted (Slovak,
// for the operator).
std::optional<UnsavedWork> decodeRecovery(const QByteArray &bytes, QString *fault);

} // namespace zbornik
