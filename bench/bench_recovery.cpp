// SPDX-License-Identifier: MIT
// The recovery copy written after an accept, with a full set of 210 questions unsaved, beside
// the accept alone.

#include "AcceptQuestion.h"
#include "RecoveryKeeper.h"
#include "timing.h"
#include "Unit6.h"
#include "WindowBench.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {} // namespace

int main(int argc, char *argv[])
{
    // The copies go into a scratch home, never the user's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Scratch scratch;

    TForm1 form;
    form.show();
    int n = 0;
    const double acceptAlone = bench::medianMicros([&] { bench::acceptQuestion(form, ++n); });

    // A keeper that has seen 210 records accepted one by one, none of them saved.
    zbornik::RecoveryKeeper keeper{zbornik::RecoveryFile(scratch.dir.path())};
    const QList<QByteArray> all = zbornik::entryState().unsavedRecords();
    QList<QByteArray> block;
    for (int i = 0; i < 210; ++i) {
        block = all.mid(0, i + 1);
        keeper.update(block, QuestionNumber, SeriesNumber);
    }
    // What the accept waits for: the copy made and handed to the writer, the one before on disk.
    std::vector<double> times;
    for (int i = 0; i < 101; ++i) {
        keeper.waitForDisk();
        const auto start = std::chrono::steady_clock::now();
        const QString error = keeper.update(block, QuestionNumber, SeriesNumber);
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        bench::keep(error);
    }
    std::nth_element(times.begin(), times.begin() + 50, times.end());
    const double handOver = times[50];
    // And how long until the copy is safely on disk.
    const double onDisk = bench::medianMicros(
        [&] {
            const QString error = keeper.update(block, QuestionNumber, SeriesNumber);
            keeper.waitForDisk();
            bench::keep(error);
        },
        21, 5);

    std::printf("recovery copy after an accept, 210 questions unsaved (%lld bytes): %.0f us on the accept "
                "(goal <= 5000 us), %.0f us until on disk\n",
                static_cast<long long>(block.join().size()), handOver, onDisk);
    std::printf("accept alone: %.0f us; copy / accept: %.2f\n", acceptAlone, handOver / acceptAlone);
    return handOver <= 5000 ? 0 : 1;
}
