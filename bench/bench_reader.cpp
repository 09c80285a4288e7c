// SPDX-License-Identifier: MIT
// The reader on a 64 MiB text against the least any reader of lines does over the same bytes:
// counting the line breaks.

#include "SetReader.h"
#include "timing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// Lines of twenty questions as Saves write them, whole records up to 64 MiB; the questions start with A to D
// now and then, so the letters run on into the next record, and the percentages vary in length.
std::string sampleText(std::size_t size)
{
    const char *const questions[] = {"Ktore mesto je hlavnym mestom Slovenska?",
                                     "Ako sa vola najdlhsia rieka?", "Co je hlavnym mestom Rakuska?",
                                     "Dnes je piatok alebo sobota?", "Bol Stefanik astronom?"};
    const char *const percentages[] = {"10058005", "25252525", "7", "100", "50302010"};
    const char *const letters[] = {"ACC", "BDB", "ABA", "CDD", "ADD"};
    std::string text;
    text.reserve(size + 4096);
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += padded(questions[i % 5], 64) + padded("a)Bratislava", 16) + padded("b)Ko\x9aice", 16) +
                padded("c)Nitra", 16) + padded("d)Zilina", 16) + padded("Myslim ze A", 16) +
                percentages[i % 5] + letters[(i / 5) % 5];
        if (i % 20 == 19)
            text += "\r\n";
    }

    return text;
}

} // namespace

int main()
{
    const std::size_t size = std::size_t(64) * 1024 * 1024;
    const std::string text = sampleText(size);
    std::size_t questions = 0;
    std::size_t unread = 0;
    const double read = bench::medianMicros(
        [&] {
            const zbornik::TextReading reading = zbornik::readText(text);
            questions = reading.questions.size();
            unread = reading.broken.size() + reading.ambiguities.size();
            bench::keep(reading);
        },
        7, 1);
    std::size_t breaks = 0;
    const double count = bench::medianMicros(
        [&] {
            breaks = std::size_t(std::count(text.begin(), text.end(), '\n'));
            bench::keep(breaks);
        },
        7, 1);

    // The same count the fast way, as memchr finds the breaks: for scale only.
    const double memchrCount = bench::medianMicros(
        [&] {
            std::size_t n = 0;
            for (const char *p = text.data(), *end = p + text.size();
                 (p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)))) != nullptr; ++p)
                ++n;
            bench::keep(n);
        },
        7, 1);

    std::printf("%-44s %10s\n", "64 MiB text (lines of 20 questions)", "median");
    std::printf("%-44s %8.1f ms   (goal: under 500)   %zu questions\n", "reader: readText", read / 1000,
                questions);
    std::printf("%-44s %8.1f ms   %zu lines\n", "baseline: count of its line breaks", count / 1000, breaks);
    std::printf("%-44s %8.2f      (goal: under 10)\n", "ratio reader / baseline", read / count);
    std::printf("%-44s %8.1f ms   (ratio %.1f)\n", "for scale: the breaks found with memchr",
                memchrCount / 1000, read / memchrCount);
    std::printf("%-44s %8zu      (must be 0)\n", "broken or ambiguous places", unread);
    return 0;
}
