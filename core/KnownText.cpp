// SPDX-License-Identifier: MIT
#include "KnownText.h"

#include "FileSystem.h"
#include "SafePath.h"
#include "SetReader.h"
#include "Sha256.h"
#include "SystemError.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zbornik {

namespace {

TextStamp stampFrom(const struct stat &st, QByteArrayView bytes)
{
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, sha256(bytes)};
}

} // namespace

TextStamp stampOf(const QString &path, QByteArrayView bytes)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return stampFrom(st, bytes);
}

FolderText readFolderText(const QString &path)
{
    FolderText text;
    struct stat before;
    // Anything but a regular file is for the Save itself to refuse, naming it. So is a link the
    // Save will not follow, and it is not read either: another user may have planted it to bring
    // a private file of the operator's into the text box, and so into a Save they can read.
    // What is read is what was checked: the end of the links as they were judged, opened without
    // following a link, so that a stranger's own file in a shared folder turned into a planted
    // link after the look reads as no file, for the write to refuse, and is not followed.
    std::string untrusted;
    const std::string end = trustedEnd(QFile::encodeName(path).toStdString(), ::geteuid(), untrusted);
    if (!untrusted.empty() || ::lstat(end.c_str(), &before) != 0 || !S_ISREG(before.st_mode))
        return text;
    const int fd = ::open(end.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ELOOP)
            text.error =
                QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason(errno)); // Load's words
        return text;
    }
    // The stamp is of the file read, as it was before the read.
    TextFileRead read;
    if (::fstat(fd, &before) != 0)
        read.error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason(errno));
    else
        read = readTextFile(fd, path);
    ::close(fd);
    if (!read.error.isEmpty()) {
        text.error = read.error;
        return text;
    }
    text.exists = true;
    text.bytes = std::move(read.bytes);
    // The time from before the read: a change while it read gives another stamp next time.
    text.stamp = stampFrom(before, text.bytes);
    return text;
}

TextHolds questionsIn(QByteArrayView text)
{
    const TextReading reading = readText(std::string_view(text.data(), std::size_t(text.size())));
    if (!reading.questions.empty())
        return {qsizetype(reading.questions.size()), true};
    qsizetype lines = 0;
    bool inLine = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            inLine = false;
        } else if (!inLine) {
            inLine = true;
            ++lines;
        }
    }
    return {lines, false};
}

QString keepAside(const QString &folder, const QString &name, QByteArrayView bytes, const QDateTime &when,
                  QString *error)
{
    const QString base =
        QDir(folder).filePath(name + QLatin1Char('.') + when.toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss")));
    QString path = base;
    int fd = -1;
    for (int n = 2; n < 1000; ++n) {
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0600);
        if (fd >= 0 || errno != EEXIST)
            break;
        path = base + QLatin1Char('-') + QString::number(n);
    }
    const auto fail = [&](int errorNumber) {
        *error = QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason(errorNumber));
        return QString();
    };
    if (fd < 0)
        return fail(errno);
    int failed = writeSyncedAndClose(fd, std::string_view(bytes.data(), size_t(bytes.size())));
    if (!failed)
        failed = syncFolder(QFile::encodeName(folder).toStdString());
    if (failed) {
        ::unlink(QFile::encodeName(path).constData());
        return fail(failed);
    }
    return path;
}

} // namespace zbornik
