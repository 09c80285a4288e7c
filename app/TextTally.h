// SPDX-License-Identifier: MIT
// Running counts of a text document as the image will read it, kept from each change alone so
// that a keystroke costs the same in a 50 MB text as in an empty one.
#pragma once

#include "SetReader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QObject>
#include <QPointer>
#include <vector>

class QTextDocument;

namespace zbornik {

struct TallyCounts;

class TextTally : public QObject
{
    Q_OBJECT

public:
    // Counts the document's content now and follows every later change.
    explicit TextTally(QTextDocument *document, QObject *parent = nullptr);
    ~TextTally() override;

    // The content's size as "texty.txt" holds it: each line and its CR LF.
    qsizetype contentSize() const;

    // Characters the code table has no entry for, line breaks aside.
    qsizetype missingCount() const;

    // The first of them, or {} when there is none. Found only when asked, and kept until a change
    // before or at it.
    struct Place
    {
        QChar character;
        int line = 0;   // from 1
        int column = 0; // from 1
    };
    std::optional<Place> firstMissing() const;

    // The questions the content reads as, line by line, and its lines that hold a broken record,
    // an ambiguous question or a question with a lifeline warning.
    struct SetCounts
    {
        qsizetype questions = 0;
        qsizetype broken = 0;
        qsizetype ambiguous = 0;
        qsizetype lifelines = 0; // questions with at least one lifeline warning
    };
    SetCounts setCounts() const;

    // The first `most` lines with any of those, top down, each read again with its bytes; no more
    // lines once those taken have `warningsAtMost` warnings together.
    struct WarnedLine
    {
        int line = 0; // from 1
        std::string bytes;
        TextReading reading;
    };
    std::vector<WarnedLine> warnedLines(std::size_t most, qsizetype warningsAtMost) const;

    // How many changes of the document it has followed: what it reports stands while this does.
    std::uint64_t changes() const;

Q_SIGNALS:
    void changed();

private:
    void contentsChange(int position, int removed, int added);
    int firstMissingPosition() const;

    QPointer<QTextDocument> document_;
    std::shared_ptr<TallyCounts> counts_;
};

} // namespace zbornik
