// SPDX-License-Identifier: MIT
// The set's checks (SetChecks) beside a plain read of the same set (SetReader): a set of 210
// questions, the game's whole set, and a 64 MiB text of about 430,000, every one its own
// question but for copies and near copies now and then, so that the keys of the near copies
// are as many as such a text can give.

#include "SetChecks.h"
#include "SetReader.h"
#include "timing.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// A small generator of its own, so that every run checks the same text.
struct Random
{
    std::uint64_t state = 0x2545F4914F6CDD1Du;
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return std::uint32_t(state >> 32);
    }
};

// Words of two to four syllables: some tens of thousands of them, as a language has.
std::string word(Random &random)
{
    static const char *const syllables[] = {"ko", "ma", "ra", "sta", "vo",  "li", "ne",  "pre", "zi",  "tu",
                                            "do", "se", "ka", "bra", "ti",  "no", "mes", "ri",  "va",  "lo",
                                            "hu", "ce", "dy", "pa",  "sko", "vi", "je",  "ny",  "tri", "ba"};
    std::string w;
    const int count = 2 + int(random.next() % 3);
    for (int i = 0; i < count; ++i)
        w += syllables[random.next() % 30];
    return w;
}

std::string questionText(Random &random)
{
    static const char *const starts[] = {"Ktore", "Kto", "Ako", "Kde", "Kolko", "Co", "Ktora", "Preco"};
    std::string q = starts[random.next() % 8];
    while (q.size() < 40)
        q += " " + word(random);
    return q.substr(0, 62) + "?";
}

std::string record(const std::string &question, std::uint32_t i)
{
    static const char *const letters[] = {"ACC", "BDB", "ABA", "CDD", "ADD", "BCC", "ABB"};
    return padded(question, 64) + padded("a)Bratislava", 16) + padded("b)Kosice", 16) +
           padded("c)Nitra", 16) + padded("d)Zilina", 16) + padded("Myslim ze A", 16) + "10058005" +
           letters[i % 7];
}

// Lines of twenty records: every 50th question asked again, every 70th with one word changed.
std::string setText(std::size_t size, std::size_t questions)
{
    Random random;
    std::vector<std::string> asked;
    std::string text;
    text.reserve(size + 4096);
    for (std::uint32_t i = 0; text.size() < size && asked.size() < questions; ++i) {
        std::string q;
        if (i % 50 == 49) {
            q = asked[random.next() % asked.size()];
        } else if (i % 70 == 69) {
            q = asked[random.next() % asked.size()];
            const std::size_t space = q.rfind(' ');
            q = q.substr(0, space) + " " + word(random) + "?";
        } else {
            q = questionText(random);
        }
        asked.push_back(q);
        text += record(q, i);
        if (i % 20 == 19)
            text += "\r\n";
    }
    return text;
}

struct Figures
{
    double readMs = 0;
    double checkMs = 0;
    std::size_t questions = 0;
    std::size_t warnings = 0;
};

Figures measure(const std::string &text, int runs, int inner)
{
    Figures f;
    const zbornik::TextReading reading = zbornik::readText(text);
    f.questions = reading.questions.size();
    f.readMs = bench::medianMicros(
                   [&] {
                       const zbornik::TextReading r = zbornik::readText(text);
                       bench::keep(r);
                   },
                   runs, inner) /
               1000.0;
    f.checkMs = bench::medianMicros(
                    [&] {
                        std::vector<zbornik::CheckedQuestion> set;
                        set.reserve(reading.questions.size());
                        for (std::size_t i = 0; i < reading.questions.size(); ++i) {
                            const zbornik::Question &q = reading.questions[i];
                            set.push_back(zbornik::checkedQuestion(
                                std::string_view(text).substr(std::size_t(q.offset - (q.column - 1))), q, i));
                        }
                        const std::vector<zbornik::CheckWarning> w = zbornik::checkSet(set);
                        f.warnings = w.size();
                        bench::keep(w);
                    },
                    runs, inner) /
                1000.0;
    return f;
}

void print(const char *name, const Figures &f, double goalMs)
{
    std::printf("%-34s %8zu questions  read %9.3f ms  checks %9.3f ms  (%.2fx the read)  goal <= %g ms  %s"
                "  [%zu warnings]\n",
                name, f.questions, f.readMs, f.checkMs, f.checkMs / f.readMs, goalMs,
                f.checkMs <= goalMs ? "met" : "MISSED", f.warnings);
}

} // namespace

int main()
{
    const std::string small = setText(std::size_t(1) << 20, 210);
    print("the set of 210 questions", measure(small, 31, 20), 5.0);
    const std::string large = setText(std::size_t(64) * 1024 * 1024 - 4096, std::size_t(-1));
    print("64 MiB text", measure(large, 5, 1), 1000.0);
    return 0;
}
