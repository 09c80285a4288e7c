// SPDX-License-Identifier: MIT
#include "SetReport.h"

#include "FormulaMark.h"
#include "Utf8.h"

#include <algorithm>
#include <array>

namespace zbornik {

namespace {

const char *const kFieldNames[kSlotCount] = {"the question", "answer A", "answer B",
                                             "answer C",     "answer D", "the phone-a-friend text"};

std::string characters(long long n)
{
    return std::to_string(n) + (n == 1 ? " character" : " characters");
}

std::string brokenReason(const Broken &b)
{
    const std::string record = "the record at column " + std::to_string(b.column);
    switch (b.fault) {
    case Fault::TooShort:
        return "broken: the line ends " + characters((long long)b.length) +
               " into a record (a record has 147 at least)";
    case Fault::NoPercentages:
        return "broken: no percentage digits after the 144 fixed characters of " + record;
    case Fault::TooManyDigits: return "broken: more than 8 percentage digits in " + record;
    case Fault::NoLetters: return "broken: no 50:50 and correct letters after the percentages of " + record;
    case Fault::LettersOutOfOrder:
        return "broken: the 50:50 letters of " + record + " are not in rising order";
    case Fault::Shifted: {
        const std::string size =
            characters(b.shift < 0 ? -b.shift : b.shift) + (b.shift < 0 ? " short" : " too long");
        if (b.field == kSlotCount)
            return "broken: " + record + " has " + std::to_string(144 + b.shift) +
                   " fixed characters, not 144";
        const std::string moved = b.field == int(Slot::Friend)
                                      ? "the percentages start"
                                      : std::string("\"") + char('a' + b.field) + ")\" stands";
        return "broken: " + std::string(kFieldNames[b.field]) + " of " + record + " is " + size + ": " +
               moved + " " + characters(b.shift < 0 ? -b.shift : b.shift) +
               (b.shift < 0 ? " early" : " late");
    }
    case Fault::NotARecord: return "broken: " + characters((long long)b.length) + " that are no record";
    }
    return "broken";
}

std::string questionName(std::size_t index)
{
    const SetNumber n = setNumber(index);
    return "question " + std::to_string(index + 1) + " (series " + std::to_string(n.series) + ", question " +
           std::to_string(n.question) + ")";
}

std::string readingText(const LetterReading &r)
{
    return "50:50 " + letters(r.fiftyFifty) + " and correct " + char('A' + r.correct);
}

std::string ambiguityText(const Ambiguity &a)
{
    std::string text = "reads " + std::to_string(a.readings.size()) + " ways: ";
    for (std::size_t i = 0; i < a.readings.size(); ++i)
        text += (i == 0 ? "" : i + 1 == a.readings.size() ? ", or " : ", ") + readingText(a.readings[i]);
    return text + "; listed as the first";
}

std::vector<std::string> lifelineTexts(const LifelineWarnings &w)
{
    std::vector<std::string> texts;
    if (w.correctRemoved)
        texts.push_back(std::string("50:50 takes away the correct answer ") + char('A' + *w.correctRemoved));
    if (w.leftAfterFiftyFifty)
        texts.push_back("50:50 leaves " + std::to_string(*w.leftAfterFiftyFifty) +
                        (*w.leftAfterFiftyFifty == 1 ? " answer" : " answers") + ", not 2");
    if (w.percentageSum)
        texts.push_back("the percentages add up to " + std::to_string(*w.percentageSum) + ", not 100");
    return texts;
}

std::string_view lineOf(std::string_view text, const Question &q)
{
    return text.substr(std::size_t(q.offset - (q.column - 1)));
}

const Ambiguity *ambiguityOf(const TextReading &reading, std::size_t index)
{
    const auto at = std::lower_bound(reading.ambiguities.begin(), reading.ambiguities.end(), index,
                                     [](const Ambiguity &a, std::size_t i) { return a.question < i; });
    return at != reading.ambiguities.end() && at->question == index ? &*at : nullptr;
}

std::string warningsOf(std::string_view text, const TextReading &reading, std::size_t index)
{
    const Question &q = reading.questions[index];
    std::string all;
    for (const std::string &w : lifelineTexts(lifelineWarnings(lifelinesOf(lineOf(text, q), q))))
        all += (all.empty() ? "" : "; ") + w;
    if (const Ambiguity *a = ambiguityOf(reading, index))
        all += (all.empty() ? "" : "; ") + ambiguityText(*a);
    return all;
}

// A terminal never gets a control byte raw.
std::string visible(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            static const char digits[] = "0123456789ABCDEF";
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string tsvField(const std::string &utf8)
{
    std::string out;
    for (const char c : utf8) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

std::string csvField(const std::string &text)
{
    const std::string utf8 = withFormulaMark(text);
    const bool quote = utf8.find_first_of(",\"\r\n") != std::string::npos ||
                       (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' '));
    if (!quote)
        return utf8;
    std::string out = "\"";
    for (const char c : utf8) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// Columns counted as the terminal does: one a character, not one a byte.
std::size_t width(const std::string &utf8)
{
    return std::size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

std::vector<Finding> findings(std::string_view text, const TextReading &reading, bool lifelines)
{
    struct Keyed
    {
        std::uint64_t offset;
        Finding finding;
    };
    std::vector<Keyed> all;
    for (const Broken &b : reading.broken)
        all.push_back({b.offset + (b.at - b.column), {Finding::Broken, b.line, b.at, brokenReason(b)}});
    for (std::size_t i = 0; i < reading.questions.size(); ++i) {
        const Question &q = reading.questions[i];
        const std::uint64_t lettersColumn = q.column + kFixedLength + q.digits;
        const std::uint64_t lettersOffset = q.offset + kFixedLength + q.digits;
        if (const Ambiguity *a = ambiguityOf(reading, i))
            all.push_back(
                {lettersOffset,
                 {Finding::Ambiguous, q.line, lettersColumn, questionName(i) + " " + ambiguityText(*a)}});
        if (!lifelines)
            continue;
        const LifelineWarnings w = lifelineWarnings(lifelinesOf(lineOf(text, q), q));
        if (w.correctRemoved || w.leftAfterFiftyFifty) {
            LifelineWarnings letters = w;
            letters.percentageSum.reset();
            for (const std::string &t : lifelineTexts(letters))
                all.push_back(
                    {lettersOffset, {Finding::Lifeline, q.line, lettersColumn, questionName(i) + ": " + t}});
        }
        if (w.percentageSum) {
            LifelineWarnings sum;
            sum.percentageSum = w.percentageSum;
            all.push_back({q.offset + kFixedLength,
                           {Finding::Lifeline, q.line, q.column + kFixedLength,
                            questionName(i) + ": " + lifelineTexts(sum)[0]}});
        }
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Keyed &a, const Keyed &b) { return a.offset < b.offset; });
    std::vector<Finding> out;
    out.reserve(all.size());
    for (Keyed &k : all)
        out.push_back(std::move(k.finding));
    return out;
}

std::string formatList(std::string_view text, const TextReading &reading, ListForm form)
{
    using Row = std::vector<std::string>;
    const Row header =
        form == ListForm::Table
            ? Row{"line", "series", "number",         "prize",       "question", "A",       "B",
                  "C",    "D",      "phone-a-friend", "percentages", "50:50",    "correct", "warnings"}
            : Row{"question",
                  "A",
                  "B",
                  "C",
                  "D",
                  "phone-a-friend",
                  "percentage A",
                  "percentage B",
                  "percentage C",
                  "percentage D",
                  "50:50",
                  "correct",
                  "line",
                  "series",
                  "number",
                  "prize",
                  "warnings"};
    // Each question's row is made when it is written (and, for the table, once before to
    // measure it) into the same strings, rather than held all at once: a 64 MiB text has
    // 440,000 of them.
    Row row(header.size());
    const auto rowOf = [&](std::size_t i) -> const Row & {
        const Question &q = reading.questions[i];
        const std::string_view line = lineOf(text, q);
        const SetNumber n = setNumber(i);
        std::array<std::string, kSlotCount> fields;
        for (int s = 0; s < kSlotCount; ++s) {
            const std::string_view typed = recordField(line, q, Slot(s));
            fields[std::size_t(s)] =
                utf8FromCp1250(form == ListForm::Table ? visible(typed) : std::string(typed));
        }
        // Digits that split more than one way stand in the first percentage whole: the record
        // holds the four with nothing between them, so an import gets the same record back.
        const Percentages p = percentages(line, q);
        std::array<std::string, 4> each;
        if (p.knownEach) {
            for (std::size_t k = 0; k < 4; ++k)
                each[k] = std::string(p.each[k]);
        } else {
            each[0] = std::string(p.digits);
        }
        std::string fifty = letters(q.fiftyFifty);
        std::string correct(1, char('A' + q.correct));
        std::string warnings = warningsOf(text, reading, i);
        std::string prize = std::to_string(prizeOf(n.question));
        if (form == ListForm::Table) {
            std::string pct =
                p.knownEach ? each[0] + "/" + each[1] + "/" + each[2] + "/" + each[3] : std::string(p.digits);
            row = {std::to_string(q.line), std::to_string(n.series), std::to_string(n.question),
                   std::move(prize),       std::move(fields[0]),     std::move(fields[1]),
                   std::move(fields[2]),   std::move(fields[3]),     std::move(fields[4]),
                   std::move(fields[5]),   std::move(pct),           std::move(fifty),
                   std::move(correct),     std::move(warnings)};
        } else {
            row = {std::move(fields[0]),   std::move(fields[1]),     std::move(fields[2]),
                   std::move(fields[3]),   std::move(fields[4]),     std::move(fields[5]),
                   std::move(each[0]),     std::move(each[1]),       std::move(each[2]),
                   std::move(each[3]),     std::move(fifty),         std::move(correct),
                   std::to_string(q.line), std::to_string(n.series), std::to_string(n.question),
                   std::move(prize),       std::move(warnings)};
        }
        return row;
    };
    const std::size_t count = reading.questions.size();

    std::string out;
    if (form == ListForm::Table) {
        // The cells of every row back to back, each row's made once: the widths of the columns
        // are known only after the last.
        const std::size_t columns = header.size();
        std::string cells;
        std::vector<std::size_t> ends; // where each cell ends in `cells`
        ends.reserve((count + 1) * columns);
        std::vector<std::size_t> widths(columns, 0);
        const auto keep = [&](const Row &row) {
            for (std::size_t c = 0; c < columns; ++c) {
                cells += row[c];
                ends.push_back(cells.size());
                widths[c] = std::max(widths[c], width(row[c]));
            }
        };
        keep(header);
        for (std::size_t i = 0; i < count; ++i)
            keep(rowOf(i));
        std::size_t lineWidth = 0;
        for (const std::size_t w : widths)
            lineWidth += w + 2;
        out.reserve((count + 1) * (lineWidth + 1));
        std::size_t start = 0;
        for (std::size_t r = 0; r <= count; ++r) {
            const std::size_t lineStart = out.size();
            for (std::size_t c = 0; c < columns; ++c) {
                const std::size_t end = ends[r * columns + c];
                const std::string_view cell(cells.data() + start, end - start);
                start = end;
                const std::size_t fill =
                    widths[c] - std::size_t(std::count_if(cell.begin(), cell.end(),
                                                          [](char ch) { return (ch & 0xC0) != 0x80; }));
                if (c > 0)
                    out += "  ";
                if (c < 4 && r > 0) {
                    out.append(fill, ' ');
                    out += cell;
                } else {
                    out += cell;
                    if (c + 1 < columns)
                        out.append(fill, ' ');
                }
            }
            while (out.size() > lineStart && out.back() == ' ')
                out.pop_back();
            out += '\n';
        }
        return out;
    }
    const auto write = [&](const Row &cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0)
                out += form == ListForm::Csv ? "," : "\t";
            out += form == ListForm::Csv ? csvField(cells[c]) : tsvField(cells[c]);
        }
        out += form == ListForm::Csv ? "\r\n" : "\n";
    };
    write(header);
    for (std::size_t i = 0; i < count; ++i)
        write(rowOf(i));
    return out;
}

} // namespace zbornik
