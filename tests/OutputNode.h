// SPDX-License-Identifier: MIT
// The nodes a program's output is written onto in the tests of safe output: a FIFO with a reader,
// a device, and a link to the device. The listing and zbornik-hex share one output rule, so they
// are tested on the same nodes.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace outputnode {

inline mode_t fileType(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

inline QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

struct Made
{
    QString output;  // the name to write to: the node, or the link to it
    QString skip;    // why this machine cannot have such a node
    QString failure; // what went wrong in making it
};

// Makes `node` as `kind` ("fifo", "device" or "link"); a FIFO gets `reader` reading it, into
// `readInto` when given: an output larger than two pipes' buffers would wait on a reader whose
// own output nobody reads until the writer is done.
inline Made make(const QString &kind, const QString &node, QProcess &reader, const QString &readInto = {})
{
    const QByteArray nodeName = QFile::encodeName(node);
    Made made{node, {}, {}};
    if (kind == QLatin1String("fifo")) {
        if (::mkfifo(nodeName.constData(), 0644) != 0)
            return {node, {}, QStringLiteral("mkfifo failed")};
        if (!readInto.isEmpty())
            reader.setStandardOutputFile(readInto);
        reader.start(QStringLiteral("cat"), {node});
        if (!reader.waitForStarted())
            return {node, {}, QStringLiteral("the FIFO's reader did not start")};
        return made;
    }
    if (::mknod(nodeName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        return {node, QStringLiteral("cannot make a device node here (needs root)"), {}};
    // On a file system mounted nodev the node is made but cannot be opened.
    if (const int opened = ::open(nodeName.constData(), O_WRONLY | O_CLOEXEC); opened >= 0)
        ::close(opened);
    else
        return {node, QStringLiteral("cannot open a device node here (a file system mounted nodev)"), {}};
    if (kind == QLatin1String("link")) {
        made.output = QFileInfo(node).dir().filePath(QStringLiteral("link"));
        if (!QFile::link(node, made.output))
            return {node, {}, QStringLiteral("cannot link to the device")};
    }
    return made;
}

} // namespace outputnode
