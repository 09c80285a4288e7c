// SPDX-License-Identifier: MIT
#include "PairIntent.h"

#include "AppData.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace zbornik {

namespace {

const QByteArray kHeader = "zbornik pair 1";

// Paths may hold any byte but NUL and '/'-separated names may hold line breaks: each value is
// percent-encoded so that one line is one value.
QByteArray encode(const QString &path)
{
    return QFile::encodeName(path).toPercentEncoding("/");
}

QString decode(const QByteArray &value)
{
    return QFile::decodeName(QByteArray::fromPercentEncoding(value));
}

void appendMove(QByteArray &out, const PairMove &move)
{
    out += encode(move.temp) + '\n';
    out += encode(move.target) + '\n';
    out += (move.old.isEmpty() ? QByteArray("-") : encode(move.old)) + '\n';
    out += QByteArray::number(move.size) + ' ' + move.sha256.toHex() + '\n';
}

bool takeMove(const QList<QByteArray> &lines, qsizetype at, PairMove &move)
{
    move.temp = decode(lines.at(at));
    move.target = decode(lines.at(at + 1));
    move.old = lines.at(at + 2) == "-" ? QString() : decode(lines.at(at + 2));
    const QList<QByteArray> sum = lines.at(at + 3).split(' ');
    if (sum.size() != 2)
        return false;
    bool ok = false;
    move.size = sum.at(0).toLongLong(&ok);
    move.sha256 = QByteArray::fromHex(sum.at(1));
    return ok && move.size >= 0 && move.sha256.size() == 32 && !move.temp.isEmpty() && !move.target.isEmpty();
}

} // namespace

QString pairIntentPath(const QString &workingFolder)
{
    const QString folder = appDataFolder();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + folderKey(workingFolder) + QStringLiteral(".pair");
}

QByteArray toRecord(const PairIntent &intent)
{
    QByteArray out = kHeader + '\n';
    appendMove(out, intent.hex);
    appendMove(out, intent.text);
    out += "end\n";
    return out;
}

std::optional<PairIntent> fromRecord(const QByteArray &record)
{
    const QList<QByteArray> lines = record.split('\n');
    // header, 4 lines per file, "end", and the empty piece after the last line break
    if (lines.size() != 11 || lines.at(0) != kHeader || lines.at(9) != "end" || !lines.at(10).isEmpty())
        return std::nullopt;
    PairIntent intent;
    if (!takeMove(lines, 1, intent.hex) || !takeMove(lines, 5, intent.text))
        return std::nullopt;
    return intent;
}

QString newFileBeside(const QString &target)
{
    const QFileInfo info(target);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".zbornik-new");
}

QString oldFileBeside(const QString &target)
{
    const QFileInfo info(target);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".zbornik-old");
}

} // namespace zbornik
