// SPDX-License-Identifier: MIT
// A text document as the image will read it: its characters without a code, and each changed
// line handed to the set's one model (QuestionSet), so that a keystroke costs the same in a 50 MB
// text as in an empty one.
#pragma once

#include "QuestionSet.h"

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

    // The set's model: the text box's lines as they stand, and what the next Save adds as the
    // owner of the text box last told it (setUnsaved).
    const QuestionSet &model() const;
    void setUnsaved(UnsavedPart unsaved);

    // The text box's part of the model's counts: its questions, its broken places, its ambiguous
    // questions and those with warnings of their own.
    struct SetCounts
    {
        qsizetype questions = 0;
        qsizetype broken = 0;
        qsizetype ambiguous = 0;
        qsizetype lifelines = 0; // questions with warnings of their own (QuestionWarnings::ownWarnings)
    };
    SetCounts setCounts() const;

    // The model's first `most` lines with any of those (QuestionSet::warnedLines), each read again
    // with its bytes.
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
