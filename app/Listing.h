// SPDX-License-Identifier: MIT
// The listing of a question set on paper, for proofreading before the set is burnt into the game:
// a first page with the set's warnings by question and the correct letters of each series; every
// question with its series, number and prize, the answers with the correct one marked, the
// lifelines, and in the warning colour what the game will show differently and the set's checks;
// at the end a compact answer key, a line a question.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class TForm1;

namespace zbornik {

class UsedQuestions;

// Draws the listing of `text` (as "texty.txt" holds it) onto `device`, A4, a page after the
// other: a header with `name`, the date of `when` and "Strana N z M" on each page, each series
// from a new page; the header also shows the checksum of the image Save makes of the text. A
// question's mark (by its index; empty: none) stands in red under its title. `earlier`: the
// earlier sets the set's checks look for, or null. Returns the number of pages, 0 when the
// device cannot be painted on.
int paintListing(QPagedPaintDevice &device, const QByteArray &text, const QString &name,
                 const QDateTime &when, const QStringList &marks = {},
                 const UsedQuestions *earlier = nullptr);

// The marks of the questions of `text` that differ from the set in `old` (a text or a HEX image,
// named `oldName`) as the game shows them: new, changed (which fields) and moved from another number.
QStringList changeMarks(const QByteArray &old, const QByteArray &text, const QString &oldName);

// The largest text `--listing` takes. Its cost is in the pages, about 2.5 s and 3 MB of PDF for
// each MiB of questions: 1 MiB, 32 images' worth of text on some 1,350 pages, is listed in
// seconds, where the 64 MiB that Load takes would take minutes and a PDF of some 200 MB.
inline constexpr qint64 kMaxListingBytes = qint64(1024) * 1024;

// `zbornik --listing TEXT -o FILE.pdf`, with no display: 0 when the PDF is written, else 2 with one
// line naming the file and the reason on standard error. "-" is standard output; any other name is
// written as `zbornik-hex build -o` writes its image (OutputFile). With `sincePath` (--since OLD),
// the questions that differ from that text or HEX are marked.
int writeListingPdf(const QString &textPath, const QString &pdfPath, const QString &sincePath = {});

// Ctrl+P ("ListingKey"): Qt's print preview of the listing of the text box as the next Save will
// leave it, the unsaved questions included.
class ListingCommand : public QObject
{
    Q_OBJECT

public:
    explicit ListingCommand(TForm1 &form);
    void run();

private:
    TForm1 &form_;
};

} // namespace zbornik
