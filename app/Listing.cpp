// SPDX-License-Identifier: MIT
#include "Listing.h"

#include "Cp1250.h"
#include "FileSystem.h"
#include "GameView.h"
#include "HexImage.h"
#include "ImageSums.h"
#include "Lines.h"
#include "OutputFile.h"
#include "PrizeLadder.h"
#include "QuestionSet.h"
#include "SetDiff.h"
#include "TextFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

namespace zbornik {

namespace {

// The strip's red: what the game will make of a question differently stands out the same way.
const QColor kWarning(0xB0, 0x00, 0x00);
// Every line of the listing is drawn in this face; the header takes it too, at its own size.
const QString kFamily = QStringLiteral("DejaVu Sans");
// Left, top, right and bottom margins in millimetres. They are set on the device before Pages
// reads its width and height, so every measure below is the room inside them.
const QMarginsF kMarginsMm(18, 15, 15, 15);

// A line's style picks its font, its indent and its pen: Warning alone is drawn in kWarning, and
// every other style in black.
enum class Style { Title, Question, Answer, Correct, Detail, Warning };

// One drawn paragraph. It wraps within the page's width less its style's indent, and its height is
// measured the same way it is drawn.
struct Line
{
    Style style;
    QString text;
    QString right; // flush right on the same line, when not empty
};

// The unit of placement: a block is never split, and goes whole on the page where its top lands.
struct Block
{
    int series = 0; // 0: no series of its own, it goes where it stands
    QList<Line> lines;
    bool startsPage = false; // a part of its own: the questions after the set's page, the key
};

// This overload takes a Style and lives in this file's anonymous namespace, beside the Role
// overload for the window. Point sizes become device units through the device the metrics or
// painter are bound to.
QFont fontFor(Style style)
{
    QFont font(kFamily);
    font.setStyleHint(QFont::SansSerif);
    switch (style) {
    case Style::Title:
        font.setPointSizeF(9);
        font.setBold(true);
        break;
    case Style::Question:
        font.setPointSizeF(11);
        font.setBold(true);
        break;
    case Style::Answer: font.setPointSizeF(10); break;
    case Style::Correct:
        font.setPointSizeF(10);
        font.setBold(true);
        break;
    case Style::Detail:
    case Style::Warning: font.setPointSizeF(9); break;
    }
    return font;
}

// Answers, details and warnings stand 14 points in, under their question. Pages::pt turns these
// points into device units for both measuring and drawing.
int indentOf(Style style)
{
    return style == Style::Answer || style == Style::Correct || style == Style::Detail ||
                   style == Style::Warning
               ? 14
               : 0; // points
}

// The set's bytes are CP1250, so every field goes through the same conversion before it is shown.
QString text(std::string_view bytes)
{
    return fromCp1250(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// Control bytes would draw as nothing; on paper they are shown by their code.
QString printable(std::string_view bytes)
{
    // Example: byte 0x0D gives "0d" from arg, then "\X0D" after toUpper, and the replace restores
    // "\x0D". Any other byte is converted on its own, one character each.
    QString out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            out += QStringLiteral("\\x%1")
                       .arg(b, 2, 16, QLatin1Char('0'))
                       .toUpper()
                       .replace(QLatin1String("\\X"), QLatin1String("\\x"));
        else
            out += text(std::string_view(&c, 1));
    }
    return out;
}

// Indexed by slot number, in the order of the bits of QuestionWarnings::unshowable and of
// Broken::field.
const char *const kSlotNames[kSlotCount] = {"Otazka",    "Odpoved A", "Odpoved B",
                                            "Odpoved C", "Odpoved D", "Znamy"};

// A Shifted fault names its field and the size and direction of the shift. Without a field the
// shift applies to the fixed 144 characters, so a shift of -3 reads 141.
QString faultText(const Broken &b)
{
    switch (b.fault) {
    case Fault::TooShort: return QStringLiteral("riadok konci uprostred zaznamu");
    case Fault::NoPercentages: return QStringLiteral("za 144 znakmi nie su cislice percent");
    case Fault::TooManyDigits: return QStringLiteral("viac ako 8 cislic percent");
    case Fault::NoLetters: return QStringLiteral("chybaju pismena 50:50 a spravnej odpovede");
    case Fault::LettersOutOfOrder: return QStringLiteral("pismena 50:50 nie su po poradi");
    case Fault::Shifted:
        if (b.field < kSlotCount)
            return QStringLiteral("%1 ma o %2 znakov %3")
                .arg(QLatin1String(kSlotNames[b.field]))
                .arg(std::abs(b.shift))
                .arg(b.shift > 0 ? QStringLiteral("viac") : QStringLiteral("menej"));
        return QStringLiteral("pevna cast ma %1 znakov, nie 144").arg(144 + b.shift);
    case Fault::NotARecord: return QStringLiteral("znaky, ktore nie su zaznam");
    }
    // Reached only for a value outside the enum's cases: the line then carries no reason.
    return {};
}

// Every warning of a question, in the window's words: what the game shows differently, the
// lifelines, letters that read more than one way, then the set's checks.
QStringList questionWarningTexts(const SetReading &set, std::size_t index, const SetCheckReport &checks)
{
    const Question q = set.question(index);
    const std::string_view line = set.lineOf(index);
    QStringList texts;
    const QuestionWarnings warnings = set.warnings(index);
    // unshowable holds one bit per slot. A value of 0b100, for example, marks slot 2, the second
    // answer. The game's view of the line is computed only when some bit is set.
    if (warnings.unshowable != 0) {
        const std::array<std::string, kSlotCount> shown = gameView(line, q);
        for (int s = 0; s < kSlotCount; ++s) {
            if ((warnings.unshowable >> s) & 1)
                texts << QLatin1String(kSlotNames[s]) + QStringLiteral(": hra ukaze \"") +
                             text(shown[std::size_t(s)]) + QLatin1Char('"');
        }
    }
    texts << ownWarningTexts(warnings);
    if (warnings.ambiguous)
        texts << QStringLiteral("Pismena na konci sa daju citat viacerymi sposobmi; uvedeny je prvy");
    // firstOf holds offsets: question index owns the warnings from firstOf[index] up to
    // firstOf[index + 1]. It therefore needs one entry more than the set has questions.
    for (std::size_t k = checks.firstOf[index]; k < checks.firstOf[index + 1]; ++k)
        texts << QString::fromStdString(checks.text(checks.warnings[k]));
    return texts;
}

// Title with the question's place in the text flush right, then the change mark, the question, the
// four answers, the lifelines, and last the warnings in red.
Block questionBlock(const SetReading &set, std::size_t index, const QString &mark,
                    const SetCheckReport &checks)
{
    const Question q = set.question(index);
    const std::string_view line = set.lineOf(index);
    const SetNumber number = set.number(index);
    Block block;
    block.series = number.series;
    block.lines.append({Style::Title,
                        QStringLiteral("Seria %1, otazka %2, %3 SK")
                            .arg(number.series)
                            .arg(number.question)
                            .arg(prizeOf(number.question)),
                        QStringLiteral("riadok %1, stlpec %2").arg(q.line).arg(q.column)});
    if (!mark.isEmpty())
        block.lines.append({Style::Warning, mark, {}});
    block.lines.append({Style::Question, text(recordField(line, q, Slot::Question)), {}});
    for (int a = 0; a < 4; ++a) {
        const QString answer = text(recordField(line, q, Slot(int(Slot::AnswerA) + a)));
        // q.correct counts from 0. The correct answer is bold with a tick, and the others are
        // pushed in by spaces to roughly line up with the tick.
        if (a == q.correct)
            block.lines.append(
                {Style::Correct,
                 QStringLiteral("\u2713 ") + answer + QStringLiteral("   \u2190 spravna odpoved"),
                 {}});
        else
            block.lines.append({Style::Answer, QStringLiteral("   ") + answer, {}});
    }
    QStringList fifty;
    for (const char letter : letters(q.fiftyFifty))
        fifty << QString(QLatin1Char(letter));
    // When the digits split into four shares, each is given with an empty share shown as "-".
    // Otherwise the digits are printed as they stand.
    const Percentages p = percentages(line, q);
    QString audience;
    if (p.knownEach) {
        QStringList each;
        for (int i = 0; i < 4; ++i)
            each << QStringLiteral("%1 %2")
                        .arg(QChar(u'A' + i))
                        .arg(p.each[std::size_t(i)].empty()
                                 ? QStringLiteral("-")
                                 : text(p.each[std::size_t(i)]) + QStringLiteral(" %"));
        audience = each.join(QStringLiteral(", "));
    } else {
        audience = QStringLiteral("cislice %1, nedelia sa na styri").arg(text(p.digits));
    }
    block.lines.append({Style::Detail,
                        QStringLiteral("50:50 necha: %1     Zolik zavolam znamemu: %2")
                            .arg(fifty.join(QStringLiteral(", ")), text(recordField(line, q, Slot::Friend))),
                        {}});
    block.lines.append({Style::Detail, QStringLiteral("Zolik pomoc publika: ") + audience, {}});

    for (const QString &warning : questionWarningTexts(set, index, checks))
        block.lines.append({Style::Warning, warning, {}});
    return block;
}

QString gameNumber(const SetReading &set, std::size_t index)
{
    return QString::fromStdString(gameNumberText(set.number(index)));
}

// The set's first page: every warning by question, then the correct letters of each series.
std::vector<Block> setPage(const SetReading &set, const SetCheckReport &checks)
{
    const TextReading &reading = set.text();
    std::vector<Block> blocks;
    Block head;
    // Counts questions that have any warning, not warnings, so it can be set against set.size() in
    // the summary.
    qsizetype warned = 0;
    // A block a series, a line a question: compact, and a series stays together where it can.
    std::vector<Block> byQuestion;
    int series = 0;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const QStringList warnings = questionWarningTexts(set, i, checks);
        if (warnings.isEmpty())
            continue;
        ++warned;
        // A new block starts where the series changes between two warned questions in a row. These
        // blocks keep series 0, so they pack onto the set's page rather than forcing a page each.
        if (byQuestion.empty() || set.number(i).series != series)
            byQuestion.push_back({});
        series = set.number(i).series;
        byQuestion.back().lines.append(
            {Style::Warning,
             gameNumber(set, i) + QStringLiteral(": ") + warnings.join(QStringLiteral("; ")),
             {}});
    }
    head.lines.append({Style::Question, QStringLiteral("Upozornenia sady"), {}});
    // With no questions the summary says only that the set is empty: no counts, no "no warnings"
    // line, and no letters block below.
    head.lines.append({Style::Detail,
                       set.size() == 0
                           ? QStringLiteral("Sada nema otazky.")
                           : QStringLiteral("Otazky s upozorneniami: %1 z %2; poskodene miesta: %3")
                                 .arg(warned)
                                 .arg(set.size())
                                 .arg(reading.broken.size()),
                       {}});
    if (warned == 0 && set.size() > 0)
        head.lines.append({Style::Detail, QStringLiteral("Ziadna otazka nema upozornenie."), {}});
    blocks.push_back(head);
    blocks.insert(blocks.end(), byQuestion.begin(), byQuestion.end());
    // Each broken place gets a one-line block here. Its bytes are shown later, in the order of the
    // text.
    for (const Broken &b : reading.broken)
        blocks.push_back({0,
                          {{Style::Warning,
                            QStringLiteral("Poskodene miesto: riadok %1, stlpec %2: %3")
                                .arg(b.line)
                                .arg(b.column)
                                .arg(faultText(b)),
                            {}}}});

    Block letters;
    letters.lines.append({Style::Question, QStringLiteral("Spravne odpovede podla serii"), {}});
    // Rows of kQuestionsPerSeries questions; the last row may be shorter. Its series number is
    // read from its first question.
    for (std::size_t start = 0; start < set.size(); start += kQuestionsPerSeries) {
        const std::size_t end = std::min(set.size(), start + kQuestionsPerSeries);
        std::array<int, 4> count{};
        QString row;
        for (std::size_t i = start; i < end; ++i) {
            // Masking keeps the index within 0..3, so count and the letter stay in range whatever
            // correct holds.
            const int correct = set.question(i).correct & 3;
            ++count[std::size_t(correct)];
            row += QChar(u'A' + correct);
        }
        letters.lines.append({Style::Answer,
                              QStringLiteral("Seria %1:  A %2   B %3   C %4   D %5     %6")
                                  .arg(set.number(start).series)
                                  .arg(count[0])
                                  .arg(count[1])
                                  .arg(count[2])
                                  .arg(count[3])
                                  .arg(row),
                              {}});
    }
    letters.lines.append({Style::Detail,
                          QStringLiteral("Upozornenie, ked je jedno pismeno spravne viac ako %1-krat v serii "
                                         "alebo %2-krat za sebou.")
                              .arg(kMostSameCorrectInSeries)
                              .arg(kCorrectRunWarned),
                          {}});
    if (set.size() > 0)
        blocks.push_back(letters);
    return blocks;
}

// The key a second person checks against the game: a line a question, a block a series.
std::vector<Block> answerKey(const SetReading &set)
{
    std::vector<Block> blocks;
    // The key's heading starts a page, and the key's own blocks follow it on the pages after.
    blocks.push_back({0, {{Style::Question, QStringLiteral("Kluc odpovedi"), {}}}, true});
    for (std::size_t i = 0; i < set.size(); ++i) {
        const Question q = set.question(i);
        const SetNumber n = set.number(i);
        // A block per series: a new one at question 1, and at index 0 for a set whose first
        // question is not a series' first.
        if (n.question == 1 || i == 0)
            blocks.push_back({});
        blocks.back().lines.append(
            {Style::Answer,
             QStringLiteral("%1   %2 SK   %3   %4")
                 .arg(gameNumber(set, i))
                 .arg(prizeOf(n.question))
                 .arg(QChar(u'A' + (q.correct & 3)))
                 .arg(text(recordField(set.lineOf(i), q, Slot(int(Slot::AnswerA) + (q.correct & 3))))),
             {}});
    }
    return blocks;
}

// The damaged span itself, shown with printable and cut at 200 bytes. b.offset must lie within
// whole; substr stops the count at the text's end.
Block brokenBlock(std::string_view whole, const Broken &b)
{
    Block block;
    block.lines.append({Style::Warning,
                        QStringLiteral("Poskodene miesto: riadok %1, stlpec %2, %3 znakov: %4")
                            .arg(b.line)
                            .arg(b.column)
                            .arg(b.length)
                            .arg(faultText(b)),
                        {}});
    block.lines.append(
        {Style::Detail,
         printable(whole.substr(std::size_t(b.offset), std::size_t(std::min<std::uint64_t>(b.length, 200)))),
         {}});
    return block;
}

// The set's page, the questions and broken places in the order of the text, and the key.
std::vector<Block> blocksOf(const QByteArray &bytes, const QStringList &marks, const UsedQuestions *earlier)
{
    const std::string_view whole(bytes.constData(), std::size_t(bytes.size()));
    // What the next Save writes is all in the text: nothing of it is unsaved here.
    const SetReading set(whole, {});
    const SetCheckReport checks = checkSet(set, earlier);
    const TextReading &reading = set.text();
    std::vector<Block> blocks = setPage(set, checks);
    const std::size_t first = blocks.size();
    std::size_t b = 0;
    // The loop runs once past the last question, with until at its maximum, so broken places after
    // the last question are flushed. With questions at 0 and 300 and breaks at 10 and 500, the
    // order is Q0, break 10, Q1, break 500.
    for (std::size_t i = 0; i <= reading.questions.size(); ++i) {
        const std::uint64_t until =
            i < reading.questions.size() ? reading.questions[i].offset : ~std::uint64_t(0);
        for (; b < reading.broken.size() && reading.broken[b].offset < until; ++b)
            blocks.push_back(brokenBlock(whole, reading.broken[b]));
        if (i < reading.questions.size())
            blocks.push_back(questionBlock(set, i, marks.value(qsizetype(i)), checks));
    }
    // Neither questions nor broken places: a placeholder, so that blocks[first] exists for the
    // page break below.
    if (blocks.size() == first)
        blocks.push_back({0, {{Style::Detail, QStringLiteral("V texte nie je ziadna otazka."), {}}}});
    // The text's part begins on its own page after the set's page.
    blocks[first].startsPage = true;
    if (set.size() > 0) {
        const std::vector<Block> key = answerKey(set);
        blocks.insert(blocks.end(), key.begin(), key.end());
    }
    return blocks;
}

// Measures in the device's units. At 300 dpi, pt_ is 300/72, about 4.17 units a point. Width and
// height are read once, so the page size and margins must be set first.
class Pages
{
public:
    explicit Pages(QPagedPaintDevice &device)
        : device_(device), pt_(device.logicalDpiY() / 72.0), width_(device.width()), height_(device.height())
    {}

    qreal pt(qreal points) const { return points * pt_; }

    // Wrapped height in the width left after the indent, never less than one line's spacing (an
    // empty text still takes a line), plus 1.5 points between lines.
    qreal lineHeight(const Line &line) const
    {
        const QFontMetricsF metrics(fontFor(line.style), &device_);
        const qreal room = width_ - pt(indentOf(line.style));
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, room, 1e9), Qt::TextWordWrap, line.text);
        return std::max(bounds.height(), metrics.lineSpacing()) + pt(1.5);
    }

    qreal blockHeight(const Block &block) const
    {
        // The block's first line is drawn at its top, so these 8 points become the gap after it.
        qreal height = pt(8);
        for (const Line &line : block.lines)
            height += lineHeight(line);
        return height;
    }

    // 28 points are kept free for the header, which draws its text and rule within the first 15.
    qreal headerHeight() const { return pt(28); }
    qreal width() const { return width_; }
    qreal height() const { return height_; }

private:
    QPagedPaintDevice &device_;
    qreal pt_;
    qreal width_;
    qreal height_;
};

// What the programmer will show for the image of the text, once Save has written it with its
// line ends as Load makes them: the sheet and the burnt part can be told to match.
QString imageSumNote(const QByteArray &text)
{
    const std::string content =
        normalizeLineEnds(std::string_view(text.constData(), std::size_t(text.size())), "\r\n");
    return QStringLiteral("Kontrolny sucet ") + QString::fromStdString(sumText(imageSum(mapImage(content)))) +
           QStringLiteral("   ");
}

// The sum stands right, before the page's number, clear of the name's room left of the date.
void drawHeader(QPainter &painter, const Pages &pages, const QString &name, const QString &date,
                const QString &sum, int page, int count)
{
    QFont font(kFamily);
    font.setPointSizeF(8);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF row(0, 0, pages.width(), pages.pt(12));
    const QString pageText = sum + QStringLiteral("Strana %1 z %2").arg(page).arg(count);
    const QFontMetricsF metrics(font, painter.device());
    // The name stops short of the date in the middle; a longer one loses its middle.
    const qreal room = pages.width() / 2 - metrics.horizontalAdvance(date) / 2 - pages.pt(12);
    painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(name, Qt::ElideMiddle, room));
    painter.drawText(row, Qt::AlignHCenter | Qt::AlignVCenter, date);
    painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, pageText);
    painter.drawLine(QPointF(0, pages.pt(15)), QPointF(pages.width(), pages.pt(15)));
}

} // namespace

// Two passes: every block is placed first, to count the pages, then drawn. Returns the page count,
// or 0 if painting cannot begin.
int paintListing(QPagedPaintDevice &device, const QByteArray &text, const QString &name,
                 const QDateTime &when, const QStringList &marks, const UsedQuestions *earlier)
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
    const std::vector<Block> blocks = blocksOf(text, marks, earlier);

    // First where each block goes, so that every page can say how many there are.
    const Pages pages(device);
    struct Placed
    {
        int page;
        qreal top;
    };
    std::vector<Placed> placed;
    int page = 0;
    qreal y = pages.headerHeight();
    int series = 0;
    bool pageEmpty = true;
    for (const Block &block : blocks) {
        const qreal height = pages.blockHeight(block);
        // Only two nonzero, different series break the page. Blocks of series 0 neither break nor
        // clear the last series: series 3, a 0 block, then series 4 still breaks before 4.
        const bool newSeries = block.series != 0 && series != 0 && block.series != series;
        // A block always goes on an empty page, even when it is taller than the room there.
        if (!pageEmpty && (newSeries || block.startsPage || y + height > pages.height())) {
            ++page;
            y = pages.headerHeight();
            pageEmpty = true;
        }
        if (block.series != 0)
            series = block.series;
        placed.push_back({page, y});
        y += height;
        pageEmpty = false;
    }
    const int pageCount = page + 1;

    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    // The C locale keeps the date's form the same whatever the system's language.
    const QString date = QLocale::c().toString(when.date(), QStringLiteral("d.M.yyyy"));
    const QString sum = imageSumNote(text);
    int drawn = -1;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Each new page but the first is opened, then given its header, when the next block lands
        // there.
        while (drawn < placed[i].page) {
            if (drawn >= 0)
                device.newPage();
            ++drawn;
            drawHeader(painter, pages, name, date, sum, drawn + 1, pageCount);
        }
        qreal top = placed[i].top;
        for (const Line &line : blocks[i].lines) {
            const qreal height = pages.lineHeight(line);
            const qreal indent = pages.pt(indentOf(line.style));
            painter.setFont(fontFor(line.style));
            painter.setPen(line.style == Style::Warning ? kWarning : QColor(Qt::black));
            const QRectF rect(indent, top, pages.width() - indent, height);
            painter.drawText(rect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line.text);
            // The right-hand text is not wrapped. It shares the rect's top with the first line of
            // the wrapped text.
            if (!line.right.isEmpty())
                painter.drawText(rect, Qt::AlignRight | Qt::AlignTop, line.right);
            top += height;
        }
    }
    painter.end();
    return pageCount;
}

// Returns one mark per question of the new text, indexed as blocksOf reads its marks. Unchanged
// questions keep an empty mark, and removed ones have nowhere to go and get none.
QStringList changeMarks(const QByteArray &old, const QByteArray &text, const QString &oldName)
{
    static const char *const kFieldNames[kShownFieldCount] = {"Otazka",    "Odpoved A", "Odpoved B",
                                                              "Odpoved C", "Odpoved D", "Znamy",
                                                              "percenta",  "50:50",     "spravna odpoved"};
    ShownSet before;
    shownSetOfFile(std::string_view(old.constData(), std::size_t(old.size())), before);
    const ShownSet after = shownSetOfText(std::string_view(text.constData(), std::size_t(text.size())));
    const auto number = [](std::size_t index) {
        const SetNumber n = setNumber(index);
        return QStringLiteral("%1/%2").arg(n.series).arg(n.question);
    };
    QStringList marks(qsizetype(after.questions.size()));
    for (const QuestionChange &c : compareSets(before, after).questions) {
        if (c.after == QuestionChange::kNone)
            continue;
        const QString since = QStringLiteral("Od %1: ").arg(oldName);
        if (c.change == Change::Added) {
            marks[qsizetype(c.after)] = since + QStringLiteral("nova otazka");
            continue;
        }
        QStringList what;
        for (const int f : c.fields)
            what << QLatin1String(kFieldNames[f]);
        QString mark =
            since +
            (what.isEmpty() ? QString() : QStringLiteral("zmenene ") + what.join(QStringLiteral(", ")));
        // A question now at another index also gives its earlier number as series/question, taken
        // from its old index.
        if (c.before != c.after)
            mark += (what.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("predtym ") +
                    number(c.before);
        marks[qsizetype(c.after)] = mark;
    }
    return marks;
}

// Returns 0 when the PDF is written whole and 2 on any failure, with a message on standard error.
int writeListingPdf(const QString &textPath, const QString &pdfPath, const QString &sincePath)
{
    const auto fail = [](const QString &message) {
        std::fputs((QStringLiteral("zbornik: ") + message + QLatin1Char('\n')).toLocal8Bit().constData(),
                   stderr);
        return 2;
    };
    const TextFileRead file =
        readTextFile(textPath, {}, {kMaxListingBytes, QStringLiteral("the listing takes")});
    if (!file.error.isEmpty())
        return fail(file.error);
    QStringList marks;
    // The older file must read as an image without faults before any marks are made from it.
    if (!sincePath.isEmpty()) {
        // A HEX of the last burn is some 92 KB; a text is taken as large as the listing's own.
        const TextFileRead old =
            readTextFile(sincePath, {}, {kMaxListingBytes, QStringLiteral("the listing takes")});
        if (!old.error.isEmpty())
            return fail(old.error);
        ShownSet check;
        const std::vector<HexFault> faults =
            shownSetOfFile(std::string_view(old.bytes.constData(), std::size_t(old.bytes.size())), check);
        if (!faults.empty())
            return fail(QStringLiteral("Cannot read \"%1\" as an image: line %2: %3")
                            .arg(sincePath)
                            .arg(faults.front().line)
                            .arg(QString::fromStdString(faults.front().reason)));
        marks = changeMarks(old.bytes, file.bytes, QFileInfo(sincePath).fileName());
    }
    const bool toStandardOutput = pdfPath == QLatin1String("-");
    // Standard output is no file, and is not quoted as one.
    const auto cannotWrite = [&](const QString &why) {
        return toStandardOutput ? QStringLiteral("Cannot write to standard output: %1").arg(why)
                                : QStringLiteral("Cannot write \"%1\": %2").arg(pdfPath, why);
    };
    // Drawn whole first, so that what is written is a whole PDF or nothing.
    QBuffer pdf;
    // The PDF is built in memory, so a failure before the write leaves the target untouched.
    pdf.open(QIODevice::WriteOnly);
    {
        // The writer's scope closes before the buffer is read below.
        QPdfWriter writer(&pdf);
        writer.setCreator(QStringLiteral("Zbornik"));
        writer.setTitle(QFileInfo(textPath).fileName());
        writer.setResolution(300);
        if (paintListing(writer, file.bytes, textPath, QDateTime::currentDateTime(), marks) == 0)
            return fail(cannotWrite(QStringLiteral("the PDF cannot be drawn")));
    }
    const std::string_view bytes(pdf.data().constData(), std::size_t(pdf.data().size()));
    if (toStandardOutput) {
        // A short write or a failed flush is reported with errno's text; bytes already written
        // stay out.
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
            return fail(cannotWrite(QString::fromLocal8Bit(errnoText(errno).c_str())));
        return 0;
    }
    // The rules of zbornik-hex build -o: a planted link refused, a device or FIFO written into.
    if (OutputError error; !writeOutput(QFile::encodeName(pdfPath).toStdString(), bytes, error))
        return fail(QStringLiteral("Cannot write \"%1\": %2")
                        .arg(QFile::decodeName(QByteArray::fromStdString(error.file)),
                             QString::fromLocal8Bit(error.reason.c_str())));
    return 0;
}

} // namespace zbornik
