// SPDX-License-Identifier: MIT
// The set written out as a spreadsheet, CSV, ODS or XLSX, in the columns the import reads, so
// that an import of the file gives the same records back.
#pragma once

#include "SheetFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zbornik {

class EntryState;
class SetDocument;

struct SetExport
{
    QList<QStringList> rows; // each question's kCsvColumns cells, in the order of the set
    int broken = 0;          // places of the text that read as no whole question, not in rows
};

// The questions of `text` ("texty.txt" as a Save writes it) as the import's cells: the fields as
// typed, the percentages each in its column where the digits allow only one split and all in
// the first otherwise (as list --csv writes them), the 50:50 letters, the correct letter.
SetExport exportRows(QByteArrayView text);

// The whole set: what the text box holds and the lines the next Save adds after it.
QByteArray wholeSet(const EntryState &state, const SetDocument &document, bool *encodable);

// The file's bytes: a header row of the columns' names, then one row a question. CSV as list
// --csv writes it (UTF-8, CR LF, RFC 4180 quotes, a formula's apostrophe); ODS and XLSX with
// every cell a text cell, so no percentage loses its zero, on one sheet named "Otazky".
// `error` says why the bytes could not be made (empty on success).
QByteArray exportBytes(const QList<QStringList> &rows, SheetFormat format, QString *error);

// The format a file's name asks for: .ods, .xlsx, anything else CSV.
SheetFormat formatOfName(const QString &path);

// The header row's names, as list --csv names its first columns.
QStringList exportHeader();

} // namespace zbornik
