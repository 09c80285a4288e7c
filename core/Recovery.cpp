// SPDX-License-Identifier: MIT
#include "Recovery.h"

#include "AppData.h"

#include <condition_variable>
#include <mutex>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <thread>
#include <utility>

namespace zbornik {

namespace {

constexpr QByteArrayView kMagic = "ZBORNIK RECOVERY\n";
constexpr quint32 kFormatVersion = 1;
constexpr qsizetype kHashSize = 32; // SHA-256
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

QString canonicalFolder(const QString &workingFolder)
{
    const QString canonical = QFileInfo(workingFolder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(workingFolder).absolutePath()) : canonical;
}

QByteArray sha256(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

const QString kDamaged = QStringLiteral("je poskodeny");

} // namespace

QByteArray encodeRecovery(const UnsavedWork &work)
{
    QByteArray bytes;
    bytes.reserve(work.records.size() * 160 + 512);
    bytes.append(kMagic);
    {
        QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(kStreamVersion);
        out << kFormatVersion << work.folder << qint32(work.questionNumber) << qint32(work.seriesNumber)
            << qint64(work.written.toMSecsSinceEpoch()) << quint32(work.records.size());
        for (const QByteArray &record : work.records)
            out << record;
    }
    bytes.append(sha256(bytes));
    return bytes;
}

std::optional<UnsavedWork> decodeRecovery(const QByteArray &bytes, QString *fault)
{
    const auto refuse = [fault](const QString &why) -> std::optional<UnsavedWork> {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    if (!bytes.startsWith(kMagic))
        return refuse(QStringLiteral("nie je subor Zbornika"));
    // A cut or changed file fails here, before any of its contents is believed.
    if (bytes.size() < kMagic.size() + kHashSize ||
        sha256(QByteArrayView(bytes).chopped(kHashSize)) != QByteArrayView(bytes).last(kHashSize))
        return refuse(kDamaged);

    QByteArray body = bytes.sliced(kMagic.size(), bytes.size() - kMagic.size() - kHashSize);
    QDataStream in(body);
    in.setVersion(kStreamVersion);
    quint32 version = 0;
    in >> version;
    if (version != kFormatVersion)
        return refuse(QStringLiteral("je z inej verzie Zbornika"));

    UnsavedWork work;
    qint32 questionNumber = 0, seriesNumber = 0;
    qint64 written = 0;
    quint32 count = 0;
    in >> work.folder >> questionNumber >> seriesNumber >> written >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QByteArray record;
        in >> record;
        work.records.append(record);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd() || questionNumber < 1 || questionNumber > 15 ||
        seriesNumber < 1)
        return refuse(kDamaged);
    for (const QByteArray &record : std::as_const(work.records)) {
        if (record.isEmpty())
            return refuse(kDamaged);
    }
    work.questionNumber = questionNumber;
    work.seriesNumber = seriesNumber;
    work.written = QDateTime::fromMSecsSinceEpoch(written, Qt::UTC);
    return work;
}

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
    if (decoded->records.isEmpty())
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

// One thread that writes the copies handed to it, newest first and only the newest.
struct RecoveryKeeper::Writer
{
    explicit Writer(const RecoveryFile &file) : file(file), thread([this] { run(); }) {}
    ~Writer()
    {
        {
            std::lock_guard<std::mutex> hold(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }

    // An empty copy removes the file.
    void hand(QByteArray bytes)
    {
        {
            std::lock_guard<std::mutex> hold(mutex);
            next = std::move(bytes);
            ++handed;
        }
        changed.notify_all();
    }

    void waitForDisk()
    {
        std::unique_lock<std::mutex> hold(mutex);
        changed.wait(hold, [this] { return done == handed; });
    }

    QString lastError()
    {
        std::lock_guard<std::mutex> hold(mutex);
        return error;
    }

    void run()
    {
        std::unique_lock<std::mutex> hold(mutex);
        for (;;) {
            // Every copy handed over is written before the thread ends.
            changed.wait(hold, [this] { return stopping || done != handed; });
            if (done == handed)
                return;
            const QByteArray bytes = std::exchange(next, QByteArray());
            const quint64 upTo = handed;
            hold.unlock();
            QString failed;
            if (bytes.isEmpty()) {
                if (!file.remove())
                    failed =
                        QStringLiteral("Zalohu ulozenych otazok sa neda zmazat: \"%1\".").arg(file.path());
            } else {
                failed = file.writeBytes(bytes);
            }
            hold.lock();
            error = failed;
            done = upTo;
            changed.notify_all();
        }
    }

    const RecoveryFile file;
    std::mutex mutex;
    std::condition_variable changed;
    QByteArray next;
    quint64 handed = 0; // copies handed over so far
    quint64 done = 0;   // of them written, or overtaken by a newer one
    QString error;      // of the last one written
    bool stopping = false;
    std::thread thread; // last: starts once the rest is ready
};

RecoveryKeeper::RecoveryKeeper(const RecoveryFile &file)
    : file_(file), writer_(std::make_unique<Writer>(file))
{}

RecoveryKeeper::~RecoveryKeeper() = default;

QString RecoveryKeeper::update(const QList<QByteArray> &unsaved, int questionNumber, int seriesNumber)
{
    UnsavedWork work;
    work.folder = file_.folder();
    work.questionNumber = questionNumber;
    work.seriesNumber = seriesNumber;
    work.written = QDateTime::currentDateTimeUtc();
    work.records = unsaved;
    writer_->hand(work.records.isEmpty() ? QByteArray() : encodeRecovery(work));

    const QString error = writer_->lastError();
    const bool wasFailing = failing_;
    failing_ = !error.isEmpty();
    return wasFailing ? QString() : error;
}

void RecoveryKeeper::waitForDisk()
{
    writer_->waitForDisk();
}

FolderLock::FolderLock(const QString &workingFolder)
{
    const QString data = appDataFolder();
    if (data.isEmpty())
        return;
    lock_.emplace(QDir(data).filePath(folderKey(canonicalFolder(workingFolder)) + QStringLiteral(".lock")));
    // Never stale by age, however long a run lasts: only when its process is gone.
    lock_->setStaleLockTime(0);
}

FolderLock::Result FolderLock::take()
{
    if (!lock_)
        return Result::Unavailable;
    if (lock_->tryLock(0))
        return Result::Held;
    return lock_->error() == QLockFile::LockFailedError ? Result::HeldByAnother : Result::Unavailable;
}

QString recoveryQuestion(const UnsavedWork &work)
{
    const qsizetype n = work.records.size();
    const QString when = work.written.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    if (n == 1)
        return QStringLiteral("Nasla sa 1 neulozena otazka z %1. Obnovit ju?").arg(when);
    if (n < 5)
        return QStringLiteral("Nasli sa %1 neulozene otazky z %2. Obnovit ich?").arg(n).arg(when);
    return QStringLiteral("Naslo sa %1 neulozenych otazok z %2. Obnovit ich?").arg(n).arg(when);
}

} // namespace zbornik
