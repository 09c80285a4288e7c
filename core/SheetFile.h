// SPDX-License-Identifier: MIT
// A spreadsheet's own file, ODS or XLSX, read as the rows of cells its sheet shows: a number
// cell as its digits, a text cell as its text, a formula cell as the value the spreadsheet
// computed and kept in the file. The zip is Debian's minizip (ZipBuffer); each part's XML is read
// by libxml2's SAX2 parser, its namespaces resolved, with nothing fetched and no entity a part
// declares expanded.
#pragma once

#include "CsvImport.h"

#include <QByteArrayView>

namespace zbornik {

enum class SheetFormat { Csv, Ods, Xlsx };

// What the bytes are: a zip holding xl/workbook.xml is XLSX, any other zip ODS, anything else is
// taken for CSV.
SheetFormat sheetFormatOf(QByteArrayView bytes);

// The sheet named "Otazky" (any case, with or without its accent), else the first, as rows:
// each numbered as the spreadsheet numbers it, empty rows left out, each row at least
// kCsvColumns cells (a sheet keeps no empty cells at a row's end). `error` says why the file
// cannot be read, and rows is then empty.
CsvTable readSheet(QByteArrayView bytes, SheetFormat format);

// The digits a number cell shows for `value`: a whole number without a point or exponent,
// anything else with as many digits as it needs.
QString numberText(double value);

} // namespace zbornik
