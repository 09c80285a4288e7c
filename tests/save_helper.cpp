// SPDX-License-Identifier: MIT
// Loads a text into the window and saves it, announcing on standard output when the Save
// starts, so that a test can kill it in the middle. With --start it does what the program does
// at start in its folder instead, and prints the message it would show. With
// --memory LOAD SAVE FILE it loads FILE with only LOAD more megabytes of address space than it
// has before, then saves with SAVE more than it has then, and prints each message and the text
// box's size.

#include "FakeDialogs.h"
#include "FilePair.h"
#include "Unit6.h"

#include "TextBox.h"

#include <cstdio>
#include <cstdlib>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The address space the process takes now, in bytes.
long long addressSpace()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    return status.readLine().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    if (qstrcmp(argv[1], "--start") == 0) {
        std::puts(qPrintable(zbornik::completeInterruptedSave(QDir::currentPath())));
        return 0;
    }
    if (qstrcmp(argv[1], "--memory") == 0 && argc == 5) {
        FakeDialogs dialogs;
        dialogs.chosenFile = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[4]));
        TForm1 form;
        form.Richedit1->setContent("predosly text\r\n");
        const auto allowMore = [](const char *megabytes) {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = rlim_t(addressSpace() + std::atoll(megabytes) * 1024 * 1024);
            setrlimit(RLIMIT_AS, &limit);
        };
        // Qt paints with a pool of threads, and a thread cannot start under a tight limit: the
        // painter would wait for it for ever. The pool's threads are started now and kept.
        QThreadPool *pool = QThreadPool::globalInstance();
        pool->setExpiryTimeout(-1);
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([] { QThread::msleep(100); });
        pool->waitForDone();
        allowMore(argv[2]);
        form.N1Click();
        allowMore(argv[3]);
        form.Save1Click();
        for (const QString &message : dialogs.messages)
            std::printf("message: %s\n", qPrintable(message));
        std::fflush(stdout);
        // With the limit lifted again, as the operator would free memory.
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_AS, &limit);
        std::printf("text box: %lld bytes\n", static_cast<long long>(form.Richedit1->content().size()));
        return 0;
    }
    FakeDialogs dialogs;
    dialogs.chosenFile = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    TForm1 form;
    form.N1Click();
    std::puts("loaded");
    std::fflush(stdout);
    form.Save1Click();
    return 0;
}
