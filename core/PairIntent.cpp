// SPDX-License-Identifier: MIT
#include "PairIntent.h"

#include "AppData.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>

namespace zbornik {

namespace {

// The record's first line; fromRecord refuses any record that opens with another line, so a record
// of any other form reads as none.
const QByteArray kHeader = "zbornik pair 2";
const QString kNew = QStringLiteral(".zbornik-new");
const QString kOld = QStringLiteral(".zbornik-old");
// Both newTag and isTag hold to this length, so a fresh tag always passes isTag and nothing else
// of another length does.
constexpr int kTagLength = 12;

// The random part of `path`, when it is `target`'s file of that kind; empty otherwise.
QByteArray tagOf(const QString &path, const QString &target, const QString &suffix)
{
    const QFileInfo info(target);
    // The prefix is built from the target itself. For target "/w/texty.txt" it is
    // "/w/.texty.txt.", and a temp "/w/.texty.txt.<12 letters>.zbornik-new" yields those 12
    // letters, which isTag then checks.
    const QString prefix = info.path() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
    if (!path.startsWith(prefix) || !path.endsWith(suffix))
        return {};
    const QByteArray tag = path.mid(prefix.size(), path.size() - prefix.size() - suffix.size()).toLatin1();
    return isTag(tag) ? tag : QByteArray();
}

// Writes three lines per move: the new file's tag, the kept file's tag or "-", then "size
// hexhash". It returns false when either name is not of the fixed form beside the target, which
// makes toRecord give empty.
bool appendMove(QByteArray &out, const PairMove &move)
{
    const QByteArray tag = tagOf(move.temp, move.target, kNew);
    const QByteArray old = move.old.isEmpty() ? QByteArray("-") : tagOf(move.old, move.target, kOld);
    if (tag.isEmpty() || old.isEmpty())
        return false;
    out += tag + '\n' + old + '\n';
    out += QByteArray::number(move.size) + ' ' + move.sha256.toHex() + '\n';
    return true;
}

// Reads lines at, at+1 and at+2. The paths are rebuilt from `target` and the tags, so a record can
// only name files beside the folder's own targets.
bool takeMove(const QList<QByteArray> &lines, qsizetype at, const QString &target, PairMove &move)
{
    const QByteArray &tag = lines.at(at);
    const QByteArray &old = lines.at(at + 1);
    if (!isTag(tag) || (old != "-" && !isTag(old)))
        return false;
    move.target = target;
    move.temp = newFileBeside(target, tag);
    move.old = old == "-" ? QString() : oldFileBeside(target, old);
    // The third line must split into exactly the size and the hex hash.
    const QList<QByteArray> sum = lines.at(at + 2).split(' ');
    if (sum.size() != 2)
        return false;
    bool ok = false;
    move.size = sum.at(0).toLongLong(&ok);
    move.sha256 = QByteArray::fromHex(sum.at(1));
    // A SHA-256 hash is 32 bytes, so anything but 64 hex digits fails here, as does a size that is
    // negative or not a number.
    return ok && move.size >= 0 && move.sha256.size() == 32;
}

QString beside(const QString &target, const QByteArray &tag, const QString &suffix)
{
    const QFileInfo info(target);
    return info.path() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + QLatin1String(tag) +
           suffix;
}

} // namespace

// Empty when there is no data folder. Otherwise the record's name comes from the working folder's
// key, so each folder has its own record.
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
    // Only the hex move may keep an old file; a text move with one is refused here as fromRecord
    // refuses it.
    if (!appendMove(out, intent.hex) || !appendMove(out, intent.text) || !intent.text.old.isEmpty())
        return {};
    out += "end\n";
    return out;
}

std::optional<PairIntent> fromRecord(const QByteArray &record, const QString &hexTarget,
                                     const QString &textTarget)
{
    // Example: "zbornik pair 2\nTAG\n-\n10 HEX\nTAG\nOLDTAG\n20 HEX\nend\n" splits into 9 pieces,
    // the last empty.
    const QList<QByteArray> lines = record.split('\n');
    // header, 3 lines per file, "end", and the empty piece after the last line break
    if (lines.size() != 9 || lines.at(0) != kHeader || lines.at(7) != "end" || !lines.at(8).isEmpty())
        return std::nullopt;
    PairIntent intent;
    if (!takeMove(lines, 1, hexTarget, intent.hex) || !takeMove(lines, 4, textTarget, intent.text) ||
        !intent.text.old.isEmpty())
        return std::nullopt;
    return intent;
}

QString newFileBeside(const QString &target, const QByteArray &tag)
{
    return beside(target, tag, kNew);
}

QString oldFileBeside(const QString &target, const QByteArray &tag)
{
    return beside(target, tag, kOld);
}

QByteArray newTag()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray tag(kTagLength, Qt::Uninitialized);
    // sizeof counts the string's terminating NUL, so the minus 1 leaves 62 letters and bounded
    // picks 0 to 61 from the system generator.
    for (char &c : tag)
        c = kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))];
    return tag;
}

bool isTag(QByteArrayView tag)
{
    if (tag.size() != kTagLength)
        return false;
    return std::all_of(tag.begin(), tag.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool isLeftoverOf(const QString &name, const QString &targetName)
{
    const QString prefix = QLatin1Char('.') + targetName + QLatin1Char('.');
    if (!name.startsWith(prefix))
        return false;
    // The fixed names of the Saves before the random part.
    if (name == QLatin1Char('.') + targetName + kNew || name == QLatin1Char('.') + targetName + kOld)
        return true;
    // For each suffix, the part between prefix and suffix must be a whole tag, as in
    // ".texty.txt.<12 letters>.zbornik-old"; a bare name is matched, not a path.
    for (const QString &suffix : {kNew, kOld}) {
        if (name.endsWith(suffix) &&
            isTag(name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()).toLatin1()))
            return true;
    }
    return false;
}

} // namespace zbornik
