// SPDX-License-Identifier: MIT
// Load through the real window, timed from the menu command to the text box painted: a 10 MB
// text of many lines, the longest single line Load takes, and a 20 MB single line, which Load
// refuses at once rather than freeze the window while the box lays it out. Then 64 MiB Loads
// of plain records and of a line made to cost the reader the most, with the first key after
// each; and keys typed in the longest line Load takes, alone and in a text of such lines.

#include "TextBox.h"
#include "TextFile.h"
#include "Unit6.h"
#include "WindowBench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <vector>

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

// One record as a Save writes it.
QByteArray question()
{
    const auto pad = [](const QByteArray &text, int width) {
        return text + QByteArray(width - text.size(), ' ');
    };
    return pad("Ktore mesto je hlavnym mestom Slovenska?", 64) + pad("a)Bratislava", 16) +
           pad("b)Kosice", 16) + pad("c)Zilina", 16) + pad("d)Nitra", 16) + pad("Asi A", 16) + "40302010ABA";
}

// Records as Saves write them, lines of twenty questions.
QByteArray records(qsizetype size)
{
    const QByteArray line = question().repeated(20) + "\r\n";
    QByteArray text;
    text.reserve(size);
    while (text.size() + line.size() <= size)
        text += line;
    return text;
}

// Lines of `length` characters of digits and letters A to D, where a record could start at most
// places and end four ways: what costs the reader the most.
QByteArray crafted(qsizetype size, qsizetype length)
{
    const QByteArray line = QByteArray("12345678ABCDA").repeated(length / 13 + 1).left(length) + "\r\n";
    QByteArray text;
    text.reserve(size);
    while (text.size() + line.size() <= size)
        text += line;
    return text;
}

void key(QWidget *widget, const QString &text, int code = 0)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// A key handled and its paint done, in milliseconds.
double timedKey(QWidget *widget, const QString &text, int code = 0)
{
    QElapsedTimer timer;
    timer.start();
    key(widget, text, code);
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct BigLoad
{
    double load = 0, firstKey = 0;
    bool exact = false;
};

BigLoad timeBigLoad(bench::SilentDialogs &dialogs, const QString &path, const QByteArray &expected)
{
    dialogs.chosenFile = path;
    dialogs.messages.clear();
    TForm1 form;
    form.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    form.N1Click();
    QApplication::processEvents();
    BigLoad result;
    result.load = double(timer.nsecsElapsed()) / 1e6;
    form.Richedit1->setFocus();
    result.firstKey = timedKey(form.Richedit1, QStringLiteral("x"));
    timedKey(form.Richedit1, QString(), Qt::Key_Backspace);
    result.exact = dialogs.messages.isEmpty() && form.Richedit1->content() == expected;
    return result;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

struct Keys
{
    double letter = 0, backspace = 0, right = 0, elsewhere = 0;
};

// Keys in the middle of the second line, which is `line`, and in the short first line, the
// box showing `copies` such lines: medians of 15 each.
Keys timeKeys(const QByteArray &line, int copies)
{
    TForm1 form;
    form.show();
    form.Richedit1->setContent("kratky riadok\r\n" + (line + "\r\n").repeated(copies));
    form.Richedit1->setFocus();
    QApplication::processEvents();
    const auto place = [&form](int position) {
        QTextCursor cursor(form.Richedit1->document());
        cursor.setPosition(position);
        form.Richedit1->setTextCursor(cursor);
        QApplication::processEvents();
    };
    std::vector<double> letter, backspace, right, elsewhere;
    place(14 + int(line.size()) / 2);
    for (int i = 0; i < 15; ++i) {
        letter.push_back(timedKey(form.Richedit1, QStringLiteral("x")));
        backspace.push_back(timedKey(form.Richedit1, QString(), Qt::Key_Backspace));
        right.push_back(timedKey(form.Richedit1, QString(), Qt::Key_Right));
    }
    place(5);
    for (int i = 0; i < 15; ++i) {
        elsewhere.push_back(timedKey(form.Richedit1, QStringLiteral("x")));
        timedKey(form.Richedit1, QString(), Qt::Key_Backspace);
    }
    return {median(letter), median(backspace), median(right), median(elsewhere)};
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
                "32 KB, one line (the longest Load takes)", longLine.load, longLine.paint,
                longLine.same ? "exact" : "NOT EXACT");
    std::printf("  %-40s %8.1f ms, painted at %8.1f ms   (goal: under 1000)  %s\n", "20 MB, one line",
                one.load, one.paint, one.refused ? "refused, text box kept" : "NOT REFUSED");

    // 64 MiB Loads: the figures for the build before are a Load frozen for 12.2 s
    // (plain records) and 51.6 s (64 lines of 1 MiB of the crafted line, now refused at once).
    const QByteArray plain = records(zbornik::kMaxLoadBytes);
    const QByteArray hard = crafted(zbornik::kMaxLoadBytes, zbornik::kMaxLoadLine - 2);
    const QByteArray hardLong = crafted(zbornik::kMaxLoadBytes, 1024 * 1024 - 2);
    const QString plainPath = scratch.dir.filePath(QStringLiteral("zaznamy.txt"));
    const QString hardPath = scratch.dir.filePath(QStringLiteral("cisla.txt"));
    const QString hardLongPath = scratch.dir.filePath(QStringLiteral("cisla-dlhe.txt"));
    if (!writeWhole(plainPath, plain) || !writeWhole(hardPath, hard) || !writeWhole(hardLongPath, hardLong)) {
        std::fprintf(stderr, "cannot write the test files\n");
        return 1;
    }
    const BigLoad plainLoad = timeBigLoad(dialogs, plainPath, plain);
    const BigLoad hardLoad = timeBigLoad(dialogs, hardPath, hard);
    const Timing hardLongLoad = timeLoad(dialogs, hardLongPath, {});
    std::printf("\n64 MiB Load in the real window, to the text box painted, and the first key after it\n");
    std::printf("  %-44s %8.1f ms (goal: at most 3000; before: 12200), key %5.1f ms (goal: at most 50)  %s\n",
                "plain records, lines of 20 questions", plainLoad.load, plainLoad.firstKey,
                plainLoad.exact ? "exact" : "NOT EXACT");
    std::printf("  %-44s %8.1f ms (goal: at most 3000), key %5.1f ms (goal: at most 50)  %s\n",
                "12345678ABCDA repeated, lines of 32,766", hardLoad.load, hardLoad.firstKey,
                hardLoad.exact ? "exact" : "NOT EXACT");
    std::printf("  %-44s %8.1f ms (before: 51600)  %s\n", "the same in 64 lines of 1 MiB", hardLongLoad.load,
                hardLongLoad.refused ? "refused, text box kept" : "NOT REFUSED");

    // Keys in the longest line Load takes. The build before took lines of 1 MiB: a letter typed
    // in one cost 0.6 to 0.7 s here, and 8 to 12 s in the real window.
    std::printf(
        "\nA key in the longest line Load takes (%lld characters), handled and painted, median of 15\n",
        static_cast<long long>(zbornik::kMaxLoadLine));
    std::printf("  %-44s %9s %9s %9s %14s\n", "", "letter", "Backspace", "Right", "letter above");
    bool keysOk = true;
    const auto showKeys = [&keysOk](const char *name, const Keys &k) {
        keysOk = keysOk && std::max({k.letter, k.backspace, k.right, k.elsewhere}) <= 50;
        std::printf("  %-44s %6.1f ms %6.1f ms %6.1f ms %11.1f ms   (goal: at most 50)\n", name, k.letter,
                    k.backspace, k.right, k.elsewhere);
    };
    const QByteArray longestRecords =
        question().repeated(int(zbornik::kMaxLoadLine / question().size()) + 1).left(zbornik::kMaxLoadLine);
    const QByteArray longestCrafted =
        QByteArray("12345678ABCDA").repeated(int(zbornik::kMaxLoadLine / 13) + 1).left(zbornik::kMaxLoadLine);
    showKeys("one line of records", timeKeys(longestRecords, 1));
    showKeys("one line of 12345678ABCDA", timeKeys(longestCrafted, 1));
    showKeys("in 2,047 lines of records (64 MiB)", timeKeys(longestRecords, 2047));
    showKeys("in 2,047 lines of 12345678ABCDA (64 MiB)", timeKeys(longestCrafted, 2047));
    return many.same && longLine.same && one.refused && plainLoad.exact && hardLoad.exact &&
                   hardLongLoad.refused && keysOk
               ? 0
               : 1;
}
