// SPDX-License-Identifier: MIT
#include "ImportRun.h"

#include "PlainLetters.h"

#include <string>

namespace zbornik {

// Keeps the take-back of the newest import and of its letter replacement on an EntryState. The
// listener disarms on any change made while busy_ is false, so the run's own changes set busy_
// around themselves. import() keeps the accepted count, withoutDiacritics() keeps the records as
// they came in, and takeBack() restores those first, then the import.
ImportRun::ImportRun(EntryState &state) : state_(state)
{
    heard_ = state_.listen([this](EntryChange) {
        if (!busy_)
            disarm();
    });
}

CsvImport ImportRun::import(const QList<ImportSource> &files,
                            const std::function<bool(qint64, qint64)> &progress)
{
    busy_ = true;
    CsvImport outcome;
    try {
        outcome = importFiles(files, progress);
    } catch (...) {
        // Reset before rethrowing, or later changes would never disarm.
        busy_ = false;
        throw;
    }
    busy_ = false;
    if (outcome.stopped)
        return outcome;
    disarm();
    if (outcome.error.isEmpty())
        imported_ = outcome.accepted;
    return outcome;
}

int ImportRun::withoutDiacritics()
{
    if (imported_ == 0 || !accented_.isEmpty())
        return 0;
    const QList<qsizetype> &ends = state_.recordEnds();
    // The import's records are the last imported_ ones: with 10 ends and 3 imported, records 7 to
    // 9, each from the end before it (0 for the first) to its own.
    const int first = int(ends.size()) - imported_;
    QList<QByteArray> before;
    QList<QByteArray> after;
    int changed = 0;
    for (int i = first; i < ends.size(); ++i) {
        const qsizetype start = i == 0 ? 0 : ends.at(i - 1);
        before.append(PendingBlock.mid(start, ends.at(i) - start));
        std::string plain = before.constLast().toStdString();
        changed += replaceAccentedLetters(plain) > 0 ? 1 : 0;
        after.append(QByteArray::fromStdString(plain));
    }
    if (changed == 0)
        return 0;
    busy_ = true;
    const bool replaced = state_.replaceRecords(first, after);
    busy_ = false;
    if (!replaced)
        return 0;
    accentedFrom_ = first;
    accented_ = before;
    return changed;
}

ImportRun::TakenBack ImportRun::takeBack()
{
    if (!accented_.isEmpty()) {
        busy_ = true;
        state_.replaceRecords(accentedFrom_, accented_);
        busy_ = false;
        accented_.clear();
        return TakenBack::Diacritics;
    }
    const int count = imported_;
    disarm();
    if (count == 0 || !state_.takeBack(count))
        return TakenBack::Nothing;
    return TakenBack::Import;
}

void ImportRun::disarm()
{
    imported_ = 0;
    accented_.clear();
}

} // namespace zbornik
