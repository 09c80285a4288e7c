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

// The record as its file holds it, and back; nullopt for anything that is not a whole record.
QByteArray toRecord(const PairIntent &intent);
std::optional<PairIntent> fromRecord(const QByteArray &record);

// The names of the new and kept files beside a file of the pair, so that a start can find and
// remove them when no record claims them.
QString newFileBeside(const QString &target);
QString oldFileBeside(const QString &target);

} // namespace zbornik
