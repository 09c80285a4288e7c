// SPDX-License-Identifier: MIT
// A Save of a full set beside the same durable work done alone, and a Load and Save of a 10 MB
// text.

#include "AcceptQuestion.h"
#include "AppData.h"
#include "FilePair.h"
#include "FileSystem.h"
#include "HexImage.h"
#include "PairIntent.h"
#include "TextBox.h"
#include "timing.h"
#include "Unit6.h"
#include "WindowBench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

void writeWhole(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size() ||
        !file.commit())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void acceptFullSet(TForm1 &form)
{
    for (int i = 0; i < 210; ++i)
        bench::acceptQuestion(form, i);
}

double millis(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A new file with these bytes, on disk before this returns: the same calls Save makes.
void writeSynced(const QByteArray &path, QByteArrayView bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || zbornik::writeSyncedAndClose(fd, std::string_view(bytes.data(), size_t(bytes.size()))) != 0)
        std::fprintf(stderr, "cannot write %s\n", path.constData());
}

void syncFolder(const QByteArray &path)
{
    if (zbornik::syncFolder(path.toStdString()) != 0)
        std::fprintf(stderr, "cannot sync %s\n", path.constData());
}

// The durable work a Save cannot do without, by hand and nothing more: each file written and
// synced beside its old one, the old image kept under a second name, the pair's record written
// and synced beside its place, renamed into it and its folder synced, both renames and the
// working folder synced, the record and the old image's second name removed.
struct DurablePair
{
    enum Step { Hex, Text, Record, Renames, Remove, kSteps };
    static constexpr const char *kNames[kSteps] = {
        "write and sync the image", "write and sync the text", "keep the old image, write the record",
        "both renames and the folder synced", "remove the record and the old image"};

    QByteArray folder, hexTemp, hex, hexOld, textTemp, text, dataFolder, recordTemp, record;
    std::array<std::vector<double>, kSteps> times;

    explicit DurablePair(const QString &working)
        : folder(QFile::encodeName(working)), hexTemp(folder + "/.b.hex.new"), hex(folder + "/b.hex"),
          hexOld(folder + "/.b.hex.old"), textTemp(folder + "/.b.txt.new"), text(folder + "/b.txt"),
          dataFolder(QFile::encodeName(zbornik::appDataFolder())), recordTemp(dataFolder + "/bench.pair.new"),
          record(dataFolder + "/bench.pair")
    {}

    void run(QByteArrayView image, QByteArrayView content, const QByteArray &recordBytes)
    {
        auto last = std::chrono::steady_clock::now();
        const auto step = [&](Step s) {
            const auto now = std::chrono::steady_clock::now();
            times[s].push_back(std::chrono::duration<double, std::micro>(now - last).count());
            last = now;
        };
        writeSynced(hexTemp, image);
        step(Hex);
        writeSynced(textTemp, content);
        step(Text);
        // The first run has no old image to keep.
        ::link(hex.constData(), hexOld.constData());
        writeSynced(recordTemp, recordBytes);
        if (::rename(recordTemp.constData(), record.constData()) != 0)
            std::fprintf(stderr, "cannot rename in %s\n", dataFolder.constData());
        syncFolder(dataFolder);
        step(Record);
        if (::rename(hexTemp.constData(), hex.constData()) != 0 ||
            ::rename(textTemp.constData(), text.constData()) != 0)
            std::fprintf(stderr, "cannot rename in %s\n", folder.constData());
        syncFolder(folder);
        step(Renames);
        ::unlink(record.constData());
        ::unlink(hexOld.constData());
        step(Remove);
    }

    // Each step's median and their sum, in microseconds.
    double median(Step s) const
    {
        std::vector<double> t = times[s];
        std::nth_element(t.begin(), t.begin() + qsizetype(t.size() / 2), t.end());
        return t[t.size() / 2];
    }
};

// Median of one call of fn in microseconds, fn and a second one taking turns, so that both see the
// same disk and the same load.
template <typename A, typename B> void inTurns(int runs, A &&a, B &&b, std::vector<double> &ta)
{
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        a();
        ta.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        b();
    }
}

double medianOf(std::vector<double> t)
{
    std::nth_element(t.begin(), t.begin() + qsizetype(t.size() / 2), t.end());
    return t[t.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // The pair's record goes into a scratch home, never the user's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Scratch scratch;
    bench::SilentDialogs &dialogs = scratch.dialogs;

    TForm1 form;
    form.show();
    acceptFullSet(form);
    form.Save1Click(); // the set's line goes into the text box; later Saves add nothing

    const QByteArray content = form.Richedit1->content();
    const std::string hexText =
        zbornik::compileImage(std::string_view(content.constData(), std::size_t(content.size())));
    const QByteArrayView image(hexText.data(), qsizetype(hexText.size()));
    // A record of the size Save writes: two moves of paths in this folder.
    const QByteArray recordBytes = QByteArray(400, 'r') + '\n';

    constexpr int kRuns = 41;
    DurablePair pair(scratch.dir.path());
    std::vector<double> saves;
    // Save and its durable parts take turns, so that both meet the disk in the same state.
    inTurns(
        kRuns, [&] { form.Save1Click(); }, [&] { pair.run(image, content, recordBytes); }, saves);
    const double save = medianOf(saves);
    std::vector<double> pairs;
    inTurns(
        kRuns,
        [&] {
            bench::keep(
                zbornik::writeFilePair(zbornik::kHexFileName, image, zbornik::kTextFileName, content));
        },
        [&] { pair.run(image, content, recordBytes); }, pairs);
    const double filePair = medianOf(pairs);
    const double compile = bench::medianMicros(
        [&] {
            bench::keep(
                zbornik::compileImage(std::string_view(content.constData(), std::size_t(content.size()))));
        },
        21, 5);
    double parts = compile;
    for (int s = 0; s < DurablePair::kSteps; ++s)
        parts += pair.median(DurablePair::Step(s));

    std::printf("Save of 210 records (%lld bytes of text), median of %d, in turns with its parts\n",
                static_cast<long long>(content.size()), kRuns);
    std::printf("  %-44s %10.1f us   (goal: under 10000)\n", "Save (whole command)", save);
    std::printf("  %-44s %10.1f us\n", "of it the pair of files (writeFilePair)", filePair);
    std::printf("  %-44s %10.1f us\n", "image build alone", compile);
    for (int s = 0; s < DurablePair::kSteps; ++s)
        std::printf("  %-44s %10.1f us\n", DurablePair::kNames[s], pair.median(DurablePair::Step(s)));
    std::printf("  %-44s %10.1f us\n", "sum of the parts", parts);
    std::printf("  %-44s %10.2f   (goal: at most 1.50)\n", "ratio Save / sum of parts", save / parts);

    // 10 MB of question lines, as an operator's archive of many sets might be.
    QByteArray big;
    big.reserve(10 * 1024 * 1024 + 200);
    while (big.size() < 10 * 1024 * 1024)
        big += content.left(155 * 3) + "\r\n";
    const QString bigPath = scratch.dir.filePath(QStringLiteral("archiv.txt"));
    writeWhole(bigPath, big);
    dialogs.chosenFile = bigPath;

    TForm1 other;
    other.show();
    QElapsedTimer timer;
    timer.start();
    other.N1Click();
    const double load = millis(timer);
    timer.restart();
    other.Save1Click();
    const double bigSave = millis(timer);
    const bool same = other.Richedit1->content() == big + "\r\n";

    std::printf("\nLoad and Save of a %.1f MB text\n", double(big.size()) / (1024 * 1024));
    std::printf("  %-36s %10.1f ms   (goal: under 1000)\n", "Load", load);
    std::printf("  %-36s %10.1f ms\n", "Save", bigSave);
    std::printf("  %-36s %10s\n", "text box holds the file unchanged", same ? "yes" : "NO");
    return same ? 0 : 1;
}
