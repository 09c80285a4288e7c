// SPDX-License-Identifier: MIT
#include "RecoveryKeeper.h"

#include "RecoveryCodec.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <QDateTime>
#include <thread>
#include <utility>

namespace zbornik {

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

    // No work removes the file.
    void hand(std::optional<UnsavedWork> work)
    {
        {
            std::lock_guard<std::mutex> hold(mutex);
            next = std::move(work);
            ++handed;
        }
        changed.notify_all();
    }

    void waitForDisk()
    {
        std::unique_lock<std::mutex> hold(mutex);
        changed.wait(hold, [this] { return done == handed; });
    }

    // The failure not yet told, once until a copy can be written again.
    QString untoldError()
    {
        std::lock_guard<std::mutex> hold(mutex);
        if (error.isEmpty() || told)
            return {};
        told = true;
        return error;
    }

    void listen(Listener heard)
    {
        std::lock_guard<std::mutex> hold(mutex);
        listener = std::move(heard);
    }

    // The outcome of one copy, with the mutex held.
    void settle(const QString &failed, bool wrote)
    {
        const bool wasFailing = !error.isEmpty();
        error = failed;
        writeFailed = wrote && !failed.isEmpty();
        if (failed.isEmpty())
            told = false;
        // Before the copy counts as done: whoever waits for the disk finds the news sent.
        if (listener && wasFailing != !failed.isEmpty()) {
            told = !failed.isEmpty();
            listener(failed);
        }
    }

    void run()
    {
        std::unique_lock<std::mutex> hold(mutex);
        for (;;) {
            // Every copy handed over is written before the thread ends.
            changed.wait(hold, [this] { return stopping || done != handed; });
            if (done == handed)
                return;
            const std::optional<UnsavedWork> work = std::exchange(next, std::nullopt);
            const quint64 upTo = handed;
            hold.unlock();
            QString failed;
            if (!work) {
                if (!file.remove())
                    failed =
                        QStringLiteral("Zalohu ulozenych otazok sa neda zmazat: \"%1\".").arg(file.path());
            } else {
                // Made here, not on the window's thread: a copy with a large text box takes a
                // while to hash.
                failed = file.writeBytes(encodeRecovery(*work));
            }
            hold.lock();
            // A copy removed says nothing of whether one can be written: a failed write stands
            // until a write succeeds.
            if (!(failed.isEmpty() && !work && writeFailed))
                settle(failed, work.has_value());
            done = upTo;
            changed.notify_all();
        }
    }

    const RecoveryFile file;
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<UnsavedWork> next;
    quint64 handed = 0;       // copies handed over so far
    quint64 done = 0;         // of them written, or overtaken by a newer one
    QString error;            // of the last one written
    bool writeFailed = false; // it is a write's, not a removal's
    bool told = false;        // the operator has been told of it
    Listener listener;        // called with the mutex held
    bool stopping = false;
    std::thread thread; // last: starts once the rest is ready
};

RecoveryKeeper::RecoveryKeeper(const RecoveryFile &file)
    : file_(file), writer_(std::make_unique<Writer>(file))
{}

RecoveryKeeper::~RecoveryKeeper() = default;

QString RecoveryKeeper::update(const QList<QByteArray> &unsaved, int questionNumber, int seriesNumber,
                               const UnsavedWork &run)
{
    UnsavedWork work = run;
    work.folder = file_.folder();
    work.questionNumber = questionNumber;
    work.seriesNumber = seriesNumber;
    work.written = QDateTime::currentDateTimeUtc();
    work.records = unsaved;
    if (work.records.isEmpty() && !work.textBox && !work.entry)
        writer_->hand(std::nullopt);
    else
        writer_->hand(std::move(work));

    return writer_->untoldError();
}

void RecoveryKeeper::waitForDisk()
{
    writer_->waitForDisk();
}

void RecoveryKeeper::listen(Listener listener)
{
    writer_->listen(std::move(listener));
}

} // namespace zbornik
