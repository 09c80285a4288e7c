// SPDX-License-Identifier: MIT
#include "SetChecks.h"

#include "PlainLetters.h"

#include <algorithm>
#include <limits>

namespace zbornik {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// The byte a folded text holds for c, or 0 where c breaks words. After the plain letters only
// ASCII letters and digits are left as letters, and the two windows-1250 letters that have no
// plain one (micro and sharp s).
constexpr std::array<unsigned char, 256> makeFoldTable()
{
    std::array<unsigned char, 256> table{};
    for (int c = '0'; c <= '9'; ++c)
        table[std::size_t(c)] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        table[std::size_t(c)] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        table[std::size_t(c)] = static_cast<unsigned char>(c - 'A' + 'a');
    table[0xB5] = 0xB5;
    table[0xDF] = 0xDF;
    return table;
}
constexpr std::array<unsigned char, 256> kFoldAscii = makeFoldTable();

// Folding through the plain letters first: one table for both steps.
struct FoldTable
{
    std::array<unsigned char, 256> byte{};
    FoldTable()
    {
        for (std::size_t c = 0; c < byte.size(); ++c)
            byte[c] = kFoldAscii[plainLetter(static_cast<unsigned char>(c))];
    }
};
const FoldTable &foldTable()
{
    static const FoldTable table;
    return table;
}

std::uint64_t mix(std::uint64_t x)
{
    // splitmix64's finaliser: every bit of a word's hash reaches every bit of its key.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9u;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBu;
    x ^= x >> 31;
    return x;
}

std::uint64_t wordHash(std::string_view word)
{
    std::uint64_t h = 0xCBF29CE484222325u; // FNV-1a
    for (const char c : word) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3u;
    }
    return mix(h);
}

// A bag of words' key: the sum of its words' hashes and its count, so that the order of the
// words does not matter and the key of the bag without one word is this key less that word's.
constexpr std::uint64_t kPerWord = 0x9E3779B97F4A7C15u;

// The four percentages of a question where they can be told: typed, 8 digits (two each), one
// digit (A alone), or else the one split of the digits into A (1 or 2) and B to D (0 to 2 each)
// that adds up to 100.
std::optional<std::array<std::string_view, 4>> percentSplit(const CheckedQuestion &q)
{
    if (q.typedPercentages)
        return q.typedPercentages;
    const std::string_view d = q.digits;
    if (d.size() == 8)
        return std::array<std::string_view, 4>{d.substr(0, 2), d.substr(2, 2), d.substr(4, 2),
                                               d.substr(6, 2)};
    if (d.size() == 1)
        return std::array<std::string_view, 4>{d, {}, {}, {}};
    const auto value = [](std::string_view digits) {
        int v = 0;
        for (const char c : digits)
            v = v * 10 + (c - '0');
        return v;
    };
    std::optional<std::array<std::string_view, 4>> found;
    int ways = 0;
    for (std::size_t a = 1; a <= 2; ++a) {
        for (std::size_t b = 0; b <= 2; ++b) {
            for (std::size_t c = 0; c <= 2; ++c) {
                if (a + b + c > d.size() || d.size() - (a + b + c) > 2)
                    continue;
                const std::array<std::string_view, 4> each{d.substr(0, a), d.substr(a, b), d.substr(a + b, c),
                                                           d.substr(a + b + c)};
                if (value(each[0]) + value(each[1]) + value(each[2]) + value(each[3]) == 100) {
                    found = each;
                    ++ways;
                }
            }
        }
    }
    if (ways != 1)
        return std::nullopt;
    return found;
}

std::optional<CheckWarning> percentWarning(const CheckedQuestion &q, std::size_t index)
{
    const bool typed = q.typedPercentages.has_value();
    if (!typed && q.digits.size() == 8)
        return std::nullopt;
    CheckWarning w;
    w.kind = CheckKind::PercentDigits;
    w.question = index;
    if (const auto each = percentSplit(q)) {
        for (int i = 0; i < 4; ++i) {
            const std::size_t size = (*each)[std::size_t(i)].size();
            if (size == 1)
                w.oneDigit = static_cast<std::uint8_t>(w.oneDigit | 1u << i);
            else if (size == 0)
                w.empty = static_cast<std::uint8_t>(w.empty | 1u << i);
        }
        if (w.oneDigit == 0 && w.empty == 0)
            return std::nullopt;
    }
    return w;
}

// Two answers of one question alike once folded: each pair once, the first of them named first.
void answerWarnings(const CheckedQuestion &q, std::size_t index, std::array<std::string, 4> &folded,
                    std::vector<CheckWarning> &out)
{
    for (std::size_t a = 0; a < 4; ++a) {
        folded[a].clear();
        foldText(q.answers[a], folded[a], true);
    }
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            if (folded[std::size_t(a)] == folded[std::size_t(b)]) {
                CheckWarning w;
                w.kind = CheckKind::SameAnswers;
                w.question = index;
                w.first = a;
                w.second = b;
                out.push_back(w);
            }
        }
    }
}

// The correct letters of each series: the count past kMostSameCorrectInSeries warned at the
// question that passes it, a run at the question that makes it kCorrectRunWarned long.
std::vector<CheckWarning> correctLetterWarnings(const std::vector<CheckedQuestion> &set)
{
    std::vector<CheckWarning> out;
    std::size_t start = 0;
    while (start < set.size()) {
        std::size_t end = start;
        while (end < set.size() && set[end].number.series == set[start].number.series)
            ++end;
        std::array<std::size_t, 4> count{};
        for (std::size_t i = start; i < end; ++i)
            ++count[std::size_t(set[i].correct & 3)];
        std::array<std::size_t, 4> seen{};
        std::size_t runStart = start;
        for (std::size_t i = start; i < end; ++i) {
            const int letter = set[i].correct & 3;
            if (++seen[std::size_t(letter)] == std::size_t(kMostSameCorrectInSeries) + 1) {
                CheckWarning w;
                w.kind = CheckKind::CorrectCount;
                w.question = i;
                w.first = letter;
                w.more = count[std::size_t(letter)];
                out.push_back(w);
            }
            if (i > start && (set[i - 1].correct & 3) != letter)
                runStart = i;
            if (i - runStart + 1 == std::size_t(kCorrectRunWarned)) {
                std::size_t runEnd = i + 1;
                while (runEnd < end && (set[runEnd].correct & 3) == letter)
                    ++runEnd;
                CheckWarning w;
                w.kind = CheckKind::CorrectRun;
                w.question = i;
                w.first = letter;
                w.other = runStart;
                w.more = runEnd - runStart;
                out.push_back(w);
            }
        }
        start = end;
    }
    return out;
}

// Pairs of a 64-bit key and an index, sorted: first into 65,536 buckets by the key's top bits
// in one counting pass, then each bucket alone, which stays in the cache. A 64 MiB text has
// some 4,000,000 keys; one sort of them all would cost twice the time.
using Keyed = std::pair<std::uint64_t, std::uint32_t>;
void sortKeyed(std::vector<Keyed> &keys)
{
    constexpr int kShift = 48;
    if (keys.size() < (std::size_t(1) << (64 - kShift))) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    std::vector<std::uint32_t> starts((std::size_t(1) << (64 - kShift)) + 1, 0);
    for (const Keyed &k : keys)
        ++starts[(k.first >> kShift) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<Keyed> sorted(keys.size());
    std::vector<std::uint32_t> at(starts.begin(), starts.end() - 1);
    for (const Keyed &k : keys)
        sorted[at[k.first >> kShift]++] = k;
    for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
        if (starts[b + 1] - starts[b] > 1)
            std::sort(sorted.begin() + starts[b], sorted.begin() + starts[b + 1]);
    }
    keys.swap(sorted);
}

std::uint64_t textHash(std::string_view text)
{
    std::uint64_t h = 0xCBF29CE484222325u;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3u;
    }
    return mix(h);
}

// The same question twice and near copies, by keys, never pair by pair. Each question's folded
// text has a key (exact copies); each distinct text's words, as a bag, another (the same words
// in another order); and each bag of at least kNearMinWords words gives one key for itself and
// one for itself less each of its words: two bags that differ by one word changed share the key
// of their common words, and a bag one word longer than another has the shorter bag's key among
// its own. A shared key is a match. The keys are sorted, so that a run of one key is a set of
// copies, and every group and bag is named by its earliest question, so that what is kept of
// them is read in the order of the questions: a table of nodes, or numbers in the order of the
// keys, would cost a miss of the cache for every question.
struct Copies
{
    static constexpr std::uint32_t kNo = std::numeric_limits<std::uint32_t>::max();
    // For each question: the earliest question of its exact group (kNo: no text to compare).
    std::vector<std::uint32_t> group;
    // At a group's earliest question: its second, its size and its bag (the bag's earliest).
    std::vector<std::uint32_t> second, size, bag;
    // At a bag's earliest question: its words, its questions, the earliest question of its
    // second group, the questions of the bags it shares a key with and the earliest of them.
    std::vector<std::uint32_t> words, bagSize, bagSecond, nearOthers, nearFirst;
};

Copies findCopies(const std::vector<CheckedQuestion> &set)
{
    constexpr std::uint32_t kNo = Copies::kNo;
    const std::size_t n = set.size();
    Copies c;
    c.group.assign(n, kNo);
    c.second.assign(n, kNo);
    c.size.assign(n, 0);
    c.bag.assign(n, kNo);
    c.words.assign(n, 0);
    c.bagSize.assign(n, 0);
    c.bagSecond.assign(n, kNo);
    c.nearOthers.assign(n, 0);
    c.nearFirst.assign(n, kNo);

    // Every question folded, one after the other in one buffer.
    std::string folded;
    folded.reserve(n * 48);
    std::vector<std::size_t> start(n + 1, 0);
    std::vector<Keyed> byText;
    byText.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        start[i] = folded.size();
        foldText(set[i].question, folded);
        // Nothing to compare in a question of no letters; none is accepted empty.
        if (folded.size() != start[i])
            byText.emplace_back(textHash(std::string_view(folded).substr(start[i])), std::uint32_t(i));
    }
    start[n] = folded.size();
    const auto textOf = [&](std::size_t i) {
        return std::string_view(folded).substr(start[i], start[i + 1] - start[i]);
    };
    sortKeyed(byText);

    // The groups: a run of one hash, its texts told apart where two differ (next to never). The
    // questions of a run come in rising order: the first of each text is its group's earliest.
    std::vector<std::uint32_t> runGroups;
    for (std::size_t r = 0; r < byText.size();) {
        std::size_t e = r + 1;
        while (e < byText.size() && byText[e].first == byText[r].first)
            ++e;
        runGroups.clear();
        for (std::size_t k = r; k < e; ++k) {
            const std::uint32_t i = byText[k].second;
            std::uint32_t g = kNo;
            for (const std::uint32_t candidate : runGroups) {
                if (textOf(candidate) == textOf(i))
                    g = candidate;
            }
            if (g == kNo) {
                g = i;
                runGroups.push_back(g);
            } else if (c.second[g] == kNo) {
                c.second[g] = i;
            }
            ++c.size[g];
            c.group[i] = g;
        }
        r = e;
    }

    // Each group's words, and its bag's key.
    std::vector<std::uint64_t> groupWords;
    std::vector<std::size_t> wordsStart(n + 1, 0);
    std::vector<Keyed> byBag;
    for (std::size_t i = 0; i < n; ++i) {
        wordsStart[i] = groupWords.size();
        if (c.group[i] != i)
            continue;
        const std::string_view text = textOf(i);
        std::uint64_t key = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find(' ', at);
            if (end == std::string_view::npos)
                end = text.size();
            const std::uint64_t h = wordHash(text.substr(at, end - at));
            groupWords.push_back(h);
            key += h + kPerWord;
            at = end + 1;
        }
        byBag.emplace_back(key, std::uint32_t(i));
    }
    wordsStart[n] = groupWords.size();
    // The bag's key, at its earliest question.
    std::vector<std::uint64_t> bagKey(n, 0);
    sortKeyed(byBag);
    for (std::size_t r = 0; r < byBag.size();) {
        std::size_t e = r + 1;
        while (e < byBag.size() && byBag[e].first == byBag[r].first)
            ++e;
        const std::uint32_t b = byBag[r].second;
        bagKey[b] = byBag[r].first;
        c.words[b] = std::uint32_t(wordsStart[b + 1] - wordsStart[b]);
        if (e - r > 1)
            c.bagSecond[b] = byBag[r + 1].second;
        for (std::size_t k = r; k < e; ++k) {
            const std::uint32_t g = byBag[k].second;
            c.bag[g] = b;
            c.bagSize[b] += c.size[g];
        }
        r = e;
    }

    // The keys of the bags of enough words, sorted: a run of one key is a set of near copies.
    std::vector<Keyed> keys;
    keys.reserve(groupWords.size() + byBag.size());
    std::vector<std::uint64_t> own;
    for (std::size_t b = 0; b < n; ++b) {
        if (c.bag[b] != b || c.words[b] < std::uint32_t(kNearMinWords))
            continue;
        own.clear();
        own.push_back(bagKey[b]);
        for (std::size_t w = wordsStart[b]; w < wordsStart[b + 1]; ++w)
            own.push_back(bagKey[b] - groupWords[w] - kPerWord);
        // A word twice gives one key twice.
        std::sort(own.begin(), own.end());
        own.erase(std::unique(own.begin(), own.end()), own.end());
        for (const std::uint64_t k : own)
            keys.emplace_back(k, std::uint32_t(b));
    }
    sortKeyed(keys);
    for (std::size_t r = 0; r < keys.size();) {
        std::size_t e = r + 1;
        while (e < keys.size() && keys[e].first == keys[r].first)
            ++e;
        if (e - r > 1) {
            // The bags come in rising order: the run's two earliest are its first two.
            std::uint32_t questions = 0;
            for (std::size_t k = r; k < e; ++k)
                questions += c.bagSize[keys[k].second];
            const std::uint32_t first = keys[r].second, second = keys[r + 1].second;
            for (std::size_t k = r; k < e; ++k) {
                const std::uint32_t b = keys[k].second;
                c.nearOthers[b] += questions - c.bagSize[b];
                c.nearFirst[b] = std::min(c.nearFirst[b], b == first ? second : first);
            }
        }
        r = e;
    }
    return c;
}

void copyWarnings(const Copies &c, std::size_t i, std::vector<CheckWarning> &out)
{
    const std::uint32_t g = c.group[i];
    if (g == Copies::kNo || c.size[g] < 2)
        return;
    CheckWarning w;
    w.kind = CheckKind::SameQuestion;
    w.question = i;
    w.other = g == i ? c.second[g] : g;
    w.more = c.size[g] - 2;
    out.push_back(w);
}

void nearWarnings(const Copies &c, std::size_t i, std::vector<CheckWarning> &out)
{
    const std::uint32_t g = c.group[i];
    if (g == Copies::kNo)
        return;
    const std::uint32_t b = c.bag[g];
    if (c.words[b] < std::uint32_t(kNearMinWords))
        return;
    // The same words in another order: the bag's other groups.
    const std::uint32_t reordered = c.bagSize[b] - c.size[g];
    const std::uint32_t reorderFirst = b == g ? c.bagSecond[b] : b;
    const std::uint32_t count = reordered + c.nearOthers[b];
    if (count == 0)
        return;
    CheckWarning w;
    w.kind = CheckKind::NearQuestion;
    w.question = i;
    w.other = std::min(reordered > 0 ? reorderFirst : Copies::kNo, c.nearFirst[b]);
    w.more = count - 1;
    out.push_back(w);
}

std::string lettersOf(std::uint8_t set)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if ((set >> i) & 1) {
            if (!text.empty())
                text += ", ";
            text += char('A' + i);
        }
    }
    return text;
}

int bits(std::uint8_t set)
{
    int count = 0;
    for (int i = 0; i < 4; ++i)
        count += (set >> i) & 1;
    return count;
}

// Slovak counts: "1 dalsia", "2 dalsie" to "4 dalsie", "5 dalsich".
std::string moreText(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " dalsia" : n <= 4 ? " dalsie" : " dalsich");
}

} // namespace

void foldText(std::string_view text, std::string &out, bool answerPrefix)
{
    if (answerPrefix && text.size() >= 2 && text[1] == ')' &&
        ((text[0] >= 'a' && text[0] <= 'd') || (text[0] >= 'A' && text[0] <= 'D')))
        text.remove_prefix(2);
    const FoldTable &table = foldTable();
    // The folded text is never longer: a space stands only for one or more breaks.
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char *const begin = out.data() + start;
    char *at = begin;
    bool gap = false;
    for (const char c : text) {
        const unsigned char f = table.byte[static_cast<unsigned char>(c)];
        if (f == 0) {
            gap = true;
            continue;
        }
        if (gap && at != begin)
            *at++ = ' ';
        gap = false;
        *at++ = char(f);
    }
    out.resize(start + std::size_t(at - begin));
}

CheckedQuestion checkedQuestion(std::string_view line, const Question &q, std::size_t index)
{
    CheckedQuestion c;
    c.number = setNumber(index);
    c.question = recordField(line, q, Slot::Question);
    for (std::size_t a = 0; a < 4; ++a)
        c.answers[a] = recordField(line, q, Slot(int(Slot::AnswerA) + int(a)));
    c.digits = percentages(line, q).digits;
    c.fiftyFifty = q.fiftyFifty;
    c.correct = q.correct;
    return c;
}

void UsedQuestions::add(std::string name, std::string_view text)
{
    const std::size_t file = names_.size();
    names_.push_back(std::move(name));
    const TextReading reading = readText(text);
    std::string folded;
    for (std::size_t i = 0; i < reading.questions.size(); ++i) {
        const Question &q = reading.questions[i];
        const std::string_view line = text.substr(std::size_t(q.offset - (q.column - 1)));
        folded.clear();
        foldText(recordField(line, q, Slot::Question), folded);
        if (!folded.empty())
            folded_.emplace(folded, Use{file, setNumber(i)});
    }
}

const UsedQuestions::Use *UsedQuestions::find(std::string_view folded) const
{
    const auto found = folded_.find(std::string(folded));
    return found == folded_.end() ? nullptr : &found->second;
}

std::vector<CheckWarning> checkSet(const std::vector<CheckedQuestion> &set, const UsedQuestions *used)
{
    std::vector<CheckWarning> out;
    const Copies copies = findCopies(set);
    const std::vector<CheckWarning> letters = correctLetterWarnings(set);
    std::size_t letterAt = 0;
    std::string folded;
    std::array<std::string, 4> answers;
    for (std::size_t i = 0; i < set.size(); ++i) {
        copyWarnings(copies, i, out);
        if (used && used->files() > 0) {
            folded.clear();
            foldText(set[i].question, folded);
            if (const UsedQuestions::Use *use = folded.empty() ? nullptr : used->find(folded)) {
                CheckWarning w;
                w.kind = CheckKind::UsedBefore;
                w.question = i;
                w.used = *use;
                out.push_back(w);
            }
        }
        if (const auto w = percentWarning(set[i], i))
            out.push_back(*w);
        answerWarnings(set[i], i, answers, out);
        nearWarnings(copies, i, out);
        // The letters' warnings come in the order of the questions, CorrectCount before
        // CorrectRun for one question.
        for (; letterAt < letters.size() && letters[letterAt].question == i; ++letterAt)
            out.push_back(letters[letterAt]);
    }
    return out;
}

std::string gameNumberText(SetNumber number)
{
    return std::to_string(number.series) + "/" + std::to_string(number.question);
}

std::string checkWarningText(const CheckWarning &w, const std::vector<CheckedQuestion> &set,
                             const UsedQuestions *used)
{
    const auto numberOf = [&](std::size_t index) { return gameNumberText(set[index].number); };
    const auto letter = [](int l) { return std::string(1, char('A' + l)); };
    switch (w.kind) {
    case CheckKind::SameQuestion:
        return "rovnaka ako " + numberOf(w.other) + (w.more > 0 ? " a " + moreText(w.more) : "");
    case CheckKind::NearQuestion:
        return "podobna ako " + numberOf(w.other) + (w.more > 0 ? " a " + moreText(w.more) : "");
    case CheckKind::UsedBefore:
        return "pouzita v " + (used ? used->fileName(w.used.file) : std::string("inej sade")) + " (" +
               gameNumberText(w.used.number) + ")";
    case CheckKind::PercentDigits: {
        const CheckedQuestion &q = set[w.question];
        if (w.oneDigit == 0 && w.empty == 0)
            return "Percenta maju " + std::to_string(q.digits.size()) +
                   (q.digits.size() >= 2 && q.digits.size() <= 4 ? " cislice" : " cislic") +
                   ", nie 8: hra ich nerozdeli, zadaj kazde dvoma (05)";
        const auto each = percentSplit(q);
        std::string text;
        for (int i = 0; i < 4; ++i) {
            if (!((w.oneDigit >> i) & 1))
                continue;
            if (!text.empty())
                text += "; ";
            text +=
                "Publikum " + letter(i) + " ma jednu cislicu: zadaj 0" + std::string((*each)[std::size_t(i)]);
        }
        if (w.empty != 0) {
            if (!text.empty())
                text += "; ";
            text += "Publikum " + lettersOf(w.empty) + (bits(w.empty) == 1 ? " je prazdne" : " su prazdne") +
                    ": zadaj dve cislice";
        }
        return text;
    }
    case CheckKind::SameAnswers:
        return "Odpovede " + letter(w.first) + " a " + letter(w.second) + " su rovnake";
    case CheckKind::CorrectCount:
        return "Spravna " + letter(w.first) + " v " + std::to_string(w.more) + " otazkach serie " +
               std::to_string(set[w.question].number.series) + " (najviac " +
               std::to_string(kMostSameCorrectInSeries) + " z 15)";
    case CheckKind::CorrectRun:
        return "Spravna " + letter(w.first) + " " + std::to_string(w.more) +
               "-krat za sebou: " + numberOf(w.other) + " az " + numberOf(w.other + w.more - 1);
    }
    return {};
}

std::size_t placeInRecord(const CheckWarning &w, std::size_t recordLength)
{
    switch (w.kind) {
    case CheckKind::SameQuestion:
    case CheckKind::NearQuestion:
    case CheckKind::UsedBefore: return 0;
    case CheckKind::PercentDigits: return kFixedLength;
    case CheckKind::SameAnswers: return slotStart(Slot(int(Slot::AnswerA) + w.second));
    case CheckKind::CorrectCount:
    case CheckKind::CorrectRun: return recordLength > 0 ? recordLength - 1 : 0;
    }
    return 0;
}

} // namespace zbornik
