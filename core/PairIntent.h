// SPDX-License-Identifier: MIT
// The record a Save leaves in the application data folder while it puts its two new files in
// place, so that a Save cut short between the two renames can be finished, or taken back, at the
// next start in that folder.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zbornik {

// One file of the pair: the whole new file waiting under `temp` replaces `target`.
struct PairMove
{
    QString temp;
    QString target;
    QString old; // a link to the target as it was, to put back; empty when none was kept
    qint64 size = 0;
    QByteArray sha256; // of the new file, so a start can tell it is whole
};

struct PairIntent
{
    PairMove hex;  // put in place first
    PairMove text; // then this one
};

// Where the record of a Save into `workingFolder` lives, or empty when there is no data folder.
QString pairIntentPath(const QString &workingFolder);

// The record as its file holds it, and back. The record names no path: only the random part of
// each new and kept file's name, beside the targets a start works out for itself; so whoever
// could write a record still could make a start rename nothing but the folder's own files. Empty
// (toRecord) or nullopt (fromRecord) for a move whose names are not of that form, and for
// anything that is not a whole record.
QByteArray toRecord(const PairIntent &intent);
std::optional<PairIntent> fromRecord(const QByteArray &record, const QString &hexTarget,
                                     const QString &textTarget);

// The names of the new and kept files beside a file of the pair: a fixed form with a random part
// `tag`, so that nobody can leave a file under the name a Save will take next.
QString newFileBeside(const QString &target, const QByteArray &tag);
QString oldFileBeside(const QString &target, const QByteArray &tag);
// A fresh random part; and whether a name's part is of that form.
QByteArray newTag();
bool isTag(QByteArrayView tag);
// Whether `name` (a bare file name) is a new or kept file of `target`'s, from any Save.
bool isLeftoverOf(const QString &name, const QString &targetName);

} // namespace zbornik
