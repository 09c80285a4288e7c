// SPDX-License-Identifier: MIT
// Bad input and faults: what Load and Save do with them. Each case here backs one row of the
// README's "What it survives".

#include "AppData.h"
#include "FilePair.h"
#include "HexImage.h"
#include "KnownText.h"
#include "NameSwapper.h"
#include "PairIntent.h"
#include "QuestionFixture.h"
#include "Recovery.h"
#include "RecoveryKeeper.h"
#include "SmallDisk.h"
#include "StartUp.h"
#include "TestFiles.h"
#include "TextBox.h"
#include "TextFile.h"
#include "WindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zbornik;
using namespace testfiles;

namespace {

// A dialog whose chosen file changes after the choice, before Load reads it.
class ChangingDialogs : public FakeDialogs
{
public:
    std::function<void()> afterChoice;
    QString chooseTextFile(QWidget *parent) override
    {
        const QString chosen = FakeDialogs::chooseTextFile(parent);
        if (afterChoice)
            afterChoice();
        return chosen;
    }
};

// Lowers the size any file of this process may grow to, as a full disk does; writes past it fail
// with EFBIG instead of killing the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Should a Load ever wait on a pipe again, this opens the pipe's other end after `seconds`, so the
// test fails instead of hanging the suite.
class PipeWatchdog
{
public:
    PipeWatchdog(const QString &fifo, int seconds)
        : thread_([this, name = QFile::encodeName(fifo), seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; }))
                  return;
              fired = true;
              while (!finished_) {
                  const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0)
                      ::close(fd);
                  done_.wait_for(lock, std::chrono::milliseconds(50));
              }
          })
    {}
    ~PipeWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }
    PipeWatchdog(const PipeWatchdog &) = delete;
    PipeWatchdog &operator=(const PipeWatchdog &) = delete;

    std::atomic<bool> fired{false};

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// The data folder on a small disk of its own, which a test fills and empties as it goes; the
// working folder keeps all the room it had.
class FullDataFolder
{
public:
    FullDataFolder()
        : home_(QDir::tempPath() + QStringLiteral("/zbornik-data-XXXXXX")), saved_(qgetenv("XDG_DATA_HOME")),
          disk_(home_.path(), 256)
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
        folder_ = zbornik::appDataFolder();
    }
    ~FullDataFolder() { qputenv("XDG_DATA_HOME", saved_); }
    FullDataFolder(const FullDataFolder &) = delete;
    FullDataFolder &operator=(const FullDataFolder &) = delete;

    bool isMounted() const { return disk_.isMounted() && !folder_.isEmpty(); }
    QString folder() const { return folder_; }
    bool fill() { return disk_.fill(); }
    bool empty() { return disk_.empty(); }
    // Every name in the data folder.
    QStringList names() const
    {
        return QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir home_;
    QByteArray saved_;
    SmallDisk disk_;
    QString folder_;
};

QStringList strayFilesIn(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &kept :
         {kTextFileName, kHexFileName, QStringLiteral("in.txt"), QStringLiteral("lost+found")})
        names.removeAll(kept);
    return names;
}

} // namespace

class TestSurvives : public QObject, protected WindowFixture<ChangingDialogs>
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loadsExactly_data();
    void loadsExactly();
    void fiftyMegabytes();
    void unreadableChoice_data();
    void unreadableChoice();
    void loadsLongestLine();
    void saveBesideLongerLines();
    void fullDisk_data();
    void fullDisk();
    void memoryRunsOut_data();
    void memoryRunsOut();
    void killedDuringSave();
    void killedAtImageRename();
    void killedBetweenRenames_data();
    void killedBetweenRenames();
    void failedSecondRename();
    void pairRecord_data();
    void pairRecord();
    void plantedLink_data();
    void plantedLink();
    void linkSwappedInBeforeTheRead();
    void linkSwappedInBeforeTheSave();
    void fullDataFolderKeepsCopy_data();
    void fullDataFolderKeepsCopy();
    void fullDataFolderStillSaves();
    void characterWithoutByteIsNotSaved();

private:
    QStringList strayFiles() const { return strayFilesIn(dir->path()); }
};

void TestSurvives::init()
{
    QVERIFY(setUpWindow());
}

void TestSurvives::cleanup()
{
    tearDownWindow();
}

void TestSurvives::loadsExactly_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("content"); // the text box as "texty.txt" would hold it

    QTest::newRow("empty file") << QByteArray() << QByteArray();
    QTest::newRow("NUL and other control bytes") << QByteArray("a\0b\x01\x07\x08\t\x0b\x0c\x1b\x7f"
                                                               "c\r\n",
                                                               14)
                                                 << QByteArray("a\0b\x01\x07\x08\t\x0b\x0c\x1b\x7f"
                                                               "c\r\n",
                                                               14);
    QTest::newRow("LF only") << QByteArray("one\ntwo\n") << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("CR only") << QByteArray("one\rtwo\r") << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\n\re")
                                     << QByteArray("a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
    QTest::newRow("no line break at the end") << QByteArray("last line") << QByteArray("last line\r\n");
    QTest::newRow("bytes windows-1250 leaves undefined, and no-break space")
        << QByteArray("\x81\x83\x88\x90\x98 \xa0 x\xa0y\r\n")
        << QByteArray("\x81\x83\x88\x90\x98 \xa0 x\xa0y\r\n");
    QTest::newRow("empty lines only") << QByteArray("\n\n\n") << QByteArray("\r\n\r\n\r\n");
}

void TestSurvives::loadsExactly()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, content);
    QVERIFY(writeFile(path(QStringLiteral("in.txt")), file));
    dialogs->chosenFile = path(QStringLiteral("in.txt"));

    form->N1Click();
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(form->Richedit1->content(), content);

    form->Save1Click();
    QCOMPARE(dialogs->messages, QStringList{QStringLiteral("Uz to je hotove.")});
    const QByteArray saved = readFile(path(kTextFileName));
    QCOMPARE(saved, content + "\r\n"); // Save's own line: nothing was accepted
    QCOMPARE(imageFromHex(readFile(path(kHexFileName))), imageOf(saved));
}

void TestSurvives::fiftyMegabytes()
{
    QByteArray line =
        "Otazka z archivu, ktora ma presne sto bajtov aj s koncom riadku, aby sa to dobre pocitalo.";
    line += QByteArray(98 - line.size(), '.') + "\r\n";
    const QByteArray file = line.repeated(50 * 1024 * 1024 / 100);
    QVERIFY(writeFile(path(QStringLiteral("in.txt")), file));
    dialogs->chosenFile = path(QStringLiteral("in.txt"));

    form->N1Click();
    QVERIFY(dialogs->messages.isEmpty());
    form->Save1Click();

    // 52,428,802 characters, 52,396,034 past the image: 338,039 questions of 155, the last cut.
    QCOMPARE(dialogs->messages,
             QStringList({QStringLiteral("Do temxyzbg.hex sa neveslo 52396034 znakov (asi 338039 otazok)."),
                          QStringLiteral("Uz to je hotove.")}));
    const QByteArray saved = readFile(path(kTextFileName));
    QCOMPARE(saved.size(), file.size() + 2);
    QVERIFY(saved == file + "\r\n");
    QCOMPARE(imageFromHex(readFile(path(kHexFileName))), imageOf(file.left(32768)));
}

void TestSurvives::unreadableChoice_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the path names a folder") << QStringLiteral("folder") << QStringLiteral("Is a directory");
    QTest::newRow("the file vanishes after the choice")
        << QStringLiteral("vanish") << QStringLiteral("No such file or directory");
    QTest::newRow("the file turns into a folder after the choice")
        << QStringLiteral("turn") << QStringLiteral("Is a directory");
    QTest::newRow("a named pipe nobody writes to")
        << QStringLiteral("fifo") << QStringLiteral("not a regular file");
    QTest::newRow("a link to /dev/zero") << QStringLiteral("zero") << QStringLiteral("not a regular file");
    QTest::newRow("a file one byte over the limit")
        << QStringLiteral("big") << QLocale().toString(zbornik::kMaxLoadBytes);
    QTest::newRow("a line one character longer than the text box takes")
        << QStringLiteral("long line") << QLocale().toString(zbornik::kMaxLoadLine);
    // Such a line was once taken, and every key typed in it then took seconds.
    QTest::newRow("a line of 1,048,576 characters")
        << QStringLiteral("megabyte line") << QLocale().toString(zbornik::kMaxLoadLine);
}

void TestSurvives::unreadableChoice()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    const QString chosen = path(QStringLiteral("zvoleny.txt"));
    if (how == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(chosen));
    } else if (how == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
    } else if (how == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), chosen));
    } else if (how == QLatin1String("big")) {
        QFile sparse(chosen);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(zbornik::kMaxLoadBytes + 1));
    } else if (how == QLatin1String("long line")) {
        QVERIFY(writeFile(chosen, "prvy\r\n" + QByteArray(zbornik::kMaxLoadLine + 1, 'x') + "\r\ntreti\r\n"));
    } else if (how == QLatin1String("megabyte line")) {
        QVERIFY(writeFile(chosen, "prvy\r\n" + QByteArray(1024 * 1024, 'x') + "\r\ntreti\r\n"));
    } else {
        QVERIFY(writeFile(chosen, "obsah\r\n"));
    }
    dialogs->afterChoice = [&] {
        if (how == QLatin1String("vanish") || how == QLatin1String("turn"))
            QFile::remove(chosen);
        if (how == QLatin1String("turn"))
            QDir().mkdir(chosen);
    };
    form->Richedit1->setContent("operatorov text\r\n");
    dialogs->chosenFile = chosen;

    QElapsedTimer timer;
    timer.start();
    {
        PipeWatchdog watchdog(chosen, 20);
        form->N1Click();
        QVERIFY2(!watchdog.fired, "Load waited for a writer on the pipe");
    }
    QVERIFY2(timer.elapsed() < 10000, "a refused Load must be refused at once");

    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().contains(chosen), qPrintable(dialogs->messages.first()));
    QVERIFY2(dialogs->messages.first().contains(reason), qPrintable(dialogs->messages.first()));
    QCOMPARE(form->Richedit1->content(), QByteArray("operatorov text\r\n"));
    QVERIFY(form->isEnabled());
}

// As long as the image, the longest line the text box takes: a Save of the whole set of 210
// questions of 155 characters writes 32,550.
void TestSurvives::loadsLongestLine()
{
    const QByteArray file = "prvy\n" + QByteArray(zbornik::kMaxLoadLine, 'x') + "\ntreti";
    QVERIFY(writeFile(path(QStringLiteral("in.txt")), file));
    dialogs->chosenFile = path(QStringLiteral("in.txt"));
    form->N1Click();
    QCOMPARE(dialogs->messages, QStringList());
    QCOMPARE(form->Richedit1->content(),
             "prvy\r\n" + QByteArray(zbornik::kMaxLoadLine, 'x') + "\r\ntreti\r\n");
}

// Only Load keeps to the text box's lines: the folder's texty.txt, read before the first Save to
// ask about it, may have lines up to 1,048,576 characters, as before.
void TestSurvives::saveBesideLongerLines()
{
    const QByteArray old = "poznamka\r\n" + QByteArray(100 * 1000, 'x') + "\r\n";
    QVERIFY(writeFile(path(kTextFileName), old));
    form->Save1Click();
    QCOMPARE(dialogs->threeWayQuestions.size(), 1);
    QVERIFY2(dialogs->threeWayQuestions.first().contains(QStringLiteral("ma 2 ")),
             qPrintable(dialogs->threeWayQuestions.first()));
    QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
    QCOMPARE(readFile(path(kTextFileName)), QByteArray("\r\n")); // No: the run's own line alone
}

void TestSurvives::fullDisk_data()
{
    QTest::addColumn<QString>("disk"); // "limit": a file size limit; "tmpfs": a small disk of its own
    QTest::addColumn<int>("textBoxBytes");
    QTest::addColumn<int>("room"); // bytes of the limit, or KiB of the disk
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("reason");

    // The image is 92,173 bytes.
    QTest::newRow("size limit, no room for the image")
        << QStringLiteral("limit") << 1000 << 50000 << kHexFileName << QStringLiteral("File too large");
    QTest::newRow("size limit, room for the image, not for the text")
        << QStringLiteral("limit") << 200000 << 150000 << kTextFileName << QStringLiteral("File too large");
    QTest::newRow("full disk, no room for the image")
        << QStringLiteral("tmpfs") << 1000 << 64 << kHexFileName << QStringLiteral("No space left on device");
    QTest::newRow("full disk, room for the image, not for the text")
        << QStringLiteral("tmpfs") << 200000 << 160 << kTextFileName
        << QStringLiteral("No space left on device");
}

void TestSurvives::fullDisk()
{
    QFETCH(QString, disk);
    QFETCH(int, textBoxBytes);
    QFETCH(int, room);
    QFETCH(QString, failing);
    QFETCH(QString, reason);
    const bool small = disk == QLatin1String("tmpfs");
    const QString folder = small ? path(QStringLiteral("disk")) : dir->path();
    std::unique_ptr<SmallDisk> smallDisk;
    if (small) {
        smallDisk = std::make_unique<SmallDisk>(folder, room);
        if (!smallDisk->isMounted())
            QSKIP("this test may not mount a file system");
        QVERIFY(QDir::setCurrent(folder));
    }
    const auto at = [&](const QString &name) { return QDir(folder).filePath(name); };
    QVERIFY(writeFile(at(kTextFileName), "stary text\r\n"));
    QVERIFY(writeFile(at(kHexFileName), "stary obraz\r\n"));
    form->Richedit1->setContent(QByteArray(textBoxBytes - 2, 'x') + "\r\n");

    if (small) {
        form->Save1Click();
    } else {
        FileSizeLimit full{rlim_t(room)};
        form->Save1Click();
    }

    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().contains(failing), qPrintable(dialogs->messages.first()));
    QVERIFY2(dialogs->messages.first().contains(reason), qPrintable(dialogs->messages.first()));
    QVERIFY(form->isEnabled());
    // Both files are the old ones: the pair is never half new.
    QCOMPARE(readFile(at(kTextFileName)), QByteArray("stary text\r\n"));
    QCOMPARE(readFile(at(kHexFileName)), QByteArray("stary obraz\r\n"));
    QCOMPARE(strayFilesIn(folder), QStringList());

    if (small)
        QVERIFY(smallDisk->grow(4096));
    dialogs->messages.clear();
    form->Save1Click();
    QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
    QCOMPARE(readFile(at(kTextFileName)).size(), qsizetype(textBoxBytes + 2));
    QVERIFY(QDir::setCurrent(dir->path()));
}

void TestSurvives::memoryRunsOut_data()
{
    QTest::addColumn<int>("loadMegabytes"); // address space left for the Load, then for the Save
    QTest::addColumn<int>("saveMegabytes");
    QTest::addColumn<QString>("firstMessage");
    QTest::addColumn<qint64>("textBoxBytes");

    QTest::newRow("too little memory to load 50 MB: the text box keeps its text")
        << 60 << 2000 << QStringLiteral("Cannot ") << qint64(17); // its text and the Save's line
    QTest::newRow("too little memory to save 50 MB: the files stay the old ones")
        << 2000 << 5 << QStringLiteral("Cannot save: there is not enough memory.")
        << qint64(50 * 1024 * 1024);
}

// In a process of its own, under an address-space limit: a memory failure is told, not an abort.
void TestSurvives::memoryRunsOut()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer reserves more address space than the limit leaves");
#endif
    QFETCH(int, loadMegabytes);
    QFETCH(int, saveMegabytes);
    QFETCH(QString, firstMessage);
    QFETCH(qint64, textBoxBytes);
    QVERIFY(
        writeFile(path(QStringLiteral("in.txt")), QByteArray(98, 'm').append("\r\n").repeated(512 * 1024)));
    QVERIFY(writeFile(path(kTextFileName), "stary text\r\n"));

    QProcess helper;
    helper.setWorkingDirectory(dir->path());
    helper.start(QStringLiteral(SAVE_HELPER_PATH),
                 {QStringLiteral("--memory"), QString::number(loadMegabytes), QString::number(saveMegabytes),
                  QStringLiteral("in.txt")});
    QVERIFY(helper.waitForFinished(60000));
    const QList<QByteArray> out = helper.readAllStandardOutput().trimmed().split('\n');

    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    QVERIFY2(out.size() >= 2, out.join('|').constData());
    QVERIFY2(out.first().startsWith("message: " + firstMessage.toUtf8()), out.first().constData());
    QCOMPARE(out.last(), "text box: " + QByteArray::number(textBoxBytes) + " bytes");
    if (loadMegabytes < saveMegabytes) {
        QVERIFY2(out.first().contains("in.txt"), out.first().constData());
        // After the message that the old texty.txt, which this run never loaded, is set aside.
        QCOMPARE(out.at(out.size() - 2), QByteArray("message: Uz to je hotove."));
    } else {
        QCOMPARE(readFile(path(kTextFileName)), QByteArray("stary text\r\n"));
    }
}

// The program killed while it writes: what was on disk before stays whole.
void TestSurvives::killedDuringSave()
{
    QVERIFY(writeFile(path(kTextFileName), "stary text\r\n"));
    QVERIFY(writeFile(path(kHexFileName), "stary obraz\r\n"));
    QVERIFY(
        writeFile(path(QStringLiteral("in.txt")), QByteArray(98, 'v').append("\r\n").repeated(200 * 1024)));

    QProcess saver;
    saver.setWorkingDirectory(dir->path());
    saver.start(QStringLiteral(SAVE_HELPER_PATH), {QStringLiteral("in.txt")});
    QVERIFY(saver.waitForStarted());
    QVERIFY(saver.waitForReadyRead(60000)); // "loaded": the Save starts now
    // Watch for the moment the program holds a new file open in the folder.
    const auto writingHere = [&] {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(saver.processId());
        for (const QFileInfo &fd : QDir(fds).entryInfoList(QDir::Files | QDir::System)) {
            const QString target = fd.symLinkTarget();
            if (target.startsWith(dir->path()) && !target.endsWith(QLatin1String("in.txt")))
                return true;
        }
        return false;
    };
    QVERIFY(QTest::qWaitFor([&] { return writingHere() || saver.state() == QProcess::NotRunning; }, 60000));
    QCOMPARE(saver.state(), QProcess::Running); // still in the middle of its Save
    saver.kill();
    saver.waitForFinished(10000);
    QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

    QCOMPARE(readFile(path(kTextFileName)), QByteArray("stary text\r\n"));
    QCOMPARE(readFile(path(kHexFileName)), QByteArray("stary obraz\r\n"));

    // The next start removes what the killed Save left half written, and says nothing: no Save
    // was waiting to be finished.
    QProcess start;
    start.setWorkingDirectory(dir->path());
    start.start(QStringLiteral(SAVE_HELPER_PATH), {QStringLiteral("--start")});
    QVERIFY(start.waitForFinished(30000));
    QCOMPARE(start.readAllStandardOutput().trimmed(), QByteArray());
    QCOMPARE(strayFiles(), QStringList());
    QCOMPARE(readFile(path(kTextFileName)), QByteArray("stary text\r\n"));
}

// Killed the moment the new image takes its place, then started again in the folder: the pair is
// the old one or the new one, never one of each.
void TestSurvives::killedAtImageRename()
{
    const QByteArray loaded = QByteArray(98, 'n').append("\r\n").repeated(2000);
    const QByteArray newText = loaded + "\r\n"; // the Save's own empty line
    const QByteArray newHex = hexOf(newText);
    QVERIFY(writeFile(path(QStringLiteral("in.txt")), loaded));
    int mixedBeforeStart = 0;
    for (int round = 0; round < 5; ++round) {
        QVERIFY(writeFile(path(kTextFileName), "stary text\r\n"));
        QVERIFY(writeFile(path(kHexFileName), "stary obraz\r\n"));
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(dir->path()).constData(), IN_MOVED_TO) >= 0);

        QProcess saver;
        saver.setWorkingDirectory(dir->path());
        saver.start(QStringLiteral(SAVE_HELPER_PATH), {QStringLiteral("in.txt")});
        QVERIFY(saver.waitForStarted());
        bool killed = false;
        QElapsedTimer timer;
        timer.start();
        while (!killed && saver.state() == QProcess::Running && timer.elapsed() < 60000) {
            pollfd ready{watch, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0) {
                saver.waitForFinished(0);
                continue;
            }
            alignas(inotify_event) char events[4096];
            const ssize_t got = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; got > 0 && at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                if (event->len > 0 && qstrcmp(event->name, "temxyzbg.hex") == 0 && !killed) {
                    ::kill(pid_t(saver.processId()), SIGKILL);
                    killed = true;
                }
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        ::close(watch);
        QVERIFY2(killed, "the image never took its place");
        saver.waitForFinished(10000);

        const QByteArray textAfterKill = readFile(path(kTextFileName));
        const QByteArray hexAfterKill = readFile(path(kHexFileName));
        QCOMPARE(hexAfterKill, newHex); // the kill came after the image's rename
        if (textAfterKill != newText)
            ++mixedBeforeStart;

        QProcess start;
        start.setWorkingDirectory(dir->path());
        start.start(QStringLiteral(SAVE_HELPER_PATH), {QStringLiteral("--start")});
        QVERIFY(start.waitForFinished(30000));
        const QByteArray message = start.readAllStandardOutput().trimmed();

        const QByteArray text = readFile(path(kTextFileName));
        const QByteArray hex = readFile(path(kHexFileName));
        const bool bothNew = text == newText && hex == newHex;
        const bool bothOld = text == "stary text\r\n" && hex == "stary obraz\r\n";
        QVERIFY2(bothNew || bothOld, qPrintable(QStringLiteral("round %1: a mixed pair").arg(round)));
        if (textAfterKill != newText) {
            QVERIFY(bothNew);
            QCOMPARE(message,
                     QByteArray("Prerusene ukladanie je dokoncene: texty.txt aj temxyzbg.hex su nove."));
        }
        QCOMPARE(strayFiles(), QStringList());
    }
    qInfo("%d of 5 kills left the text old beside the new image; each start completed the pair",
          mixedBeforeStart);
}

void TestSurvives::killedBetweenRenames_data()
{
    QTest::addColumn<int>("rename"); // the Save's renames: its record, the image, the text
    QTest::addColumn<bool>("spoilNewText");
    QTest::addColumn<bool>("bothNew");
    QTest::addColumn<QString>("message");

    const QString done =
        QStringLiteral("Prerusene ukladanie je dokoncene: texty.txt aj temxyzbg.hex su nove.");
    const QString undone =
        QStringLiteral("Prerusene ukladanie je zrusene: texty.txt aj temxyzbg.hex su stare.");
    QTest::newRow("killed before its record: the new files are dropped") << 1 << false << false << QString();
    QTest::newRow("killed after its record, before the image: finished") << 2 << false << true << done;
    QTest::newRow("killed between the image and the text: finished") << 3 << false << true << done;
    QTest::newRow("killed between the two, the new text not whole: taken back")
        << 3 << true << false << undone;
}

// Killed exactly before one of the Save's renames (strace stops the call and kills the program
// there), then started again in the folder.
void TestSurvives::killedBetweenRenames()
{
    QFETCH(int, rename);
    QFETCH(bool, spoilNewText);
    QFETCH(bool, bothNew);
    QFETCH(QString, message);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed");
    const QByteArray loaded = "nova otazka\r\n";
    const QByteArray newText = loaded + "\r\n";
    QVERIFY(writeFile(path(QStringLiteral("in.txt")), loaded));
    QVERIFY(writeFile(path(kTextFileName), "stary text\r\n"));
    QVERIFY(writeFile(path(kHexFileName), "stary obraz\r\n"));

    QProcess saver;
    saver.setWorkingDirectory(dir->path());
    saver.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                         QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=rename"),
                         QStringLiteral("-e"),
                         QStringLiteral("inject=rename:error=EIO:signal=KILL:when=%1").arg(rename),
                         QStringLiteral(SAVE_HELPER_PATH), QStringLiteral("in.txt")});
    QVERIFY(saver.waitForFinished(60000));
    QVERIFY2(saver.readAllStandardOutput().contains("loaded"), "the helper did not get to its Save");
    // Killed, not finished: the pair on disk is still the old one but for the renames before.
    QCOMPARE(readFile(path(kTextFileName)), QByteArray("stary text\r\n"));
    QCOMPARE(readFile(path(kHexFileName)) == hexOf(newText), rename == 3);
    if (spoilNewText) {
        const QStringList waiting =
            QDir(dir->path())
                .entryList({QStringLiteral(".texty.txt.*.zbornik-new")}, QDir::Files | QDir::Hidden);
        QCOMPARE(waiting.size(), 1);
        QVERIFY(QFile::resize(path(waiting.first()), 3));
    }

    QProcess start;
    start.setWorkingDirectory(dir->path());
    start.start(QStringLiteral(SAVE_HELPER_PATH), {QStringLiteral("--start")});
    QVERIFY(start.waitForFinished(30000));

    QCOMPARE(QString::fromUtf8(start.readAllStandardOutput().trimmed()), message);
    QCOMPARE(readFile(path(kTextFileName)), bothNew ? newText : QByteArray("stary text\r\n"));
    QCOMPARE(readFile(path(kHexFileName)), bothNew ? hexOf(newText) : QByteArray("stary obraz\r\n"));
    QCOMPARE(strayFiles(), QStringList());

    // Nothing is left to finish: a second start says nothing and changes nothing.
    start.start(QStringLiteral(SAVE_HELPER_PATH), {QStringLiteral("--start")});
    QVERIFY(start.waitForFinished(30000));
    QCOMPARE(start.readAllStandardOutput().trimmed(), QByteArray());
}

// The text cannot take its place once the image has: the old image comes back.
void TestSurvives::failedSecondRename()
{
    QVERIFY(writeFile(path(kTextFileName), "stary text\r\n"));
    QVERIFY(writeFile(path(kHexFileName), "stary obraz\r\n"));
    const QByteArray text = QFile::encodeName(path(kTextFileName));
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {QStringLiteral("+i"), QString::fromLocal8Bit(text)});
    if (!chattr.waitForFinished(10000) || chattr.exitCode() != 0)
        QSKIP("this file system cannot make a file immutable");
    // No rename may replace an immutable file, root's included.
    form->Richedit1->setContent("novy text\r\n");
    form->Save1Click();
    chattr.start(QStringLiteral("chattr"), {QStringLiteral("-i"), QString::fromLocal8Bit(text)});
    QVERIFY(chattr.waitForFinished(10000));

    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().startsWith(
                 QLatin1String("Cannot create file \"texty.txt\". Operation not permitted")),
             qPrintable(dialogs->messages.first()));
    QCOMPARE(readFile(path(kTextFileName)), QByteArray("stary text\r\n"));
    QCOMPARE(readFile(path(kHexFileName)), QByteArray("stary obraz\r\n"));
    QCOMPARE(strayFiles(), QStringList());
}

void TestSurvives::pairRecord_data()
{
    QTest::addColumn<QByteArray>("damage"); // what is done to a whole record before the start reads it
    QTest::addColumn<bool>("whole");
    QTest::newRow("as written") << QByteArray("none") << true;
    QTest::newRow("cut short") << QByteArray("cut") << false;
    QTest::newRow("empty") << QByteArray("empty") << false;
    QTest::newRow("a checksum of the wrong length") << QByteArray("checksum") << false;
}

// The record survives any path, and a start refuses what is not a whole record, leaving the files.
void TestSurvives::pairRecord()
{
    QFETCH(QByteArray, damage);
    QFETCH(bool, whole);
    const QString odd = dir->filePath(QStringLiteral("riadok\nnovy %41 \xe4.txt"));
    const QString text = path(kTextFileName);
    const zbornik::PairIntent intent{
        {zbornik::newFileBeside(odd, "a1B2c3D4e5F6"), odd, zbornik::oldFileBeside(odd, "Zz09Zz09Zz09"), 92173,
         QByteArray(32, '\x01')},
        {zbornik::newFileBeside(text, "000000000000"), text, {}, 0, QByteArray(32, '\xff')}};
    QByteArray record = zbornik::toRecord(intent);
    // It names no path, only the random parts: a start works the paths out from its own folder.
    QVERIFY(!record.contains("riadok") && !record.contains(QFile::encodeName(dir->path())));
    if (damage == "cut")
        record.chop(4);
    else if (damage == "empty")
        record.clear();
    else if (damage == "checksum")
        record.replace(QByteArray(32, '\x01').toHex(), "0101");

    const std::optional<zbornik::PairIntent> back = zbornik::fromRecord(record, odd, text);
    QCOMPARE(back.has_value(), whole);
    if (whole) {
        QCOMPARE(back->hex.temp, intent.hex.temp);
        QCOMPARE(back->hex.target, odd);
        QCOMPARE(back->hex.old, intent.hex.old);
        QCOMPARE(back->hex.size, 92173);
        QCOMPARE(back->hex.sha256, intent.hex.sha256);
        QCOMPARE(back->text.temp, intent.text.temp);
        QCOMPARE(back->text.target, text);
        QCOMPARE(back->text.old, QString());
        QCOMPARE(back->text.sha256, intent.text.sha256);
        return;
    }
    QVERIFY(writeFile(path(kTextFileName), "stary text\r\n"));
    const QString recordPath = zbornik::pairIntentPath(dir->path());
    QVERIFY(!recordPath.isEmpty());
    QVERIFY(writeFile(recordPath, record));
    QCOMPARE(zbornik::completeInterruptedSave(dir->path()),
             QStringLiteral("Zaznam o prerusenom ukladani je poskodeny: subory su ponechane, ako su."));
    QVERIFY(!QFile::exists(recordPath));
    QCOMPARE(readFile(path(kTextFileName)), QByteArray("stary text\r\n"));
    QCOMPARE(zbornik::completeInterruptedSave(dir->path()), QString());
}

// Where fs.protected_symlinks is 1 the kernel itself refuses to follow a planted link, and the
// old faults (the link read, then followed) show only with it at 0; the rows still check what
// the Save asks, reads and writes, and that the user's own links are followed.
void TestSurvives::plantedLink_data()
{
    QTest::addColumn<QString>("name");  // the file of the pair that is a link
    QTest::addColumn<bool>("sticky");   // in a world-writable sticky folder, or an ordinary one
    QTest::addColumn<uint>("owner");    // of the link
    QTest::addColumn<bool>("dangling"); // the link points nowhere yet
    QTest::addColumn<bool>("followed");
    QTest::addColumn<bool>("yes"); // the answer to a question about a texty.txt the run never wrote

    const uint other = 12345;
    const uint self = uint(::geteuid());
    QTest::newRow("texty.txt planted by another user in a sticky folder")
        << kTextFileName << true << other << false << false << false;
    QTest::newRow("texty.txt planted by another user in a sticky folder, Yes to any question")
        << kTextFileName << true << other << false << false << true;
    QTest::newRow("temxyzbg.hex planted by another user beside a texty.txt of another run")
        << kHexFileName << true << other << false << false << false;
    QTest::newRow("dangling temxyzbg.hex planted by another user in a sticky folder")
        << kHexFileName << true << other << true << false << false;
    QTest::newRow("own link in a sticky folder") << kTextFileName << true << self << false << true << false;
    QTest::newRow("another user's link in an ordinary folder")
        << kTextFileName << false << other << false << true << false;
    QTest::newRow("own dangling link in a sticky folder")
        << kHexFileName << true << self << true << true << false;
}

void TestSurvives::plantedLink()
{
    QFETCH(QString, name);
    QFETCH(bool, sticky);
    QFETCH(uint, owner);
    QFETCH(bool, dangling);
    QFETCH(bool, followed);
    QFETCH(bool, yes);
    if (::geteuid() != 0 && owner != uint(::geteuid()))
        QSKIP("only root can make a link another user owns");
    dialogs->threeWayAnswer = yes ? Dialogs::Answer::Yes : Dialogs::Answer::No;
    const QString shared = path(QStringLiteral("zdielany"));
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), sticky ? 01777 : 0755), 0);
    const QString victim = path(QStringLiteral("cudzi.subor"));
    if (!dangling)
        QVERIFY(writeFile(victim, "nedotknutelne\r\n"));
    const QString link = QDir(shared).filePath(name);
    QVERIFY(QFile::link(victim, link));
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), uid_t(owner), gid_t(owner)), 0);
    // Beside a planted temxyzbg.hex, a texty.txt of another run: asked about, and with No the
    // files would be set aside in the data folder.
    const bool besideText = name == kHexFileName && !dangling;
    if (besideText)
        QVERIFY(writeFile(QDir(shared).filePath(kTextFileName), "ina sada\r\n"));
    QVERIFY(QDir::setCurrent(shared));
    const QString key = zbornik::folderKey(QDir::currentPath());
    form->Richedit1->setContent("novy text\r\n");

    form->Save1Click();
    QVERIFY(QDir::setCurrent(dir->path()));

    const QByteArray newText = "novy text\r\n\r\n";
    const QByteArray written = name == kTextFileName ? newText : hexOf(newText);
    if (followed) {
        // A texty.txt at the link's end is one this run never wrote: asked about, and set aside.
        QCOMPARE(dialogs->threeWayQuestions.size(), name == kTextFileName && !dangling ? 1 : 0);
        QCOMPARE(dialogs->messages.size(), dialogs->threeWayQuestions.size() + 1);
        QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
        QCOMPARE(readFile(victim), written);
        QVERIFY(QFileInfo(link).isSymLink());
    } else {
        // The planted link is not read either, before the write refuses it: the operator's own file
        // neither reaches the text box nor is copied into the data folder, whatever the answer.
        const QStringList questions = dialogs->threeWayQuestions;
        QCOMPARE(questions.size(), besideText ? 1 : 0);
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY2(dialogs->messages.last().startsWith(QStringLiteral("Cannot create file \"%1\"").arg(name)),
                 qPrintable(dialogs->messages.last()));
        QVERIFY2(!form->Richedit1->toPlainText().contains(QStringLiteral("nedotknutelne")),
                 qPrintable(form->Richedit1->toPlainText()));
        QCOMPARE(readFile(victim), dangling ? QByteArray("<missing>") : QByteArray("nedotknutelne\r\n"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(strayFilesIn(shared), QStringList());
        QStringList pair{name};
        if (besideText)
            pair << kTextFileName;
        pair.sort();
        QCOMPARE(QDir(shared).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name),
                 pair); // neither file of the pair was written
        for (const QString &aside : QDir(zbornik::appDataFolder()).entryList({key + QStringLiteral(".*")}))
            QVERIFY2(readFile(QDir(zbornik::appDataFolder()).filePath(aside)) != "nedotknutelne\r\n",
                     qPrintable(aside));
    }
    QVERIFY(form->isEnabled());
}

// A stranger keeps swapping his own texty.txt in a shared folder with a link he planted to a
// private file of the operator's: what the first Save's question reads is his file or nothing,
// never the private bytes, between whichever two looks the swap falls.
void TestSurvives::linkSwappedInBeforeTheRead()
{
    if (nameswapper::kernelProtectsLinks())
        QSKIP("fs.protected_symlinks is on: the kernel itself refuses the planted link, so no read "
              "can show the fault");
    if (::geteuid() != 0)
        QSKIP("a stranger's files in the shared folder need root");
    constexpr uid_t stranger = 65534;
    QTemporaryDir scratch;
    QVERIFY(::chmod(QFile::encodeName(scratch.path()).constData(), 0755) == 0);
    const QString secret = scratch.filePath(QStringLiteral("sukromne.txt"));
    QVERIFY(writeFile(secret, "sukromne bajty\r\n"));
    QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0600) == 0);
    const QString shared = scratch.filePath(QStringLiteral("zdielany"));
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QString text = QDir(shared).filePath(kTextFileName);
    const QString planted = QDir(shared).filePath(QStringLiteral("podhodeny"));
    QVERIFY(writeFile(text, "cudzi text\r\n"));
    QVERIFY(QFile::link(secret, planted));
    for (const QString &name : {text, planted})
        QVERIFY(::lchown(QFile::encodeName(name).constData(), stranger, stranger) == 0);
    nameswapper::NameSwapper swapper(text, planted, stranger);
    if (!swapper.running())
        QSKIP("the file system here cannot exchange two names");

    int read = 0;
    for (int i = 0; i < 2000; ++i) {
        const FolderText found = readFolderText(text);
        QVERIFY2(!found.bytes.contains("sukromne"), qPrintable(QStringLiteral("read %1").arg(i)));
        QVERIFY2(found.error.isEmpty(), qPrintable(found.error));
        if (found.exists) {
            QCOMPARE(found.bytes, QByteArray("cudzi text\r\n"));
            ++read;
        }
    }
    QVERIFY(read > 0); // the swap left the stranger's file in place often enough to be read
}

// The same stranger while the Save writes the pair: the name he swaps is replaced by the new
// texty.txt, or the link is refused, and the operator's own file at the link's end never changes.
// A Save that replaced his file ends his swapping, so each round starts him afresh.
void TestSurvives::linkSwappedInBeforeTheSave()
{
    if (nameswapper::kernelProtectsLinks())
        QSKIP("fs.protected_symlinks is on: the kernel itself refuses the planted link, so no Save "
              "can show the fault");
    if (::geteuid() != 0)
        QSKIP("a stranger's files in the shared folder need root");
    constexpr uid_t stranger = 65534;
    QTemporaryDir scratch;
    QVERIFY(::chmod(QFile::encodeName(scratch.path()).constData(), 0755) == 0);
    const QString own = scratch.filePath(QStringLiteral("vlastny.txt"));
    QVERIFY(writeFile(own, "vlastny subor\r\n"));
    const QString shared = scratch.filePath(QStringLiteral("zdielany"));
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QString text = QDir(shared).filePath(kTextFileName);
    const QString hex = QDir(shared).filePath(kHexFileName);
    const QString planted = QDir(shared).filePath(QStringLiteral("podhodeny"));
    for (int round = 0; round < 200; ++round) {
        for (const QString &name : {text, planted, hex})
            QFile::remove(name);
        QVERIFY(writeFile(text, "cudzi text\r\n"));
        QVERIFY(QFile::link(own, planted));
        for (const QString &name : {text, planted})
            QVERIFY(::lchown(QFile::encodeName(name).constData(), stranger, stranger) == 0);
        {
            nameswapper::NameSwapper swapper(text, planted, stranger);
            if (!swapper.running())
                QSKIP("the file system here cannot exchange two names");
            const QString message = writeFilePair(hex, "obraz", text, "novy text\r\n");
            QVERIFY2(message.isEmpty() ||
                         message.contains(QStringLiteral("It is a link another user put in a shared folder")),
                     qPrintable(message));
        }
        QVERIFY2(readFile(own) == "vlastny subor\r\n", qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void TestSurvives::fullDataFolderKeepsCopy_data()
{
    QTest::addColumn<int>("before"); // questions in the copy before the disk fills up
    QTest::newRow("full from the start") << 0;
    QTest::newRow("full once two questions are in the copy") << 2;
}

// The copy reaches the disk whole or not at all: on a full data folder the copy before it stays
// as it was, the strip says so for as long as it lasts, a box says so once, with the path and the
// system's reason, and once there is room again the copy holds every question.
void TestSurvives::fullDataFolderKeepsCopy()
{
    QFETCH(int, before);
    FullDataFolder data;
    if (!data.isMounted())
        QSKIP("this test may not mount a file system");
    zbornik::offerRecovery(*form);
    QVERIFY(form->recovery());
    const QString copy = form->recovery()->file().path();
    QVERIFY2(copy.startsWith(data.folder() + QLatin1Char('/')), qPrintable(copy));
    const auto copied = [&] {
        form->recovery()->waitForDisk();
        // What the keeper's thread tells the window arrives through its event loop.
        QCoreApplication::processEvents();
        // As the next start after a kill reads it.
        zbornik::UnsavedWork work;
        QString fault;
        switch (zbornik::RecoveryFile(dir->path()).read(&work, &fault)) {
        case zbornik::RecoveryFile::Found::Work: return work.records.join();
        case zbornik::RecoveryFile::Found::Nothing: return QByteArray("<no copy>");
        case zbornik::RecoveryFile::Found::Damaged: break;
        }
        return QByteArray("<damaged: ") + fault.toUtf8() + '>';
    };
    QLabel *folder = form->findChild<QLabel *>(QStringLiteral("StripFolder"));
    QLabel *warning = form->findChild<QLabel *>(QStringLiteral("StripWarning"));
    questions::acceptQuestions(*form, before);
    if (before > 0)
        QCOMPARE(copied(), questions::records(1, before));
    QVERIFY(data.fill());

    questions::acceptQuestions(*form, 2);
    const QByteArray kept = copied();
    const QString message =
        QStringLiteral("Neulozene otazky sa nedaju zalohovat do \"%1\". No space left on device").arg(copy);
    QCOMPARE(dialogs->messages, QStringList{message});
    QVERIFY2(folder->text().endsWith(QStringLiteral("   zaloha vypnuta")), qPrintable(folder->text()));
    QVERIFY2(folder->toolTip().endsWith(QLatin1Char('\n') + message), qPrintable(folder->toolTip()));
    QVERIFY2(warning->toolTip().startsWith(message), qPrintable(warning->toolTip()));
    if (before > 0) {
        QCOMPARE(kept, questions::records(1, before));
        QCOMPARE(data.names(), QStringList{QFileInfo(copy).fileName()});
    } else {
        QCOMPARE(kept, QByteArray("<no copy>"));
        QCOMPARE(data.names(), QStringList()); // and no empty one
    }

    // Told once: the accepts after it fail as quietly as the strip says, and so does the next
    // copy after a Save, which needs no room to remove the copy but has none for a new one.
    questions::acceptQuestions(*form, 1);
    copied();
    QCOMPARE(dialogs->messages.size(), 1);
    form->Save1Click();
    QCOMPARE(dialogs->messages.size(), 3);
    QVERIFY2(dialogs->messages.at(1).startsWith(QStringLiteral("Zaznam o ukladani je vypnuty: ")),
             qPrintable(dialogs->messages.at(1)));
    QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
    QCOMPARE(readFile(path(kTextFileName)), questions::records(1, before + 3) + "\r\n");
    QCOMPARE(data.names(), QStringList());
    QVERIFY(data.fill()); // what the removed copy freed
    questions::acceptQuestions(*form, 1);
    copied();
    QCOMPARE(dialogs->messages.size(), 3);
    QVERIFY2(folder->text().endsWith(QStringLiteral("   zaloha vypnuta")), qPrintable(folder->text()));

    QVERIFY(data.empty());
    questions::acceptQuestions(*form, 1);
    QCOMPARE(copied(), questions::records(before + 4, 2));
    QCOMPARE(data.names(), QStringList{QFileInfo(copy).fileName()});
    QVERIFY2(!folder->text().contains(QStringLiteral("zaloha vypnuta")), qPrintable(folder->text()));
    QVERIFY2(!warning->toolTip().contains(message), qPrintable(warning->toolTip()));
    QCOMPARE(dialogs->messages.size(), 3);
}

// The pair's record is a safety net, not a condition: with the data folder full Save writes both
// files as it does with no data folder, and says once, with the path and the system's reason,
// that the net is off; once a record can be written again, the next failure is told again.
void TestSurvives::fullDataFolderStillSaves()
{
    FullDataFolder data;
    if (!data.isMounted())
        QSKIP("this test may not mount a file system");
    const QString record = zbornik::pairIntentPath(dir->path());
    QVERIFY2(record.startsWith(data.folder() + QLatin1Char('/')), qPrintable(record));
    const QString off =
        QStringLiteral("Zaznam o ukladani je vypnuty: \"%1\" sa neda zapisat. No space left on device")
            .arg(record);
    const QString done = QStringLiteral("Uz to je hotove.");
    const auto save = [&](const QByteArray &box) {
        dialogs->messages.clear();
        form->Richedit1->setContent(box);
        form->Save1Click();
        // A Save adds its own line to a text box that has had none yet: only the first.
        const QByteArray text = readFile(path(kTextFileName));
        return text == box || text == box + "\r\n";
    };
    QVERIFY(data.fill());

    QVERIFY(save("prvy text\r\n"));
    QCOMPARE(dialogs->messages, (QStringList{off, done}));
    QCOMPARE(imageFromHex(readFile(path(kHexFileName))), imageOf(readFile(path(kTextFileName))));
    QCOMPARE(data.names(), QStringList());
    QCOMPARE(strayFiles(), QStringList());

    QVERIFY(save("druhy text\r\n"));
    QCOMPARE(readFile(path(kTextFileName)), QByteArray("druhy text\r\n"));
    QCOMPARE(dialogs->messages, QStringList{done});

    QVERIFY(data.empty());
    QVERIFY(save("treti text\r\n"));
    QCOMPARE(dialogs->messages, QStringList{done});
    QCOMPARE(data.names(), QStringList());

    QVERIFY(data.fill());
    QVERIFY(save("stvrty text\r\n"));
    QCOMPARE(dialogs->messages, (QStringList{off, done}));
    QCOMPARE(readFile(path(kTextFileName)), QByteArray("stvrty text\r\n"));
    QCOMPARE(imageFromHex(readFile(path(kHexFileName))), imageOf("stvrty text\r\n"));
    QCOMPARE(strayFiles(), QStringList());
}

// The input checks keep such characters out; should one get past them, Save refuses rather than
// write the text changed.
void TestSurvives::characterWithoutByteIsNotSaved()
{
    QVERIFY(writeFile(path(kTextFileName), "stary text\r\n"));
    form->Richedit1->insertPlainText(QString::fromUtf8("Tokio 東京"));

    form->Save1Click();

    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().startsWith(QLatin1String("Cannot save")),
             qPrintable(dialogs->messages.first()));
    QVERIFY(form->isEnabled());
    QCOMPARE(readFile(path(kTextFileName)), QByteArray("stary text\r\n"));
    QVERIFY(!QFile::exists(path(kHexFileName)));
    QCOMPARE(form->Richedit1->toPlainText(), QString::fromUtf8("Tokio 東京"));
}

QTEST_MAIN(TestSurvives)
#include "tst_survives.moc"
