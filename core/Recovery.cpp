// SPDX-License-Identifier: MIT
#include "Recovery.h"

#include "AppData.h"
#include "Cp1250.h"
#include "FileSystem.h"
#include "SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace zbornik {

namespace {

const QString kSuffix = QStringLiteral(".recovery");

QString checkRecords(const UnsavedWork &work)
{
    if (work.seriesNumber > kMaxSeriesNumber)
        return QStringLiteral("ma nemozne cislo serie %1").arg(work.seriesNumber);
    for (qsizetype i = 0; i < work.records.size(); ++i) {
        const QByteArray &record = work.records.at(i);
        if (record.size() < kMinRecordBytes || record.size() > kMaxRecordBytes)
            return QStringLiteral("ma otazku %1 s dlzkou %2 bajtov").arg(i + 1).arg(record.size());
        if (record.contains('\r') || record.contains('\n'))
            return QStringLiteral("ma otazku %1 so zalomenim riadku").arg(i + 1);
    }
    // The fields as no field can hold them: restored, they would reach a record as they are.
    if (work.entry) {
        for (int f = 0; f < kFieldCount; ++f) {
            const FieldInfo &field = kFieldInfo[std::size_t(f)];
            const QByteArray &text = work.entry->fields[std::size_t(f)];
            if (text.size() > field.capacity)
                return QStringLiteral("ma pole %1 s dlzkou %2 znakov")
                    .arg(QLatin1String(field.field))
                    .arg(text.size());
            if (text.contains('\r') || text.contains('\n'))
                return QStringLiteral("ma pole %1 so zalomenim riadku").arg(QLatin1String(field.field));
            if (f >= int(Field::Edit7) &&
                !std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; }))
                return QStringLiteral("ma v poli %1 iny znak nez cislicu").arg(QLatin1String(field.field));
        }
    }
    return {};
}

// The first words of the question begun in Edit1, as the offer names it.
QString firstWords(const QByteArray &question)
{
    constexpr int kWords = 4;
    const QStringList words = fromCp1250(question).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() <= kWords)
        return words.join(QLatin1Char(' '));
    return words.mid(0, kWords).join(QLatin1Char(' ')) + QStringLiteral(" ...");
}

} // namespace

RecoveryFile::RecoveryFile(const QString &workingFolder) : RecoveryFile(QFile::encodeName(workingFolder)) {}

RecoveryFile::RecoveryFile(const QByteArray &workingFolder)
{
    const QByteArray canonical = canonicalFolder(workingFolder);
    folder_ = QFile::decodeName(canonical);
    const QString data = appDataFolder();
    if (data.isEmpty())
        return;
    const QString key = folderKey(canonical);
    struct stat st;
    if (::stat(canonical.constData(), &st) != 0) {
        path_ = QDir(data).filePath(key + kSuffix);
        return;
    }
    const QString inode = QStringLiteral("%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    const QString name = key + QLatin1Char('.') + inode + kSuffix;
    path_ = QDir(data).filePath(name);
    if (QFileInfo::exists(path_) || QFileInfo(path_).isSymLink())
        return;
    // Not under this path and inode: a copy of this folder under an older path, or one of this
    // path written before the device was numbered anew. Taken over under the name of today.
    // The folder is listed once and the names matched here, without case as name filters match:
    // as name filters, the three patterns would each list it again and be compiled as regular
    // expressions, at every start.
    const QDir dir(data);
    const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    const QString sameInode = QLatin1Char('.') + inode + kSuffix;
    const QString keyDot = key + QLatin1Char('.');
    const std::function<bool(const QString &)> patterns[] = {
        // *.INODE.recovery: this folder under another path
        [&](const QString &name) { return name.endsWith(sameInode, Qt::CaseInsensitive); },
        // KEY.*.recovery: this path, when the folder had another inode
        [&](const QString &name) {
            return name.size() >= keyDot.size() + kSuffix.size() &&
                   name.startsWith(keyDot, Qt::CaseInsensitive) &&
                   name.endsWith(kSuffix, Qt::CaseInsensitive);
        },
        // KEY.recovery: this path, from before copies carried the inode
        [&](const QString &name) { return name.compare(key + kSuffix, Qt::CaseInsensitive) == 0; },
    };
    for (std::size_t i = 0; i < std::size(patterns); ++i) {
        const auto found = std::find_if(names.cbegin(), names.cend(), patterns[i]);
        if (found == names.cend())
            continue;
        sameInode_ = i == 0;
        if (!QFile::rename(dir.filePath(*found), path_)) {
            path_ = dir.filePath(*found);
        }
        return;
    }
}

RecoveryFile::Found RecoveryFile::read(UnsavedWork *work, QString *fault) const
{
    if (path_.isEmpty())
        return Found::Nothing;
    const auto damaged = [fault](const QString &why) {
        if (fault)
            *fault = why;
        return Found::Damaged;
    };
    // Never through a link, never waiting on a pipe, never more than a copy can hold.
    const int fd = ::open(QFile::encodeName(path_).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return Found::Nothing;
        if (errno == ELOOP)
            return damaged(QStringLiteral("je odkaz"));
        return damaged(QStringLiteral("sa neda citat (%1)").arg(reason(errno)));
    }
    QFile file;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return damaged(QStringLiteral("nie je obycajny subor"));
    }
    if (st.st_size > kMaxRecoveryBytes) {
        ::close(fd);
        return damaged(
            QStringLiteral("ma %L1 bajtov, viac nez %L2").arg(qint64(st.st_size)).arg(kMaxRecoveryBytes));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return damaged(QStringLiteral("sa neda citat (%1)").arg(file.errorString()));
    }
    std::optional<UnsavedWork> decoded = decodeRecovery(file.read(kMaxRecoveryBytes), fault);
    if (!decoded)
        return Found::Damaged;
    if (decoded->folder != folder_ && !sameInode_)
        return damaged(QStringLiteral("patri inemu priecinku (%1)").arg(decoded->folder));
    if (const QString why = checkRecords(*decoded); !why.isEmpty())
        return damaged(why);
    if (decoded->records.isEmpty() && !decoded->textBox && !decoded->entry)
        return Found::Nothing;
    if (work) {
        *work = std::move(*decoded);
        work->folder = folder_;
    }
    return Found::Work;
}

QString RecoveryFile::writeBytes(const QByteArray &bytes) const
{
    if (path_.isEmpty())
        return QStringLiteral("Neulozene otazky sa nedaju zalohovat: chyba priecinok pre zalohy.");
    // Not through QSaveFile: its commit renames the new file over the copy even when the write it
    // held back failed at the last flush, which on a full disk leaves an empty copy.
    const std::string path = QFile::encodeName(path_).toStdString();
    if (const int error = replaceWhole(path, path + ".zbornik-new",
                                       std::string_view(bytes.constData(), std::size_t(bytes.size())), 0600))
        return QStringLiteral("Neulozene otazky sa nedaju zalohovat do \"%1\". %2").arg(path_, reason(error));
    return {};
}

bool RecoveryFile::remove() const
{
    return path_.isEmpty() || !QFileInfo::exists(path_) || QFile::remove(path_);
}

QString RecoveryFile::setAside(const QDateTime &when) const
{
    const QString base = path_ + QLatin1Char('.') + when.toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path_, aside) ? aside : QString();
}

QString recoveryQuestion(const UnsavedWork &work)
{
    const qsizetype n = work.records.size();
    const QString when = work.written.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    if (work.entry) {
        const QString words = firstWords(work.entry->fields[std::size_t(Field::Edit1)]);
        const QString begun = words.isEmpty() ? QStringLiteral("rozpisana otazka")
                                              : QStringLiteral("rozpisana otazka \"%1\"").arg(words);
        const QString text = work.textBox ? QStringLiteral(", zmeneny text a ") : QStringLiteral(" a ");
        if (n == 0 && !work.textBox)
            return QStringLiteral("Nasla sa %1 z %2. Obnovit ju?").arg(begun, when);
        if (n == 0)
            return QStringLiteral("Nasiel sa neulozeny zmeneny text a %1 z %2. Obnovit ich?")
                .arg(begun, when);
        if (n == 1)
            return QStringLiteral("Nasla sa 1 neulozena otazka%1%2 z %3. Obnovit ich?")
                .arg(text, begun, when);
        if (n < 5)
            return QStringLiteral("Nasli sa %1 neulozene otazky%2%3 z %4. Obnovit ich?")
                .arg(n)
                .arg(text, begun, when);
        return QStringLiteral("Naslo sa %1 neulozenych otazok%2%3 z %4. Obnovit ich?")
            .arg(n)
            .arg(text, begun, when);
    }
    const QString text = work.textBox ? QStringLiteral(" a zmeneny text") : QString();
    if (n == 0)
        return QStringLiteral("Nasiel sa neulozeny zmeneny text z %1. Obnovit ho?").arg(when);
    if (n == 1)
        return QStringLiteral("Nasla sa 1 neulozena otazka%1 z %2. Obnovit ju?").arg(text, when);
    if (n < 5)
        return QStringLiteral("Nasli sa %1 neulozene otazky%2 z %3. Obnovit ich?").arg(n).arg(text, when);
    return QStringLiteral("Naslo sa %1 neulozenych otazok%2 z %3. Obnovit ich?").arg(n).arg(text, when);
}

} // namespace zbornik
