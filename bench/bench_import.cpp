// SPDX-License-Identifier: MIT
// Spreadsheets and paper. An import with Ctrl+I of 1,000, 10,000 and 100,000 rows as the program
// runs it (the window shown, the recovery copy kept), each size in a fresh process of its own,
// beside the goal and, with --before, the same benchmark built from an older tree; then 210
// rows imported and the listing of 210 questions drawn to PDF, each beside the time a question
// takes to type in the real window (the e2e run's figure, when it has run).
//
//   bench_import [--before OTHER_BENCH_IMPORT]
//   bench_import --rows N          one size, in this process: prints "rows N ms M disk D"

#include "EntryState.h"
#include "Listing.h"
#include "RecoveryKeeper.h"
#include "SetFixture.h"
#include "SheetExport.h"
#include "Unit6.h"
#include "WindowBench.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kSizes[] = {1000, 10000, 100000};
constexpr double kGoalMs = 2000; // 100,000 rows
// A size the build before takes longer than this for is not waited for.
constexpr int kLimitSeconds = 120;

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The set as `zbornik-hex list --csv` writes it would also do; a semicolon file as Calc writes one
// is what operators bring.
QByteArray csvOf(const QList<setfixture::Row> &rows)
{
    QByteArray csv = "Otazka;A;B;C;D;Znamy;A %;B %;C %;D %;50:50;Spravna\r\n";
    for (const setfixture::Row &s : rows) {
        const QByteArray digits = s.digits.size() == 8 ? s.digits.left(2) + ';' + s.digits.mid(2, 2) + ';' +
                                                             s.digits.mid(4, 2) + ';' + s.digits.mid(6, 2)
                                                       : s.digits + ";;;";
        csv += '"' + QByteArray(s.question).replace('"', "\"\"") + "\";\"" + s.a + "\";\"" + s.b + "\";\"" +
               QByteArray(s.c).replace('"', "\"\"") + "\";" + s.d + ';' + s.friendText + ';' + digits + ';' +
               s.fiftyFifty + ';' + s.correct + "\r\n";
    }
    return csv;
}

// `count` of the fixture's questions as a spreadsheet saves them in UTF-8, answer D accented:
// about 80 bytes a row, so that 100,000 rows are 8 MB.
QByteArray numberedCsv(int count)
{
    QByteArray csv = "Otazka;A;B;C;D;Znamy;A %;B %;C %;D %;50:50;Spravna\r\n";
    csv.reserve(qsizetype(count) * 80 + 64);
    for (int n = 1; n <= count; ++n)
        csv += questions::questionText(n) +
               ";Prva;Druha;Tretia;\xC5\xA0tvrt\xC3\xA1;Volaj mi;10;20;80;50;BD;B\r\n";
    return csv;
}

double e2eTypingMs()
{
    QFile file(QStringLiteral(ZBORNIK_BUILD_DIR "/e2e-typing.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toDouble() : 0;
}

// One size in this process: Ctrl+I to the window free again (the summary box answered at once),
// and on to the recovery copy on disk. Returns 1 when the records are not exactly the file's.
int importRows(int count)
{
    bench::Scratch scratch;
    const QString csvPath = QDir::current().absoluteFilePath(QStringLiteral("rows.csv"));
    {
        QFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly) || csv.write(numberedCsv(count)) < 0)
            return 1;
    }
    scratch.dialogs.chosenCsv = csvPath;
    const QByteArray expected = questions::records(1, count);

    TForm1 form;
    form.keepRecovery(std::make_unique<zbornik::RecoveryKeeper>(zbornik::RecoveryFile(scratch.dir.path())));
    form.show();
    QApplication::processEvents();
    auto *importKey = form.findChild<QAction *>(QStringLiteral("ImportKey"));
    std::vector<double> imports, disks;
    const int runs = count <= 1000 ? 5 : 3;
    for (int run = 0; run < runs; ++run) {
        form.FormCreate();
        form.recovery()->waitForDisk();
        QElapsedTimer timer;
        timer.start();
        importKey->trigger();
        imports.push_back(double(timer.nsecsElapsed()) / 1e6);
        form.recovery()->waitForDisk();
        disks.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (PendingBlock != expected) {
            std::fprintf(stderr, "bench_import: the import of %d rows did not give their records\n", count);
            return 1;
        }
    }
    std::printf("rows %d ms %.1f disk %.1f\n", count, median(imports), median(disks));
    return 0;
}

struct Figure
{
    double ms = 0;
    double disk = 0;
    bool overLimit = false;
};

// Runs `program --rows N` and reads its line; nothing when it failed.
std::optional<Figure> measured(const QString &program, int rows)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QStringLiteral("--rows"), QString::number(rows)});
    if (!child.waitForStarted())
        return std::nullopt;
    if (!child.waitForFinished(kLimitSeconds * 1000)) {
        child.kill();
        child.waitForFinished();
        Figure over;
        over.overLimit = true;
        return over;
    }
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || words.size() != 6 || words.at(0) != "rows")
        return std::nullopt;
    return Figure{words.at(3).toDouble(), words.at(5).toDouble(), false};
}

QByteArray shown(const std::optional<Figure> &figure)
{
    if (!figure)
        return "failed";
    if (figure->overLimit)
        return "> " + QByteArray::number(kLimitSeconds) + " s (stopped)";
    return QByteArray::number(figure->ms, 'f', 0) + " ms (" + QByteArray::number(figure->disk, 'f', 0) +
           " on disk)";
}

int scaling(const QString &before)
{
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("import with Ctrl+I, the recovery copy kept: Ctrl+I to the window free again (to the copy on "
                "disk)\n");
    std::printf("%8s  %-26s %-14s %-30s\n", "rows", "this build", "us a row",
                before.isEmpty() ? "" : "the build before");
    std::optional<Figure> first;
    bool met = true;
    for (const int rows : kSizes) {
        const std::optional<Figure> now = measured(self, rows);
        const std::optional<Figure> old = before.isEmpty() ? std::nullopt : measured(before, rows);
        if (!first)
            first = now;
        const QByteArray perRow =
            now && !now->overLimit ? QByteArray::number(now->ms * 1000 / rows, 'f', 1) : QByteArray("-");
        std::printf("%8d  %-26s %-14s %-30s\n", rows, shown(now).constData(), perRow.constData(),
                    before.isEmpty() ? "" : shown(old).constData());
        if (!now || now->overLimit)
            met = false;
        else if (rows == 100000)
            met = met && now->ms <= kGoalMs;
    }
    std::printf("goal: 100,000 rows in at most %.0f ms, the time a row the same at every size: %s\n", kGoalMs,
                met ? "met" : "NOT met");
    return met ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // The recovery copies go into a scratch home, never the user's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--rows"))
        return importRows(arguments.at(2).toInt());
    QString before;
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--before"))
        before = QFileInfo(arguments.at(2)).absoluteFilePath();
    else if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: bench_import [--before OTHER_BENCH_IMPORT]\n");
        return 2;
    }
    const int scaled = scaling(before);
    std::printf("\n");

    bench::Scratch scratch;
    const QList<setfixture::Row> rows = setfixture::rows();
    const QString csvPath = QDir::current().absoluteFilePath(QStringLiteral("set.csv"));
    {
        QFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly) || csv.write(csvOf(rows)) < 0)
            return 1;
    }
    // The same rows as Ctrl+E writes them as ODS and XLSX, beside the CSV.
    const struct
    {
        const char *name;
        zbornik::SheetFormat format;
    } kSheets[] = {{"set.ods", zbornik::SheetFormat::Ods}, {"set.xlsx", zbornik::SheetFormat::Xlsx}};
    QStringList paths{csvPath};
    for (const auto &sheet : kSheets) {
        QString error;
        const QByteArray bytes =
            zbornik::exportBytes(zbornik::exportRows(setfixture::text()).rows, sheet.format, &error);
        paths << QDir::current().absoluteFilePath(QLatin1String(sheet.name));
        QFile file(paths.constLast());
        if (!error.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) < 0)
            return 1;
    }

    TForm1 form;
    form.show();
    auto *importKey = form.findChild<QAction *>(QStringLiteral("ImportKey"));
    std::vector<double> formats;
    for (const QString &path : std::as_const(paths)) {
        scratch.dialogs.chosenCsv = path;
        std::vector<double> imports;
        for (int run = 0; run < 9; ++run) {
            form.FormCreate();
            QElapsedTimer timer;
            timer.start();
            importKey->trigger();
            imports.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (zbornik::entryState().recordEnds().size() != 210 || PendingBlock != setfixture::records()) {
                std::fprintf(stderr, "bench_import: the import of %s did not give the 210 records\n",
                             qPrintable(path));
                return 1;
            }
        }
        formats.push_back(median(imports));
    }
    const double importMs = formats.front();
    std::printf("import of the 210 rows with Ctrl+I (the file read, the rows in, the strip), by format:\n");
    std::printf("%-6s %10s %8s %8s\n", "format", "ms", "x CSV", "goal x");
    std::printf("%-6s %10.1f %8.2f\n", "CSV", formats[0], 1.0);
    std::printf("%-6s %10.1f %8.2f %8.1f\n", "ODS", formats[1], formats[1] / formats[0], 3.0);
    std::printf("%-6s %10.1f %8.2f %8.1f\n", "XLSX", formats[2], formats[2] / formats[0], 3.0);

    const QByteArray text = setfixture::text();
    std::vector<double> listings;
    int pages = 0;
    qint64 bytes = 0;
    for (int run = 0; run < 5; ++run) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QElapsedTimer timer;
        timer.start();
        {
            QPdfWriter writer(&pdf);
            writer.setResolution(300);
            pages = zbornik::paintListing(writer, text, QStringLiteral("texty.txt"),
                                          QDateTime::currentDateTime());
        }
        listings.push_back(double(timer.nsecsElapsed()) / 1e6);
        bytes = pdf.size();
    }
    const double listingMs = median(listings);

    const double typingMs = e2eTypingMs();
    std::printf("import of 210 rows, Ctrl+I to the last question accepted (with the strip and numbering): "
                "%.1f ms, %.2f ms a question\n",
                importMs, importMs / 210);
    std::printf("listing of 210 questions to PDF: %.1f ms, %d pages, %lld bytes; %.2f ms a question\n",
                listingMs, pages, static_cast<long long>(bytes), listingMs / 210);
    if (typingMs > 0) {
        std::printf("typing one question in the real window (e2e, xdotool): %.0f ms\n", typingMs);
        std::printf("ratio, typing to importing a question: %.0f; typing to listing one: %.0f\n",
                    typingMs / (importMs / 210), typingMs / (listingMs / 210));
    } else {
        std::printf(
            "typing one question in the real window: run the e2e test first (make test) for its figure\n");
    }
    return scaled;
}
