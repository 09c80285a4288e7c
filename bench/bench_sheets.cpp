// SPDX-License-Identifier: MIT
// Spreadsheet files. The 210 questions of the set imported from ODS and from XLSX (as Ctrl+E
// writes them, and as the fixtures' writers do) beside the same rows from CSV, the goal three
// times the CSV's; and the 210 questions exported to each format beside the goal of 100 ms.
// The import is the program's from the file's bytes to the records in PendingBlock; reading the
// file from disk is the same for all three and left out.

#include "CsvImport.h"
#include "EntryState.h"
#include "SetFixture.h"
#include "SheetExport.h"
#include "timing.h"

#include <QFile>

#include <cstdio>

using namespace zbornik;

namespace {

constexpr double kImportRatioGoal = 3.0;
constexpr double kExportGoalMs = 100.0;

double importMs(const QByteArray &bytes)
{
    return bench::medianMicros(
               [&] {
                   entryState().reset();
                   const CsvImport result = importFiles({ImportSource{QString(), bytes}});
                   if (result.accepted != 210)
                       std::fprintf(stderr, "imported %d of 210: %s\n", result.accepted,
                                    qPrintable(result.error));
                   bench::keep(result);
               },
               15, 3) /
           1000.0;
}

double exportMs(SheetFormat format, QByteArray *bytes)
{
    const QByteArray text = setfixture::text();
    return bench::medianMicros(
               [&] {
                   QString error;
                   *bytes = exportBytes(exportRows(text).rows, format, &error);
                   bench::keep(*bytes);
               },
               15, 3) /
           1000.0;
}

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ZBORNIK_SOURCE_DIR "/tests/sheets/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main()
{
    const struct
    {
        const char *name;
        SheetFormat format;
    } kFormats[] = {{"CSV", SheetFormat::Csv}, {"ODS", SheetFormat::Ods}, {"XLSX", SheetFormat::Xlsx}};

    std::printf("210 questions exported (the set read from its text, the file's bytes made)\n");
    std::printf("%-6s %10s %10s %8s\n", "format", "ms", "goal ms", "bytes");
    QByteArray files[3];
    for (int f = 0; f < 3; ++f) {
        const double ms = exportMs(kFormats[f].format, &files[f]);
        std::printf("%-6s %10.2f %10.0f %8lld%s\n", kFormats[f].name, ms, kExportGoalMs,
                    qlonglong(files[f].size()), ms <= kExportGoalMs ? "" : "  OVER GOAL");
    }

    std::printf("\n210 rows imported (the file's bytes to the records)\n");
    std::printf("%-6s %10s %10s %10s\n", "format", "ms", "x CSV", "goal x");
    const double csv = importMs(files[0]);
    std::printf("%-6s %10.2f %10.2f %10s\n", "CSV", csv, 1.0, "");
    for (int f = 1; f < 3; ++f) {
        const double ms = importMs(files[f]);
        std::printf("%-6s %10.2f %10.2f %10.1f%s\n", kFormats[f].name, ms, ms / csv, kImportRatioGoal,
                    ms / csv <= kImportRatioGoal ? "" : "  OVER GOAL");
    }

    // The fixtures hold four questions; as written by other programs they are read the same way.
    std::printf("\nthe fixtures' four rows, as other programs write them\n");
    for (const char *name : {"questions.ods", "questions-openpyxl.xlsx", "questions-xlsxwriter.xlsx"}) {
        const QByteArray bytes = fixture(name);
        const double ms = bench::medianMicros(
                              [&] {
                                  entryState().reset();
                                  bench::keep(importFiles({ImportSource{QString(), bytes}}));
                              },
                              15, 3) /
                          1000.0;
        std::printf("%-26s %8.2f ms\n", name, ms);
    }
    return 0;
}
