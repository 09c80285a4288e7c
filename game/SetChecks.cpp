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
void answerWarnings(const CheckedQuestion &q, std::size_t index, std::vector<CheckWarning> &out)
{
    std::array<std::string, 4> folded;
    for (std::size_t a = 0; a < 4; ++a)
        foldText(q.answers[a], folded[a], true);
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

// The same question twice and near copies, by keys, never pair by pair. Each question's folded
// text is one key of a table (exact copies); each distinct text's words, as a bag, is another
// (the same words in another order); and each bag of at least kNearMinWords words gives one key
// for itself and one for itself less each of its words: two bags that differ by one word changed
// share the key of their common words, and a bag one word longer than another has the shorter
// bag's key among its own. A shared key is a match, so bags are only ever compared through a
// sorted list of keys.
struct Copies
{
    // For each question: its exact group.
    std::vector<std::uint32_t> groupOf;
    struct Group
    {
        std::size_t first = kNone, second = kNone; // its two earliest questions
        std::size_t size = 0;
        std::uint32_t bag = 0;
    };
    std::vector<Group> groups;
    struct Bag
    {
        std::size_t words = 0;
        std::size_t size = 0;                                  // questions
        std::size_t firstGroupQ = kNone, secondGroupQ = kNone; // earliest question of its first two groups
        std::uint32_t firstGroup = 0;
        std::size_t nearOthers = 0; // questions in bags it shares a key with
        std::size_t nearFirst = kNone;
    };
    std::vector<Bag> bags;
};

Copies findCopies(const std::vector<CheckedQuestion> &set)
{
    Copies copies;
    const std::size_t n = set.size();
    copies.groupOf.assign(n, std::numeric_limits<std::uint32_t>::max());
    std::string folded;
    std::vector<std::string> texts; // each group's folded text, owned here
    std::unordered_map<std::string_view, std::uint32_t> groupByText;
    groupByText.reserve(n);
    texts.reserve(n);
    // Every group's words' hashes, one after the other, for the keys below.
    std::vector<std::uint64_t> groupWords;
    std::vector<std::size_t> groupWordsStart;
    std::unordered_map<std::uint64_t, std::uint32_t> bagByKey;
    bagByKey.reserve(n);
    std::vector<std::uint64_t> bagKey;
    std::vector<std::uint32_t> bagGroup; // a group of the bag, whose words give its keys
    for (std::size_t i = 0; i < n; ++i) {
        folded.clear();
        foldText(set[i].question, folded);
        if (folded.empty())
            continue; // nothing to compare; a question is never empty once accepted
        auto found = groupByText.find(folded);
        std::uint32_t g;
        if (found == groupByText.end()) {
            g = std::uint32_t(copies.groups.size());
            texts.push_back(folded);
            // Keyed by a view into `texts`, reserved for every question: it never moves them.
            groupByText.emplace(std::string_view(texts.back()), g);
            copies.groups.emplace_back();
            // Its words.
            groupWordsStart.push_back(groupWords.size());
            std::uint64_t key = 0;
            std::size_t words = 0;
            std::size_t at = 0;
            while (at < folded.size()) {
                std::size_t end = folded.find(' ', at);
                if (end == std::string::npos)
                    end = folded.size();
                const std::uint64_t h = wordHash(std::string_view(folded).substr(at, end - at));
                groupWords.push_back(h);
                key += h + kPerWord;
                ++words;
                at = end + 1;
            }
            auto bagFound = bagByKey.find(key);
            std::uint32_t b;
            if (bagFound == bagByKey.end()) {
                b = std::uint32_t(copies.bags.size());
                bagByKey.emplace(key, b);
                copies.bags.emplace_back();
                copies.bags.back().words = words;
                copies.bags.back().firstGroupQ = i;
                copies.bags.back().firstGroup = g;
                bagKey.push_back(key);
                bagGroup.push_back(g);
            } else {
                b = bagFound->second;
                if (copies.bags[b].secondGroupQ == kNone)
                    copies.bags[b].secondGroupQ = i;
            }
            copies.groups.back().bag = b;
        } else {
            g = found->second;
        }
        copies.groupOf[i] = g;
        Copies::Group &group = copies.groups[g];
        if (group.first == kNone)
            group.first = i;
        else if (group.second == kNone)
            group.second = i;
        ++group.size;
        ++copies.bags[group.bag].size;
    }
    groupWordsStart.push_back(groupWords.size());

    // The keys of the bags of enough words, sorted: a run of one key is a set of near copies.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keys;
    std::vector<std::uint64_t> own;
    for (std::uint32_t b = 0; b < copies.bags.size(); ++b) {
        if (copies.bags[b].words < std::size_t(kNearMinWords))
            continue;
        const std::uint32_t g = bagGroup[b];
        own.clear();
        own.push_back(bagKey[b]);
        for (std::size_t w = groupWordsStart[g]; w < groupWordsStart[g + 1]; ++w)
            own.push_back(bagKey[b] - groupWords[w] - kPerWord);
        // A word twice gives one key twice.
        std::sort(own.begin(), own.end());
        own.erase(std::unique(own.begin(), own.end()), own.end());
        for (const std::uint64_t k : own)
            keys.emplace_back(k, b);
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t r = 0; r < keys.size();) {
        std::size_t e = r + 1;
        while (e < keys.size() && keys[e].first == keys[r].first)
            ++e;
        if (e - r > 1) {
            std::size_t questions = 0;
            std::size_t first = kNone, second = kNone; // the run's two earliest questions, of two bags
            for (std::size_t k = r; k < e; ++k) {
                const Copies::Bag &bag = copies.bags[keys[k].second];
                questions += bag.size;
                if (bag.firstGroupQ < first)
                    second = first, first = bag.firstGroupQ;
                else if (bag.firstGroupQ < second)
                    second = bag.firstGroupQ;
            }
            for (std::size_t k = r; k < e; ++k) {
                Copies::Bag &bag = copies.bags[keys[k].second];
                bag.nearOthers += questions - bag.size;
                bag.nearFirst = std::min(bag.nearFirst, bag.firstGroupQ == first ? second : first);
            }
        }
        r = e;
    }
    return copies;
}

void copyWarnings(const Copies &copies, std::size_t i, std::vector<CheckWarning> &out)
{
    const std::uint32_t g = copies.groupOf[i];
    if (g == std::numeric_limits<std::uint32_t>::max())
        return;
    const Copies::Group &group = copies.groups[g];
    if (group.size > 1) {
        CheckWarning w;
        w.kind = CheckKind::SameQuestion;
        w.question = i;
        w.other = group.first == i ? group.second : group.first;
        w.more = group.size - 2;
        out.push_back(w);
    }
}

void nearWarnings(const Copies &copies, std::size_t i, std::vector<CheckWarning> &out)
{
    const std::uint32_t g = copies.groupOf[i];
    if (g == std::numeric_limits<std::uint32_t>::max())
        return;
    const Copies::Group &group = copies.groups[g];
    const Copies::Bag &bag = copies.bags[group.bag];
    if (bag.words < std::size_t(kNearMinWords))
        return;
    // The same words in another order: the bag's other groups.
    const std::size_t reordered = bag.size - group.size;
    const std::size_t reorderFirst = bag.firstGroup == g ? bag.secondGroupQ : bag.firstGroupQ;
    const std::size_t count = reordered + bag.nearOthers;
    if (count == 0)
        return;
    CheckWarning w;
    w.kind = CheckKind::NearQuestion;
    w.question = i;
    w.other = std::min(reordered > 0 ? reorderFirst : kNone, bag.nearFirst);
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
    const std::size_t start = out.size();
    bool gap = false;
    for (const char c : text) {
        const unsigned char f = table.byte[static_cast<unsigned char>(c)];
        if (f == 0) {
            gap = true;
            continue;
        }
        if (gap && out.size() != start)
            out += ' ';
        gap = false;
        out += char(f);
    }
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
        answerWarnings(set[i], i, out);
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
