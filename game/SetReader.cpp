// SPDX-License-Identifier: MIT
#include "SetReader.h"

#include "GameText.h"
#include "Lines.h"
#include "PrizeLadder.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zbornik {

namespace {

constexpr std::uint64_t kNoWay = std::numeric_limits<std::uint64_t>::max() / 4;
// A stretch this short before a record is taken as characters typed into that record.
constexpr std::size_t kMergeLimit = kAnswerSlot;
// How far a prefix is looked for when a record that reads has its answers moved.
constexpr int kMaxShiftSeen = 8;

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isLetter(char c)
{
    return c >= 'A' && c <= 'D';
}

// Where the letters after a run of percentage digits ending at d could end a record: after each
// run of rising 50:50 letters that a letter A to D follows, at that letter's end. Returns how
// many (at most 4).
struct LettersEnd
{
    std::uint8_t fiftyFifty = 0;
    std::uint8_t correct = 0;
    std::size_t end = 0; // one past the correct letter
};
int letterEnds(std::string_view line, std::size_t d, LettersEnd *ends)
{
    const std::size_t n = line.size();
    int count = 0;
    std::uint8_t set = 0;
    int previous = -1;
    for (std::size_t i = d; i < d + 4 && i < n && isLetter(line[i]); ++i) {
        const int letter = line[i] - 'A';
        if (letter <= previous)
            break;
        previous = letter;
        set = static_cast<std::uint8_t>(set | 1u << letter);
        if (i + 1 < n && isLetter(line[i + 1]))
            ends[count++] = {set, static_cast<std::uint8_t>(line[i + 1] - 'A'), i + 2};
    }
    return count;
}

// Where a record starting at s could end: after each run of rising 50:50 letters that a letter
// A to D follows. Returns how many (at most 4) and sets digits.
int recordEnds(std::string_view line, std::size_t s, LetterReading *ends, std::uint8_t &digits)
{
    const std::size_t n = line.size();
    const std::size_t p = s + kFixedLength;
    if (p >= n || !isDigit(line[p]))
        return 0;
    std::size_t d = p;
    while (d < n && d - p <= kMaxPercentDigits && isDigit(line[d]))
        ++d;
    if (d - p > kMaxPercentDigits)
        return 0;
    digits = static_cast<std::uint8_t>(d - p);
    LettersEnd found[4];
    const int count = letterEnds(line, d, found);
    for (int e = 0; e < count; ++e)
        ends[e] = {found[e].fiftyFifty, found[e].correct, static_cast<std::uint16_t>(found[e].end - s)};
    return count;
}

// One past the last digit of bytes[0, end), or 0 when there is none; eight bytes at a time,
// as most of a line is no digit.
std::size_t lastDigitBefore(const char *bytes, std::size_t end)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    while (end >= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + end - 8, 8);
        word ^= kOnes * '0'; // a digit becomes 0 to 9
        if (((word - kOnes * 10) & ~word & kOnes * 0x80) != 0)
            break;
        end -= 8;
    }
    while (end > 0 && !isDigit(bytes[end - 1]))
        --end;
    return end;
}

inline bool prefixAt(std::string_view line, std::size_t at, int answer)
{
    return at + 1 < line.size() && line[at] == char('a' + answer) && line[at + 1] == ')';
}

inline std::size_t answerPlace(std::size_t s, int answer)
{
    return s + kQuestionSlot + std::size_t(answer) * kAnswerSlot;
}

// How many answers of a record starting at s begin with their "a)" to "d)".
int prefixesAt(std::string_view line, std::size_t s)
{
    int count = 0;
    for (int a = 0; a < 4; ++a)
        count += prefixAt(line, answerPlace(s, a), a) ? 1 : 0;
    return count;
}

// What the reading found at each place of a line where a record could start, a byte a place,
// so that no input costs more than that: whether a record taken there leaves no more
// characters unread than reading on, and which of its ends (in recordEnds' order) leave the
// fewest.
constexpr std::uint8_t kTakes = 0x80;
// A record is at most kMaxRecordLength long: the fewest characters left unread from a place
// hangs on the places at most that far on, kept in a ring.
constexpr std::size_t kRing = 256;
static_assert(kRing > kMaxRecordLength);

class LineReader
{
public:
    void read(std::string_view line, std::uint64_t lineNumber, std::uint64_t offset, unsigned char carried,
              TextReading &into);

private:
    void weigh();
    bool takes(std::size_t x) const { return (places_[x] & kTakes) != 0; }
    void walk();
    void takeRecord(std::size_t s);
    void emitQuestion(std::size_t s, std::uint8_t digits, const LetterReading *readings, std::size_t count);
    void emitBroken(std::size_t x, std::size_t y, std::size_t recordEnd);
    bool shiftedRecord(std::size_t s, int &shift, int &field, std::size_t &at) const;
    void locateShift(std::size_t s, int shift, int &field, std::size_t &at) const;
    bool lettersRanOn(std::size_t x, std::size_t y);

    std::string_view line_;
    std::uint64_t lineNumber_ = 0;
    std::uint64_t offset_ = 0;
    TextReading *into_ = nullptr;
    std::vector<std::uint8_t> places_; // kTakes and the ends' bits, for each character of the line
    std::size_t junkStart_ = 0;
    std::size_t junkEnd_ = 0; // equal to junkStart_: no junk waiting
    std::size_t inLine_ = 0;
    std::size_t lastEnd_ = 0;
    bool lastWasQuestion_ = false;
    unsigned char carriedAtLastEnd_ = kFillByte;
};

// From the line's end back to its start, the fewest characters left unread from each place:
// reading on costs the character, a record at a place costs what is left after its end. Where
// the whole line reads as records, as a text written by Save always does, that is 0 from the
// start, and only whole records are taken. Kept as that count plus the place, which stays the
// same over the long stretches where no record can start.
void LineReader::weigh()
{
    const std::size_t n = line_.size();
    if (places_.size() < n)
        places_.resize(n);
    // Local copies: a store of a byte may alias any member, which the loop would read again.
    std::uint8_t *const places = places_.data();
    if (n < kMinRecordLength) {
        std::memset(places, 0, n);
        return;
    }
    // A record can start at x only where a percentage digit follows 144 characters on.
    const char *const percent = line_.data() + kFixedLength;
    // ahead[x % kRing]: unread from x, plus x. Every place is written before it is read: not
    // cleared for each line, which for lines of a few characters would cost more than the line.
    std::array<std::uint64_t, kRing> ahead;
    const auto fill = [&ahead](std::size_t from, std::size_t to, std::uint64_t value) {
        if (to - from >= kRing) {
            ahead.fill(value);
            return;
        }
        // At most two pieces of the ring, each filled at once.
        const std::size_t first = from % kRing;
        const std::size_t end = first + (to - from);
        std::fill(ahead.begin() + first, ahead.begin() + std::min(end, kRing), value);
        if (end > kRing)
            std::fill(ahead.begin(), ahead.begin() + (end - kRing), value);
    };
    // The places before x that may start a record have their digits in one run, seen from its
    // end, and the same letters after it: found once for the run.
    LettersEnd runEnds[4];
    int runEndCount = 0;
    std::size_t runFrom = 0;   // the first digit of the run seen so far, 0 before any
    std::size_t digitsEnd = 0; // one past its last digit
    std::uint64_t after = n;   // for the place after x
    ahead[n % kRing] = after;
    std::size_t x = n;
    std::size_t from = lastDigitBefore(percent, n - kFixedLength);
    for (;;) {
        // No record starts in [from, x).
        if (from < x) {
            std::memset(places + from, 0, x - from);
            fill(from, x, after);
        }
        if (from == 0)
            break;
        x = from - 1;
        const std::size_t p = x + kFixedLength;
        if (p + 1 != runFrom) {
            digitsEnd = p + 1;
            runEndCount = letterEnds(line_, digitsEnd, runEnds);
        }
        runFrom = p;
        const int count = digitsEnd - p <= kMaxPercentDigits ? runEndCount : 0;
        std::uint8_t place = 0;
        if (count > 0) {
            std::uint64_t unread[4];
            std::uint64_t best = kNoWay;
            for (int e = 0; e < count; ++e) {
                const std::size_t end = runEnds[e].end;
                unread[e] = ahead[end % kRing] - (end - x);
                best = std::min(best, unread[e]);
            }
            for (int e = 0; e < count; ++e) {
                if (unread[e] == best)
                    place = static_cast<std::uint8_t>(place | 1u << e);
            }
            if (best <= after)
                place |= kTakes;
            after = std::min(best, after);
        }
        places[x] = place;
        ahead[x % kRing] = after;
        // On a line of digits and letters the place before may start a record too.
        from = x > 0 && isDigit(percent[x - 1]) ? x : lastDigitBefore(percent, x);
    }
}

void LineReader::read(std::string_view line, std::uint64_t lineNumber, std::uint64_t offset,
                      unsigned char carried, TextReading &into)
{
    line_ = line;
    lineNumber_ = lineNumber;
    offset_ = offset;
    into_ = &into;
    junkStart_ = junkEnd_ = 0;
    inLine_ = 0;
    lastEnd_ = 0;
    lastWasQuestion_ = false;
    carriedAtLastEnd_ = carried;
    if (line.empty())
        return;
    const std::size_t questionsBefore = into.questions.size();
    const std::size_t brokenBefore = into.broken.size();
    const std::size_t ambiguitiesBefore = into.ambiguities.size();

    weigh();
    walk();

    // A line another program wrote holds no record and nothing that looks like one.
    if (into.questions.size() == questionsBefore) {
        bool looksLikeRecords = false;
        for (std::size_t b = brokenBefore; b < into.broken.size(); ++b) {
            const Broken &broken = into.broken[b];
            looksLikeRecords = looksLikeRecords || broken.fault == Fault::Shifted ||
                               prefixesAt(line, std::size_t(broken.column - 1)) >= 2;
        }
        if (!looksLikeRecords) {
            into.broken.resize(brokenBefore);
            into.ambiguities.resize(ambiguitiesBefore);
            into.textLines.push_back(static_cast<std::uint32_t>(lineNumber));
        }
    }
}

// Takes the reading that leaves the fewest characters unread: where the whole line reads, that
// is a reading of whole records only.
void LineReader::walk()
{
    const std::size_t n = line_.size();
    std::size_t x = 0;
    while (x < n) {
        if (takes(x)) {
            takeRecord(x); // leaves where the reading goes on in lastEnd_
            x = lastEnd_;
            continue;
        }
        std::size_t y = x + 1;
        while (y < n && !takes(y))
            ++y;
        if (junkEnd_ != junkStart_)
            emitBroken(junkStart_, junkEnd_, 0);
        if (lettersRanOn(x, y)) {
            x = y;
            continue;
        }
        junkStart_ = x;
        junkEnd_ = y;
        x = y;
    }
    if (junkEnd_ != junkStart_)
        emitBroken(junkStart_, junkEnd_, 0);
    junkStart_ = junkEnd_ = 0;
}

void LineReader::takeRecord(std::size_t s)
{
    LetterReading ends[4];
    std::uint8_t digits = 0;
    const int endCount = recordEnds(line_, s, ends, digits);
    LetterReading viable[4];
    std::size_t count = 0;
    for (int e = 0; e < endCount; ++e) {
        if ((places_[s] >> e) & 1u)
            viable[count++] = ends[e];
    }
    // Several readings read the rest equally well: the one after which the next record's answers
    // stand at their places with their prefixes.
    if (count > 1) {
        int bestScore = -1;
        for (std::size_t v = 0; v < count; ++v)
            bestScore = std::max(bestScore, prefixesAt(line_, s + viable[v].length));
        std::size_t kept = 0;
        for (std::size_t v = 0; v < count; ++v) {
            if (prefixesAt(line_, s + viable[v].length) == bestScore)
                viable[kept++] = viable[v];
        }
        count = kept;
    }
    const std::size_t end = s + viable[0].length;
    if (junkEnd_ != junkStart_) {
        const bool merge = junkEnd_ == s && s - junkStart_ <= kMergeLimit;
        if (merge) {
            const std::size_t start = junkStart_;
            junkStart_ = junkEnd_ = 0;
            emitBroken(start, s, end);
            lastEnd_ = end;
            return;
        }
        emitBroken(junkStart_, junkEnd_, 0);
        junkStart_ = junkEnd_ = 0;
    }
    int shift = 0;
    int field = kSlotCount;
    std::size_t at = 0;
    if (shiftedRecord(s, shift, field, at)) {
        Broken broken;
        broken.offset = offset_ + s;
        broken.line = lineNumber_;
        broken.column = s + 1;
        broken.length = end - s;
        broken.at = at + 1;
        broken.fault = Fault::Shifted;
        broken.shift = shift;
        broken.field = field;
        broken.inLine = ++inLine_;
        broken.questionsBefore = into_->questions.size();
        into_->broken.push_back(broken);
        carriedAtLastEnd_ = static_cast<unsigned char>(line_[end - 1]);
        lastWasQuestion_ = false;
    } else {
        emitQuestion(s, digits, viable, count);
    }
    lastEnd_ = end;
}

void LineReader::emitQuestion(std::size_t s, std::uint8_t digits, const LetterReading *readings,
                              std::size_t count)
{
    Question q;
    q.offset = offset_ + s;
    q.line = lineNumber_;
    q.column = s + 1;
    q.length = readings[0].length;
    q.digits = digits;
    q.fiftyFifty = readings[0].fiftyFifty;
    q.correct = readings[0].correct;
    q.carriedBefore = carriedAfter(line_.substr(lastEnd_, s - lastEnd_), carriedAtLastEnd_);
    q.ambiguous = count > 1;
    if (q.ambiguous)
        into_->ambiguities.push_back(
            {into_->questions.size(), std::vector<LetterReading>(readings, readings + count)});
    ++inLine_;
    into_->questions.push_back(q);
    lastWasQuestion_ = true;
    // The correct letter ends every record and has a glyph.
    carriedAtLastEnd_ = static_cast<unsigned char>('A' + q.correct);
}

// The first answer whose prefix stands `shift` characters off its place names the field before
// it as the one that grew or shrank; with every prefix in place it is the phone-a-friend text.
void LineReader::locateShift(std::size_t s, int shift, int &field, std::size_t &at) const
{
    field = kSlotCount;
    at = s + kFixedLength;
    int inPlace = 0;
    for (int a = 0; a < 4; ++a) {
        const std::size_t place = answerPlace(s, a);
        if (prefixAt(line_, place, a)) {
            ++inPlace;
            continue;
        }
        const long long moved = static_cast<long long>(place) + shift;
        if (moved >= 0 && prefixAt(line_, std::size_t(moved), a)) {
            field = a; // the question for answer A, answer A for B, ...
            at = place;
            return;
        }
    }
    if (inPlace == 4)
        field = int(Slot::Friend);
}

// Letters A to D right after a question, too few to be a record: they belong to its 50:50
// letters, which then are out of order, and the question is broken instead.
bool LineReader::lettersRanOn(std::size_t x, std::size_t y)
{
    // A question may start with A to D as well: then the record after them reads only with
    // its answers moved, and the prefixes tell which.
    if (!lastWasQuestion_ || lastEnd_ != x || y - x > 4 || y >= line_.size() ||
        prefixesAt(line_, y) <= prefixesAt(line_, x))
        return false;
    for (std::size_t i = x; i < y; ++i) {
        if (!isLetter(line_[i]))
            return false;
    }
    const Question q = into_->questions.back();
    into_->questions.pop_back();
    if (q.ambiguous)
        into_->ambiguities.pop_back();
    Broken broken;
    broken.offset = q.offset;
    broken.line = lineNumber_;
    broken.column = q.column;
    broken.length = y - (q.column - 1);
    broken.at = q.column + kFixedLength + q.digits;
    broken.fault = Fault::LettersOutOfOrder;
    broken.inLine = inLine_;
    broken.questionsBefore = into_->questions.size();
    into_->broken.push_back(broken);
    lastWasQuestion_ = false;
    lastEnd_ = y;
    carriedAtLastEnd_ = carriedAfter(line_.substr(0, y), carriedAtLastEnd_);
    return true;
}

// A record that reads, but whose answers lost their prefixes to a shift of the same few
// characters: a field before them lost or gained characters and the digits took up the slack.
bool LineReader::shiftedRecord(std::size_t s, int &shift, int &field, std::size_t &at) const
{
    int first = -1;
    for (int a = 0; a < 4; ++a) {
        if (!prefixAt(line_, answerPlace(s, a), a)) {
            first = a;
            break;
        }
    }
    if (first < 0)
        return false;
    for (int distance = 1; distance <= kMaxShiftSeen; ++distance) {
        for (const int d : {-distance, distance}) {
            const long long moved = static_cast<long long>(answerPlace(s, first)) + d;
            if (moved < 0 || !prefixAt(line_, std::size_t(moved), first))
                continue;
            for (int a = first + 1; a < 4; ++a) {
                if (prefixAt(line_, answerPlace(s, a), a))
                    return false;
            }
            shift = d;
            field = first;
            at = answerPlace(s, first);
            return true;
        }
    }
    return false;
}

// [x, y) reads as no record; recordEnd, when not 0, is where the record that follows it ends,
// the stretch being characters typed into that record.
void LineReader::emitBroken(std::size_t x, std::size_t y, std::size_t recordEnd)
{
    const std::size_t n = line_.size();
    Broken broken;
    broken.offset = offset_ + x;
    broken.line = lineNumber_;
    broken.column = x + 1;
    broken.inLine = ++inLine_;
    broken.questionsBefore = into_->questions.size();
    std::size_t at = x;
    const std::size_t length = (recordEnd != 0 ? recordEnd : y) - x;
    broken.length = length;
    if (recordEnd != 0) {
        broken.fault = Fault::Shifted;
        broken.shift = int(y - x);
    } else {
        // The stretch ends as a record does, but its fixed part is longer or shorter than 144.
        std::size_t letters = 0;
        while (letters < length && letters < 6 && isLetter(line_[y - 1 - letters]))
            ++letters;
        std::size_t digits = 0;
        while (letters + digits < length && digits < kMaxPercentDigits &&
               isDigit(line_[y - 1 - letters - digits]))
            ++digits;
        bool rising = letters >= 2 && letters <= 5;
        for (std::size_t k = 1; rising && k + 1 < letters; ++k)
            rising = line_[y - letters + k] > line_[y - letters + k - 1];
        const std::size_t fixed = length - letters - digits;
        std::uint8_t ignored = 0;
        LetterReading ends[4];
        if (rising && digits > 0 && fixed != kFixedLength && fixed + kQuestionSlot >= kFixedLength &&
            fixed <= kFixedLength + kQuestionSlot) {
            broken.fault = Fault::Shifted;
            broken.shift = int(fixed) - int(kFixedLength);
        } else if (y == n && length < kMinRecordLength) {
            broken.fault = Fault::TooShort;
        } else if (length < kMinRecordLength || recordEnds(line_, x, ends, ignored) > 0) {
            broken.fault = Fault::NotARecord;
        } else {
            const std::size_t p = x + kFixedLength;
            std::size_t d = p;
            while (d < n && isDigit(line_[d]))
                ++d;
            std::size_t run = 0;
            while (d + run < n && isLetter(line_[d + run]))
                ++run;
            at = d;
            if (d == p)
                broken.fault = Fault::NoPercentages;
            else if (d - p > kMaxPercentDigits)
                broken.fault = Fault::TooManyDigits, at = p;
            else if (run < 2)
                broken.fault = Fault::NoLetters;
            else
                broken.fault = Fault::LettersOutOfOrder;
        }
    }
    if (broken.fault == Fault::Shifted) {
        int field = kSlotCount;
        locateShift(x, broken.shift, field, at);
        broken.field = field;
        // Nine digits read as a phone-a-friend text one too long and eight digits after it.
        if (field == int(Slot::Friend) && broken.shift > 0 && isDigit(line_[x + kFixedLength])) {
            broken.fault = Fault::TooManyDigits;
            broken.shift = 0;
            broken.field = kSlotCount;
            at = x + kFixedLength;
        }
    }
    broken.at = at + 1;
    into_->broken.push_back(broken);
    lastWasQuestion_ = false;
    lastEnd_ = x + length;
    carriedAtLastEnd_ = carriedAfter(line_.substr(x, length), carriedAtLastEnd_);
}

} // namespace

unsigned char carriedAfter(std::string_view bytes, unsigned char carried)
{
    for (std::size_t i = bytes.size(); i-- > 0;) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (gameCanShow(c))
            return imageByte(c, carried);
    }
    return carried;
}

void readLine(std::string_view line, std::uint64_t lineNumber, std::uint64_t offset,
              unsigned char carriedBefore, TextReading &into)
{
    LineReader reader;
    reader.read(line, lineNumber, offset, carriedBefore, into);
    into.lines = std::max(into.lines, lineNumber);
}

TextReading readText(std::string_view text)
{
    TextReading reading;
    LineReader reader;
    unsigned char carried = kFillByte;
    std::uint64_t lineNumber = 0;
    forEachLine(text, [&](std::string_view line, std::size_t start) {
        reader.read(line, ++lineNumber, start, carried, reading);
        carried = carriedAfter(line, carried);
    });
    reading.lines = lineNumber;
    return reading;
}

long prizeOf(int questionInSeries)
{
    static_assert(kPrizeLadder.size() == std::size_t(kQuestionsPerSeries));
    return questionInSeries >= 1 && questionInSeries <= kQuestionsPerSeries
               ? kPrizeLadder[std::size_t(questionInSeries - 1)].amount
               : 0;
}

std::string_view recordField(std::string_view line, const Question &q, Slot slot)
{
    std::string_view field = line.substr(std::size_t(q.column - 1) + slotStart(slot), slotLength(slot));
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    return field;
}

Percentages percentages(std::string_view line, const Question &q)
{
    Percentages result;
    result.digits = line.substr(std::size_t(q.column - 1) + kFixedLength, q.digits);
    if (q.digits == kMaxPercentDigits) {
        result.knownEach = true;
        for (std::size_t i = 0; i < 4; ++i)
            result.each[i] = result.digits.substr(2 * i, 2);
    } else if (q.digits == 1) {
        result.knownEach = true;
        result.each[0] = result.digits;
    }
    return result;
}

Lifelines lifelinesOf(std::string_view line, const Question &q)
{
    Lifelines lifelines;
    lifelines.fiftyFifty = q.fiftyFifty;
    lifelines.correct = q.correct;
    const Percentages p = percentages(line, q);
    if (p.knownEach && q.digits == kMaxPercentDigits) {
        std::array<int, 4> values{};
        for (std::size_t i = 0; i < 4; ++i)
            values[i] = (p.each[i][0] - '0') * 10 + (p.each[i][1] - '0');
        lifelines.percentages = values;
    }
    return lifelines;
}

std::array<std::string, kSlotCount> gameView(std::string_view line, const Question &q)
{
    std::array<std::string, kSlotCount> shown;
    unsigned char carried = q.carriedBefore;
    for (int s = 0; s < kSlotCount; ++s) {
        const auto slot = static_cast<Slot>(s);
        shown[std::size_t(s)] = shownText(recordField(line, q, slot), carried);
        carried =
            carriedAfter(line.substr(std::size_t(q.column - 1) + slotStart(slot), slotLength(slot)), carried);
    }
    return shown;
}

std::string letters(std::uint8_t set)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if ((set >> i) & 1)
            text += char('A' + i);
    }
    return text;
}

} // namespace zbornik
