// Bad input and faults: what Load and Save do with them. Each case here backs one row of the
// README's "What it survives".

#include "FakeDialogs.h"
#include "HexImage.h"
#include "TestFiles.h"
#include "TextBox.h"
#include "Unit6.h"
#include "AcceptQuestion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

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

} // namespace

class TestSurvives : public QObject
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
    void fullDisk_data();
    void fullDisk();
    void killedDuringSave();
    void characterWithoutByteIsNotSaved();

private:
    QString path(const QString &name) const { return dir->filePath(name); }
    QStringList strayFiles() const
    {
        QStringList names = QDir(dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("texty.txt"));
        names.removeAll(QStringLiteral("temxyzbg.hex"));
        names.removeAll(QStringLiteral("in.txt"));
        return names;
    }

    ScratchCurrentDir *dir = nullptr;
    ChangingDialogs *dialogs = nullptr;
    TForm1 *form = nullptr;
};

void TestSurvives::init()
{
    dir = new ScratchCurrentDir;
    QVERIFY(dir->isValid());
    dialogs = new ChangingDialogs;
    form = new TForm1;
    form->show();
}

void TestSurvives::cleanup()
{
    delete form;
    delete dialogs;
    delete dir;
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
    const QByteArray saved = readFile(path(QStringLiteral("texty.txt")));
    QCOMPARE(saved, content + "\r\n"); // Save's own line: nothing was accepted
    QCOMPARE(imageFromHex(readFile(path(QStringLiteral("temxyzbg.hex")))), imageOf(saved));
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
    const QByteArray saved = readFile(path(QStringLiteral("texty.txt")));
    QCOMPARE(saved.size(), file.size() + 2);
    QVERIFY(saved == file + "\r\n");
    QCOMPARE(imageFromHex(readFile(path(QStringLiteral("temxyzbg.hex")))), imageOf(file.left(32768)));
}

void TestSurvives::unreadableChoice_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the path names a folder") << QStringLiteral("folder");
    QTest::newRow("the file vanishes after the choice") << QStringLiteral("vanish");
    QTest::newRow("the file turns into a folder after the choice") << QStringLiteral("turn");
}

void TestSurvives::unreadableChoice()
{
    QFETCH(QString, how);
    const QString chosen = path(QStringLiteral("zvoleny.txt"));
    if (how == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(chosen));
    else
        QVERIFY(writeFile(chosen, "obsah\r\n"));
    dialogs->afterChoice = [&] {
        if (how != QLatin1String("folder"))
            QFile::remove(chosen);
        if (how == QLatin1String("turn"))
            QDir().mkdir(chosen);
    };
    form->Richedit1->setContent("operatorov text\r\n");
    dialogs->chosenFile = chosen;

    form->N1Click();

    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().contains(chosen), qPrintable(dialogs->messages.first()));
    QCOMPARE(form->Richedit1->content(), QByteArray("operatorov text\r\n"));
    QVERIFY(form->isEnabled());
}

void TestSurvives::fullDisk_data()
{
    QTest::addColumn<int>("textBoxBytes");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("failing");

    // The image is 92,173 bytes.
    QTest::newRow("no room for the image") << 1000 << 50000 << QStringLiteral("temxyzbg.hex");
    QTest::newRow("room for the image, not for the text") << 200000 << 150000 << QStringLiteral("texty.txt");
}

void TestSurvives::fullDisk()
{
    QFETCH(int, textBoxBytes);
    QFETCH(int, limit);
    QFETCH(QString, failing);
    QVERIFY(writeFile(path(QStringLiteral("texty.txt")), "stary text\r\n"));
    QVERIFY(writeFile(path(QStringLiteral("temxyzbg.hex")), "stary obraz\r\n"));
    form->Richedit1->setContent(QByteArray(textBoxBytes - 2, 'x') + "\r\n");

    {
        FileSizeLimit full{rlim_t(limit)};
        form->Save1Click();
    }

    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().contains(failing), qPrintable(dialogs->messages.first()));
    QVERIFY(form->isEnabled());
    // Both files are the old ones: the pair is never half new.
    QCOMPARE(readFile(path(QStringLiteral("texty.txt"))), QByteArray("stary text\r\n"));
    QCOMPARE(readFile(path(QStringLiteral("temxyzbg.hex"))), QByteArray("stary obraz\r\n"));
    QCOMPARE(strayFiles(), QStringList());

    dialogs->messages.clear();
    form->Save1Click();
    QCOMPARE(dialogs->messages.last(), QStringLiteral("Uz to je hotove."));
    QCOMPARE(readFile(path(QStringLiteral("texty.txt"))).size(), qsizetype(textBoxBytes + 2));
}

// The program killed while it writes: what was on disk before stays whole.
void TestSurvives::killedDuringSave()
{
    QVERIFY(writeFile(path(QStringLiteral("texty.txt")), "stary text\r\n"));
    QVERIFY(writeFile(path(QStringLiteral("temxyzbg.hex")), "stary obraz\r\n"));
    QVERIFY(
        writeFile(path(QStringLiteral("in.txt")), QByteArray(98, 'v').append("\r\n").repeated(200 * 1024)));

    QProcess saver;
    saver.setWorkingDirectory(dir->path());
    saver.start(QStringLiteral(SAVE_HELPER_PATH), {QStringLiteral("in.txt")});
    QVERIFY(saver.waitForStarted());
    QVERIFY(saver.waitForReadyRead(60000)); // "loaded": the Save starts now
    // The new files are written unnamed until they take the old ones' place, so watch for the
    // moment the program holds a file open in the folder.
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

    QCOMPARE(readFile(path(QStringLiteral("texty.txt"))), QByteArray("stary text\r\n"));
    QCOMPARE(readFile(path(QStringLiteral("temxyzbg.hex"))), QByteArray("stary obraz\r\n"));
}

// The input checks keep such characters out; should one get past them, Save refuses rather than
// write the text changed.
void TestSurvives::characterWithoutByteIsNotSaved()
{
    QVERIFY(writeFile(path(QStringLiteral("texty.txt")), "stary text\r\n"));
    form->Richedit1->insertPlainText(QString::fromUtf8("Tokio 東京"));

    form->Save1Click();

    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().startsWith(QLatin1String("Cannot save")),
             qPrintable(dialogs->messages.first()));
    QVERIFY(form->isEnabled());
    QCOMPARE(readFile(path(QStringLiteral("texty.txt"))), QByteArray("stary text\r\n"));
    QVERIFY(!QFile::exists(path(QStringLiteral("temxyzbg.hex"))));
    QCOMPARE(form->Richedit1->toPlainText(), QString::fromUtf8("Tokio 東京"));
}

QTEST_MAIN(TestSurvives)
#include "tst_survives.moc"
