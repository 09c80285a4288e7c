// SPDX-License-Identifier: MIT
#include "TextTally.h"

#include "Cp1250.h"
#include "GameText.h"
#include "Lifelines.h"

#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace zbornik {

namespace {
class BlockCount;
}

struct TallyCounts
{
    TextTally::SetCounts set;
    // The blocks whose line has a set warning: few, so the first of them is found without
    // walking the document.
    QSet<BlockCount *> warned;
    qsizetype missing = 0;
    // Document position of the first character without an entry, -1 for none; true while `known`.
    int first = -1;
    bool known = true;
    std::uint64_t changes = 0;
};

namespace {

bool lacksEntry(QChar c)
{
    return c.unicode() >= 0x80 || !gameCanShow(static_cast<unsigned char>(c.unicode()));
}

// Each block carries its own count. The document deletes a block's data with the block, so a
// line merged into another or removed takes its count out of the total without being read again.
class BlockCount : public QTextBlockUserData
{
public:
    BlockCount(std::shared_ptr<TallyCounts> counts, const QTextBlock &block)
        : block(block), counts_(std::move(counts))
    {}
    ~BlockCount() override
    {
        counts_->missing -= missing;
        take(TextTally::SetCounts{});
    }

    // This line's set counts become `now`, and the totals with them.
    void take(const TextTally::SetCounts &now)
    {
        TextTally::SetCounts &total = counts_->set;
        total.questions += now.questions - set.questions;
        total.broken += now.broken - set.broken;
        total.ambiguous += now.ambiguous - set.ambiguous;
        total.lifelines += now.lifelines - set.lifelines;
        set = now;
        if (now.broken + now.ambiguous + now.lifelines > 0)
            counts_->warned.insert(this);
        else
            counts_->warned.remove(this);
    }

    qsizetype missing = 0;
    TextTally::SetCounts set;
    QTextBlock block;

private:
    std::shared_ptr<TallyCounts> counts_;
};

std::string lineBytes(const QString &text)
{
    // A character without a byte reads as the codec's kNoByte, which no record field needs to be whole.
    std::string bytes(std::size_t(text.size()), '\0');
    bytes.resize(std::size_t(toCp1250Anyway(text, bytes.data())));
    return bytes;
}

TextReading readBlock(const QString &text, std::string &bytes)
{
    bytes = lineBytes(text);
    TextReading reading;
    // What the game shows hangs on the lines above; whether a line reads as whole records does not.
    readLine(bytes, 1, 0, kFillByte, reading);
    return reading;
}

TextTally::SetCounts countsOf(const std::string &bytes, const TextReading &reading)
{
    TextTally::SetCounts counts;
    counts.questions = qsizetype(reading.questions.size());
    counts.broken = qsizetype(reading.broken.size());
    counts.ambiguous = qsizetype(reading.ambiguities.size());
    for (const Question &q : reading.questions)
        counts.lifelines += lifelineWarnings(lifelinesOf(bytes, q)).any() ? 1 : 0;
    return counts;
}

qsizetype blockMissing(const QTextBlock &block)
{
    const auto *count = static_cast<const BlockCount *>(block.userData());
    return count ? count->missing : 0;
}

// Index in the block's text of its first character without an entry, -1 for none.
int firstInBlock(const QTextBlock &block)
{
    const QString text = block.text();
    for (int i = 0; i < text.size(); ++i) {
        if (lacksEntry(text[i]))
            return i;
    }
    return -1;
}

} // namespace

TextTally::TextTally(QTextDocument *document, QObject *parent)
    : QObject(parent), document_(document), counts_(std::make_shared<TallyCounts>())
{
    // A document tells of its changes only once it has a layout.
    document->documentLayout();
    connect(document, &QTextDocument::contentsChange, this, &TextTally::contentsChange);
    contentsChange(0, 0, document->characterCount());
}

TextTally::~TextTally()
{
    // The blocks' counts outlive this tally: they hold the totals they take themselves out of.
    if (document_) {
        for (QTextBlock block = document_->begin(); block.isValid(); block = block.next())
            block.setUserData(nullptr);
    }
}

qsizetype TextTally::contentSize() const
{
    if (!document_)
        return 0;
    // characterCount() is the text, one separator between blocks, and one at the end; a line
    // break is CR LF in the file, and a last line that is not empty gets one too.
    const qsizetype blocks = document_->blockCount();
    qsizetype size = document_->characterCount() + blocks - 2;
    if (document_->lastBlock().length() > 1)
        size += 2;
    return size;
}

qsizetype TextTally::missingCount() const
{
    return counts_->missing;
}

void TextTally::contentsChange(int position, int removed, int added)
{
    TallyCounts &counts = *counts_;
    ++counts.changes;
    const bool firstBefore = counts.known && counts.first >= 0 && counts.first < position;
    const bool firstAfter = counts.known && (counts.first < 0 || counts.first >= position + removed);

    QTextBlock block = document_->findBlock(position);
    if (!block.isValid())
        block = document_->lastBlock();
    QTextBlock last = document_->findBlock(position + added);
    if (!last.isValid())
        last = document_->lastBlock();
    int found = -1;
    for (;; block = block.next()) {
        auto *count = static_cast<BlockCount *>(block.userData());
        if (!count) {
            count = new BlockCount(counts_, block);
            block.setUserData(count);
        }
        const QString text = block.text();
        std::string bytes;
        const TextReading reading = readBlock(text, bytes);
        count->take(countsOf(bytes, reading));
        qsizetype missing = 0;
        for (int i = 0; i < text.size(); ++i) {
            if (lacksEntry(text[i])) {
                if (found < 0)
                    found = block.position() + i;
                ++missing;
            }
        }
        counts.missing += missing - count->missing;
        count->missing = missing;
        if (block == last || !block.next().isValid())
            break;
    }

    if (firstBefore) {
        // Nothing before it changed.
    } else if (firstAfter) {
        // Nothing lacked an entry before the change, so the first is in the changed lines or
        // where the old first has moved to.
        const int moved = counts.first < 0 ? -1 : counts.first - removed + added;
        counts.first = found < 0 ? moved : (moved < 0 ? found : std::min(found, moved));
        counts.known = true;
    } else {
        counts.known = false; // the first one was removed: look again when asked
    }
    Q_EMIT changed();
}

int TextTally::firstMissingPosition() const
{
    TallyCounts &counts = *counts_;
    if (counts.missing == 0)
        return -1;
    if (!counts.known) {
        counts.first = -1;
        for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
            if (blockMissing(block) > 0) {
                counts.first = block.position() + firstInBlock(block);
                break;
            }
        }
        counts.known = true;
    }
    return counts.first;
}

std::uint64_t TextTally::changes() const
{
    return counts_->changes;
}

TextTally::SetCounts TextTally::setCounts() const
{
    return counts_->set;
}

std::vector<TextTally::WarnedLine> TextTally::warnedLines(std::size_t most, qsizetype warningsAtMost) const
{
    std::vector<QTextBlock> blocks;
    const auto warnings = [](const QTextBlock &block) {
        const auto *count = static_cast<const BlockCount *>(block.userData());
        return count ? count->set.broken + count->set.ambiguous + count->set.lifelines : 0;
    };
    // A line of a crafted text can hold hundreds of warnings: lines are read again only while
    // the ones taken leave room for more.
    qsizetype taken = 0;
    const auto room = [&] { return blocks.size() < most && taken < warningsAtMost; };
    // Few warned lines are put in order; many are found from the top, where the first of them
    // then stand close together.
    constexpr qsizetype kSortedAtMost = 256;
    if (counts_->warned.size() <= kSortedAtMost) {
        std::vector<QTextBlock> sorted;
        for (const BlockCount *count : std::as_const(counts_->warned))
            sorted.push_back(count->block);
        std::sort(sorted.begin(), sorted.end(),
                  [](const QTextBlock &a, const QTextBlock &b) { return a.position() < b.position(); });
        for (std::size_t i = 0; i < sorted.size() && room(); ++i) {
            blocks.push_back(sorted[i]);
            taken += warnings(sorted[i]);
        }
    } else if (document_) {
        for (QTextBlock block = document_->begin(); block.isValid() && room(); block = block.next()) {
            if (warnings(block) > 0) {
                blocks.push_back(block);
                taken += warnings(block);
            }
        }
    }
    std::vector<WarnedLine> lines;
    for (const QTextBlock &block : blocks) {
        WarnedLine line;
        line.line = block.blockNumber() + 1;
        line.reading = readBlock(block.text(), line.bytes);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<TextTally::Place> TextTally::firstMissing() const
{
    const int position = firstMissingPosition();
    if (position < 0)
        return std::nullopt;
    const QTextBlock block = document_->findBlock(position);
    const int column = position - block.position();
    return Place{block.text().at(column), block.blockNumber() + 1, column + 1};
}

} // namespace zbornik
