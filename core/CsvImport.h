// SPDX-License-Identifier: MIT
// Questions brought in from a spreadsheet's CSV file: every row through the accept-question
// command, as if typed, and every row it cannot take named with its reason.
#pragma once

#include "EntryForm.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zbornik {

// The columns an import reads, in this order; columns after them are not read (list --csv puts
// the question's place and its warnings there).
enum class CsvColumn {
    Question,
    AnswerA,
    AnswerB,
    AnswerC,
    AnswerD,
    Friend,
    PercentA,
    PercentB,
    PercentC,
    PercentD,
    FiftyFifty,
    Correct
};
inline constexpr int kCsvColumns = 12;

struct CsvRow
{
    int number = 0; // as a spreadsheet numbers its rows: the first line is 1, a quoted line break starts none
    QStringList cells;
};

// A CSV file read whole (RFC 4180): comma or semicolon, whichever stands more often outside
// quotes in the first line; UTF-8 (with or without a BOM) when the bytes are valid UTF-8, else
// windows-1250. A file with cells of both, or with a BOM and cells that are no UTF-8, is refused
// at the first row that differs. Empty lines are not rows. A cell loses the apostrophe that
// list --csv puts before a text a spreadsheet would run as a formula (FormulaMark.h).
struct CsvTable
{
    QString error; // the bytes are no CSV, or in two encodings: where and why; rows is then empty
    QList<CsvRow> rows;
    char separator = ',';
    bool utf8 = true;
};
CsvTable readCsv(QByteArrayView bytes);

// Whether a first row names the columns instead of holding a question.
bool isHeaderRow(const QStringList &cells);

// Puts one row into `form` as its fields and marks would hold it: each answer with its prefix
// "a)".."d)" in front unless it has it, the 50:50 letters as marks, the correct letter as its
// mark. Returns why the row cannot be put there, "reason (what)", or an empty string. Nothing is
// ever cut or replaced: a cell too long for its field, a character windows-1250 has no byte for,
// a line break or another control character, a percentage that is not digits, a letter other
// than A to D is a refusal.
//
// Where the row gives the percentages one by one (any of B to D filled), one of one digit is
// taken as two, with the zero a spreadsheet drops from a typed 05 ("5" becomes "05");
// `padded` says whether any was. Digits that stand in the first percentage alone (at most
// kUndividedDigits, the others empty) are the record's back to back, as list --csv writes them
// when no split is known, and go in as they stand.
inline constexpr int kUndividedDigits = 8;
QString fillEntry(const QStringList &cells, EntryRecord &form, bool *padded = nullptr);

// A file read by the import, as CSV, ODS or XLSX (its bytes tell which).
struct ImportSource
{
    QString name; // as refusals name it when there are several
    QByteArray bytes;
};

// The rows of a CSV, ODS or XLSX file, whichever the bytes are (SheetFile.h).
CsvTable readTable(QByteArrayView bytes);

struct CsvImport
{
    QString error;        // a file cannot be read at all: nothing was imported
    QString errorFile;    // which one
    int accepted = 0;     // rows that became questions, in order
    QStringList refused;  // "Riadok N: reason (what)", in the order of the file
    QStringList messages; // the series and end messages the accepts gave, in order
    bool headerSkipped = false;
    int padded = 0;       // accepted rows with a one-digit percentage taken as two digits
    int accented = 0;     // accepted records holding accented letters, which the game cannot show
    bool stopped = false; // `progress` stopped it: nothing was imported
};

// Reads `bytes` as CSV, ODS or XLSX and hands every row to acceptQuestion, so that accepted rows enter the
// entry state one by one as typed questions do, and as one change: the entry state's listeners
// hear of them once, after the last row (an EntryState::Batch). Nothing enters it when the file
// cannot be read, nor when `progress`, told now and then how many of how many rows are done, returns
// false.
CsvImport importCsv(QByteArrayView bytes, const std::function<bool(qint64, qint64)> &progress = {});

// The same for several files, their rows one file after the other in the order given, each
// file's first row a header when it names the columns; a refusal then names its file
// ("otazky.ods, riadok 4: ..."). A file that cannot be read imports nothing of any.
CsvImport importFiles(const QList<ImportSource> &files,
                      const std::function<bool(qint64, qint64)> &progress = {});

// The one box shown after an import: how many came in, how many were refused, the series and
// end messages, and where the numbering stands now.
QString importSummary(const CsvImport &import, const QString &fileName);
QString importSummary(const CsvImport &import, const QStringList &fileNames);

} // namespace zbornik
