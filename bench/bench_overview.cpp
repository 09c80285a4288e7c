// SPDX-License-Identifier: MIT
// "Prehlad sady" opened and searched over a set of 210 questions and over a text of 64 MiB, each
// beside its goal: 0.2 s and 1 s to open, the search well within the same.

#include "SetModel.h"
#include "SetOverview.h"
#include "TextBox.h"
#include "timing.h"
#include "WindowBench.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Lines of twenty questions as Saves write them, up to `size` bytes; one answer in five accented.
QByteArray sampleText(qsizetype size)
{
    QByteArray text;
    text.reserve(size + 4096);
    for (int i = 0; text.size() < size; ++i) {
        text += questions::questionRecord(i + 1, i % 5 == 0 ? questions::Letters::Accented
                                                            : questions::Letters::Plain);
        if (i % 20 == 19)
            text += "\r\n";
    }
    return text;
}

void run(TForm1 &form, const char *name, const QByteArray &text, double goalMs)
{
    if (!form.Richedit1->setContent(text)) {
        std::printf("%s: the text box did not take the text\n", name);
        return;
    }
    // The first time also makes the window.
    const auto start = std::chrono::steady_clock::now();
    form.showSetOverview();
    zbornik::SetOverview *overview = form.setOverview();
    overview->table()->viewport()->repaint();
    const double first =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    overview->hide();
    QApplication::processEvents();
    const double open = bench::medianMicros(
                            [&] {
                                form.showSetOverview();
                                overview->table()->viewport()->repaint();
                                overview->hide();
                            },
                            5, 1) /
                        1000.0;
    form.showSetOverview();
    const int rows = overview->model()->rowCount();
    int found = 0;
    const double search = bench::medianMicros(
                              [&] {
                                  overview->search()->setText(QStringLiteral("cislo 2?"));
                                  overview->table()->viewport()->repaint();
                                  found = overview->model()->rowCount();
                                  overview->search()->clear();
                              },
                              5, 1) /
                          1000.0;
    overview->hide();
    std::printf("%-14s %7d rows  first open %7.1f ms, again %7.1f ms (goal %5.0f ms: %4.2f of it)  "
                "search %6.1f ms, %d found\n",
                name, rows, first, open, goalMs, std::max(first, open) / goalMs, search, found);
}

} // namespace

int main(int argc, char **argv)
{
    // The first set opened is the small one, so it alone pays for making the window.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    bench::Scratch scratch;
    TForm1 form;
    form.show();
    QByteArray set;
    for (int line = 0; line < 14; ++line)
        set += questions::plain::records(line * 15 + 1, 15) + "\r\n";
    run(form, "210 questions", set, 200);
    run(form, "64 MiB text", sampleText(qsizetype(64) * 1024 * 1024 - 4096), 1000);
    return 0;
}
