// SPDX-License-Identifier: MIT
#include "SetModel.h"

#include "Correction.h"
#include "Cp1250.h"
#include "GameView.h"
#include "PlainLetters.h"
#include "QuestionSet.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStringList>

#include <algorithm>
#include <array>

namespace zbornik {

namespace {

QString fromBytes(std::string_view bytes)
{
    return fromCp1250(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

// Built once, at the first call: each windows-1250 byte maps to its plainLetter, with A to Z then
// lowered, so a search ignores both case and the marks plainLetter takes off.
const std::array<unsigned char, 256> &foldTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) {
            unsigned char plain = plainLetter(static_cast<unsigned char>(c));
            if (plain >= 'A' && plain <= 'Z')
                plain = static_cast<unsigned char>(plain - 'A' + 'a');
            t[std::size_t(c)] = plain;
        }
        return t;
    }();
    return table;
}

// The output has exactly as many bytes as the input, so a question's offset and length in the text
// address the same bytes in its folded copy.
std::string folded(std::string_view bytes)
{
    const auto &table = foldTable();
    std::string out(bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = char(table[static_cast<unsigned char>(bytes[i])]);
    return out;
}

// The operator's search in the text's bytes: a letter windows-1250 lacks still finds its plain
// letter, so "Kosice" and "Košice" find the same rows whatever was typed.
std::string neededBytes(const QString &needle)
{
    // A needle windows-1250 can hold is folded as it is. Otherwise it is decomposed (NFD) and its
    // non-spacing marks dropped, so a letter whose marked form the code page lacks becomes its
    // base letter. If even that cannot be encoded, the result is empty, and refilter then shows no
    // row.
    if (const std::optional<QByteArray> bytes = toCp1250(needle))
        return folded(std::string_view(bytes->constData(), std::size_t(bytes->size())));
    QString plain;
    for (const QChar c : needle.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    }
    const std::optional<QByteArray> bytes = toCp1250(plain);
    return bytes ? folded(std::string_view(bytes->constData(), std::size_t(bytes->size()))) : std::string();
}

QString brokenReason(const Broken &b)
{
    switch (b.fault) {
    case Fault::TooShort: return QStringLiteral("riadok konci v polovici otazky");
    case Fault::NoPercentages: return QStringLiteral("za 144 znakmi chybaju percenta");
    case Fault::TooManyDigits: return QStringLiteral("viac ako 8 cislic percent");
    case Fault::NoLetters: return QStringLiteral("za percentami chybaju pismena 50:50 a spravnej");
    case Fault::LettersOutOfOrder: return QStringLiteral("pismena 50:50 nie su podla abecedy");
    case Fault::Shifted: {
        // The sign gives the direction: a shift of -3 reads "otazka posunuta o 3 znakov skor", and
        // +3 reads the same with "neskor".
        const int n = b.shift < 0 ? -b.shift : b.shift;
        return QStringLiteral("otazka posunuta o %1 %2")
            .arg(n)
            .arg(b.shift < 0 ? QStringLiteral("znakov skor") : QStringLiteral("znakov neskor"));
    }
    case Fault::NotARecord: return QStringLiteral("%1 znakov, ktore nie su otazka").arg(b.length);
    }
    return {};
}

} // namespace

unsigned char foldedByte(unsigned char c)
{
    return foldTable()[c];
}

// set_ exists from the start, so an empty model holds a reading of nothing; checks_ stays null
// until setSet.
SetModel::SetModel(QObject *parent) : QAbstractTableModel(parent), set_(std::make_unique<SetReading>()) {}

SetModel::~SetModel() = default;

QString SetModel::nameOf(int setIndex)
{
    // A set index to its game number without a model, as "series/question", e.g. "2/9".
    const SetNumber n = setNumber(std::size_t(setIndex));
    return QStringLiteral("%1/%2").arg(n.series).arg(n.question);
}

int SetModel::questionInSeries(int setIndex)
{
    return setNumber(std::size_t(setIndex)).question;
}

int SetModel::questionCount() const
{
    return int(set_->size());
}

void SetModel::setSet(QByteArray text, const QuestionSet &model)
{
    // Everything happens inside one model reset: the text is read, checked against the earlier
    // sets, and its rows are rebuilt.
    beginResetModel();
    text_ = std::move(text);
    *set_ = model.read(this->text());
    checks_ = std::make_unique<SetCheckReport>(checkSet(*set_, earlier_));
    const TextReading &reading = set_->text();
    rows_.clear();
    rows_.reserve(set_->size() + reading.broken.size());
    // Broken places between the questions, where they stand in the text.
    std::size_t b = 0;
    // Questions and broken places are merged by offset, taking both lists to run in text order.
    // Questions at offsets 0 and 200 with a broken place at 150 give Saved 0, Broken 0, Saved 1.
    // Broken places after the last question follow it.
    for (std::size_t q = 0; q < reading.questions.size(); ++q) {
        for (; b < reading.broken.size() && reading.broken[b].offset < reading.questions[q].offset; ++b)
            rows_.push_back({Kind::Broken, std::uint32_t(b)});
        rows_.push_back({Kind::Saved, std::uint32_t(q)});
    }
    for (; b < reading.broken.size(); ++b)
        rows_.push_back({Kind::Broken, std::uint32_t(b)});
    // Unsaved questions come last, their row index counted from the first unsaved one, so row
    // index 0 is set index savedCount().
    for (std::size_t p = set_->savedCount(); p < set_->size(); ++p)
        rows_.push_back({Kind::Unsaved, std::uint32_t(p - set_->savedCount())});
    // refilter rebuilds the folded copies only when their length differs. A new text of the same
    // length would otherwise be searched in the old one's fold.
    foldedText_.clear();
    foldedPending_.clear();
    visible_.clear();
    refilter();
    endResetModel();
}

void SetModel::setFilter(const QString &needle)
{
    // An unchanged needle returns before any reset, so the view is not reset for nothing.
    if (needle == filter_)
        return;
    beginResetModel();
    filter_ = needle;
    refilter();
    endResetModel();
}

void SetModel::setWarnedOnly(bool only)
{
    if (only == warnedOnly_)
        return;
    beginResetModel();
    warnedOnly_ = only;
    refilter();
    endResetModel();
}

bool SetModel::warned(const Row &row) const
{
    if (row.kind == Kind::Broken)
        return true;
    const std::size_t index = std::size_t(setIndexOf(row));
    // checks_->firstOf has one more entry than there are questions. The range from firstOf[i] to
    // firstOf[i+1] holds question i's checks; when both are equal, no check found anything.
    return set_->warnings(index).any() || (checks_ && checks_->firstOf[index] != checks_->firstOf[index + 1]);
}

void SetModel::refilter()
{
    visible_.clear();
    const std::string needle = neededBytes(filter_.trimmed());
    // A blank filter shows every row, or only the warned ones, and needs no folded copy.
    if (filter_.trimmed().isEmpty()) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (!warnedOnly_ || warned(rows_[i]))
                visible_.push_back(std::uint32_t(i));
        }
        return;
    }
    if (needle.empty())
        return;
    // The folded copies are built at the first search after setSet, then reused while their length
    // matches.
    if (foldedText_.size() != std::size_t(text_.size()))
        foldedText_ = folded(text());
    if (foldedPending_.size() != set_->unsavedBytes().size())
        foldedPending_ = folded(set_->unsavedBytes());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (matches(rows_[i], needle) && (!warnedOnly_ || warned(rows_[i])))
            visible_.push_back(std::uint32_t(i));
    }
}

bool SetModel::matches(const Row &row, std::string_view needle) const
{
    std::string_view within;
    // A row is searched only within its own bytes: saved and broken rows in the folded text, and
    // unsaved ones in the folded unsaved bytes, whose offsets are their own.
    switch (row.kind) {
    case Kind::Saved: {
        const Question q = set_->question(row.index);
        within = std::string_view(foldedText_).substr(std::size_t(q.offset), q.length);
        break;
    }
    case Kind::Unsaved: {
        const Question q = set_->question(set_->savedCount() + row.index);
        within = std::string_view(foldedPending_).substr(std::size_t(q.offset), q.length);
        break;
    }
    case Kind::Broken: {
        const Broken &b = set_->text().broken[row.index];
        within = std::string_view(foldedText_).substr(std::size_t(b.offset), std::size_t(b.length));
        break;
    }
    }
    if (within.find(needle) != std::string_view::npos)
        return true;
    // The number as the table shows it, "2/9", and the prize.
    if (row.kind == Kind::Broken || needle.find_first_of("0123456789") == std::string_view::npos)
        return false;
    const SetNumber n = setNumber(std::size_t(setIndexOf(row)));
    const std::string number = std::to_string(n.series) + "/" + std::to_string(n.question);
    return number.find(needle) != std::string::npos || std::to_string(prizeOf(n.question)) == needle;
}

int SetModel::setIndexOf(const Row &row) const
{
    // A broken place takes the count of questions before it, which is the index the next question
    // has or would have; shownRowOf tells the two apart by kind.
    switch (row.kind) {
    case Kind::Saved: return int(row.index);
    case Kind::Unsaved: return int(set_->savedCount() + row.index);
    case Kind::Broken: return int(set_->text().broken[row.index].questionsBefore);
    }
    return 0;
}

int SetModel::rowCount(const QModelIndex &parent) const
{
    // Only the rows let through by the filter and by the warned-only choice are counted.
    return parent.isValid() ? 0 : int(visible_.size());
}

int SetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by section, so their order is the column order.
    static const char *const names[ColumnCount] = {"Cislo",   "Upozornenia", "Vyhra", "Otazka",
                                                   "A",       "B",           "C",     "D",
                                                   "Spravna", "50:50",       "Znamy", "Publikum"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

QVariant SetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(visible_.size()))
        return {};
    // index.row() counts shown rows; visible_ maps it to the row in rows_.
    const Row &r = rows_[visible_[std::size_t(index.row())]];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return cell(r, index.column());
    case Qt::ForegroundRole:
        // Broken rows are dark red, and unsaved ones dark blue and italic; saved rows keep the
        // view's colours.
        if (r.kind == Kind::Broken)
            return QBrush(QColor(0x80, 0x00, 0x00));
        if (r.kind == Kind::Unsaved)
            return QBrush(QColor(0x00, 0x00, 0x80));
        return {};
    case Qt::FontRole:
        if (r.kind == Kind::Unsaved) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    default: return {};
    }
}

QString SetModel::cell(const Row &row, int column) const
{
    switch (row.kind) {
    case Kind::Saved: return questionCell(std::size_t(setIndexOf(row)), column);
    case Kind::Unsaved: {
        QString text = questionCell(std::size_t(setIndexOf(row)), column);
        // Unsaved rows say so first: "neulozena", then "; " and the question's own warnings, if it
        // has any.
        if (column == Warnings)
            return text.isEmpty() ? QStringLiteral("neulozena") : QStringLiteral("neulozena; ") + text;
        return text;
    }
    case Kind::Broken: return brokenCell(set_->text().broken[row.index], column);
    }
    return {};
}

QString SetModel::questionCell(std::size_t index, int column) const
{
    const Question q = set_->question(index);
    const std::string_view line = set_->lineOf(index);
    const SetNumber n = set_->number(index);
    switch (column) {
    case Number: return QStringLiteral("%1/%2").arg(n.series).arg(n.question);
    case Prize: return QString::number(prizeOf(n.question)) + QStringLiteral(" SK");
    case QuestionText: return fromBytes(recordField(line, q, Slot::Question));
    case AnswerA: return fromBytes(recordField(line, q, Slot::AnswerA));
    case AnswerB: return fromBytes(recordField(line, q, Slot::AnswerB));
    case AnswerC: return fromBytes(recordField(line, q, Slot::AnswerC));
    case AnswerD: return fromBytes(recordField(line, q, Slot::AnswerD));
    case Friend: return fromBytes(recordField(line, q, Slot::Friend));
    // q.correct counts from A: 2 gives "C".
    case Correct: return QString(QChar(u'A' + q.correct));
    case FiftyFifty: return QString::fromStdString(letters(q.fiftyFifty));
    case Audience: {
        const Percentages p = percentages(line, q);
        // When the digits cannot be split by answer, they are shown as written; otherwise the
        // non-empty values are shown, separated by spaces.
        if (!p.knownEach)
            return fromBytes(p.digits);
        QStringList each;
        for (const std::string_view value : p.each) {
            if (!value.empty())
                each << fromBytes(value);
        }
        return each.join(QLatin1Char(' '));
    }
    case Warnings: {
        // The model's warnings of the question, in the strip's words.
        const QuestionWarnings w = set_->warnings(index);
        // The warnings come in a fixed order: the fields the game cannot show, the question's own
        // warnings, every reading of ambiguous letters joined with " alebo ", then the set's
        // checks, all joined by "; ".
        QStringList warnings = unshowableFieldTexts(line, q, w.unshowable);
        warnings << ownWarningTexts(w);
        if (const Ambiguity *at = set_->ambiguity(index)) {
            QStringList ways;
            for (const LetterReading &r : at->readings)
                ways << QStringLiteral("50:50 %1 spravna %2")
                            .arg(QString::fromStdString(letters(r.fiftyFifty)))
                            .arg(QChar(u'A' + r.correct));
            warnings << QStringLiteral("nejednoznacna: ") + ways.join(QStringLiteral(" alebo "));
        }
        // Then the set's checks: the same question, near copies, the correct letters.
        if (checks_) {
            for (std::size_t k = checks_->firstOf[index]; k < checks_->firstOf[index + 1]; ++k)
                warnings << QString::fromStdString(checks_->text(checks_->warnings[k]));
        }
        return warnings.join(QStringLiteral("; "));
    }
    default: return {};
    }
}

QString SetModel::brokenCell(const Broken &b, int column) const
{
    switch (column) {
    case Number: return QStringLiteral("riadok %1").arg(b.line);
    case QuestionText: return QStringLiteral("Poskodene, stlpec %1: %2").arg(b.at).arg(brokenReason(b));
    case Warnings:
        // At most 64 bytes are shown, from where the broken place starts, so a long stretch of
        // non-question text stays short in the cell.
        return fromBytes(
            text().substr(std::size_t(b.offset), std::min<std::size_t>(std::size_t(b.length), 64)));
    default: return {};
    }
}

SetModel::Place SetModel::place(int shown) const
{
    // Where a shown row stands. A saved question gives its line, column and record bytes. An
    // unsaved one gives its record from the unsaved bytes and its pending index from the tag, with
    // no line or column. A broken place gives its line and column only, with no record.
    const Row r = row(shown);
    Place p;
    p.kind = r.kind;
    p.setIndex = setIndexOf(r);
    if (r.kind == Kind::Saved) {
        const Question q = set_->question(r.index);
        p.line = q.line;
        p.column = q.column;
        p.record = text_.mid(qsizetype(q.offset), q.length);
    } else if (r.kind == Kind::Unsaved) {
        const std::size_t index = set_->savedCount() + r.index;
        const Question q = set_->question(index);
        const std::string_view bytes = set_->unsavedBytes().substr(std::size_t(q.offset), q.length);
        p.record = QByteArray(bytes.data(), qsizetype(bytes.size()));
        p.pendingIndex = int(set_->tag(index));
    } else {
        const Broken &b = set_->text().broken[r.index];
        p.line = b.line;
        p.column = b.column;
    }
    return p;
}

int SetModel::shownRowOf(Kind kind, int setIndex) const
{
    // A linear scan of the shown rows; the result is -1 when the filter hides the row.
    for (std::size_t i = 0; i < visible_.size(); ++i) {
        const Row &r = rows_[visible_[i]];
        if (r.kind == kind && setIndexOf(r) == setIndex)
            return int(i);
    }
    return -1;
}

std::optional<SetModel::Place> SetModel::questionPlace(int setIndex) const
{
    // By set index, whatever the filter shows; the result is nullopt outside 0 to
    // questionCount()-1. Kind is set only for an unsaved question; a saved one keeps Place's
    // default.
    if (setIndex < 0 || setIndex >= questionCount())
        return std::nullopt;
    const std::size_t index = std::size_t(setIndex);
    const Question q = set_->question(index);
    Place p;
    p.setIndex = setIndex;
    if (!set_->unsaved(index)) {
        p.line = q.line;
        p.column = q.column;
        p.record = text_.mid(qsizetype(q.offset), q.length);
    } else {
        const std::string_view bytes = set_->unsavedBytes().substr(std::size_t(q.offset), q.length);
        p.kind = Kind::Unsaved;
        p.record = QByteArray(bytes.data(), qsizetype(bytes.size()));
        p.pendingIndex = int(set_->tag(index));
    }
    return p;
}

int SetModel::savedCount() const
{
    return int(set_->savedCount());
}

QString SetModel::numberText(int shown) const
{
    // The number as the Number column shows it; a broken row gives the number of the index that
    // setIndexOf maps it to.
    const SetNumber n = setNumber(std::size_t(setIndexOf(row(shown))));
    return QStringLiteral("%1/%2").arg(n.series).arg(n.question);
}

} // namespace zbornik
