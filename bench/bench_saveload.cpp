// SPDX-License-Identifier: MIT
// A Save of a full set beside its parts timed alone, and a Load and Save of a 10 MB text.

#include "AcceptQuestion.h"
#include "HexImage.h"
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

#include <cstdio>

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

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Scratch scratch;
    bench::SilentDialogs &dialogs = scratch.dialogs;

    TForm1 form;
    form.show();
    acceptFullSet(form);
    form.Save1Click(); // the set's line goes into the text box; later Saves add nothing

    const QByteArray content = form.Richedit1->content();
    const double save = bench::medianMicros([&] { form.Save1Click(); }, 21, 5);
    const double compile = bench::medianMicros(
        [&] {
            bench::keep(
                zbornik::compileImage(std::string_view(content.constData(), std::size_t(content.size()))));
        },
        21, 5);
    const std::string hex =
        zbornik::compileImage(std::string_view(content.constData(), std::size_t(content.size())));
    const double writeHex = bench::medianMicros(
        [&] { writeWhole(QStringLiteral("a.hex"), QByteArrayView(hex.data(), qsizetype(hex.size()))); }, 21,
        5);
    const double writeText =
        bench::medianMicros([&] { writeWhole(QStringLiteral("a.txt"), content); }, 21, 5);
    const double parts = compile + writeHex + writeText;

    std::printf("Save of 210 records (%lld bytes of text), median of 21 x 5\n",
                static_cast<long long>(content.size()));
    std::printf("  %-36s %10.1f us\n", "Save (whole command)", save);
    std::printf("  %-36s %10.1f us\n", "image build alone", compile);
    std::printf("  %-36s %10.1f us\n", "write temxyzbg.hex alone", writeHex);
    std::printf("  %-36s %10.1f us\n", "write texty.txt alone", writeText);
    std::printf("  %-36s %10.2f   (goal: at most 2.00)\n", "ratio Save / sum of parts", save / parts);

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
