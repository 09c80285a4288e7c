// SPDX-License-Identifier: MIT
#include "TextFile.h"

#include "SystemError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace zbornik {

namespace {

// Each read() asks for at most this many bytes, and the progress callback runs once per piece, so
// a 3 MiB file reports three times.
constexpr qint64 kPiece = 1024 * 1024;

QString cannotOpen(const QString &path, const QString &why)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, why);
}

QString cannotRead(const QString &path, const QString &why)
{
    return QStringLiteral("Cannot read file \"%1\". %2").arg(path, why);
}

// Owns a descriptor and closes it when the path overload returns by any route; copying is deleted
// so the descriptor is closed only once.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::pair<qint64, qint64> overlongLine(QByteArrayView bytes, qint64 most)
{
    qint64 line = 1;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= bytes.size(); ++at) {
        const bool end = at == bytes.size();
        if (!end && bytes[at] != '\n' && bytes[at] != '\r')
            continue;
        if (at - start > most)
            return {line, at - start};
        // Skipping the LF of a CR LF pair keeps it from closing an empty extra line and shifting
        // the line count.
        if (!end && bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
            ++at;
        ++line;
        start = at + 1;
    }
    return {0, 0};
}

QString overlongLineError(const QString &path, QByteArrayView bytes, const TextBound &bound)
{
    const auto [line, length] = overlongLine(bytes, bound.line);
    if (line == 0)
        return {};
    return cannotOpen(path, QStringLiteral("Its line %L1 has %L2 characters; %3 lines of at most %L4 "
                                           "characters.")
                                .arg(line)
                                .arg(length)
                                .arg(bound.taker)
                                .arg(bound.line));
}

TextFileRead readTextFile(const QString &path, const std::function<bool(qint64, qint64)> &progress,
                          const TextBound &bound)
{
    // Without O_NONBLOCK, opening a pipe nobody writes to waits for ever.
    const Descriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        TextFileRead result;
        result.error = cannotOpen(path, reason(errno));
        return result;
    }
    // The descriptor stays owned here, so it is closed after the fd overload has finished reading.
    return readTextFile(fd.get(), path, progress, bound);
}

TextFileRead readTextFile(int fd, const QString &path, const std::function<bool(qint64, qint64)> &progress,
                          const TextBound &bound)
{
    TextFileRead result;
    // What was opened is what counts: the name may have changed since the dialog, or be a link.
    struct stat st;
    // fstat on the descriptor checks the very file opened, so a rename or a link swapped in
    // afterwards cannot slip past these checks.
    if (::fstat(fd, &st) != 0) {
        result.error = cannotOpen(path, reason(errno));
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        result.error = cannotOpen(path, reason(EISDIR));
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error =
            cannotOpen(path, QStringLiteral("It is not a regular file (a pipe, a device or a socket)."));
        return result;
    }
    // A file over the limit is refused before any byte is read or any memory is reserved.
    if (st.st_size > bound.bytes) {
        result.error = cannotOpen(path, QStringLiteral("It has %L1 bytes; %2 at most %L3 bytes.")
                                            .arg(qint64(st.st_size))
                                            .arg(bound.taker)
                                            .arg(bound.bytes));
        return result;
    }
    try {
        const qint64 size = st.st_size;
        result.bytes.reserve(size);
        QByteArray piece(kPiece, Qt::Uninitialized);
        for (;;) {
            // Reads run until read() returns 0 rather than stopping at st_size, so a file that
            // grew since fstat is read whole and checked below.
            const ssize_t got = ::read(fd, piece.data(), size_t(piece.size()));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                result.error = cannotRead(path, reason(errno));
                result.bytes.clear();
                return result;
            }
            if (got == 0)
                break;
            // A file that grows while it is read is still held to the limit.
            if (result.bytes.size() + got > bound.bytes) {
                result.error =
                    cannotOpen(path, QStringLiteral("It has more than %L1 bytes; %2 at most %L1 bytes.")
                                         .arg(bound.bytes)
                                         .arg(bound.taker));
                result.bytes.clear();
                return result;
            }
            result.bytes.append(piece.constData(), got);
            // The total passed is never below what was read, so a growing file never reports more
            // than 100%.
            if (progress && !progress(result.bytes.size(), std::max(size, result.bytes.size()))) {
                result.bytes.clear();
                result.cancelled = true;
                return result;
            }
        }
        // Lines are checked only once the whole content is in; on an error the bytes are cleared,
        // so a result holds bytes or an error, never both.
        result.error = overlongLineError(path, result.bytes, bound);
        if (!result.error.isEmpty())
            result.bytes.clear();
    } catch (const std::bad_alloc &) {
        // Whatever was read before the allocation failed is dropped, so the error result holds no
        // bytes.
        result.bytes = QByteArray();
        result.error = cannotRead(path, reason(ENOMEM));
    }
    return result;
}

} // namespace zbornik
