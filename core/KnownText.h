// SPDX-License-Identifier: MIT
// The texty.txt a run knows: the one it loaded or wrote, as long as nothing has changed it on
// disk since. A Save replaces such a file without a word; any other it must not replace unasked.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace zbornik {

// What tells one state of a file from another: its size, its time and a hash of its bytes.
struct TextStamp
{
    qint64 size = -1;
    qint64 mtimeNs = 0;
    QByteArray sha256; // empty: no file is known

    bool isNull() const { return sha256.isEmpty(); }
    friend bool operator==(const TextStamp &a, const TextStamp &b)
    {
        return a.size == b.size && a.mtimeNs == b.mtimeNs && a.sha256 == b.sha256;
    }
};

// The stamp of the file at `path` as it stands now, `bytes` being what it holds (just read or
// just written); null when there is no regular file there.
TextStamp stampOf(const QString &path, QByteArrayView bytes);

// What stands at `path` now, for a Save to decide whether it may replace it. A link the Save's
// write refuses (SafePath's rule) is not read: it reads as no file, for the write to refuse.
struct FolderText
{
    bool exists = false; // a regular file, read whole into `bytes`
    QByteArray bytes;
    TextStamp stamp;
    QString error; // it is there but cannot be read: for the operator
};
FolderText readFolderText(const QString &path);

// Whether `now` is the file `known` stands for: the same size, time and hash.
inline bool isKnown(const TextStamp &known, const TextStamp &now)
{
    return !known.isNull() && known == now;
}

// What a texty.txt holds that a Save would lose: the set reader's questions, or, when it reads
// none, the lines that are not empty, told apart so that the question calls them what they are.
struct TextHolds
{
    qsizetype count = 0;
    bool questions = true; // false: `count` lines that hold no question
};
TextHolds questionsIn(QByteArrayView text);

// Keeps `bytes` in `folder` as a new file named after `name` and the time, never over another
// file, synced. Returns its path, or empty with *error set for the operator.
QString keepAside(const QString &folder, const QString &name, QByteArrayView bytes, const QDateTime &when,
                  QString *error);

} // namespace zbornik
