// SPDX-License-Identifier: MIT
#include "TextTally.h"

#include "Cp1250.h"
#include "GameText.h"
#include "Lifelines.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace zbornik {

namespace {
class BlockCount;
}

struct TallyCounts
{
    QuestionSet model;
    int blocks = 0; // the document's blocks, as the model has its lines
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

// Each block carries its own count of characters without a code. The document deletes a block's
// data with the block, so a line merged into another or removed takes its count out of the total
// without being read again.
class BlockCount : public QTextBlockUserData
{
public:
    explicit BlockCount(std::shared_ptr<TallyCounts> counts) : counts_(std::move(counts)) {}
    ~BlockCount() override { counts_->missing -= missing; }

    qsizetype missing = 0;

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
    // The lines read stand where the lines the change took stood, as many more or fewer as the
    // document has gained or lost. They go to the model a few at a time: a Load's 50 MB are never
    // held twice.
    const int firstLine = block.blockNumber();
    const int blocks = document_->blockCount();
    const int removedLines = (last.blockNumber() - firstLine + 1) - (blocks - counts.blocks);
    counts.blocks = blocks;
    counts.model.replaceLines(std::size_t(firstLine), std::size_t(std::max(removedLines, 0)), {});
    constexpr std::size_t kLinesAtOnce = 256;
    std::vector<std::string> lines;
    std::size_t at = std::size_t(firstLine);
    int found = -1;
    for (;; block = block.next()) {
        auto *count = static_cast<BlockCount *>(block.userData());
        if (!count) {
            count = new BlockCount(counts_);
            block.setUserData(count);
        }
        const QString text = block.text();
        lines.push_back(lineBytes(text));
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
        const bool end = block == last || !block.next().isValid();
        if (end || lines.size() == kLinesAtOnce) {
            counts.model.replaceLines(at, 0, lines);
            at += lines.size();
            lines.clear();
        }
        if (end)
            break;
    }
    if (counts.model.lineCount() != std::size_t(blocks)) {
        // Never expected: the model reads every line again rather than stand apart from the text box.
        counts.model.replaceLines(0, counts.model.lineCount(), {});
        for (QTextBlock b = document_->begin(); b.isValid(); b = b.next())
            counts.model.replaceLines(counts.model.lineCount(), 0, {lineBytes(b.text())});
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

const QuestionSet &TextTally::model() const
{
    return counts_->model;
}

void TextTally::setUnsaved(UnsavedPart unsaved)
{
    counts_->model.setUnsaved(std::move(unsaved));
}

TextTally::SetCounts TextTally::setCounts() const
{
    const QuestionSet::Counts all = counts_->model.counts();
    SetCounts counts;
    counts.questions = qsizetype(all.questions - all.unsaved);
    counts.broken = qsizetype(all.broken);
    counts.ambiguous = qsizetype(all.ambiguous);
    counts.lifelines = qsizetype(all.warned);
    return counts;
}

std::vector<TextTally::WarnedLine> TextTally::warnedLines(std::size_t most, qsizetype warningsAtMost) const
{
    std::vector<WarnedLine> lines;
    if (!document_)
        return lines;
    for (const std::size_t number : counts_->model.warnedLines(most, std::uint64_t(warningsAtMost))) {
        WarnedLine line;
        line.line = int(number) + 1;
        line.reading = readBlock(document_->findBlockByNumber(int(number)).text(), line.bytes);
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
