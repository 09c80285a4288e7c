// SPDX-License-Identifier: MIT
#include "RecoveryCodec.h"

#include "Sha256.h"

#include <QDataStream>
#include <QIODevice>
#include <utility>

namespace zbornik {

namespace {

// Every copy starts with these bytes. Decoding refuses anything else before it checks the hash or
// reads a field.
constexpr QByteArrayView kMagic = "ZBORNIK RECOVERY\n";
// 2 adds the texty.txt the run knew and its text box; 3 the entry fields and marks. A copy of an
// older version is read as one without what came later.
constexpr quint32 kFormatVersion = 3;
constexpr qsizetype kHashSize = 32; // SHA-256
// The stream version is fixed so that the byte form of QString, QByteArray, bool and the integers
// does not depend on the Qt the program runs with. Encoding and decoding must use the same one.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

const QString kDamaged = QStringLiteral("je poskodeny");

} // namespace

QByteArray encodeRecovery(const UnsavedWork &work)
{
    QByteArray bytes;
    // This only avoids growing the array. It allows about 160 bytes per record, just above
    // kMaxRecordBytes, and 512 for the other fields. For example, 100 records reserve 16512 bytes.
    bytes.reserve(work.records.size() * 160 + 512);
    bytes.append(kMagic);
    {
        // Append mode writes after the header instead of over it. The inner block ends the stream
        // before the hash is taken over everything written.
        QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(kStreamVersion);
        // The count goes before the records so that decoding knows how many to read. The field
        // order here must match decodeRecovery exactly.
        out << kFormatVersion << work.folder << qint32(work.questionNumber) << qint32(work.seriesNumber)
            << qint64(work.written.toMSecsSinceEpoch()) << quint32(work.records.size());
        for (const QByteArray &record : work.records)
            out << record;
        // The box is written as a presence flag and then a value (empty when absent), so an empty
        // box and no box read back differently.
        out << work.knownText << bool(work.textBox) << work.textBox.value_or(QByteArray()) << work.savedOnce
            << work.recordsInTextBox;
        out << bool(work.entry);
        if (work.entry) {
            for (const QByteArray &field : work.entry->fields)
                out << field;
            // Mark m becomes bit m. For example, marks true, false, true give 0b101, which is 5.
            quint8 marks = 0;
            for (std::size_t m = 0; m < work.entry->marks.size(); ++m)
                marks |= quint8(work.entry->marks[m] ? 1u << m : 0u);
            out << marks;
        }
    }
    bytes.append(sha256(bytes));
    return bytes;
}

std::optional<UnsavedWork> decodeRecovery(const QByteArray &bytes, QString *fault)
{
    // The reason is stored only when the caller passed somewhere to put it.
    const auto refuse = [fault](const QString &why) -> std::optional<UnsavedWork> {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    if (!bytes.startsWith(kMagic))
        return refuse(QStringLiteral("nie je subor Zbornika"));
    // A cut or changed file fails here, before any of its contents is believed.
    if (bytes.size() < kMagic.size() + kHashSize ||
        sha256(QByteArrayView(bytes).chopped(kHashSize)) != QByteArrayView(bytes).last(kHashSize))
        return refuse(kDamaged);

    // The body is what lies between the header and the trailing 32-byte hash.
    QByteArray body = bytes.sliced(kMagic.size(), bytes.size() - kMagic.size() - kHashSize);
    QDataStream in(body);
    in.setVersion(kStreamVersion);
    quint32 version = 0;
    in >> version;
    // A copy newer than this build is refused. Older ones read on, skipping the sections added
    // later.
    if (version < 1 || version > kFormatVersion)
        return refuse(QStringLiteral("je z inej verzie Zbornika"));

    UnsavedWork work;
    qint32 questionNumber = 0, seriesNumber = 0;
    qint64 written = 0;
    quint32 count = 0;
    in >> work.folder >> questionNumber >> seriesNumber >> written >> count;
    // The loop stops at the first failed read, so a bad count does not append empty records up to
    // its value.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QByteArray record;
        in >> record;
        work.records.append(record);
    }
    // A version 1 copy keeps the defaults: no known text, no box, no Save done, nothing in the
    // box.
    if (version >= 2) {
        bool hasTextBox = false;
        QByteArray textBox;
        in >> work.knownText >> hasTextBox >> textBox >> work.savedOnce >> work.recordsInTextBox;
        if (hasTextBox)
            work.textBox = std::move(textBox);
    }
    if (version >= 3) {
        bool hasEntry = false;
        in >> hasEntry;
        if (hasEntry) {
            EntryStash entry;
            for (QByteArray &field : entry.fields)
                in >> field;
            quint8 marks = 0;
            in >> marks;
            for (std::size_t m = 0; m < entry.marks.size(); ++m)
                entry.marks[m] = (marks >> m) & 1u;
            work.entry = std::move(entry);
        }
    }
    // Every byte must be consumed, and the numbers must be in range: a question from 1 to 15 and a
    // series of at least 1.
    if (in.status() != QDataStream::Ok || !in.atEnd() || questionNumber < 1 || questionNumber > 15 ||
        seriesNumber < 1 || work.recordsInTextBox < 0)
        return refuse(kDamaged);
    qint64 recordBytes = 0;
    // recordsInTextBox counts record bytes, so it cannot exceed their sum. For example, records of
    // 150 and 152 bytes allow up to 302.
    for (const QByteArray &record : std::as_const(work.records)) {
        if (record.isEmpty())
            return refuse(kDamaged);
        recordBytes += record.size();
    }
    if (work.recordsInTextBox > recordBytes)
        return refuse(kDamaged);
    work.questionNumber = questionNumber;
    work.seriesNumber = seriesNumber;
    // The time was stored as milliseconds since the epoch and is read back in UTC.
    work.written = QDateTime::fromMSecsSinceEpoch(written, Qt::UTC);
    return work;
}

} // namespace zbornik
