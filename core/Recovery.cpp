// SPDX-License-Identifier: MIT
#include "Recovery.h"

#include "AppData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zbornik {

RecoveryFile::RecoveryFile(const QString &workingFolder) : folder_(canonicalFolder(workingFolder))
{
    const QString data = appDataFolder();
    if (!data.isEmpty())
        path_ = QDir(data).filePath(folderKey(folder_) + QStringLiteral(".recovery"));
}

RecoveryFile::Found RecoveryFile::read(UnsavedWork *work, QString *fault) const
{
    if (path_.isEmpty())
        return Found::Nothing;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return Found::Nothing;
        if (fault)
            *fault = QStringLiteral("sa neda citat (%1)").arg(file.errorString());
        return Found::Damaged;
    }
    std::optional<UnsavedWork> decoded = decodeRecovery(file.readAll(), fault);
    if (!decoded)
        return Found::Damaged;
    if (decoded->folder != folder_) {
        if (fault)
            *fault = QStringLiteral("patri inemu priecinku (%1)").arg(decoded->folder);
        return Found::Damaged;
    }
    if (decoded->records.isEmpty() && !decoded->textBox)
        return Found::Nothing;
    if (work)
        *work = std::move(*decoded);
    return Found::Work;
}

QString RecoveryFile::writeBytes(const QByteArray &bytes) const
{
    if (path_.isEmpty())
        return QStringLiteral("Neulozene otazky sa nedaju zalohovat: chyba priecinok pre zalohy.");
    QSaveFile file(path_);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return {};
    return QStringLiteral("Neulozene otazky sa nedaju zalohovat do \"%1\". %2")
        .arg(path_, file.errorString());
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
