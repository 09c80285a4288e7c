// SPDX-License-Identifier: MIT
// The set as a table over the set's one model (QuestionSet's SetReading): every question of the
// text box, every broken place of it as a row of its own, then the questions the next Save adds.
// Rows hold only where their record stands; a cell's text is made when a view asks for it, so a
// text of 64 MiB opens as fast as the reader reads it.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zbornik {

struct Broken;
class QuestionSet;
class SetReading;
struct SetCheckReport;
class UsedQuestions;

class SetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The warnings second, seen without hovering or scrolling.
    enum Column {
        Number,
        Warnings,
        Prize,
        QuestionText,
        AnswerA,
        AnswerB,
        AnswerC,
        AnswerD,
        Correct,
        FiftyFifty,
        Friend,
        Audience,
        ColumnCount
    };

    enum class Kind : std::uint8_t { Saved, Broken, Unsaved };
    struct Row
    {
        Kind kind = Kind::Saved;
        std::uint32_t index =
            0; // in the set's questions (from the first unsaved for Unsaved), or its broken places
    };

    // What a row stands for, for the commands on it.
    struct Place
    {
        Kind kind = Kind::Saved;
        std::uint64_t line = 0;   // Saved: the text box's line, from 1
        std::uint64_t column = 0; // Saved: the record's first column there, from 1
        QByteArray record;        // its bytes as they stand
        int pendingIndex =
            -1;           // Unsaved: the record's index in PendingBlock; -1 for a line a Save brings back
        int setIndex = 0; // its place in the set, from 0: series and number
    };

    explicit SetModel(QObject *parent = nullptr);
    ~SetModel() override;

    // A place in the set as the window names it, "2/9", and the question's number in its series.
    static QString nameOf(int setIndex);
    static int questionInSeries(int setIndex);

    // The set of `model` over `text` (the text box as "texty.txt" holds it), with what the next
    // Save adds, numbered after the text's questions, where the next Save puts them and the game
    // will ask them.
    void setSet(QByteArray text, const QuestionSet &model);

    // Keeps only the rows whose texts hold `needle`, accents and case ignored; empty: every row.
    void setFilter(const QString &needle);
    QString filter() const { return filter_; }
    // Keeps only the questions with warnings, theirs or the set's, and the broken places.
    void setWarnedOnly(bool only);
    // The earlier sets the set's checks look for; null: none. Read at the next setSet.
    void setEarlierQuestions(const UsedQuestions *used) { earlier_ = used; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    Row row(int shown) const { return rows_[visible_[std::size_t(shown)]]; }
    Place place(int shown) const;
    // The row shown for this place, -1 when it is filtered out or gone.
    int shownRowOf(Kind kind, int setIndex) const;
    // The question at this place of the set, shown or filtered out; nothing past the last.
    std::optional<Place> questionPlace(int setIndex) const;
    // The row's number as the window names it, "2/9".
    QString numberText(int shown) const;
    int questionCount() const;
    // The questions of the text box: the set's first ones, the unsaved follow them.
    int savedCount() const;

private:
    std::string_view text() const { return {text_.constData(), std::size_t(text_.size())}; }
    QString cell(const Row &row, int column) const;
    QString questionCell(std::size_t index, int column) const;
    QString brokenCell(const Broken &broken, int column) const;
    bool matches(const Row &row, std::string_view folded) const;
    int setIndexOf(const Row &row) const;
    void refilter();

    bool warned(const Row &row) const;

    QByteArray text_;
    std::unique_ptr<SetReading> set_;        // over text_
    std::unique_ptr<SetCheckReport> checks_; // of set_
    const UsedQuestions *earlier_ = nullptr;
    bool warnedOnly_ = false;

    std::vector<Row> rows_;
    std::vector<std::uint32_t> visible_;
    QString filter_;
    std::string foldedText_; // the text, accents and case folded, kept for the next filter
    std::string foldedPending_;
};

// The byte with its accent and its case gone, as a search compares.
unsigned char foldedByte(unsigned char c);

} // namespace zbornik
