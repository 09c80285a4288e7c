// SPDX-License-Identifier: MIT
#include "EarlierSets.h"

#include "AppData.h"
#include "FileSystem.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zbornik {

namespace {

// The file of the current folder's choice in the data folder; empty when there is none.
QString choiceFile()
{
    const QString data = appDataFolder();
    if (data.isEmpty())
        return {};
    return QDir(data).filePath(folderKey(currentFolder()) + QStringLiteral(".earlier"));
}

} // namespace

QStringList earlierSets()
{
    const QString path = choiceFile();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // A path a line, as the file system names it.
    QStringList paths;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            paths << QFile::decodeName(line);
    }
    return paths;
}

QString setEarlierSets(const QStringList &paths)
{
    const QString path = choiceFile();
    if (path.isEmpty())
        return QStringLiteral("Vyber starych sad sa neda zapamatat: nie je priecinok s udajmi programu.");
    QByteArray bytes;
    for (const QString &chosen : paths) {
        const QByteArray name = QFile::encodeName(QFileInfo(chosen).absoluteFilePath());
        // A name with a line break in it cannot stand on a line of its own.
        if (!name.contains('\n'))
            bytes += name + '\n';
    }
    const std::string target = QFile::encodeName(path).toStdString();
    if (const int error = replaceWhole(target, target + ".zbornik-new",
                                       std::string_view(bytes.constData(), std::size_t(bytes.size())), 0600);
        error != 0)
        return QStringLiteral("Vyber starych sad sa neda zapamatat: %1: %2")
            .arg(path, QString::fromLocal8Bit(errnoText(error).c_str()));
    return {};
}

QString earlierSetName(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absoluteDir().dirName();
    return folder.isEmpty() ? info.fileName() : folder + QLatin1Char('/') + info.fileName();
}

UsedQuestions readEarlierSets(const QStringList &paths, QStringList *problems)
{
    UsedQuestions used;
    for (const QString &path : paths) {
        const TextFileRead file = readTextFile(path);
        if (!file.error.isEmpty()) {
            if (problems)
                *problems << file.error;
            continue;
        }
        used.add(earlierSetName(path).toStdString(),
                 std::string_view(file.bytes.constData(), std::size_t(file.bytes.size())));
    }
    return used;
}

} // namespace zbornik
