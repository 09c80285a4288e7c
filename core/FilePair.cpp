// SPDX-License-Identifier: MIT
#include "FilePair.h"

#include "FileSystem.h"
#include "PairIntent.h"
#include "SafePath.h"
#include "Sha256.h"
#include "SystemError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zbornik {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString cannotCreate(const QString &name, int error)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(name, reason(error));
}

// Where a write to `path` lands: `path` itself, or the end of its chain of links, which need not
// exist yet. The chain stops at a link nobody should follow.
struct Destination
{
    QString path;
    QString untrustedLink;
};

Destination destinationOf(const QString &path)
{
    // As given, relative or not: the current folder's name need not be UTF-8, and a QString of
    // it would not name it.
    const std::string absolute = native(path).toStdString();
    // The end the check judged, not the chain followed again: a stranger's file turned into a
    // link since is replaced by the rename, never followed.
    std::string untrusted;
    const std::string end = trustedEnd(absolute, ::geteuid(), untrusted);
    if (!untrusted.empty())
        return {{}, QFile::decodeName(QByteArray::fromStdString(untrusted))};
    return {QFile::decodeName(QByteArray::fromStdString(end)), {}};
}

// Writes `bytes` into the new file `fd` is open on, synced to disk, with the mode of `like` when
// given, and closes it. Returns 0 or the errno of the call that failed, and then leaves no file.
int fillSynced(int fd, const QByteArray &name, QByteArrayView bytes, const struct stat *like)
{
    int error = 0;
    if (like && ::fchmod(fd, like->st_mode & 07777) != 0) {
        error = errno;
        ::close(fd);
    } else {
        error = writeSyncedAndClose(fd, std::string_view(bytes.data(), size_t(bytes.size())));
    }
    if (error)
        ::unlink(name.constData());
    return error;
}

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// Writes `bytes` to a new file beside `target` under a name nobody could guess, so that nothing
// left in a shared folder is ever in the way; *made is its path.
int writeBeside(const QString &target, QByteArrayView bytes, const struct stat *like, QString *made)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *made = newFileBeside(target, newTag());
        const QByteArray name = native(*made);
        const int fd = ::open(name.constData(), kCreateFlags, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            const int error = errno;
            made->clear();
            return error;
        }
        const int error = fillSynced(fd, name, bytes, like);
        if (error)
            made->clear();
        return error;
    }
    made->clear();
    return EEXIST;
}

// A rename is on disk once its folder is synced.
int syncFolder(const QString &folder)
{
    return zbornik::syncFolder(native(folder).toStdString());
}

// Both renames of a pair are on disk once the folders of both files are synced; one sync when the
// two share a folder, as they do but for a link, covers both. Returns 0, or the errno.
int syncFoldersOf(const QString &first, const QString &second)
{
    const QString a = QFileInfo(first).path(), b = QFileInfo(second).path();
    const int error = syncFolder(a);
    return error || b == a ? error : syncFolder(b);
}

BetweenRenames betweenRenames = nullptr;
void *betweenRenamesContext = nullptr;
SaveStepHook saveStepHook = nullptr;
void *saveStepContext = nullptr;

void reached(SaveStep step)
{
    if (saveStepHook)
        saveStepHook(step, saveStepContext);
}

int renameFile(const QString &from, const QString &to)
{
    return ::rename(native(from).constData(), native(to).constData()) == 0 ? 0 : errno;
}

void removeFile(const QString &path)
{
    if (!path.isEmpty())
        ::unlink(native(path).constData());
}

// Keeps the target as it is under a new name beside it (*old), to put back should the pair not
// be completed: a second name for the same file, or a copy where the file system has no such
// names.
int keepOld(const QString &target, QString *old, const struct stat &st)
{
    int linkError = EEXIST;
    for (int attempt = 0; attempt < 100 && linkError == EEXIST; ++attempt) {
        *old = oldFileBeside(target, newTag());
        if (::link(native(target).constData(), native(*old).constData()) == 0)
            return 0;
        linkError = errno;
    }
    if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != EMLINK) {
        old->clear();
        return linkError;
    }
    QFile file(target);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly) || (bytes = file.readAll(), file.error() != QFileDevice::NoError)) {
        old->clear();
        return file.isOpen() ? EIO : linkError;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        *old = oldFileBeside(target, newTag());
        const QByteArray name = native(*old);
        const int fd = ::open(name.constData(), kCreateFlags, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        const int error = fd < 0 ? errno : fillSynced(fd, name, bytes, &st);
        if (error)
            old->clear();
        return error;
    }
    old->clear();
    return EEXIST;
}

// Writes the record of the renames to come, whole or not at all.
int writeRecord(const QString &path, const QByteArray &record)
{
    const std::string name = native(path).toStdString();
    return replaceWhole(name, name + ".zbornik-new", std::string_view(record.data(), size_t(record.size())),
                        0666);
}

// The record's bytes: nullopt when there is none. Never through a link, never waiting on a pipe,
// never more than a record holds; anything else is no whole record.
std::optional<QByteArray> readRecord(const QString &path)
{
    constexpr qsizetype kMaxRecord = 64 * 1024;
    const int fd =
        ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::nullopt : std::optional<QByteArray>(QByteArray());
    QByteArray bytes;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxRecord) {
        bytes.resize(kMaxRecord + 1);
        qsizetype got = 0;
        for (ssize_t n; got < bytes.size(); got += n) {
            n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR) {
                n = 0;
                continue;
            }
            if (n <= 0)
                break;
        }
        bytes.resize(got > kMaxRecord ? 0 : got);
    }
    ::close(fd);
    return bytes;
}

// Whether the file at `path` is the one a record describes, whole.
bool holdsNew(const QString &path, const PairMove &move)
{
    struct stat st;
    // Only a file of the user's own: in a shared folder another user may have left one.
    if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != move.size ||
        st.st_uid != ::geteuid())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) && hash.result() == move.sha256;
}

// New or kept files beside the pair that no record waits for, from a Save killed before it wrote
// its record. Only the user's own are removed: in a shared folder the names may be someone else's.
void removeLeftovers(const QString &workingFolder)
{
    const QDir folder(workingFolder);
    const QStringList names = folder.entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names) {
        if (!isLeftoverOf(name, kHexFileName) && !isLeftoverOf(name, kTextFileName))
            continue;
        const QString path = folder.filePath(name);
        struct stat st;
        if (::lstat(native(path).constData(), &st) == 0 && st.st_uid == ::geteuid())
            removeFile(path);
    }
}

// Where a Save into `workingFolder` puts the file `name`, as the Save itself works it out.
QString targetIn(const QString &workingFolder, const QString &name)
{
    const Destination destination = destinationOf(QDir(workingFolder).filePath(name));
    return destination.path.isEmpty() ? QDir(workingFolder).filePath(name) : destination.path;
}

QString finishRecorded(const PairIntent &intent, const QString &record, bool *finished)
{
    const QString names =
        QStringLiteral("%1 aj %2")
            .arg(QFileInfo(intent.text.target).fileName(), QFileInfo(intent.hex.target).fileName());
    const bool hexInPlace = holdsNew(intent.hex.target, intent.hex);
    const bool hexWaiting = !hexInPlace && holdsNew(intent.hex.temp, intent.hex);
    const bool textInPlace = holdsNew(intent.text.target, intent.text);
    const bool textWaiting = !textInPlace && holdsNew(intent.text.temp, intent.text);

    if ((hexInPlace || hexWaiting) && (textInPlace || textWaiting)) {
        for (const auto &[waiting, move] :
             {std::pair{hexWaiting, &intent.hex}, {textWaiting, &intent.text}}) {
            if (!waiting)
                continue;
            if (const int error = renameFile(move->temp, move->target)) {
                return QStringLiteral("Prerusene ukladanie sa neda dokoncit: \"%1\". %2")
                    .arg(move->target, reason(error));
            }
        }
        // Until the renames are on disk the record stays, for the next start to finish them.
        if (const int error = syncFoldersOf(intent.hex.target, intent.text.target)) {
            return QStringLiteral("Prerusene ukladanie sa neda dokoncit: \"%1\". %2")
                .arg(QFileInfo(intent.text.target).path(), reason(error));
        }
        removeFile(intent.hex.old);
        removeFile(record);
        *finished = true;
        return QStringLiteral("Prerusene ukladanie je dokoncene: %1 su nove.").arg(names);
    }

    // A new file is missing or not whole: the old pair comes back.
    if (hexInPlace) {
        const int error = intent.hex.old.isEmpty()
                              ? (::unlink(native(intent.hex.target).constData()) == 0 ? 0 : errno)
                              : renameFile(intent.hex.old, intent.hex.target);
        if (error) {
            return QStringLiteral("Prerusene ukladanie sa neda vratit: \"%1\". %2")
                .arg(intent.hex.target, reason(error));
        }
        if (const int synced = syncFolder(QFileInfo(intent.hex.target).path())) {
            return QStringLiteral("Prerusene ukladanie sa neda vratit: \"%1\". %2")
                .arg(intent.hex.target, reason(synced));
        }
    }
    removeFile(intent.hex.temp);
    removeFile(intent.text.temp);
    removeFile(intent.hex.old);
    removeFile(record);
    return QStringLiteral("Prerusene ukladanie je zrusene: %1 su stare.").arg(names);
}

} // namespace

QString writeFilePair(const QString &hexPath, QByteArrayView hex, const QString &textPath,
                      QByteArrayView text, const std::function<void()> &settled, QString *unrecorded)
{
    if (unrecorded)
        unrecorded->clear();
    struct Side
    {
        QString name;
        QByteArrayView bytes;
        Destination destination;
        struct stat old
        {
        };
        bool hadOld = false;
        QString temp;
    };
    // The image first: a Save that cannot write it leaves the text alone too.
    Side sides[2] = {{hexPath, hex, {}, {}, false, {}}, {textPath, text, {}, {}, false, {}}};
    Side &image = sides[0];
    Side &textSide = sides[1];

    for (Side &side : sides) {
        side.destination = destinationOf(side.name);
        if (!side.destination.untrustedLink.isEmpty()) {
            return QStringLiteral("Cannot create file \"%1\". It is a link another user put in a shared "
                                  "folder; Zbornik does not follow it.")
                .arg(side.name);
        }
        side.hadOld = ::stat(native(side.destination.path).constData(), &side.old) == 0;
        if (!side.hadOld && errno != ENOENT)
            return cannotCreate(side.name, errno);
        // A folder in the way would fail only at its rename, after the other file is in place.
        if (side.hadOld && S_ISDIR(side.old.st_mode))
            return cannotCreate(side.name, EISDIR);
    }

    // The record names each new file by its hash. Working the two out takes about as long as a
    // sync, so it is done while the files go to disk; an early return waits for it.
    std::future<std::pair<QByteArray, QByteArray>> sums = std::async(std::launch::async, [hex, text] {
        return std::pair{sha256(hex), sha256(text)};
    });
    const auto removeTemps = [&] {
        removeFile(image.temp);
        removeFile(textSide.temp);
    };
    for (Side &side : sides) {
        if (const int error = writeBeside(side.destination.path, side.bytes,
                                          side.hadOld ? &side.old : nullptr, &side.temp)) {
            removeTemps();
            return cannotCreate(side.name, error);
        }
    }
    reached(SaveStep::NewFilesWritten);

    QString old;
    if (image.hadOld) {
        if (const int error = keepOld(image.destination.path, &old, image.old)) {
            removeTemps();
            return cannotCreate(image.name, error);
        }
        reached(SaveStep::OldKept);
    }
    QString record = pairIntentPath(QFileInfo(hexPath).path());
    const auto [hexSum, textSum] = sums.get();
    const PairIntent intent{{image.temp, image.destination.path, old, hex.size(), hexSum},
                            {textSide.temp, textSide.destination.path, {}, text.size(), textSum}};
    // Without a data folder the two renames go on unrecorded, as they did before the record: the
    // operator was told at start. So they do when the record cannot be written (a full data
    // folder), the operator told now: the working folder may well have room for the pair.
    if (const int recordError = record.isEmpty() ? 0 : writeRecord(record, toRecord(intent))) {
        if (unrecorded) {
            *unrecorded = QStringLiteral("Zaznam o ukladani je vypnuty: \"%1\" sa neda zapisat. %2")
                              .arg(record, reason(recordError));
        }
        // An older record left there would speak for a pair that is not this one.
        removeFile(record);
        record.clear();
    }
    reached(SaveStep::RecordWritten);
    const auto forget = [&] {
        removeTemps();
        removeFile(old);
        removeFile(record);
    };

    // From here to the second rename the record stands for the pair.
    if (const int error = renameFile(image.temp, image.destination.path)) {
        forget();
        return cannotCreate(image.name, error);
    }
    reached(SaveStep::ImageInPlace);
    const int injected = betweenRenames ? betweenRenames(betweenRenamesContext) : 0;
    if (const int error = injected ? injected : renameFile(textSide.temp, textSide.destination.path)) {
        const int back = old.isEmpty()
                             ? (::unlink(native(image.destination.path).constData()) == 0 ? 0 : errno)
                             : renameFile(old, image.destination.path);
        // Should even that fail, the record stays, and the next start takes the pair back.
        if (back == 0)
            forget();
        return cannotCreate(textSide.name, error);
    }
    // Both files are in place but, as far as the disk knows, perhaps neither: the Save has not
    // succeeded, and the record (when there is one) and the copy stay for the next start to sort
    // out.
    if (const int error = syncFoldersOf(image.destination.path, textSide.destination.path))
        return cannotCreate(textSide.name, error);
    reached(SaveStep::TextInPlace);
    if (settled)
        settled();
    reached(SaveStep::Settled);
    removeFile(record);
    reached(SaveStep::RecordRemoved);
    removeFile(old);
    return {};
}

void setSaveStepHook(SaveStepHook hook, void *context)
{
    saveStepHook = hook;
    saveStepContext = context;
}

void setBetweenRenames(BetweenRenames hook, void *context)
{
    betweenRenames = hook;
    betweenRenamesContext = context;
}

QString completeInterruptedSave(const QString &workingFolder, bool *finished)
{
    bool done = false;
    QString message;
    const QString record = pairIntentPath(workingFolder);
    std::optional<QByteArray> bytes = record.isEmpty() ? std::nullopt : readRecord(record);
    if (bytes) {
        const std::optional<PairIntent> intent =
            fromRecord(*bytes, targetIn(workingFolder, kHexFileName), targetIn(workingFolder, kTextFileName));
        if (intent) {
            message = finishRecorded(*intent, record, &done);
        } else {
            removeFile(record);
            message =
                QStringLiteral("Zaznam o prerusenom ukladani je poskodeny: subory su ponechane, ako su.");
        }
    }
    struct stat st;
    if (record.isEmpty() || ::lstat(native(record).constData(), &st) != 0) {
        removeFile(record + QStringLiteral(".zbornik-new"));
        removeLeftovers(workingFolder);
    }
    if (finished)
        *finished = done;
    return message;
}

} // namespace zbornik
