// SPDX-License-Identifier: MIT
// The reader on a 64 MiB text against the least any reader of lines does over the same bytes:
// counting the line breaks. Then its time and memory on texts made to cost it the most, each in
// a process of its own, whose peak resident memory (as /usr/bin/time -v reports it) is taken
// beside what it held before the reading.

#include "SetReader.h"
#include "timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t kSize = std::size_t(64) * 1024 * 1024;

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

// Digits and letters A to D, so that a record could start at most places and end four ways at
// each: "12345678ABCDA" again and again, in lines of `line` bytes.
std::string craftedText(std::size_t size, std::size_t line)
{
    const std::string unit = "12345678ABCDA";
    std::string text;
    text.reserve(size);
    while (text.size() < size) {
        std::string row;
        while (row.size() < line)
            row += unit;
        row.resize(std::min(line, size - text.size()));
        text += row;
        if (text.size() + 2 <= size)
            text += "\r\n";
        else
            break;
    }
    return text;
}

// Lines of one character: a line with no record costs the reader its number.
std::string shortLines(std::size_t size)
{
    std::string text;
    text.reserve(size);
    while (text.size() + 2 <= size)
        text += "x\n";
    return text;
}

long residentKilobytes()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Cost
{
    double ms = 0;
    double bytesPerByte = 0; // the reader's peak beyond the text it reads, per byte of the text
    double wholePerByte = 0; // the process's peak, the text and the program included
    std::size_t questions = 0, places = 0;
};

// Made, read and measured in a child, so that each peak is the reading's own.
template <typename Make> Cost measured(Make make)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::string text = make();
        const long before = residentKilobytes();
        const auto start = std::chrono::steady_clock::now();
        const zbornik::TextReading reading = zbornik::readText(text);
        Cost cost;
        cost.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        cost.bytesPerByte = double(usage.ru_maxrss - before) * 1024 / double(text.size());
        cost.wholePerByte = double(usage.ru_maxrss) * 1024 / double(text.size());
        cost.questions = reading.questions.size();
        cost.places = reading.broken.size() + reading.ambiguities.size() + reading.textLines.size();
        if (write(fds[1], &cost, sizeof cost) != ssize_t(sizeof cost))
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Cost cost;
    if (read(fds[0], &cost, sizeof cost) != ssize_t(sizeof cost))
        cost = {};
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return cost;
}

} // namespace

int main()
{
    const std::string text = sampleText(kSize);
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

    struct Case
    {
        const char *name;
        std::string (*make)();
    };
    const Case cases[] = {
        {"plain records, lines of 20 questions", [] { return sampleText(kSize); }},
        {"one line of 12345678ABCDA repeated", [] { return craftedText(kSize, kSize); }},
        {"64 lines of 1 MiB of it", [] { return craftedText(kSize, kSize / 64 - 2); }},
        {"lines of one character", [] { return shortLines(kSize); }},
    };
    std::printf("\nThe reader on 64 MiB, each in a process of its own (peak resident memory)\n");
    std::printf("  %-38s %10s %14s %14s %10s %10s\n", "", "time", "reader B/B", "process B/B", "questions",
                "places");
    bool memoryOk = true;
    for (const Case &c : cases) {
        const Cost cost = measured(c.make);
        memoryOk = memoryOk && cost.bytesPerByte <= 4;
        std::printf("  %-38s %7.0f ms %14.2f %14.2f %10zu %10zu\n", c.name, cost.ms, cost.bytesPerByte,
                    cost.wholePerByte, cost.questions, cost.places);
    }
    std::printf("  goal: the reader at most 4 bytes a byte of text on any input: %s\n",
                memoryOk ? "met" : "NOT MET");
    // Measured once with this file built against main at e9ef23a, on the same machine.
    std::printf("  the build before: 59.5 ms for the 64 MiB of plain records (ratio 1.36); in processes\n"
                "  of their own 92 ms and 0.46 B/B, the one line 20.1 s and 48.3 B/B, the 64 lines 14.6 s\n"
                "  and 1.33 B/B, the lines of one character 2.4 s and 4.00 B/B\n");
    return memoryOk ? 0 : 1;
}
