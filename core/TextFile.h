// SPDX-License-Identifier: MIT
// Reading a chosen text file for Load (and the listing): only a regular file, only up to a size
// the text box can take, never waiting on a pipe or a device.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>

namespace zbornik {

// The largest file Load takes: far beyond any set of questions, small enough for the text box.
inline constexpr qint64 kMaxLoadBytes = qint64(64) * 1024 * 1024;

// The longest line Load puts into the text box: as long as the image. The box lays a line out
// whole on every key typed in it and shapes it again on every paint, half a second a megabyte;
// a Save of the whole set of 210 questions of 155 characters writes a line of 32,550.
inline constexpr qint64 kMaxLoadLine = qint64(32) * 1024;

// The longest line read for anything else (the folder's texty.txt before a Save, an import, a
// listing): no text box lays it out.
inline constexpr qint64 kMaxReadLine = qint64(1024) * 1024;

// The first line (counted from 1) longer than `most` characters, and its length; 0 when none.
std::pair<qint64, qint64> overlongLine(QByteArrayView bytes, qint64 most = kMaxReadLine);

// What a reading takes at most, and who the message says takes it: Load's size by default, and
// lines as long as the readers that put nothing into the text box take.
struct TextBound
{
    qint64 bytes = kMaxLoadBytes;
    QString taker = QStringLiteral("Zbornik loads"); // "...; Zbornik loads at most N bytes."
    qint64 line = kMaxReadLine;                      // characters a line; Load's own: kMaxLoadLine
};

struct TextFileRead
{
    QByteArray bytes;
    QString error;          // for the operator, naming the file and the reason; empty on success
    bool cancelled = false; // the operator stopped it: no message, nothing changed
};

// The message a reading gives for `bytes` of `path` when a line of them is longer than `bound`
// takes; empty when none is: for bytes already read under a looser bound.
QString overlongLineError(const QString &path, QByteArrayView bytes, const TextBound &bound);

// Reads the whole file at `path`. `progress` is called after each piece with the bytes read so
// far and the file's size; it returns false to stop. A memory failure is an error, not an abort.
TextFileRead readTextFile(const QString &path, const std::function<bool(qint64, qint64)> &progress = {},
                          const TextBound &bound = {});

// The same for what fd has open (it stays open, the caller's), `path` naming it in the messages:
// for a reader that must read the very file it checked, not whatever the name holds by then.
TextFileRead readTextFile(int fd, const QString &path,
                          const std::function<bool(qint64, qint64)> &progress = {},
                          const TextBound &bound = {});

} // namespace zbornik
