// SPDX-License-Identifier: MIT
// The recovery copy written after an accept, with a full set of 210 questions unsaved, beside
// the accept alone; and a key typed into a field of the window that keeps such a copy.

#include "AcceptQuestion.h"
#include "RecoveryCodec.h"
#include "RecoveryKeeper.h"
#include "TextBox.h"
#include "timing.h"
#include "Unit6.h"
#include "WindowBench.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The median of `times`, in the order it leaves them.
double median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// One letter typed into `field` as the keyboard types it: the press and the release.
void typeKey(QLineEdit *field)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
}

} // namespace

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

    // A key in Edit1 of the window that keeps its copy of every question accepted above, each key with
    // all the window does for it (the counter, the strip, the copy's schedule); the field
    // emptied between batches, outside the time.
    form.keepRecovery(std::make_unique<zbornik::RecoveryKeeper>(zbornik::RecoveryFile(scratch.dir.path())));
    std::vector<double> keys;
    for (int run = 0; run < 31; ++run) {
        form.Edit1->clear();
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 40; ++i)
            typeKey(form.Edit1);
        keys.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 40);
    }
    const double key = median(keys);
    const auto unsaved = static_cast<long long>(zbornik::entryState().unsavedRecords().size());
    std::printf("a key in Edit1, %lld questions unsaved and the copy kept: %.1f us\n", unsaved, key);
    // A key in Edit1, then the copy it brings, timed on the window's thread, `rounds` times.
    const auto copyTimes = [&form](QTimer *copy, int rounds) {
        std::vector<double> copies;
        for (int i = 0; i < rounds; ++i) {
            form.recovery()->waitForDisk();
            typeKey(form.Edit1);
            const auto start = std::chrono::steady_clock::now();
            if (!QMetaObject::invokeMethod(copy, "timeout"))
                break;
            copies.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            form.Edit1->clear();
        }
        return copies;
    };
    // The copy the keys bring, at most once every 2 s: its time on the window's thread.
    if (auto *copy = form.findChild<QTimer *>(QStringLiteral("RecoveryCopyTimer"))) {
        const std::vector<double> copies = copyTimes(copy, 21);
        if (!copies.empty())
            std::printf("the copy 2 s after the last key (the fields and %lld questions): %.0f us on the "
                        "window's thread\n",
                        unsaved, median(copies));
    }
    // The same with a text box of 10 MB of its own, which the copy holds beside the fields.
    if (auto *copy = form.findChild<QTimer *>(QStringLiteral("RecoveryCopyTimer"))) {
        form.Richedit1->setContent(QByteArray(98, 'v').append("\r\n").repeated(100 * 1024));
        QApplication::processEvents();
        const std::vector<double> copies = copyTimes(copy, 11);
        if (!copies.empty())
            std::printf("the same with a text box of 10 MB of its own: %.0f us on the window's thread\n",
                        median(copies));
        form.Richedit1->setContent(QByteArray());
        QApplication::processEvents();
    }
    // From a key to the copy on disk that holds it, the window's own schedule and a real event
    // loop: goal 2 s.
    std::vector<double> delays;
    for (int i = 0; i < 5; ++i) {
        form.recovery()->waitForDisk();
        form.Edit1->clear();
        QApplication::processEvents();
        const QByteArray typed = QByteArray("Otazka ") + char('a' + i);
        const auto start = std::chrono::steady_clock::now();
        for (const char c : typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(c)));
            QApplication::sendEvent(form.Edit1, &press);
        }
        for (;;) {
            QApplication::processEvents(QEventLoop::AllEvents, 2);
            QFile copy(form.recovery()->file().path());
            const auto work = copy.open(QIODevice::ReadOnly)
                                  ? zbornik::decodeRecovery(copy.readAll(), nullptr)
                                  : std::nullopt;
            if (work && work->entry && work->entry->fields[0] == typed)
                break;
        }
        delays.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double delay = median(delays);
    std::printf("a key in the copy on disk after %.0f ms (goal <= 2000 ms)\n", delay);
    form.recovery()->waitForDisk();
    return handOver <= 5000 && delay <= 2000 ? 0 : 1;
}
