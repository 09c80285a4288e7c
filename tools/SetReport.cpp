// SPDX-License-Identifier: MIT
#include "SetReport.h"

#include "CsvHeader.h"
#include "FormulaMark.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zbornik {

namespace {

// What is written goes out in pieces of about this size, never held whole: the table of a
// crafted 64 MiB text is 170 MB.
constexpr std::size_t kPiece = std::size_t(1) << 20;

// Indexed by slot number: the question first, then answers A to D, then the phone-a-friend text.
const char *const kFieldNames[kSlotCount] = {"the question", "answer A", "answer B",
                                             "answer C",     "answer D", "the phone-a-friend text"};

// Uses the singular only for exactly 1, so 0 and 2 both read "characters".
std::string characters(long long n)
{
    return std::to_string(n) + (n == 1 ? " character" : " characters");
}

// Builds one sentence for each fault and names the record by its column.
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
    // The sign of shift gives the direction: −3 reads "3 characters short" and +3 reads "3
    // characters too long".
    case Fault::Shifted: {
        const std::string size =
            characters(b.shift < 0 ? -b.shift : b.shift) + (b.shift < 0 ? " short" : " too long");
        // A field equal to kSlotCount blames the fixed part as a whole, so kFieldNames is never
        // indexed with it. A shift of −2 reads "has 142 fixed characters".
        if (b.field == kSlotCount)
            return "broken: " + record + " has " + std::to_string(144 + b.shift) +
                   " fixed characters, not 144";
        // Names what comes after the field. For field f this is the marker "x)" with x = 'a' + f,
        // so answer A (f = 1) is followed by "b)"; the phone-a-friend text is followed by the
        // percentages.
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

// Fills the buffer from its end, one digit per step: 305 writes 5, 0, 3. Twenty-four bytes hold
// any 64-bit value. The do-while makes 0 print "0".
void appendNumber(std::string &out, unsigned long long n)
{
    char digits[24];
    std::size_t at = sizeof digits;
    do {
        digits[--at] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    out.append(digits + at, sizeof digits - at);
}

// A question as the game numbers it, "3/10", as every warning of the window names it.
void appendQuestionName(std::string &out, std::size_t index)
{
    out += gameNumberText(setNumber(index));
}

// Bit i stands for letter 'A' + i, and only the low four bits are read: 0b0101 gives "AC".
void appendLetters(std::string &out, std::uint8_t set)
{
    for (int i = 0; i < 4; ++i) {
        if ((set >> i) & 1)
            out += char('A' + i);
    }
}

// Joins the readings in the form "X, Y, or Z"; two readings give "X, or Y".
void appendAmbiguity(std::string &out, const Ambiguity &a)
{
    out += "reads ";
    appendNumber(out, a.readings.size());
    out += " ways: ";
    for (std::size_t i = 0; i < a.readings.size(); ++i) {
        out += i == 0 ? "" : i + 1 == a.readings.size() ? ", or " : ", ";
        out += "50:50 ";
        appendLetters(out, a.readings[i].fiftyFifty);
        out += " and correct ";
        out += char('A' + a.readings[i].correct);
    }
    out += "; listed as the first";
}

// The lifeline warnings of w in their order, each after `separator` but the first, which is
// after `first`.
void appendLifelines(std::string &out, const LifelineWarnings &w, std::string_view first,
                     std::string_view separator)
{
    bool any = false;
    // Writes `first` before the first warning and `separator` before each later one. appendReason
    // relies on this to put ": " after the question name.
    const auto next = [&] {
        out += any ? separator : first;
        any = true;
    };
    if (w.correctRemoved) {
        next();
        out += "50:50 takes away the correct answer ";
        out += char('A' + *w.correctRemoved);
    }
    if (w.leftAfterFiftyFifty) {
        next();
        out += "50:50 leaves ";
        appendNumber(out, (unsigned long long)*w.leftAfterFiftyFifty);
        out += *w.leftAfterFiftyFifty == 1 ? " answer" : " answers";
        out += ", not 2";
    }
    if (w.percentageSum) {
        next();
        out += "the percentages add up to ";
        out += std::to_string(*w.percentageSum);
        out += ", not 100";
    }
}

// Steps back from the record's offset by its column minus one to reach the start of its line:
// offset 100 at column 5 gives 96. The view runs to the end of the text, and the record's fields
// are cut from it by offsets.
std::string_view lineOf(std::string_view text, const Question &q)
{
    return text.substr(std::size_t(q.offset - (q.column - 1)));
}

// The next ambiguity at or after `at`, for questions asked in rising order.
const Ambiguity *ambiguityOf(const TextReading &reading, std::size_t index, std::size_t &at)
{
    // `at` persists across calls, so each ambiguity is passed over once. This needs the
    // ambiguities sorted by question and the indexes asked in rising order.
    while (at < reading.ambiguities.size() && reading.ambiguities[at].question < index)
        ++at;
    return at < reading.ambiguities.size() && reading.ambiguities[at].question == index
               ? &reading.ambiguities[at]
               : nullptr;
}

// The lifeline warnings come first, joined by "; ", and the ambiguity comes last.
void appendWarnings(std::string &out, const SetReading &set, std::size_t index, std::size_t &ambiguityAt)
{
    const std::size_t start = out.size();
    appendLifelines(out, set.warnings(index).lifelines, "", "; ");
    if (const Ambiguity *a = ambiguityOf(set.text(), index, ambiguityAt)) {
        // A separator is added only if the lifelines wrote something, which is judged by the
        // length from before they ran.
        if (out.size() != start)
            out += "; ";
        appendAmbiguity(out, *a);
    }
}

// One finding: what it is about and where it sorts in the text. Its text is made only when it
// is written: a crafted line has hundreds of thousands.
struct Place
{
    // Besides the finding, the kind tells which vector `index` points into.
    enum Kind : std::uint8_t {
        Broken,
        Ambiguous,
        CorrectRemoved,
        LeftAfterFiftyFifty,
        PercentageSum,
        SetCheck
    };
    // The byte offset in the text at which the finding sorts.
    std::uint64_t offset;
    std::size_t index; // in reading.broken, reading.ambiguities, reading.questions or the checks' warnings
    Kind kind;
};

// Gathers every finding with its sort offset but no text, and returns them in text order.
std::vector<Place> placesOf(const SetReading &set, bool lifelines, const SetCheckReport *checks)
{
    const TextReading &reading = set.text();
    std::vector<Place> all;
    all.reserve(reading.broken.size() + reading.ambiguities.size() + (checks ? checks->warnings.size() : 0));
    // The broken places first, then each question's: where two stand at the same place, that
    // is their order.
    for (std::size_t i = 0; i < reading.broken.size(); ++i) {
        const zbornik::Broken &b = reading.broken[i];
        // The record's offset plus how far the fault lies past the record's column: offset 200,
        // column 1, at 150 gives 349.
        all.push_back({b.offset + (b.at - b.column), i, Place::Broken});
    }
    std::size_t ambiguityAt = 0;
    for (std::size_t i = 0; i < reading.questions.size(); ++i) {
        const Question &q = reading.questions[i];
        // Where the 50:50 letters start: past the fixed part and the question's percentage digits.
        const std::uint64_t lettersOffset = q.offset + kFixedLength + q.digits;
        // On a hit, ambiguityOf leaves ambiguityAt on that ambiguity, which is why ambiguityAt
        // serves as its index.
        if (ambiguityOf(reading, i, ambiguityAt))
            all.push_back({lettersOffset, ambiguityAt, Place::Ambiguous});
        // Without lifelines, only the ambiguities of questions are kept.
        if (!lifelines)
            continue;
        const LifelineWarnings w = set.warnings(i).lifelines;
        if (w.correctRemoved)
            all.push_back({lettersOffset, i, Place::CorrectRemoved});
        if (w.leftAfterFiftyFifty)
            all.push_back({lettersOffset, i, Place::LeftAfterFiftyFifty});
        // A percentage-sum warning sorts at the first percentage digit, before the letters.
        if (w.percentageSum)
            all.push_back({q.offset + kFixedLength, i, Place::PercentageSum});
    }
    if (checks) {
        for (std::size_t k = 0; k < checks->warnings.size(); ++k) {
            const CheckWarning &w = checks->warnings[k];
            // The text's own questions only: a file has no unsaved ones.
            if (w.question >= reading.questions.size())
                continue;
            const Question &q = reading.questions[w.question];
            all.push_back({q.offset + placeInRecord(w, q.length), k, Place::SetCheck});
        }
    }
    // Compares offsets only. The stable sort keeps the push order for equal offsets: broken places
    // first, then ambiguity and lifeline warnings, then check warnings.
    const auto before = [](const Place &a, const Place &b) { return a.offset < b.offset; };
    // The broken places and the questions each come in the order of the text: most often
    // the whole is in order already.
    if (!std::is_sorted(all.begin(), all.end(), before))
        std::stable_sort(all.begin(), all.end(), before);
    return all;
}

struct Where
{
    Finding::Kind kind;
    std::uint64_t line;
    std::uint64_t column;
};

// Turns a place into its line and column, using the same distances as placesOf does for offsets.
Where whereOf(const TextReading &reading, const SetCheckReport *checks, const Place &p)
{
    if (p.kind == Place::Broken) {
        const zbornik::Broken &b = reading.broken[p.index];
        return {Finding::Broken, b.line, b.at};
    }
    if (p.kind == Place::SetCheck) {
        const CheckWarning &w = checks->warnings[p.index];
        const Question &q = reading.questions[w.question];
        return {Finding::SetCheck, q.line, q.column + placeInRecord(w, q.length)};
    }
    // Ambiguous places index reading.ambiguities; the lifeline kinds index the questions directly.
    const std::size_t index = p.kind == Place::Ambiguous ? reading.ambiguities[p.index].question : p.index;
    const Question &q = reading.questions[index];
    // The column of the percentages, moved past the digits for every kind except the percentage
    // sum.
    return {p.kind == Place::Ambiguous ? Finding::Ambiguous : Finding::Lifeline, q.line,
            q.column + kFixedLength + (p.kind == Place::PercentageSum ? 0 : q.digits)};
}

void appendReason(std::string &out, const SetReading &set, const SetCheckReport *checks, const Place &p)
{
    const TextReading &reading = set.text();
    if (p.kind == Place::Broken) {
        out += brokenReason(reading.broken[p.index]);
        return;
    }
    if (p.kind == Place::SetCheck) {
        const CheckWarning &w = checks->warnings[p.index];
        appendQuestionName(out, w.question);
        out += ": ";
        out += checks->text(w);
        return;
    }
    if (p.kind == Place::Ambiguous) {
        const Ambiguity &a = reading.ambiguities[p.index];
        appendQuestionName(out, a.question);
        out += ": ";
        appendAmbiguity(out, a);
        return;
    }
    // Copies just the one warning this place stands for, so appendLifelines writes only it, after
    // ": ", for example "3/10: the percentages add up to 98, not 100".
    const LifelineWarnings w = set.warnings(p.index).lifelines;
    LifelineWarnings one;
    if (p.kind == Place::CorrectRemoved)
        one.correctRemoved = w.correctRemoved;
    else if (p.kind == Place::LeftAfterFiftyFifty)
        one.leftAfterFiftyFifty = w.leftAfterFiftyFifty;
    else
        one.percentageSum = w.percentageSum;
    appendQuestionName(out, p.index);
    appendLifelines(out, one, ": ", "");
}

// Counts decimal digits, with 0 counted as 1 digit: 100 gives 3.
std::size_t digitCount(unsigned long long n)
{
    std::size_t count = 1;
    while (n >= 10)
        n /= 10, ++count;
    return count;
}

// Covers the C0 bytes below 0x20 and DEL.
inline bool isControl(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

// The characters appendVisible writes for bytes: one a byte, "\\xHH" for a control byte.
std::size_t visibleWidth(std::string_view bytes)
{
    // Each control byte becomes four characters, such as "\x1B", so it adds 3 to the plain byte
    // count.
    return bytes.size() + 3 * std::size_t(std::count_if(bytes.begin(), bytes.end(), isControl));
}

// A terminal never gets a control byte raw.
void appendVisible(std::string &out, std::string_view bytes)
{
    // The common case, a field with no control bytes, converts directly without building a copy.
    if (std::none_of(bytes.begin(), bytes.end(), isControl)) {
        appendUtf8FromCp1250(out, bytes);
        return;
    }
    std::string shown;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (isControl(c)) {
            // Byte 0x09 becomes "\x09". The escape is plain ASCII, so the CP1250-to-UTF-8
            // conversion leaves it unchanged.
            static const char digits[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += digits[b >> 4];
            shown += digits[b & 15];
        } else {
            shown += c;
        }
    }
    appendUtf8FromCp1250(out, shown);
}

// Escapes backslash and tab exactly as diffReport's tab-separated output does.
void appendTsv(std::string &out, std::string_view utf8)
{
    for (const char c : utf8) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
}

// Columns counted as the terminal does: one a character, not one a byte. Eight bytes at a
// time, the UTF-8 continuation bytes (10xxxxxx) counted and taken away.
std::size_t width(std::string_view utf8)
{
    // kHigh keeps the top bit of each byte. word & ~(word << 1) leaves bit 7 set only where bit 6
    // is clear, which is the pattern 10xxxxxx. For "é" (C3 A9), only A9 counts, so its width is 1.
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t continuation = 0;
    std::size_t i = 0;
    for (; i + 8 <= utf8.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, utf8.data() + i, 8);
        // A word with no high bit is pure ASCII and has no continuation bytes.
        if ((word & kHigh) != 0)
            continuation += std::size_t(__builtin_popcountll(word & ~(word << 1) & kHigh));
    }
    // The last bytes, fewer than eight, are checked one at a time.
    for (; i < utf8.size(); ++i)
        continuation += (utf8[i] & 0xC0) == 0x80 ? 1 : 0;
    return utf8.size() - continuation;
}

} // namespace

// Builds one Finding per place, in text order, with its reason made as text.
std::vector<Finding> findings(const SetReading &set, bool lifelines, const SetCheckReport *checks)
{
    std::vector<Finding> out;
    for (const Place &p : placesOf(set, lifelines, checks)) {
        const Where w = whereOf(set.text(), checks, p);
        std::string reason;
        appendReason(reason, set, checks, p);
        out.push_back({w.kind, w.line, w.column, std::move(reason)});
    }
    return out;
}

// Writes "name:line:column: reason" lines without set checks. It passes them to `write` each time
// the buffer reaches kPiece, and once more at the end with whatever remains, which may be empty.
void writeFindingLines(std::string_view name, const SetReading &set, bool lifelines, const Writer &write)
{
    std::string out;
    for (const Place &p : placesOf(set, lifelines, nullptr)) {
        const Where w = whereOf(set.text(), nullptr, p);
        out += name;
        out += ':';
        appendNumber(out, w.line);
        out += ':';
        appendNumber(out, w.column);
        out += ": ";
        appendReason(out, set, nullptr, p);
        out += '\n';
        if (out.size() >= kPiece) {
            write(out);
            out.clear();
        }
    }
    write(out);
}

namespace {

// The import's columns, then where each question stands and what is said of it.
std::vector<std::string_view> csvHeader()
{
    // The import's own columns come first, so an import reads the leading cells and the five extra
    // ones follow.
    std::vector<std::string_view> header(kCsvHeader.begin(), kCsvHeader.end());
    header.insert(header.end(), {"line", "series", "number", "prize", "warnings"});
    return header;
}

} // namespace

// Writes every question as a row under a header: an aligned table, CSV, or, for any other form,
// tab-separated text.
void writeList(const SetReading &set, ListForm form, const Writer &write)
{
    const std::string_view text = set.textBytes();
    const TextReading &reading = set.text();
    // The table puts the numbers first. The CSV form puts the import's columns first and the
    // numbers after them.
    const std::vector<std::string_view> header =
        form == ListForm::Table
            ? std::vector<std::string_view>{"line",        "series", "number",  "prize",   "question",
                                            "A",           "B",      "C",       "D",       "phone-a-friend",
                                            "percentages", "50:50",  "correct", "warnings"}
            : csvHeader();
    const std::size_t columns = header.size();
    // A question's cells, appended to `cells` with `end` called after each: no string a cell,
    // as a 64 MiB text has 440,000 rows.
    std::size_t ambiguityAt = 0;
    // Appends question i's cells in the order its form's header gives and calls `end` after each
    // one. The caller uses `end` either to record cell boundaries or to pad in place.
    const auto cellsOf = [&](std::size_t i, std::string &cells, auto &&end) {
        const Question &q = reading.questions[i];
        const std::string_view line = lineOf(text, q);
        const SetNumber n = setNumber(i);
        const auto number = [&](unsigned long long value) {
            appendNumber(cells, value);
            end();
        };
        const auto fields = [&] {
            // The table escapes control bytes for the terminal; CSV and tab-separated output
            // convert the bytes unchanged.
            for (int s = 0; s < kSlotCount; ++s) {
                const std::string_view typed = recordField(line, q, Slot(s));
                if (form == ListForm::Table)
                    appendVisible(cells, typed);
                else
                    appendUtf8FromCp1250(cells, typed);
                end();
            }
        };
        // Digits that split more than one way stand in the first percentage whole: the record
        // holds the four with nothing between them, so an import gets the same record back.
        const Percentages p = percentages(line, q);
        // Appends the 50:50 letters, for example "AC", and then the single correct letter.
        const auto tail = [&] {
            appendLetters(cells, q.fiftyFifty);
            end();
            cells += char('A' + q.correct);
            end();
        };
        if (form == ListForm::Table) {
            number(q.line);
            number((unsigned long long)n.series);
            number((unsigned long long)n.question);
            number((unsigned long long)prizeOf(n.question));
            fields();
            // A known split shows as "25/25/25/25"; otherwise the digits stand as typed.
            if (p.knownEach) {
                for (std::size_t k = 0; k < 4; ++k) {
                    if (k > 0)
                        cells += '/';
                    cells += p.each[k];
                }
            } else {
                cells += p.digits;
            }
            end();
            tail();
            // The warnings column is last and holds appendWarnings' text, which may be empty.
            appendWarnings(cells, set, i, ambiguityAt);
            end();
        } else {
            fields();
            for (std::size_t k = 0; k < 4; ++k) {
                if (p.knownEach)
                    cells += p.each[k];
                else if (k == 0)
                    cells += p.digits;
                end();
            }
            tail();
            // The place and numbers follow the import columns, then the warnings.
            number(q.line);
            number((unsigned long long)n.series);
            number((unsigned long long)n.question);
            number((unsigned long long)prizeOf(n.question));
            appendWarnings(cells, set, i, ambiguityAt);
            end();
        }
    };
    const std::size_t count = reading.questions.size();

    std::string out;
    std::string cells;             // one row's cells back to back
    std::vector<std::size_t> ends; // where each cell ends in `cells`
    // Row 0 is the header and row r is question r − 1. The cells stay back to back in `cells`, and
    // `ends` holds their boundaries.
    const auto rowCells = [&](std::size_t r) {
        cells.clear();
        ends.clear();
        if (r == 0) {
            for (const std::string_view h : header) {
                cells += h;
                ends.push_back(cells.size());
            }
        } else {
            cellsOf(r - 1, cells, [&] { ends.push_back(cells.size()); });
        }
    };
    if (form == ListForm::Table) {
        // The widths of the columns are known only after the last row: they are counted first,
        // rather than every row held at once. Each byte of a field is one character, a control
        // byte shown as four; the warnings stand last and are never padded.
        std::vector<std::size_t> widths(columns, 0);
        for (std::size_t c = 0; c < columns; ++c)
            widths[c] = header[c].size();
        const auto atLeast = [&](std::size_t c, std::size_t w) { widths[c] = std::max(widths[c], w); };
        for (std::size_t i = 0; i < count; ++i) {
            const Question &q = reading.questions[i];
            const std::string_view line = lineOf(text, q);
            const SetNumber n = setNumber(i);
            // Columns 0 to 3 are the numbers, 4 to 9 the six fields, 10 the percentages, 11 the
            // 50:50 letters and 12 the correct letter; column 13, the warnings, is never measured.
            atLeast(0, digitCount(q.line));
            atLeast(1, digitCount((unsigned long long)n.series));
            atLeast(2, digitCount((unsigned long long)n.question));
            atLeast(3, digitCount((unsigned long long)prizeOf(n.question)));
            for (int f = 0; f < kSlotCount; ++f)
                atLeast(4 + std::size_t(f), visibleWidth(recordField(line, q, Slot(f))));
            const Percentages p = percentages(line, q);
            // The 3 counts the slashes between the four percentages.
            atLeast(10, p.knownEach
                            ? p.each[0].size() + p.each[1].size() + p.each[2].size() + p.each[3].size() + 3
                            : p.digits.size());
            // The 50:50 letters take one character per set bit.
            atLeast(11, std::size_t(__builtin_popcount(q.fiftyFifty)));
            atLeast(12, 1);
        }
        // One row at the measured widths, each with two spaces. Reserving a piece and one such row
        // covers the buffer until it is flushed.
        std::size_t lineWidth = 0;
        for (const std::size_t w : widths)
            lineWidth += w + 2;
        out.reserve(kPiece + lineWidth + 1);
        // The header's cells all to the left, then each question's made straight into `out`,
        // padded as each cell ends: the numbers to the right, the rest to the left.
        for (std::size_t c = 0; c < columns; ++c) {
            out += header[c];
            if (c + 1 < columns) {
                out.append(widths[c] - header[c].size(), ' ');
                out += "  ";
            }
        }
        // Runs count + 1 times. Each pass first ends the row before it (the header on the first
        // pass), flushes if needed, then stops after the last question's row has been ended.
        for (std::size_t i = 0;; ++i) {
            // Removes the padding and gap left after the last non-empty cell, as when the warnings
            // are empty.
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
            out += '\n';
            if (out.size() >= kPiece) {
                write(out);
                out.clear();
            }
            if (i == count)
                break;
            std::size_t column = 0;
            std::size_t cellStart = out.size();
            cellsOf(i, out, [&] {
                const std::size_t c = column++;
                // The warnings cell is the last one and gets neither padding nor a gap.
                if (c + 1 == columns)
                    return;
                // The cell is measured in UTF-8 characters, just as it was written. For "42" in a
                // column 5 wide, the fill is 3.
                const std::size_t fill =
                    widths[c] - width(std::string_view(out.data() + cellStart, out.size() - cellStart));
                // The numbers are right-aligned by inserting the fill before the cell's start.
                if (c < 4)
                    out.insert(cellStart, fill, ' ');
                else
                    out.append(fill, ' ');
                out += "  ";
                cellStart = out.size();
            });
        }
        write(out);
        return;
    }
    // r = 0 writes the header and r = 1 to count write the questions.
    for (std::size_t r = 0; r <= count; ++r) {
        rowCells(r);
        std::size_t start = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            if (c > 0)
                out += form == ListForm::Csv ? "," : "\t";
            // Each cell runs from the previous end up to its own.
            const std::string_view cell(cells.data() + start, ends[c] - start);
            start = ends[c];
            if (form == ListForm::Csv)
                appendCsvCell(out, cell);
            else
                appendTsv(out, cell);
        }
        // CSV rows end in CRLF and tab-separated rows end in LF.
        out += form == ListForm::Csv ? "\r\n" : "\n";
        if (out.size() >= kPiece) {
            write(out);
            out.clear();
        }
    }
    write(out);
}

} // namespace zbornik
