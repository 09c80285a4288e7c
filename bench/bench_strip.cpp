// SPDX-License-Identifier: MIT
// A keystroke in a 50 MB text box, with the status strip following it and without: the strip
// counts the characters without a code and reads the changed line again as questions.

#include "TextBox.h"
#include "timing.h"
#include "Unit6.h"
#include "WindowBench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// 50 MB of lines of three questions each, one accented letter at the very start, so that the
// strip has a warning to keep current all along.
QByteArray fiftyMegabytes()
{
    // Every field padded to its slot, so that each line reads as three whole questions.
    const auto pad = [](const QByteArray &text, int width) {
        return text + QByteArray(width - text.size(), ' ');
    };
    const QByteArray question = pad("Ktore mesto je hlavnym mestom Slovenska?", 64) +
                                pad("a)Bratislava", 16) + pad("b)Kosice", 16) + pad("c)Zilina", 16) +
                                pad("d)Nitra", 16) + pad("Asi A", 16) + "40302010ABA";
    QByteArray text = "Zbierka \xe8\xed"
                      "slo 1\r\n"; // "čí": no entries in the code table
    text.reserve(50 * 1024 * 1024 + 1024);
    while (text.size() < 50 * 1024 * 1024)
        text += question.repeated(3) + "\r\n";
    return text;
}

void key(QWidget *widget, const QString &text, int code = 0)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

struct Costs
{
    double without = 0, with = 0, difference = 0; // microseconds per keystroke, medians
};

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// One keystroke in the middle of the text, a letter typed and then taken back, timed on the bare
// box and on the window's box in turns, so that a busy machine slows both alike.
Costs keystrokes(zbornik::TextBox &bare, zbornik::TextBox &withStrip, const QString &letter)
{
    for (zbornik::TextBox *box : {&bare, &withStrip}) {
        QTextCursor cursor(box->document());
        cursor.setPosition(box->document()->characterCount() / 2);
        box->setTextCursor(cursor);
    }
    const auto batch = [&](zbornik::TextBox &box) {
        constexpr int kPairs = 20;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kPairs; ++i) {
            key(&box, letter);
            key(&box, QString(), Qt::Key_Backspace);
        }
        return double(timer.nsecsElapsed()) / 1e3 / (2 * kPairs);
    };
    std::vector<double> without, with, difference;
    for (int run = 0; run < 41; ++run) {
        without.push_back(batch(bare));
        with.push_back(batch(withStrip));
        difference.push_back(with.back() - without.back());
    }
    return {median(without), median(with), median(difference)};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Scratch scratch;
    const QByteArray text = fiftyMegabytes();

    // The same text box alone, beside the window's, which the strip follows.
    zbornik::TextBox bare;
    bare.resize(265, 185);
    bare.show();
    if (!bare.setContent(text))
        return 1;
    TForm1 form;
    form.show();
    QElapsedTimer timer;
    timer.start();
    if (!form.Richedit1->setContent(text))
        return 1;
    const double load = double(timer.nsecsElapsed()) / 1e6;
    const Costs plain = keystrokes(bare, *form.Richedit1, QStringLiteral("x"));
    const Costs accented = keystrokes(bare, *form.Richedit1, QStringLiteral("\u0148"));
    const QString fill = form.findChild<QLabel *>(QStringLiteral("StripFill"))->text();
    const QString warning = form.findChild<QLabel *>(QStringLiteral("StripDetails"))->text();
    const auto set = [&form] { return form.findChild<QLabel *>(QStringLiteral("StripSet"))->text(); };
    const QString whole = set();
    // The letter typed in the middle lands in a question and breaks its record until Backspace.
    {
        QTextCursor cursor(form.Richedit1->document());
        cursor.setPosition(form.Richedit1->document()->characterCount() / 2);
        form.Richedit1->setTextCursor(cursor);
    }
    key(form.Richedit1, QStringLiteral("x"));
    QString broken;
    for (const QString &line :
         form.findChild<QLabel *>(QStringLiteral("StripWarning"))->toolTip().split(QLatin1Char('\n')))
        if (broken.isEmpty() && line.startsWith(QStringLiteral("Riadok")))
            broken = line;
    const QString setBroken = set();
    key(form.Richedit1, QString(), Qt::Key_Backspace);

    std::printf(
        "Keystroke in the middle of a %.1f MB text box, median of 41 x 40 in turns (letter, Backspace)\n",
        double(text.size()) / (1024 * 1024));
    std::printf("  %-28s %12s %12s %12s\n", "", "without", "with strip", "strip costs");
    std::printf("  %-28s %9.1f us %9.1f us %9.1f us   (goal: at most 1000)\n", "plain letter", plain.without,
                plain.with, plain.difference);
    std::printf("  %-28s %9.1f us %9.1f us %9.1f us   (goal: at most 1000)\n", "letter with no code",
                accented.without, accented.with, accented.difference);
    std::printf("  %-28s %9.1f ms\n", "loading it into the window", load);
    std::printf("  strip: %s | %s | %s\n", qPrintable(fill), qPrintable(whole),
                qPrintable(warning.section(QLatin1Char('\n'), 0, 0)));
    std::printf("  with the letter in: %s | %s\n", qPrintable(setBroken), qPrintable(broken));
    std::printf("  after Backspace:    %s\n", qPrintable(set()));
    const bool ok = plain.difference <= 1000 && accented.difference <= 1000;
    return ok ? 0 : 1;
}
