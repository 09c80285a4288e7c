// SPDX-License-Identifier: MIT
// Running counts of a text document as the image will read it, kept from each change alone so
// that a keystroke costs the same in a 50 MB text as in an empty one.
#pragma once

#include <memory>
#include <optional>
#include <QObject>
#include <QPointer>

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

Q_SIGNALS:
    void changed();

private:
    void contentsChange(int position, int removed, int added);
    int firstMissingPosition() const;

    QPointer<QTextDocument> document_;
    std::shared_ptr<TallyCounts> counts_;
};

} // namespace zbornik
