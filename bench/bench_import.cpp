// SPDX-License-Identifier: MIT
// A set from a spreadsheet and a set to paper: 210 rows imported with Ctrl+I, and the listing of
// 210 questions drawn to PDF, each beside the time a question takes to type in the real window
// (the e2e run's figure, when it has run).

#include "EntryState.h"
#include "Listing.h"
#include "SetFixture.h"
#include "Unit6.h"
#include "WindowBench.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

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

double e2eTypingMs()
{
    QFile file(QStringLiteral(ZBORNIK_BUILD_DIR "/e2e-typing.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toDouble() : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::Scratch scratch;
    const QList<setfixture::Row> rows = setfixture::rows();
    const QString csvPath = QDir::current().absoluteFilePath(QStringLiteral("set.csv"));
    {
        QFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly) || csv.write(csvOf(rows)) < 0)
            return 1;
    }
    scratch.dialogs.chosenCsv = csvPath;

    TForm1 form;
    form.show();
    auto *importKey = form.findChild<QAction *>(QStringLiteral("ImportKey"));
    std::vector<double> imports;
    for (int run = 0; run < 9; ++run) {
        form.FormCreate();
        QElapsedTimer timer;
        timer.start();
        importKey->trigger();
        imports.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (zbornik::entryState().recordEnds().size() != 210 || PendingBlock != setfixture::records()) {
            std::fprintf(stderr, "bench_import: the import did not give the 210 records\n");
            return 1;
        }
    }
    const double importMs = median(imports);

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
    return 0;
}
