// SPDX-License-Identifier: MIT
// Load through the real window, timed from the menu command to the text box painted: a 10 MB
// text of many lines, the longest single line Load takes, and a 20 MB single line, which Load
// refuses at once rather than freeze the window while the box lays it out.

#include "TextBox.h"
#include "TextFile.h"
#include "Unit6.h"
#include "WindowBench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool writeWhole(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size() &&
           file.commit();
}

struct Timing
{
    double load = 0;      // the command itself
    double paint = 0;     // and the first paint of the text box after it
    bool same = false;    // loaded, and the box holds the file exactly
    bool refused = false; // one message, and the box kept what it had
};

Timing timeLoad(bench::SilentDialogs &dialogs, const QString &path, const QByteArray &expected)
{
    dialogs.chosenFile = path;
    dialogs.messages.clear();
    TForm1 form;
    form.Richedit1->setContent("predosly text\r\n");
    form.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    form.N1Click();
    Timing timing;
    timing.load = double(timer.nsecsElapsed()) / 1e6;
    form.Richedit1->viewport()->repaint();
    QApplication::processEvents();
    timing.paint = double(timer.nsecsElapsed()) / 1e6;
    timing.same = dialogs.messages.isEmpty() && form.Richedit1->content() == expected;
    timing.refused = dialogs.messages.size() == 1 && form.Richedit1->content() == "predosly text\r\n";
    return timing;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Scratch scratch;
    bench::SilentDialogs &dialogs = scratch.dialogs;

    const QByteArray line =
        QByteArray("Ktore mesto je hlavnym mestom Slovenska? a)Bratislava b)Kosice ").repeated(7) + "\r\n";
    QByteArray lines;
    while (lines.size() < 10 * 1024 * 1024)
        lines += line;
    QByteArray oneLine = QByteArray("Otazka bez konca riadku ").repeated(20 * 1024 * 1024 / 24 + 1);
    oneLine.truncate(20 * 1024 * 1024);
    QByteArray longest = oneLine.left(zbornik::kMaxLoadLine);
    const QString longestPath = scratch.dir.filePath(QStringLiteral("najdlhsi.txt"));
    const QString linesPath = scratch.dir.filePath(QStringLiteral("archiv.txt"));
    const QString oneLinePath = scratch.dir.filePath(QStringLiteral("riadok.txt"));
    if (!writeWhole(linesPath, lines) || !writeWhole(oneLinePath, oneLine) ||
        !writeWhole(longestPath, longest)) {
        std::fprintf(stderr, "cannot write the test files\n");
        return 1;
    }

    const Timing many = timeLoad(dialogs, linesPath, lines);
    const Timing longLine = timeLoad(dialogs, longestPath, longest + "\r\n");
    const Timing one = timeLoad(dialogs, oneLinePath, oneLine + "\r\n");

    std::printf("Load in the real window, from the command to the text box painted\n");
    std::printf("  %-40s %8.1f ms, painted at %8.1f ms   (goal: under 1000)  %s\n",
                "10 MB, lines of 450 characters", many.load, many.paint, many.same ? "exact" : "NOT EXACT");
    std::printf("  %-40s %8.1f ms, painted at %8.1f ms   (goal: under 1000)  %s\n",
                "1 MB, one line (the longest Load takes)", longLine.load, longLine.paint,
                longLine.same ? "exact" : "NOT EXACT");
    std::printf("  %-40s %8.1f ms, painted at %8.1f ms   (goal: under 1000)  %s\n", "20 MB, one line",
                one.load, one.paint, one.refused ? "refused, text box kept" : "NOT REFUSED");
    return many.same && longLine.same && one.refused ? 0 : 1;
}
