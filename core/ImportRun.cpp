// SPDX-License-Identifier: MIT
#include "ImportRun.h"

#include "PlainLetters.h"

#include <string>

namespace zbornik {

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
    const int count = int(ends.size());
    QList<std::pair<int, QByteArray>> before;
    busy_ = true;
    for (int i = count - imported_; i < count; ++i) {
        const qsizetype start = i == 0 ? 0 : ends.at(i - 1);
        const QByteArray record = PendingBlock.mid(start, ends.at(i) - start);
        std::string plain = record.toStdString();
        if (replaceAccentedLetters(plain) == 0)
            continue;
        if (state_.replace(i, QByteArray::fromStdString(plain)))
            before.append({i, record});
    }
    busy_ = false;
    accented_ = before;
    return int(before.size());
}

ImportRun::TakenBack ImportRun::takeBack()
{
    if (!accented_.isEmpty()) {
        busy_ = true;
        for (const auto &[index, record] : std::as_const(accented_))
            state_.replace(index, record);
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
