// SPDX-License-Identifier: MIT
// The recovery copy: what a killed, crashed or exited run leaves unsaved comes back at the next
// start in the same folder, a copy that cannot be trusted is set aside, and one folder has one
// running Zbornik. The runs that are killed are helper processes on the program's start-up path.

#include "AcceptQuestion.h"
#include "AppData.h"
#include "Cp1250.h"
#include "FakeDialogs.h"
#include "FilePair.h"
#include "FolderLock.h"
#include "PairIntent.h"
#include "QuestionFixture.h"
#include "Recovery.h"
#include "RecoveryKeeper.h"
#include "SetModel.h"
#include "SetOverview.h"
#include "StartUp.h"
#include "TestFiles.h"
#include "TextBox.h"
#include "ToolRun.h"
#include "Unit6.h"

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

using namespace testfiles;
using questions::records;
using toolrun::Run;
using zbornik::kHexFileName;
using zbornik::kTextFileName;

namespace {

// Waits until a helper has printed "done", or has ended without it.
bool waitForDone(QProcess *helper)
{
    QByteArray output;
    return QTest::qWaitFor(
               [&] {
                   output += helper->readAllStandardOutput();
                   return output.contains("done\n") || helper->state() != QProcess::Running;
               },
               60000) &&
           output.contains("done\n");
}

// A Save a kill cut short between its two renames: the old pair in place, the new pair written
// beside it (the text whole or cut at 20 bytes) and the record of the renames.
bool plantCutSave(const QString &folder, const QByteArray &newText, bool textWhole)
{
    const QString hexPath = QDir(folder).filePath(kHexFileName);
    const QString textPath = QDir(folder).filePath(kTextFileName);
    const QByteArray newHex = "novy obraz\r\n";
    const auto pending = [](const QString &temp, const QString &target, const QByteArray &bytes) {
        return zbornik::PairMove{temp, target, QString(), bytes.size(),
                                 QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
    };
    const zbornik::PairIntent intent{
        pending(zbornik::newFileBeside(hexPath, "hexTag123456"), hexPath, newHex),
        pending(zbornik::newFileBeside(textPath, "textTag12345"), textPath, newText)};
    return writeFile(hexPath, "stary obraz\r\n") && writeFile(textPath, "stary text\r\n") &&
           writeFile(intent.hex.temp, newHex) &&
           writeFile(intent.text.temp, textWhole ? newText : newText.left(20)) &&
           writeFile(zbornik::pairIntentPath(folder), zbornik::toRecord(intent));
}

const QRegularExpression kWhen(QStringLiteral(" z \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d\\. "));

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void killedThenYes_data();
    void killedThenYes();
    void killedThenNo();
    void exitThenStart();
    void untrustedCopy_data();
    void untrustedCopy();
    void saveRemovesCopy();
    void interruptedSaveAndCopy_data();
    void interruptedSaveAndCopy();
    void killWhileWriting();
    void savedThenUnsavedThenKilled();
    void killedAtEveryStepOfSave_data();
    void killedAtEveryStepOfSave();
    void stoppedAfterHandEdit_data();
    void stoppedAfterHandEdit();
    void killedDuringImport_data();
    void killedDuringImport();
    void killedWithQuestionBegun_data();
    void killedWithQuestionBegun();
    void olderCopyRead_data();
    void olderCopyRead();
    void interruptedSaveKeepsQuestionBegun();
    void killedInSaveWithQuestionBegun();
    void correctionKeepsQuestionBegun();
    void failedSaveThenStopped();
    void failedSaveKilledThenYes();
    void failedSaveKilledThenStarted();
    void moveKeptByTheCopy();
    void secondInstanceRefused();
    void staleLockTakenOver();
    void secondWindow_data();
    void secondWindow();
    void folderHeldBy_data();
    void folderHeldBy();
    void strangerHoldsFolder();
    void startedTogether_data();
    void startedTogether();
    void copyFoundAfterRename();
    void copyTakenOverUnderItsNewName_data();
    void copyTakenOverUnderItsNewName();
    void windows1250Folders();
    void unusableDataFolder_data();
    void unusableDataFolder();
    void notRegularAtDataPaths_data();
    void notRegularAtDataPaths();
    void forgedPairRecord();
    void plantedNewFileInStickyFolder();
    void relativeXdgDataHomeIgnored();

private:
    QProcess *start(const QStringList &arguments);
    // The next start() runs there, with that environment, as that user (root only), once.
    QString nextFolder;
    std::optional<QProcessEnvironment> nextEnvironment;
    std::optional<uid_t> nextUser;
    Run finish(QProcess *helper);
    Run run(const QStringList &arguments) { return finish(start(arguments)); }
    // Starts a helper that accepts `count` questions and waits, then kills it with SIGKILL.
    void acceptAndKill(int count);

    QString recoveryPath() const { return zbornik::RecoveryFile(dir->path()).path(); }
    // Whether this process could take the folder's lock now, the lock released again at once.
    bool folderFree() const
    {
        zbornik::FolderLock lock(QFile::encodeName(dir->path()));
        return lock.take() == zbornik::FolderLock::Result::Held;
    }
    QStringList setAsideCopies() const
    {
        const QString name = QFileInfo(recoveryPath()).fileName();
        return QDir(zbornik::appDataFolder())
            .entryList({name + QStringLiteral(".*")}, QDir::Files | QDir::System, QDir::Name);
    }
    std::optional<zbornik::UnsavedWork> readCopy(const QString &path) const
    {
        QString fault;
        auto work = zbornik::decodeRecovery(readFile(path), &fault);
        if (!work)
            qWarning("%s: %s", qPrintable(path), qPrintable(fault));
        return work;
    }

    std::unique_ptr<ScratchCurrentDir> dir;
    std::vector<std::unique_ptr<QProcess>> helpers;
};

void TestRecovery::initTestCase()
{
    // The folder the real program and the helper keep their copies in.
    QCoreApplication::setApplicationName(QStringLiteral("zbornik"));
    QVERIFY(!zbornik::appDataFolder().isEmpty());
    QVERIFY(zbornik::appDataFolder().startsWith(QDir::homePath() + QLatin1Char('/')));
}

void TestRecovery::init()
{
    dir = std::make_unique<ScratchCurrentDir>();
    QVERIFY(dir->isValid());
}

void TestRecovery::cleanup()
{
    for (auto &helper : helpers) {
        helper->kill();
        helper->waitForFinished(5000);
    }
    helpers.clear();
    QFile::remove(recoveryPath());
    for (const QString &copy : setAsideCopies())
        QFile::remove(QDir(zbornik::appDataFolder()).filePath(copy));
    dir.reset();
}

QProcess *TestRecovery::start(const QStringList &arguments)
{
    auto helper = std::make_unique<QProcess>();
    helper->setWorkingDirectory(nextFolder.isEmpty() ? dir->path() : std::exchange(nextFolder, QString()));
    if (nextEnvironment)
        helper->setProcessEnvironment(*std::exchange(nextEnvironment, std::nullopt));
    if (const std::optional<uid_t> user = std::exchange(nextUser, std::nullopt)) {
        helper->setChildProcessModifier([uid = *user] {
            if (::setgid(uid) != 0 || ::setuid(uid) != 0)
                ::_exit(3);
        });
    }
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper->start(QStringLiteral(RECOVERY_HELPER_PATH), arguments);
    helper->waitForStarted();
    helpers.push_back(std::move(helper));
    return helpers.back().get();
}

Run TestRecovery::finish(QProcess *helper)
{
    if (!helper->waitForFinished(60000))
        qWarning("helper did not finish");
    return toolrun::finished(*helper);
}

void TestRecovery::acceptAndKill(int count)
{
    QProcess *helper =
        start({QStringLiteral("yes"), QString::number(count), QStringLiteral("1"), QStringLiteral("wait")});
    QVERIFY(waitForDone(helper));
    QCOMPARE(helper->state(), QProcess::Running);
    helper->kill();
    QVERIFY(helper->waitForFinished(10000));
    QCOMPARE(helper->exitStatus(), QProcess::CrashExit);
    QVERIFY(folderFree()); // the kernel took the killed run's lock away
}

void TestRecovery::killedThenYes_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("started"); // QuestionNumber, SeriesNumber and Label1 after the Yes
    QTest::addColumn<QString>("ended");   // the same after the new questions
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("three, then one more")
        << 3 << 1 << QStringLiteral("Nasli sa 3 neulozene otazky")
        << QStringLiteral("4 1 Stvrta otazka za 3000 SK") << QStringLiteral("5 1 Piata otazka za 5000 SK")
        << QStringList{QStringLiteral("Uz to je hotove.")};
    QTest::newRow("fourteen, then two more across a series")
        << 14 << 2 << QStringLiteral("Naslo sa 14 neulozenych otazok")
        << QStringLiteral("15 1 Patnasta otazka za 5000000 SK")
        << QStringLiteral("2 2 Druha otazka za 1000 SK")
        << QStringList{QStringLiteral("Uz je 2 seria zlatovky"), QStringLiteral("Uz to je hotove.")};
    QTest::newRow("one") << 1 << 0 << QStringLiteral("Nasla sa 1 neulozena otazka")
                         << QStringLiteral("2 1 Druha otazka za 1000 SK")
                         << QStringLiteral("2 1 Druha otazka za 1000 SK")
                         << QStringList{QStringLiteral("Uz to je hotove.")};
}

void TestRecovery::killedThenYes()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, question);
    QFETCH(QString, started);
    QFETCH(QString, ended);
    QFETCH(QStringList, messages);
    acceptAndKill(before);
    QVERIFY(QFileInfo::exists(recoveryPath()));

    const Run second = run(
        {QStringLiteral("yes"), QString::number(after), QString::number(before + 1), QStringLiteral("save")});

    QCOMPARE(second.exitCode, 0);
    const QStringList asked = second.linesStarting(QStringLiteral("asked: "));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().startsWith(question + QStringLiteral(" z ")), qPrintable(asked.first()));
    QVERIFY2(asked.first().contains(kWhen) && asked.first().endsWith(QLatin1String("?")),
             qPrintable(asked.first()));
    QCOMPARE(second.linesStarting(QStringLiteral("started: ")), QStringList{started});
    QCOMPARE(second.linesStarting(QStringLiteral("accepted: ")), QStringList{ended});
    QCOMPARE(second.linesStarting(QStringLiteral("message: ")), messages);

    // One line, every record once, in order, exactly as if the first run had never stopped.
    const QByteArray expected = records(1, before + after) + "\r\n";
    QCOMPARE(readFile(dir->filePath(kTextFileName)), expected);
    QCOMPARE(imageFromHex(readFile(dir->filePath(kHexFileName))), imageOf(expected));
    QVERIFY(!QFileInfo::exists(recoveryPath())); // the Save wrote everything
    QVERIFY(setAsideCopies().isEmpty());
    QVERIFY(folderFree()); // an ordinary end gives the folder back
    QVERIFY(!QFileInfo::exists(dir->filePath(QFileInfo(recoveryPath()).fileName())));
}

void TestRecovery::killedThenNo()
{
    acceptAndKill(3);

    const Run second =
        run({QStringLiteral("no"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("save")});

    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.linesStarting(QStringLiteral("asked: ")).size(), 1);
    QCOMPARE(second.linesStarting(QStringLiteral("started: ")),
             QStringList{QStringLiteral("1 1 Prva otazka za 500 SK")});
    QCOMPARE(readFile(dir->filePath(kTextFileName)), QByteArray("\r\n")); // nothing restored
    QVERIFY(!QFileInfo::exists(recoveryPath()));

    const QStringList aside = setAsideCopies();
    QCOMPARE(aside.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("\\.recovery\\.\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d$"))
                 .match(aside.first())
                 .hasMatch(),
             qPrintable(aside.first()));
    const auto work = readCopy(QDir(zbornik::appDataFolder()).filePath(aside.first()));
    QVERIFY(work);
    QCOMPARE(work->records, (QList<QByteArray>{records(1, 1), records(2, 1), records(3, 1)}));
    QCOMPARE(work->questionNumber, 4);
    QCOMPARE(work->seriesNumber, 1);
    QCOMPARE(work->folder, QDir(dir->path()).canonicalPath());

    // A copy set aside is not offered again.
    const Run third =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("exit")});
    QCOMPARE(third.exitCode, 0);
    QVERIFY(third.linesStarting(QStringLiteral("asked: ")).isEmpty());
    QCOMPARE(setAsideCopies(), aside);
}

void TestRecovery::exitThenStart()
{
    const Run first =
        run({QStringLiteral("yes"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("exit")});
    QCOMPARE(first.exitCode, 0);
    QVERIFY(first.linesStarting(QStringLiteral("message: ")).isEmpty()); // Exit asks nothing
    QVERIFY(first.linesStarting(QStringLiteral("asked: ")).isEmpty());

    const Run second =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("save")});
    const QStringList asked = second.linesStarting(QStringLiteral("asked: "));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().startsWith(QLatin1String("Nasli sa 2 neulozene otazky z ")),
             qPrintable(asked.first()));
    QCOMPARE(readFile(dir->filePath(kTextFileName)), records(1, 2) + "\r\n");
}

void TestRecovery::untrustedCopy_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");

    QTest::newRow("cut in the middle") << QStringLiteral("cut") << QStringLiteral("je poskodeny");
    QTest::newRow("last byte missing") << QStringLiteral("chop") << QStringLiteral("je poskodeny");
    QTest::newRow("one letter changed: wrong checksum")
        << QStringLiteral("letter") << QStringLiteral("je poskodeny");
    QTest::newRow("from another folder")
        << QStringLiteral("foreign") << QStringLiteral("patri inemu priecinku (/niekde/inde)");
    QTest::newRow("not a recovery copy") << QStringLiteral("text") << QStringLiteral("nie je subor Zbornika");
    QTest::newRow("empty") << QStringLiteral("empty") << QStringLiteral("nie je subor Zbornika");
    // Whole copies, checksum and all, with what no accept writes: each would land in texty.txt.
    QTest::newRow("a record holding CR LF")
        << QStringLiteral("crlf") << QStringLiteral("ma otazku 2 so zalomenim riadku");
    QTest::newRow("a record of 1 MB")
        << QStringLiteral("huge") << QStringLiteral("ma otazku 2 s dlzkou 1048576 bajtov");
    QTest::newRow("a record too short")
        << QStringLiteral("short") << QStringLiteral("ma otazku 2 s dlzkou 146 bajtov");
    QTest::newRow("series 2147483647")
        << QStringLiteral("series") << QStringLiteral("ma nemozne cislo serie 2147483647");
    // The entry fields as no field holds them: restored, they would reach the next record.
    QTest::newRow("Edit1 of 65 characters")
        << QStringLiteral("long field") << QStringLiteral("ma pole Edit1 s dlzkou 65 znakov");
    QTest::newRow("a letter in Edit9")
        << QStringLiteral("letter in percent") << QStringLiteral("ma v poli Edit9 iny znak nez cislicu");
    QTest::newRow("Edit6 holding CR LF")
        << QStringLiteral("field crlf") << QStringLiteral("ma pole Edit6 so zalomenim riadku");
}

void TestRecovery::untrustedCopy()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    zbornik::UnsavedWork written;
    written.folder = damage == QLatin1String("foreign") ? QStringLiteral("/niekde/inde")
                                                        : QDir(dir->path()).canonicalPath();
    written.questionNumber = 3;
    written.seriesNumber = 1;
    written.written = QDateTime::currentDateTimeUtc();
    written.records = {records(1, 1), records(2, 1)};
    if (damage == QLatin1String("crlf"))
        written.records[1].replace(20, 2, "\r\n");
    else if (damage == QLatin1String("huge"))
        written.records[1] = QByteArray(1024 * 1024, 'a');
    else if (damage == QLatin1String("short"))
        written.records[1] = written.records[1].left(146);
    else if (damage == QLatin1String("series"))
        written.seriesNumber = 2147483647;
    if (damage.contains(QLatin1String("field")) || damage.contains(QLatin1String("percent"))) {
        zbornik::EntryStash entry;
        entry.fields = {"Otazka", "a)", "b)", "c)", "d)", "", "10", "20", "30", "40"};
        if (damage == QLatin1String("long field"))
            entry.fields[0] = QByteArray(65, 'x');
        else if (damage == QLatin1String("letter in percent"))
            entry.fields[8] = "3o";
        else
            entry.fields[5] = "Volaj\r\nmi";
        written.entry = entry;
    }
    QByteArray bytes = zbornik::encodeRecovery(written);
    if (damage == QLatin1String("cut"))
        bytes.truncate(bytes.size() / 2);
    else if (damage == QLatin1String("chop"))
        bytes.chop(1);
    else if (damage == QLatin1String("letter"))
        bytes[bytes.indexOf("Otazka cislo 2") + 7] = 'K';
    else if (damage == QLatin1String("text"))
        bytes = "texty\r\n";
    else if (damage == QLatin1String("empty"))
        bytes.clear();
    QVERIFY(writeFile(recoveryPath(), bytes));
    FakeDialogs dialogs;
    TForm1 form;

    zbornik::offerRecovery(form);

    QVERIFY(dialogs.questions.isEmpty());
    QCOMPARE(dialogs.messages.size(), 1);
    const QString message = dialogs.messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("Subor s neulozenymi otazkami sa neda pouzit: ") + reason +
                                QLatin1Char('.')),
             qPrintable(message));
    QVERIFY(!QFileInfo::exists(recoveryPath()));
    const QStringList aside = setAsideCopies();
    QCOMPARE(aside.size(), 1);
    const QString asidePath = QDir(zbornik::appDataFolder()).filePath(aside.first());
    QVERIFY2(message.contains(asidePath), qPrintable(message));
    QCOMPARE(readFile(asidePath), bytes); // set aside untouched

    // The program starts as if there had been no copy, and keeps one of its own.
    QVERIFY(PendingBlock.isEmpty());
    QCOMPARE(QuestionNumber, 1);
    QCOMPARE(form.Label1->text(), QStringLiteral("Prva otazka za 500 SK"));
    questions::acceptQuestion(form, 1);
    form.recovery()->waitForDisk();
    const auto work = readCopy(recoveryPath());
    QVERIFY(work);
    QCOMPARE(work->records, QList<QByteArray>{records(1, 1)});
}

void TestRecovery::interruptedSaveAndCopy_data()
{
    QTest::addColumn<bool>("textWhole");
    QTest::newRow("Save finished at start: its questions are not offered again") << true;
    QTest::newRow("Save taken back at start: its questions are offered") << false;
}

// A kill between the two renames leaves the recovery copy beside the half-done pair. When the
// next start finishes that Save, texty.txt holds every question of the copy: offering them back
// as well would put them into the set twice.
void TestRecovery::interruptedSaveAndCopy()
{
    QFETCH(bool, textWhole);
    const QString folder = QDir(dir->path()).canonicalPath();
    const QString textPath = QDir(folder).filePath(kTextFileName);
    const QByteArray newText = "stary text\r\n" + records(1, 2) + "\r\n";
    QVERIFY(plantCutSave(folder, newText, textWhole));

    zbornik::UnsavedWork unsaved;
    unsaved.folder = folder;
    unsaved.questionNumber = 3;
    unsaved.seriesNumber = 1;
    unsaved.written = QDateTime::currentDateTimeUtc();
    unsaved.records = {records(1, 1), records(2, 1)};
    QVERIFY(writeFile(recoveryPath(), zbornik::encodeRecovery(unsaved)));

    FakeDialogs dialogs;
    dialogs.answer = true;
    TForm1 form;
    zbornik::finishInterruptedSave(form);
    zbornik::offerRecovery(form);

    QCOMPARE(dialogs.messages.size(), 1);
    if (textWhole) {
        QVERIFY2(dialogs.messages.first().startsWith(QStringLiteral("Prerusene ukladanie je dokoncene")),
                 qPrintable(dialogs.messages.first()));
        QCOMPARE(readFile(textPath), newText);
        QVERIFY(dialogs.questions.isEmpty());
        QVERIFY(PendingBlock.isEmpty());
        QCOMPARE(setAsideCopies().size(), 1); // set aside, not deleted
    } else {
        QVERIFY2(dialogs.messages.first().startsWith(QStringLiteral("Prerusene ukladanie je zrusene")),
                 qPrintable(dialogs.messages.first()));
        QCOMPARE(readFile(textPath), QByteArray("stary text\r\n"));
        QCOMPARE(dialogs.questions.size(), 1);
        QCOMPARE(PendingBlock, records(1, 2));
    }
    form.recovery()->waitForDisk();
}

void TestRecovery::saveRemovesCopy()
{
    FakeDialogs dialogs;
    TForm1 form;
    zbornik::offerRecovery(form);
    QVERIFY(!QFileInfo::exists(recoveryPath())); // nothing accepted, nothing kept
    questions::acceptQuestion(form, 1);
    questions::acceptQuestion(form, 2);
    form.recovery()->waitForDisk();
    QVERIFY(dialogs.messages.isEmpty());
    auto work = readCopy(recoveryPath());
    QVERIFY(work);
    QCOMPARE(work->records.join(), records(1, 2));
    QCOMPARE(work->questionNumber, 3);

    // A Save that fails leaves the copy as it was.
    const QByteArray copy = readFile(recoveryPath());
    QVERIFY(QDir().mkdir(dir->filePath(kTextFileName)));
    form.Save1Click();
    form.recovery()->waitForDisk();
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.messages.first().startsWith(QLatin1String("Cannot create file")));
    QCOMPARE(readFile(recoveryPath()), copy);

    // One that writes every accepted question removes it.
    QVERIFY(QDir().rmdir(dir->filePath(kTextFileName)));
    dialogs.messages.clear();
    form.Save1Click();
    form.recovery()->waitForDisk();
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Uz to je hotove.")});
    QCOMPARE(readFile(dir->filePath(kTextFileName)), records(1, 2) + "\r\n");
    QVERIFY(!QFileInfo::exists(recoveryPath()));

    // From then on the copy holds only what was accepted since.
    questions::acceptQuestion(form, 3);
    form.recovery()->waitForDisk();
    work = readCopy(recoveryPath());
    QVERIFY(work);
    QCOMPARE(work->records, QList<QByteArray>{records(3, 1)});
    QCOMPARE(work->questionNumber, 4);
    QVERIFY(setAsideCopies().isEmpty());
}

// The kills come at random moments: the seed is printed, and ZBORNIK_KILL_SEED=N gives the same
// moments again.
void TestRecovery::killWhileWriting()
{
    bool given = false;
    const quint32 asked = qgetenv("ZBORNIK_KILL_SEED").toUInt(&given);
    const quint32 used = given ? asked : QRandomGenerator::system()->generate();
    QRandomGenerator moments(used);
    qInfo("killWhileWriting: seed %u (ZBORNIK_KILL_SEED=%u runs these kills again)", used, used);
    for (int round = 0; round < 20; ++round) {
        QFile::remove(recoveryPath());
        QProcess *helper = start(
            {QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("forever")});
        QByteArray output;
        QVERIFY(QTest::qWaitFor(
            [&] {
                output += helper->readAllStandardOutput();
                return output.contains("accepted 1\n") || helper->state() != QProcess::Running;
            },
            60000));
        // It accepts and writes without pause: a kill at a random moment falls mostly in a write.
        QTest::qWait(int(moments.bounded(40)));
        helper->kill();
        QVERIFY(helper->waitForFinished(10000));
        QCOMPARE(helper->exitStatus(), QProcess::CrashExit);
        output += helper->readAllStandardOutput();

        int last = 0; // accepted before the kill
        for (const QByteArray &line : output.split('\n')) {
            if (line.startsWith("accepted "))
                last = line.mid(9).toInt();
        }
        QVERIFY(last > 0);
        const auto work = readCopy(recoveryPath());
        QVERIFY2(work, qPrintable(QStringLiteral("seed %1, round %2").arg(used).arg(round)));
        // A copy overtaken by a newer one before its turn is never written: any whole copy up to
        // the one being written when the kill came.
        const int held = int(work->records.size());
        QVERIFY2(held >= 1 && held <= last + 1,
                 qPrintable(QStringLiteral("seed %1, round %2: %3 records, %4 announced")
                                .arg(used)
                                .arg(round)
                                .arg(held)
                                .arg(last)));
        QVERIFY2(work->records.join() == records(1, held),
                 qPrintable(QStringLiteral("seed %1, round %2: not the first %3 records")
                                .arg(used)
                                .arg(round)
                                .arg(held)));
    }
}

// Three saved and two not: the start brings back both texty.txt in the text box and the two, so
// that the Save after it writes what the killed run's next Save would have.
void TestRecovery::savedThenUnsavedThenKilled()
{
    QProcess *first = start({QStringLiteral("yes"), QStringLiteral("3"), QStringLiteral("1"),
                             QStringLiteral("savewait"), QStringLiteral("2")});
    QVERIFY(waitForDone(first));
    first->kill();
    QVERIFY(first->waitForFinished(10000));
    const QByteArray saved = records(1, 3) + "\r\n";
    QCOMPARE(readFile(dir->filePath(kTextFileName)), saved);

    const Run second =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("6"), QStringLiteral("save")});

    QCOMPARE(second.exitCode, 0);
    const QStringList asked = second.linesStarting(QStringLiteral("asked: "));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().startsWith(QLatin1String("Nasli sa 2 neulozene otazky z ")),
             qPrintable(asked.first()));
    QVERIFY(second.linesStarting(QStringLiteral("asked3: ")).isEmpty()); // texty.txt is the one it knew
    const QByteArray expected = saved + records(4, 2) + "\r\n";
    QCOMPARE(readFile(dir->filePath(kTextFileName)), expected);
    QCOMPARE(imageFromHex(readFile(dir->filePath(kHexFileName))), imageOf(expected));
    QVERIFY(!QFileInfo::exists(recoveryPath()));
}

void TestRecovery::killedAtEveryStepOfSave_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("new files written") << int(zbornik::SaveStep::NewFilesWritten);
    QTest::newRow("old image kept") << int(zbornik::SaveStep::OldKept);
    QTest::newRow("record written") << int(zbornik::SaveStep::RecordWritten);
    QTest::newRow("image in place") << int(zbornik::SaveStep::ImageInPlace);
    QTest::newRow("text in place") << int(zbornik::SaveStep::TextInPlace);
    QTest::newRow("copy settled") << int(zbornik::SaveStep::Settled);
    QTest::newRow("record removed") << int(zbornik::SaveStep::RecordRemoved);
    QTest::newRow("Save returned") << 7;
}

// Two saved, two more, and a kill in the Save of those: at the next start each of the two is in
// texty.txt or offered, never both and never neither, and after Yes and a Save each of the four
// is in texty.txt once.
void TestRecovery::killedAtEveryStepOfSave()
{
    QFETCH(int, step);
    QProcess *first = start({QStringLiteral("yes"), QStringLiteral("2"), QStringLiteral("1"),
                             QStringLiteral("killat"), QString::number(step)});
    QVERIFY(first->waitForFinished(60000));
    QCOMPARE(first->exitStatus(), QProcess::CrashExit);
    const QByteArray before = records(1, 2) + "\r\n";
    const QByteArray after = before + records(3, 2) + "\r\n";

    const Run second =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("save")});

    QCOMPARE(second.exitCode, 0);
    const QStringList asked = second.linesStarting(QStringLiteral("asked: "));
    const QStringList asked3 = second.linesStarting(QStringLiteral("asked3: "));
    const QByteArray text = readFile(dir->filePath(kTextFileName));
    const QString offered = QStringLiteral(
        "V tomto priecinku je sada s 4 otazkami. Nacitat ju a cislovat dalej od 5. otazky 1. serie?");
    if (asked.value(0) == offered) {
        // The start found the Save done, or finished it: texty.txt holds all four, which this
        // run never wrote; the start offers them, and after Yes the Save asks nothing and adds
        // its own empty line after them.
        QCOMPARE(asked, QStringList{offered});
        QVERIFY(asked3.isEmpty());
        QCOMPARE(text, after + "\r\n");
    } else {
        // The Save was taken back: the two are offered, and the Save after Yes is the killed one's.
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(QLatin1String("Nasli sa 2 neulozene otazky z ")),
                 qPrintable(asked.first()));
        QVERIFY(asked3.isEmpty());
        QCOMPARE(text, after);
    }
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(text.count(questions::questionRecord(n)), 1);
    QCOMPARE(imageFromHex(readFile(dir->filePath(kHexFileName))), imageOf(text));
    QVERIFY(!QFileInfo::exists(recoveryPath()));
}

void TestRecovery::stoppedAfterHandEdit_data()
{
    QTest::addColumn<bool>("exits");
    QTest::newRow("killed once the copy has it") << false;
    // Exit comes before the copy's 2 s are up: the copy is written on the way out.
    QTest::newRow("Exit at once") << true;
}

// A line typed into the text box after the last Save is in the copy within 2 s, or at once on
// Exit, and back after Yes, so the next Save writes it.
void TestRecovery::stoppedAfterHandEdit()
{
    QFETCH(bool, exits);
    if (exits) {
        const Run first = run({QStringLiteral("yes"), QStringLiteral("2"), QStringLiteral("1"),
                               QStringLiteral("editexit"), QStringLiteral("1")});
        QCOMPARE(first.exitCode, 0);
    } else {
        QProcess *first = start({QStringLiteral("yes"), QStringLiteral("2"), QStringLiteral("1"),
                                 QStringLiteral("edit"), QStringLiteral("1")});
        QVERIFY(waitForDone(first));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto work = zbornik::decodeRecovery(readFile(recoveryPath()), nullptr);
                return work && work->textBox;
            },
            10000));
        first->kill();
        QVERIFY(first->waitForFinished(10000));
    }
    const QByteArray saved = records(1, 2) + "\r\n";
    QCOMPARE(readFile(dir->filePath(kTextFileName)), saved);

    const Run second =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("save")});

    QCOMPARE(second.exitCode, 0);
    const QStringList asked = second.linesStarting(QStringLiteral("asked: "));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().startsWith(QLatin1String("Nasiel sa neulozeny zmeneny text z ")),
             qPrintable(asked.first()));
    QVERIFY(second.linesStarting(QStringLiteral("asked3: ")).isEmpty());
    const QByteArray text = readFile(dir->filePath(kTextFileName));
    // Exactly what the killed run's next Save would have written: no empty line of a first Save.
    QCOMPARE(text, "Rucna poznamka 1\r\n" + saved);
    QCOMPARE(imageFromHex(readFile(dir->filePath(kHexFileName))), imageOf(text));
}

// A Save whose files fail still puts its line into the text box. The copy keeps that text box and
// says the line is there, so that the Save after Yes does not add the same records again.
void TestRecovery::killedDuringImport_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("offered"); // the questions the next start offers: 3 typed, 5,000 imported
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("started"); // QuestionNumber, SeriesNumber and Label1 after the Yes

    QTest::newRow("half of the rows in")
        << QStringLiteral("importhalf") << 3 << QStringLiteral("Nasli sa 3 neulozene otazky")
        << QStringLiteral("4 1 Stvrta otazka za 3000 SK");
    QTest::newRow("every row in, the import not ended")
        << QStringLiteral("importend") << 3 << QStringLiteral("Nasli sa 3 neulozene otazky")
        << QStringLiteral("4 1 Stvrta otazka za 3000 SK");
    // 5,003 questions: 333 whole series and 8 of the next.
    QTest::newRow("the import ended")
        << QStringLiteral("import") << 5003 << QStringLiteral("Naslo sa 5003 neulozenych otazok")
        << QStringLiteral("9 334 Deviata otazka za 60000 SK");
}

// An import is all or nothing, and so is what a kill leaves of it: the next start offers the
// three typed questions alone or those with the whole file, never a part of the file as typed
// questions, and Yes brings back exactly what it offered.
void TestRecovery::killedDuringImport()
{
    QFETCH(QString, end);
    QFETCH(int, offered);
    QFETCH(QString, question);
    QFETCH(QString, started);
    QProcess *first =
        start({QStringLiteral("yes"), QStringLiteral("3"), QStringLiteral("1"), end, QStringLiteral("5000")});
    if (end == QLatin1String("import")) {
        QVERIFY(waitForDone(first));
        first->kill();
    }
    QVERIFY(first->waitForFinished(60000));
    QCOMPARE(first->exitStatus(), QProcess::CrashExit);
    const QByteArray said = first->readAllStandardOutput();
    QCOMPARE(said.contains("killed at row"), end != QLatin1String("import"));

    const Run second =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("save")});
    QCOMPARE(second.exitCode, 0);
    const QStringList asked = second.linesStarting(QStringLiteral("asked: "));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().startsWith(question + QStringLiteral(" z ")), qPrintable(asked.first()));
    QCOMPARE(second.linesStarting(QStringLiteral("started: ")), QStringList{started});
    QVERIFY(readFile(dir->filePath(kTextFileName)) == records(1, offered) + "\r\n");
    QVERIFY(!QFileInfo::exists(recoveryPath()));
}

// What the helper types, as it takes it: "Edit1=text|CheckBox2|...". Alone in a row, each field
// and each mark is kept on its own.
void TestRecovery::killedWithQuestionBegun_data()
{
    QTest::addColumn<int>("accepted"); // questions accepted before the typing
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("offer");   // the question up to " z " and its date; empty: none
    QTest::addColumn<QString>("restore"); // how the question ends

    const QString it = QStringLiteral("Obnovit ju?");
    const QString them = QStringLiteral("Obnovit ich?");
    const QString begun = QStringLiteral("Nasla sa rozpisana otazka");
    QTest::newRow("Edit1 alone, accented, more than four words")
        << 0 << QStringLiteral("Edit1=Koľko rokov trvala storočná vojna?") << true
        << QStringLiteral("Nasla sa rozpisana otazka \"Koľko rokov trvala storočná ...\"") << it;
    QTest::newRow("Edit1 alone, four words")
        << 0 << QStringLiteral("Edit1=Kto napisal Hamleta ?") << true
        << QStringLiteral("Nasla sa rozpisana otazka \"Kto napisal Hamleta ?\"") << it;
    QTest::newRow("Edit2 alone") << 0 << QStringLiteral("Edit2=a)Sto rokov") << true << begun << it;
    QTest::newRow("Edit3 alone") << 0 << QStringLiteral("Edit3=b)Sto desat") << true << begun << it;
    QTest::newRow("Edit4 alone") << 0 << QStringLiteral("Edit4=c)Dvesto") << true << begun << it;
    QTest::newRow("Edit5 alone, accented")
        << 0 << QStringLiteral("Edit5=d)Päťsto šesť") << true << begun << it;
    QTest::newRow("Edit6 alone") << 0 << QStringLiteral("Edit6=Myslim, ze sto") << true << begun << it;
    QTest::newRow("Edit7 alone") << 0 << QStringLiteral("Edit7=45") << true << begun << it;
    QTest::newRow("Edit8 alone") << 0 << QStringLiteral("Edit8=07") << true << begun << it;
    QTest::newRow("Edit9 alone") << 0 << QStringLiteral("Edit9=99") << true << begun << it;
    QTest::newRow("Edit10 alone") << 0 << QStringLiteral("Edit10=1") << true << begun << it;
    for (const char *mark : zbornik::kMarkNames)
        QTest::newRow(qPrintable(QStringLiteral("%1 alone").arg(QLatin1String(mark))))
            << 0 << QString::fromLatin1(mark) << true << begun << it;
    QTest::newRow("the correct answer set twice: the last one")
        << 0 << QStringLiteral("RadioButton1|RadioButton3") << true << begun << it;
    QTest::newRow("a whole question begun, three accepted")
        << 3
        << QStringLiteral(
               "Edit1=Kolko rokov trvala storocna vojna?|Edit2=a)sto|Edit3=b)stodesat|Edit4=c)dvesto|"
               "Edit5=d)tristo|Edit6=Asi sto|Edit7=40|Edit8=30|Edit9=20|Edit10=10|CheckBox1|"
               "CheckBox2|RadioButton2")
        << true
        << QStringLiteral(
               "Nasli sa 3 neulozene otazky a rozpisana otazka \"Kolko rokov trvala storocna ...\"")
        << them;
    QTest::newRow("one accepted, a question and two marks begun")
        << 1 << QStringLiteral("Edit1=Hlavne mesto Slovenska|CheckBox3|RadioButton4") << true
        << QStringLiteral("Nasla sa 1 neulozena otazka a rozpisana otazka \"Hlavne mesto Slovenska\"")
        << them;
    QTest::newRow("No: the fields stay empty")
        << 2 << QStringLiteral("Edit1=Kolko rokov trvala storocna vojna?|Edit8=15|CheckBox2|RadioButton1")
        << false
        << QStringLiteral(
               "Nasli sa 2 neulozene otazky a rozpisana otazka \"Kolko rokov trvala storocna ...\"")
        << them;
    // Typed and taken back: the form as it starts, nothing to keep.
    QTest::newRow("Edit1 typed and emptied, Edit2 back to a)")
        << 0 << QStringLiteral("Edit1=Kto|Edit1=|Edit2=a)x|Edit2=a)") << true << QString() << QString();
}

// A half-typed question and its marks, killed once the copy has them (at most 2 s after the last
// key): Yes brings every field and mark back exactly, beside the accepted questions; No leaves
// the form as it starts, and the copy set aside still holds what was typed.
void TestRecovery::killedWithQuestionBegun()
{
    QFETCH(int, accepted);
    QFETCH(QString, entry);
    QFETCH(bool, yes);
    QFETCH(QString, offer);
    QFETCH(QString, restore);

    // What the form should hold, read from the entry as the operator types it: each field
    // emptied and typed anew, a click on a correct answer clearing the other three.
    QStringList fields;
    for (const zbornik::FieldInfo &field : zbornik::kFieldInfo)
        fields.append(QLatin1String(field.resetText));
    std::array<bool, zbornik::kMarkCount> marks{};
    const QStringList markNames = {QStringLiteral("CheckBox1"),    QStringLiteral("CheckBox2"),
                                   QStringLiteral("CheckBox3"),    QStringLiteral("CheckBox4"),
                                   QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2"),
                                   QStringLiteral("RadioButton3"), QStringLiteral("RadioButton4")};
    for (const QString &item : entry.split(QLatin1Char('|'))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            fields[item.mid(4, equals - 4).toInt() - 1] = item.mid(equals + 1);
            continue;
        }
        const qsizetype m = markNames.indexOf(item);
        QVERIFY(m >= 0);
        if (m >= 4)
            std::fill(marks.begin() + 4, marks.end(), false);
        marks[std::size_t(m)] = !marks[std::size_t(m)];
    }

    QProcess *first = start({QStringLiteral("yes"), QString::number(accepted), QStringLiteral("1"),
                             QStringLiteral("begin"), entry});
    QVERIFY(waitForDone(first));
    if (offer.isEmpty()) {
        // Nothing to wait for: the copy's 2 s pass, and no copy comes.
        QTest::qWait(3000);
        QVERIFY(!QFileInfo::exists(recoveryPath()));
    } else {
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto work = zbornik::decodeRecovery(readFile(recoveryPath()), nullptr);
                return work && work->entry;
            },
            20000));
    }
    first->kill();
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitStatus(), QProcess::CrashExit);

    const Run second = run({yes ? QStringLiteral("yes") : QStringLiteral("no"), QStringLiteral("0"),
                            QString::number(accepted + 1), QStringLiteral("show"), QStringLiteral("-")});

    QCOMPARE(second.exitCode, 0);
    const QStringList asked = second.linesStarting(QStringLiteral("asked: "));
    if (offer.isEmpty()) {
        QCOMPARE(asked, QStringList());
    } else {
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(offer + QStringLiteral(" z ")), qPrintable(asked.first()));
        QVERIFY2(asked.first().contains(kWhen) && asked.first().endsWith(QLatin1Char(' ') + restore),
                 qPrintable(asked.first()));
    }
    QStringList fieldLines, markLines;
    for (int f = 0; f < zbornik::kFieldCount; ++f) {
        const QString name = QStringLiteral("Edit%1").arg(f + 1);
        fieldLines.append(name + QStringLiteral(": ") +
                          (yes ? fields[f] : QLatin1String(zbornik::kFieldInfo[std::size_t(f)].resetText)));
    }
    for (int m = 0; m < zbornik::kMarkCount; ++m)
        markLines.append(markNames[m] + QStringLiteral(": ") + (yes && marks[std::size_t(m)] ? u'1' : u'0'));
    QCOMPARE(second.linesStarting(QStringLiteral("field ")), fieldLines);
    QCOMPARE(second.linesStarting(QStringLiteral("mark ")), markLines);

    // The Save writes the accepted questions once; what is begun in the fields is in no file and
    // stays in the copy, alone.
    QCOMPARE(readFile(dir->filePath(kTextFileName)), (yes ? records(1, accepted) : QByteArray()) + "\r\n");
    const auto typed = [&](const zbornik::EntryStash &kept) {
        for (int f = 0; f < zbornik::kFieldCount; ++f) {
            if (zbornik::fromCp1250(kept.fields[std::size_t(f)]) != fields[f])
                return false;
        }
        return kept.marks == marks;
    };
    if (yes && !offer.isEmpty()) {
        const auto work = readCopy(recoveryPath());
        QVERIFY(work);
        QVERIFY(work->records.isEmpty());
        QVERIFY(!work->textBox);
        QVERIFY(work->entry && typed(*work->entry));
    } else {
        QVERIFY(!QFileInfo::exists(recoveryPath()));
    }
    if (!yes) {
        const QStringList aside = setAsideCopies();
        QCOMPARE(aside.size(), 1);
        const auto work = readCopy(QDir(zbornik::appDataFolder()).filePath(aside.first()));
        QVERIFY(work);
        QCOMPARE(work->records.join(), records(1, accepted));
        QVERIFY(work->entry && typed(*work->entry));
    }
}

// A copy written before copies kept the entry fields (format 1: the records alone; 2: with the
// texty.txt the run knew and its text box), made here byte by byte as those builds wrote it.
void TestRecovery::olderCopyRead_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("format 1") << 1;
    QTest::newRow("format 2") << 2;
}

void TestRecovery::olderCopyRead()
{
    QFETCH(int, version);
    const QString folder = QDir(dir->path()).canonicalPath();
    QByteArray bytes = "ZBORNIK RECOVERY\n";
    {
        QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(version) << folder << qint32(3) << qint32(1)
            << qint64(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch()) << quint32(2) << records(1, 1)
            << records(2, 1);
        if (version == 2)
            out << QByteArray() << true << QByteArray("Rucna poznamka\r\n") << false << qint64(0);
    }
    bytes.append(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    QVERIFY(writeFile(recoveryPath(), bytes));
    FakeDialogs dialogs;
    dialogs.answer = true;
    TForm1 form;

    zbornik::offerRecovery(form);

    QCOMPARE(dialogs.messages, QStringList());
    QCOMPARE(dialogs.questions.size(), 1);
    const QString offer = version == 1 ? QStringLiteral("Nasli sa 2 neulozene otazky z ")
                                       : QStringLiteral("Nasli sa 2 neulozene otazky a zmeneny text z ");
    QVERIFY2(dialogs.questions.first().startsWith(offer), qPrintable(dialogs.questions.first()));
    QCOMPARE(PendingBlock, records(1, 2));
    QCOMPARE(QuestionNumber, 3);
    QCOMPARE(form.Label1->text(), QStringLiteral("Tretia otazka za 2000 SK"));
    if (version == 2)
        QCOMPARE(form.Richedit1->content(), QByteArray("Rucna poznamka\r\n"));
    // The fields as the form starts.
    for (const zbornik::FieldInfo &field : zbornik::kFieldInfo)
        QCOMPARE(form.fieldText(zbornik::Field(&field - zbornik::kFieldInfo.data())),
                 QByteArray(field.resetText));
    for (int m = 0; m < zbornik::kMarkCount; ++m)
        QVERIFY(!form.isMarked(zbornik::Mark(m)));
}

// A kill between a Save's renames, the entry fields holding a question begun: the start finishes
// the Save and sets the copy aside, and still offers the question begun, which is in no file.
void TestRecovery::interruptedSaveKeepsQuestionBegun()
{
    const QString folder = QDir(dir->path()).canonicalPath();
    const QString textPath = QDir(folder).filePath(kTextFileName);
    const QByteArray newText = "stary text\r\n" + records(1, 2) + "\r\n";
    QVERIFY(plantCutSave(folder, newText, true));

    zbornik::UnsavedWork unsaved;
    unsaved.folder = folder;
    unsaved.questionNumber = 3;
    unsaved.seriesNumber = 1;
    unsaved.written = QDateTime::currentDateTimeUtc();
    unsaved.records = {records(1, 1), records(2, 1)};
    zbornik::EntryStash entry;
    entry.fields = {"Tretia otazka, rozpisana",
                    "a)\x9A"
                    "tyri",
                    "b)",
                    "c)",
                    "d)",
                    "",
                    "12",
                    "",
                    "",
                    ""};
    entry.marks[std::size_t(zbornik::Mark::CheckBox4)] = true;
    unsaved.entry = entry;
    QVERIFY(writeFile(recoveryPath(), zbornik::encodeRecovery(unsaved)));

    FakeDialogs dialogs;
    dialogs.answer = true;
    TForm1 form;
    zbornik::finishInterruptedSave(form);
    zbornik::offerRecovery(form);

    QCOMPARE(readFile(textPath), newText);
    QCOMPARE(setAsideCopies().size(), 1); // with both questions and the entry, as the kill left it
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY2(dialogs.questions.first().startsWith(
                 QStringLiteral("Nasla sa rozpisana otazka \"Tretia otazka, rozpisana\" z ")),
             qPrintable(dialogs.questions.first()));
    // The run as that Save left it: texty.txt in the text box, the numbering after its questions,
    // nothing unsaved, and the question begun in the fields.
    QVERIFY(PendingBlock.isEmpty());
    QCOMPARE(QuestionNumber, 3);
    QCOMPARE(form.Richedit1->content(), newText);
    QCOMPARE(form.fieldText(zbornik::Field::Edit1), QByteArray("Tretia otazka, rozpisana"));
    QCOMPARE(form.Edit2->text(), QStringLiteral("a)štyri"));
    QCOMPARE(form.fieldText(zbornik::Field::Edit7), QByteArray("12"));
    QVERIFY(form.CheckBox4->isChecked());
    form.recovery()->waitForDisk();

    // Its next Save asks nothing and adds no line, as the killed run's next Save would have: no
    // question was accepted since the Save that the start finished.
    form.Save1Click();
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(dialogs.messages.last(), QStringLiteral("Uz to je hotove."));
    QCOMPARE(readFile(textPath), newText);
}

// A Save with a question begun in the fields, killed the moment its files are in place and the
// copy in step with them: the questions are in texty.txt, and the question begun, which is in
// neither file, is in the copy and offered alone.
void TestRecovery::killedInSaveWithQuestionBegun()
{
    QProcess *first =
        start({QStringLiteral("yes"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("beginsave"),
               QStringLiteral("Edit1=Kto vynasiel telefon?|RadioButton2")});
    QVERIFY(first->waitForFinished(60000));
    QCOMPARE(first->exitStatus(), QProcess::CrashExit);
    QCOMPARE(readFile(dir->filePath(kTextFileName)), records(1, 2) + "\r\n");

    const Run second = run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("3"),
                            QStringLiteral("show"), QStringLiteral("-")});

    QCOMPARE(second.exitCode, 0);
    const QStringList asked = second.linesStarting(QStringLiteral("asked: "));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(
        asked.first().startsWith(QStringLiteral("Nasla sa rozpisana otazka \"Kto vynasiel telefon?\" z ")),
        qPrintable(asked.first()));
    QCOMPARE(second.linesStarting(QStringLiteral("started: ")),
             QStringList{QStringLiteral("3 1 Tretia otazka za 2000 SK")});
    const QStringList fields = second.linesStarting(QStringLiteral("field "));
    QCOMPARE(fields.value(0), QStringLiteral("Edit1: Kto vynasiel telefon?"));
    QCOMPARE(fields.value(1), QStringLiteral("Edit2: a)"));
    QCOMPARE(second.linesStarting(QStringLiteral("mark RadioButton2: ")), QStringList{QStringLiteral("1")});
    // texty.txt was the one the killed run knew: its next Save asks nothing and adds no line.
    QVERIFY(second.linesStarting(QStringLiteral("asked3: ")).isEmpty());
    QCOMPARE(readFile(dir->filePath(kTextFileName)), records(1, 2) + "\r\n");
}

// During a correction from "Prehlad sady" the fields hold a question of the set: the copy keeps
// the operator's own question, which the fields get back after the correction.
void TestRecovery::correctionKeepsQuestionBegun()
{
    FakeDialogs dialogs;
    TForm1 form;
    zbornik::offerRecovery(form);
    questions::acceptQuestion(form, 1);
    questions::acceptQuestion(form, 2);
    form.recovery()->waitForDisk();
    form.setFieldText(zbornik::Field::Edit1, "Moja rozpisana otazka");
    form.setFieldText(zbornik::Field::Edit10, "33");
    form.CheckBox1->setChecked(true);
    form.showSetOverview();
    zbornik::SetOverview *overview = form.setOverview();
    overview->table()->setCurrentIndex(overview->model()->index(0, 0));
    overview->correctCurrent();
    QVERIFY(overview->correcting());
    QCOMPARE(form.fieldText(zbornik::Field::Edit1), questions::questionText(1)); // being corrected

    std::optional<zbornik::UnsavedWork> work;
    QVERIFY(QTest::qWaitFor(
        [&] {
            form.recovery()->waitForDisk();
            work = zbornik::decodeRecovery(readFile(recoveryPath()), nullptr);
            return work && work->entry;
        },
        20000));
    QCOMPARE(work->records.join(), records(1, 2));
    QCOMPARE(work->entry->fields[0], QByteArray("Moja rozpisana otazka"));
    QCOMPARE(work->entry->fields[1], QByteArray("a)"));
    QCOMPARE(work->entry->fields[9], QByteArray("33"));
    QCOMPARE(work->entry->marks, (std::array<bool, zbornik::kMarkCount>{true}));
    overview->cancelCorrection();
    QCOMPARE(form.fieldText(zbornik::Field::Edit1), QByteArray("Moja rozpisana otazka"));
}

void TestRecovery::failedSaveThenStopped()
{
    {
        FakeDialogs dialogs;
        TForm1 form;
        zbornik::offerRecovery(form);
        questions::acceptQuestion(form, 1);
        questions::acceptQuestion(form, 2);
        QVERIFY(QDir().mkdir(dir->filePath(kHexFileName)));
        form.Save1Click();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(form.Richedit1->content(), records(1, 2) + "\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto work = zbornik::decodeRecovery(readFile(recoveryPath()), nullptr);
                return work && work->textBox;
            }(),
            10000);
    } // ended as a killed run is: the copy stays
    QVERIFY(QDir().rmdir(dir->filePath(kHexFileName)));

    FakeDialogs dialogs;
    dialogs.answer = true;
    TForm1 form;
    zbornik::offerRecovery(form);
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY2(
        dialogs.questions.first().startsWith(QLatin1String("Nasli sa 2 neulozene otazky a zmeneny text z ")),
        qPrintable(dialogs.questions.first()));
    form.Save1Click();
    form.recovery()->waitForDisk();

    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Uz to je hotove.")});
    QCOMPARE(readFile(dir->filePath(kTextFileName)), records(1, 2) + "\r\n");
    QVERIFY(!QFileInfo::exists(recoveryPath()));
}

// A Save whose image cannot be written leaves its questions in the text box and the recovery copy
// alone; a kill then, and a Yes at the next start, must bring each of them back once: once in
// "Prehlad sady", once in the texty.txt of the next Save, beside what is accepted after.
void TestRecovery::failedSaveKilledThenYes()
{
    QVERIFY(QDir().mkdir(dir->filePath(kHexFileName)));
    QProcess *first = start({QStringLiteral("yes"), QStringLiteral("3"), QStringLiteral("1"),
                             QStringLiteral("savewait"), QStringLiteral("0")});
    QVERIFY(waitForDone(first));
    // The text box's copy follows the records' a moment later: the kill comes once it is there.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const auto work = zbornik::decodeRecovery(readFile(recoveryPath()), nullptr);
            return work && work->textBox && *work->textBox == records(1, 3) + "\r\n";
        }(),
        10000);
    QCOMPARE(first->state(), QProcess::Running);
    first->kill();
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitStatus(), QProcess::CrashExit);
    QVERIFY(!QFileInfo::exists(dir->filePath(kTextFileName)));
    QVERIFY(QDir().rmdir(dir->filePath(kHexFileName)));

    FakeDialogs dialogs;
    dialogs.answer = true;
    TForm1 form;
    zbornik::finishInterruptedSave(form);
    zbornik::offerRecovery(form);
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY2(
        dialogs.questions.first().startsWith(QLatin1String("Nasli sa 3 neulozene otazky a zmeneny text z ")),
        qPrintable(dialogs.questions.first()));
    QCOMPARE(form.Richedit1->content(), records(1, 3) + "\r\n");

    const auto listed = [&form] {
        form.showSetOverview();
        const QAbstractItemModel *model = form.setOverview()->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->data(model->index(row, zbornik::SetModel::QuestionText)).toString());
        return texts;
    };
    const auto texts = [](int count) {
        QStringList expected;
        for (int n = 1; n <= count; ++n)
            expected.append(QString::fromLatin1(questions::questionText(n)));
        return expected;
    };
    QCOMPARE(listed(), texts(3));

    // An import of two rows, and Ctrl+Z right after it, take back those two and nothing the text
    // box holds.
    QByteArray csv = "Otazka;A;B;C;D;Znamy;A %;B %;C %;D %;50:50;Spravna\r\n";
    for (int n = 4; n <= 5; ++n)
        csv += questions::questionText(n) + ";Prva;Druha;Tretia;Stvrta;Volaj mi;10;20;80;50;BD;B\r\n";
    QVERIFY(writeFile(dir->filePath(QStringLiteral("import.csv")), csv));
    dialogs.chosenCsv = dir->filePath(QStringLiteral("import.csv"));
    form.findChild<QAction *>(QStringLiteral("ImportKey"))->trigger();
    QCOMPARE(listed(), texts(5));
    form.findChild<QAction *>(QStringLiteral("TakeBackImportKey"))->trigger();
    QCOMPARE(listed(), texts(3));
    QCOMPARE(dialogs.messages.size(), 2); // the import's summary and the take-back's
    QVERIFY2(dialogs.messages.last().startsWith(QLatin1String("Import je vrateny, odobratych otazok: 2.")),
             qPrintable(dialogs.messages.last()));
    dialogs.messages.clear();

    questions::acceptQuestion(form, 4);
    QCOMPARE(listed(), texts(4));

    form.Save1Click();
    form.recovery()->waitForDisk();
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Uz to je hotove.")});
    const QByteArray expected = records(1, 3) + "\r\n" + records(4, 1) + "\r\n";
    QCOMPARE(readFile(dir->filePath(kTextFileName)), expected);
    QCOMPARE(imageFromHex(readFile(dir->filePath(kHexFileName))), imageOf(expected));
    QCOMPARE(listed(), texts(4));
    QVERIFY(!QFileInfo::exists(recoveryPath()));
}

// The same road through the program's own start: a Save whose image cannot be written, a kill,
// startUp with a Yes. Each question is then once in the overview and the strip, a correction of
// the first goes into texty.txt in its place and nowhere else, and an import and its Ctrl+Z
// take back exactly their two rows.
void TestRecovery::failedSaveKilledThenStarted()
{
    QVERIFY(QDir().mkdir(dir->filePath(kHexFileName)));
    QProcess *first = start({QStringLiteral("yes"), QStringLiteral("3"), QStringLiteral("1"),
                             QStringLiteral("savewait"), QStringLiteral("0")});
    QVERIFY(waitForDone(first));
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const auto work = zbornik::decodeRecovery(readFile(recoveryPath()), nullptr);
            return work && work->textBox && *work->textBox == records(1, 3) + "\r\n";
        }(),
        10000);
    first->kill();
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitStatus(), QProcess::CrashExit);
    QVERIFY(QDir().rmdir(dir->filePath(kHexFileName)));

    FakeDialogs dialogs;
    dialogs.answer = true;
    const zbornik::Run run = zbornik::startUp();
    QVERIFY(run.window);
    TForm1 &form = *run.window;
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY2(
        dialogs.questions.first().startsWith(QLatin1String("Nasli sa 3 neulozene otazky a zmeneny text z ")),
        qPrintable(dialogs.questions.first()));

    form.showSetOverview();
    zbornik::SetOverview *overview = form.setOverview();
    const QAbstractItemModel *model = overview->model();
    const auto listed = [&] {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->data(model->index(row, zbornik::SetModel::QuestionText)).toString());
        return texts;
    };
    const auto texts = [](std::initializer_list<QByteArray> questions) {
        QStringList expected;
        for (const QByteArray &question : questions)
            expected.append(QString::fromLatin1(question));
        return expected;
    };
    const QByteArray q1 = questions::questionText(1), q2 = questions::questionText(2),
                     q3 = questions::questionText(3);
    QCOMPARE(listed(), texts({q1, q2, q3}));
    // The strip counts the set as the overview lists it, and none of it is in the files yet.
    auto *set = form.findChild<QLabel *>(QStringLiteral("StripSet"));
    auto *status = form.findChild<QLabel *>(QStringLiteral("StripStatus"));
    QVERIFY(set && status);
    QCOMPARE(set->toolTip(), QStringLiteral("Sada: 3 otazky, 3 neulozene"));
    QCOMPARE(status->text(), QStringLiteral("Seria 1, otazka 4   Neulozene otazky: 3"));

    // The first question corrected, and saved: in its place in texty.txt, once.
    overview->table()->setCurrentIndex(model->index(0, 0));
    overview->correctCurrent();
    QVERIFY(overview->correcting());
    form.setFieldText(zbornik::Field::Edit1, "Opravena prva?");
    form.Button1->click();
    QVERIFY(!overview->correcting());
    QCOMPARE(listed(), texts({"Opravena prva?", q2, q3}));
    form.Save1Click();
    form.recovery()->waitForDisk();
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Uz to je hotove.")});
    QByteArray corrected = questions::questionRecord(1);
    corrected.replace(0, 64, "Opravena prva?" + QByteArray(64 - 14, ' '));
    const QByteArray expected = corrected + records(2, 2) + "\r\n";
    QCOMPARE(readFile(dir->filePath(kTextFileName)), expected);
    QCOMPARE(imageFromHex(readFile(dir->filePath(kHexFileName))), imageOf(expected));
    QCOMPARE(listed(), texts({"Opravena prva?", q2, q3}));
    QCOMPARE(set->toolTip(), QStringLiteral("Sada: 3 otazky"));
    QCOMPARE(status->text(), QStringLiteral("Seria 1, otazka 4   Neulozene otazky: 0"));
    QVERIFY(!QFileInfo::exists(recoveryPath()));
    dialogs.messages.clear();

    // Two rows imported, and Ctrl+Z right after: those two go, nothing else.
    QByteArray csv = "Otazka;A;B;C;D;Znamy;A %;B %;C %;D %;50:50;Spravna\r\n";
    for (int n = 4; n <= 5; ++n)
        csv += questions::questionText(n) + ";Prva;Druha;Tretia;Stvrta;Volaj mi;10;20;80;50;BD;B\r\n";
    QVERIFY(writeFile(dir->filePath(QStringLiteral("import.csv")), csv));
    dialogs.chosenCsv = dir->filePath(QStringLiteral("import.csv"));
    form.findChild<QAction *>(QStringLiteral("ImportKey"))->trigger();
    const QByteArray q4 = questions::questionText(4), q5 = questions::questionText(5);
    QCOMPARE(listed(), texts({"Opravena prva?", q2, q3, q4, q5}));
    QCOMPARE(set->toolTip(), QStringLiteral("Sada: 5 otazok, 2 neulozene"));
    QCOMPARE(status->text(), QStringLiteral("Seria 1, otazka 6   Neulozene otazky: 2"));
    form.findChild<QAction *>(QStringLiteral("TakeBackImportKey"))->trigger();
    QCOMPARE(listed(), texts({"Opravena prva?", q2, q3}));
    QCOMPARE(set->toolTip(), QStringLiteral("Sada: 3 otazky"));
    QCOMPARE(status->text(), QStringLiteral("Seria 1, otazka 4   Neulozene otazky: 0"));
    QVERIFY2(dialogs.messages.last().startsWith(QLatin1String("Import je vrateny, odobratych otazok: 2.")),
             qPrintable(dialogs.messages.last()));

    // A Save now has nothing to add: the files stay as the first one wrote them.
    dialogs.messages.clear();
    form.Save1Click();
    form.recovery()->waitForDisk();
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Uz to je hotove.")});
    QCOMPARE(readFile(dir->filePath(kTextFileName)), expected);
    QCOMPARE(listed(), texts({"Opravena prva?", q2, q3}));
}

// A moved question is in the recovery copy as it stands: an unsaved one in the copy's records,
// a saved one in the copy's text box; a Yes at the next start brings back both moves.
void TestRecovery::moveKeptByTheCopy()
{
    {
        FakeDialogs dialogs;
        TForm1 form;
        zbornik::offerRecovery(form);
        for (int n = 1; n <= 3; ++n)
            questions::acceptQuestion(form, n);
        form.Save1Click();
        for (int n = 4; n <= 6; ++n)
            questions::acceptQuestion(form, n);
        form.showSetOverview();
        zbornik::SetOverview *overview = form.setOverview();
        overview->table()->setCurrentIndex(overview->model()->index(2, 0));
        overview->moveCurrent(-1);
        overview->table()->setCurrentIndex(overview->model()->index(5, 0));
        overview->moveCurrentTo(3);
        const QByteArray box = questions::questionRecord(1) + questions::questionRecord(3) +
                               questions::questionRecord(2) + "\r\n";
        QCOMPARE(form.Richedit1->content(), box);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto work = zbornik::decodeRecovery(readFile(recoveryPath()), nullptr);
                return work && work->textBox && *work->textBox == box;
            }(),
            10000);
        const auto work = zbornik::decodeRecovery(readFile(recoveryPath()), nullptr);
        QVERIFY(work);
        QCOMPARE(work->records, (QList<QByteArray>{questions::questionRecord(6), questions::questionRecord(4),
                                                   questions::questionRecord(5)}));
    } // ended as a killed run is: the copy stays

    FakeDialogs dialogs;
    dialogs.answer = true;
    TForm1 form;
    zbornik::offerRecovery(form);
    QCOMPARE(dialogs.questions.size(), 1);
    form.Save1Click();
    form.recovery()->waitForDisk();
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Uz to je hotove.")});
    const QByteArray expected = questions::questionRecord(1) + questions::questionRecord(3) +
                                questions::questionRecord(2) + "\r\n" + questions::questionRecord(6) +
                                questions::records(4, 2) + "\r\n";
    QCOMPARE(readFile(dir->filePath(kTextFileName)), expected);
    QCOMPARE(imageFromHex(readFile(dir->filePath(kHexFileName))), imageOf(expected));
}

void TestRecovery::secondInstanceRefused()
{
    QProcess *first =
        start({QStringLiteral("yes"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("wait")});
    QVERIFY(waitForDone(first));
    const QByteArray copy = readFile(recoveryPath());

    const Run second =
        run({QStringLiteral("yes"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("save")});

    QCOMPARE(second.exitCode, 1);
    QCOMPARE(second.linesStarting(QString()),
             QStringList{QStringLiteral("message: Zbornik uz v tomto priecinku bezi.")});
    QVERIFY(!QFileInfo::exists(dir->filePath(kTextFileName)));
    QCOMPARE(readFile(recoveryPath()), copy); // the first run's copy untouched
    QCOMPARE(first->state(), QProcess::Running);
}

void TestRecovery::staleLockTakenOver()
{
    acceptAndKill(1);

    const Run second =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("save")});

    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.linesStarting(QStringLiteral("asked: ")).size(), 1);
    QCOMPARE(readFile(dir->filePath(kTextFileName)), records(1, 1) + "\r\n");
}

namespace {

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

constexpr uid_t kNobody = 65534;

QProcessEnvironment environmentWith(const QString &name, const QString &value)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (value.isNull())
        environment.remove(name);
    else
        environment.insert(name, value);
    return environment;
}

} // namespace

void TestRecovery::secondWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the folder renamed while the first runs") << QStringLiteral("rename");
    QTest::newRow("with another XDG_DATA_HOME") << QStringLiteral("xdg");
    QTest::newRow("a folder where the lock file once was") << QStringLiteral("lock-folder");
    QTest::newRow("a dangling link where the lock file once was") << QStringLiteral("lock-link");
    QTest::newRow("as another user") << QStringLiteral("user");
}

// The lock is the folder's own: however the second start reaches the folder, it is refused.
void TestRecovery::secondWindow()
{
    QFETCH(QString, how);
    QTemporaryDir other;
    QString folder = dir->filePath(QStringLiteral("prva"));
    QVERIFY(QDir().mkdir(folder));
    if (how == QLatin1String("user")) {
        if (!runningAsRoot())
            QSKIP("takes root, to start the second run as another user");
        // Another user may enter the folder, and has a data folder of its own.
        QVERIFY(::chmod(QFile::encodeName(dir->path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(other.path()).constData(), 0755) == 0);
        QVERIFY(::chown(QFile::encodeName(other.path()).constData(), kNobody, kNobody) == 0);
    }
    nextFolder = folder;
    QProcess *first =
        start({QStringLiteral("yes"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("wait")});
    QVERIFY(waitForDone(first));

    if (how == QLatin1String("rename")) {
        const QString renamed = dir->filePath(QStringLiteral("druha"));
        QVERIFY(QDir().rename(folder, renamed));
        folder = renamed;
    } else if (how == QLatin1String("xdg")) {
        nextEnvironment = environmentWith(QStringLiteral("XDG_DATA_HOME"), other.path());
    } else if (how == QLatin1String("lock-folder") || how == QLatin1String("lock-link")) {
        // Where an earlier build kept its lock file: nothing there counts now.
        const QString old =
            QDir(zbornik::appDataFolder()).filePath(zbornik::folderKey(folder) + QStringLiteral(".lock"));
        QVERIFY(how == QLatin1String("lock-folder")
                    ? QDir().mkdir(old)
                    : QFile::link(dir->filePath(QStringLiteral("nikde")), old));
    } else if (how == QLatin1String("user")) {
        QProcessEnvironment environment = environmentWith(QStringLiteral("HOME"), other.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), other.path());
        nextEnvironment = environment;
        nextUser = kNobody;
    }
    nextFolder = folder;
    const Run second =
        run({QStringLiteral("yes"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("save")});

    if (how.startsWith(QLatin1String("lock-"))) {
        const QString old =
            QDir(zbornik::appDataFolder()).filePath(zbornik::folderKey(folder) + QStringLiteral(".lock"));
        QVERIFY(QDir().rmdir(old) || QFile::remove(old));
    }
    QCOMPARE(second.exitCode, 1);
    QCOMPARE(second.linesStarting(QString()),
             QStringList{QStringLiteral("message: Zbornik uz v tomto priecinku bezi.")});
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(kTextFileName)));
    QCOMPARE(first->state(), QProcess::Running);
    first->kill();
    QVERIFY(first->waitForFinished(10000));
    QFile::remove(zbornik::RecoveryFile(folder).path());
}

namespace {

constexpr gid_t kUsers = 100;

// A process that holds a flock on a folder, as that user with those groups, until it is killed:
// no Zbornik, only the lock, as `flock DIR sleep` would. `thenRoot`: once it holds the lock, it
// runs as root as a set-user-id program such as su does, its real user and groups unchanged.
class FolderHolder
{
public:
    FolderHolder(const QString &folder, uid_t user, gid_t group, QList<gid_t> groups, int how,
                 bool thenRoot = false)
    {
        const QByteArray path = QFile::encodeName(folder);
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            char held = 0;
            // Root is kept as the saved user for thenRoot alone, as the set-user-id bit would give it.
            if (::setgroups(size_t(groups.size()), groups.constData()) == 0 && ::setgid(group) == 0 &&
                ::setresuid(user, user, thenRoot ? 0 : user) == 0) {
                const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY);
                held =
                    fd >= 0 && ::flock(fd, how | LOCK_NB) == 0 && (!thenRoot || ::setresuid(user, 0, 0) == 0);
            }
            if (::write(ready[1], &held, 1) == 1 && held) {
                for (;;)
                    ::pause();
            }
            ::_exit(1);
        }
        ::close(ready[1]);
        char held = 0;
        held_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held;
        ::close(ready[0]);
    }
    ~FolderHolder() { kill(); }
    FolderHolder(const FolderHolder &) = delete;
    FolderHolder &operator=(const FolderHolder &) = delete;

    bool holds() const { return held_; }
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// A folder's access list as the file system keeps it, from its text: "u::rwx,u:65534:rwx,g::r-x,
// m::rwx,o::r-x" (tag, id, permissions), each entry as the tag, permission bits and id, the whole
// after a version 2, little-endian.
QByteArray accessList(const QString &text)
{
    QByteArray acl;
    const auto append = [&acl](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl.append(char((value >> (8 * i)) & 0xFF));
    };
    append(2, 4);
    for (const QString &entry : text.split(QLatin1Char(','))) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        const bool named = !parts[1].isEmpty();
        const QChar tag = parts[0].at(0);
        append(tag == QLatin1Char('u')   ? (named ? 0x02 : 0x01)
               : tag == QLatin1Char('g') ? (named ? 0x08 : 0x04)
               : tag == QLatin1Char('m') ? 0x10
                                         : 0x20,
               2);
        append((parts[2].at(0) == QLatin1Char('r') ? 4 : 0) | (parts[2].at(1) == QLatin1Char('w') ? 2 : 0) |
                   (parts[2].at(2) == QLatin1Char('x') ? 1 : 0),
               2);
        append(named ? parts[1].toUInt() : 0xFFFFFFFFu, 4);
    }
    return acl;
}

// The text a start says when it goes on in a folder it could not lock.
QString notLocked(const QString &folder, const QString &why)
{
    return QStringLiteral("Priecinok \"%1\" sa neda zamknut pre tento Zbornik: %2. Druhy Zbornik v nom "
                          "nebude odmietnuty.")
        .arg(folder, why);
}

} // namespace

// Who may keep this user's run out of a folder by holding it: this user's own processes, and a
// user who may write into the folder (a second operator), by the folder's owner, group and mode;
// never another user who may only read it. The run here is root's, the others are nobody.
void TestRecovery::folderHeldBy_data()
{
    QTest::addColumn<QString>("holder"); // "flock", "flock -s", "flock, then su" or "zbornik"
    QTest::addColumn<uint>("user");      // the holder's
    QTest::addColumn<uint>("group");
    QTest::addColumn<QList<gid_t>>("groups");
    QTest::addColumn<uint>("owner"); // the folder's
    QTest::addColumn<uint>("folderGroup");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QString>("acl"); // the folder's access list, set after the mode
    QTest::addColumn<bool>("killed"); // the holder, before the run starts
    QTest::addColumn<bool>("keptOut");

    const QList<gid_t> none;
    QTest::newRow("another user who may only read the folder")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << none << 0u << 0u << 0755u << QString()
        << false << false;
    QTest::newRow("another user who may only read it, a shared lock")
        << QStringLiteral("flock -s") << uint(kNobody) << uint(kNobody) << none << 0u << 0u << 0755u
        << QString() << false << false;
    QTest::newRow("another user in the folder's group, which may only read it")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << QList<gid_t>{kUsers} << 0u
        << uint(kUsers) << 0750u << QString() << false << false;
    QTest::newRow("another user outside the folder's group, which may write")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << none << 0u << uint(kUsers) << 0775u
        << QString() << false << false;
    QTest::newRow("another user in the folder's group, which may write")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << QList<gid_t>{kUsers} << 0u
        << uint(kUsers) << 0770u << QString() << false << true;
    QTest::newRow("another user whose own group may write")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << none << 0u << uint(kNobody) << 0770u
        << QString() << false << true;
    QTest::newRow("another user, the folder writable by all")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << none << 0u << 0u << 0777u << QString()
        << false << true;
    // In a sticky folder another user could not replace this user's files anyway: only the
    // folder's owner (and root) hold the operator out there.
    QTest::newRow("another user, the folder sticky and writable by all")
        << QStringLiteral("flock -s") << uint(kNobody) << uint(kNobody) << none << 0u << 0u << 01777u
        << QString() << false << false;
    QTest::newRow("another user, the folder sticky and writable by the user's group")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << none << 0u << uint(kNobody) << 01770u
        << QString() << false << false;
    QTest::newRow("another user who owns the folder, sticky and writable by all")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << none << uint(kNobody) << uint(kNobody)
        << 01777u << QString() << false << true;
    // Root to the file system while it waits, as su or passwd is, but started by another user.
    QTest::newRow("another user who took the lock, then runs a set-user-id root program")
        << QStringLiteral("flock, then su") << uint(kNobody) << uint(kNobody) << none << 0u << 0u << 0755u
        << QString() << false << false;
    QTest::newRow("another user who owns the folder")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << none << uint(kNobody) << uint(kNobody)
        << 0755u << QString() << false << true;
    QTest::newRow("another process of this user")
        << QStringLiteral("flock") << 0u << 0u << none << 0u << 0u << 0755u << QString() << false << true;
    QTest::newRow("another process of this user, killed")
        << QStringLiteral("flock") << 0u << 0u << none << 0u << 0u << 0755u << QString() << true << false;
    QTest::newRow("another user's Zbornik, whose group may write")
        << QStringLiteral("zbornik") << uint(kNobody) << uint(kNobody) << none << 0u << uint(kNobody) << 0770u
        << QString() << false << true;
    QTest::newRow("another user's Zbornik, killed")
        << QStringLiteral("zbornik") << uint(kNobody) << uint(kNobody) << none << 0u << uint(kNobody) << 0770u
        << QString() << true << false;
    // An access list decides as the kernel does: a named user by its entry and the mask, a
    // member of a group it names by those groups alone, never by the rest's bits.
    QTest::newRow("another user its access list lets write")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << none << 0u << 0u << 0755u
        << QStringLiteral("u::rwx,u:65534:rwx,g::r-x,m::rwx,o::r-x") << false << true;
    QTest::newRow("another user its access list lets write, but the mask does not")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << none << 0u << 0u << 0755u
        << QStringLiteral("u::rwx,u:65534:rwx,g::r-x,m::r-x,o::r-x") << false << false;
    QTest::newRow("another user in a group its access list lets write")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << QList<gid_t>{kUsers} << 0u << 0u
        << 0755u << QStringLiteral("u::rwx,g::r-x,g:100:rwx,m::rwx,o::r-x") << false << true;
    QTest::newRow("another user in the folder's group, which its access list lets only read")
        << QStringLiteral("flock") << uint(kNobody) << uint(kNobody) << QList<gid_t>{kUsers} << 0u
        << uint(kUsers) << 0755u << QStringLiteral("u::rwx,g::r-x,g:4:rwx,m::rwx,o::rwx") << false << false;
}

void TestRecovery::folderHeldBy()
{
    QFETCH(QString, holder);
    QFETCH(uint, user);
    QFETCH(uint, group);
    QFETCH(QList<gid_t>, groups);
    QFETCH(uint, owner);
    QFETCH(uint, folderGroup);
    QFETCH(uint, mode);
    QFETCH(QString, acl);
    QFETCH(bool, killed);
    QFETCH(bool, keptOut);
    if (!runningAsRoot())
        QSKIP("takes root, to hold the folder as another user");
    const QString folder = dir->filePath(QStringLiteral("prva"));
    const QByteArray native = QFile::encodeName(folder);
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(QFile::encodeName(dir->path()).constData(), 0755) == 0);
    QVERIFY(::chown(native.constData(), owner, folderGroup) == 0);
    QVERIFY(::chmod(native.constData(), mode) == 0);
    if (!acl.isEmpty()) {
        const QByteArray list = accessList(acl);
        if (::setxattr(native.constData(), "system.posix_acl_access", list.constData(), size_t(list.size()),
                       0) != 0) {
            if (errno == EOPNOTSUPP)
                QSKIP("the file system here keeps no access lists");
            QFAIL(
                qPrintable(QStringLiteral("setxattr: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
        }
    }

    std::unique_ptr<FolderHolder> flock;
    QProcess *zbornik = nullptr;
    QTemporaryDir other;
    if (holder == QLatin1String("zbornik")) {
        // The other operator's run, with a data folder of its own.
        QVERIFY(::chmod(QFile::encodeName(other.path()).constData(), 0755) == 0);
        QVERIFY(::chown(QFile::encodeName(other.path()).constData(), kNobody, kNobody) == 0);
        QProcessEnvironment environment = environmentWith(QStringLiteral("HOME"), other.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), other.path());
        nextEnvironment = environment;
        nextUser = user;
        nextFolder = folder;
        zbornik =
            start({QStringLiteral("yes"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("wait")});
        QVERIFY(waitForDone(zbornik));
        if (killed) {
            zbornik->kill();
            QVERIFY(zbornik->waitForFinished(10000));
        }
    } else {
        flock = std::make_unique<FolderHolder>(folder, user, group, groups,
                                               holder == QLatin1String("flock -s") ? LOCK_SH : LOCK_EX,
                                               holder == QLatin1String("flock, then su"));
        QVERIFY(flock->holds());
        if (killed)
            flock->kill();
    }

    nextFolder = folder;
    const Run run =
        this->run({QStringLiteral("yes"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("save")});

    if (keptOut) {
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.linesStarting(QString()),
                 QStringList{QStringLiteral("message: Zbornik uz v tomto priecinku bezi.")});
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(kTextFileName)));
    } else {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.linesStarting(QStringLiteral("message: ")),
                 QStringList{QStringLiteral("Uz to je hotove.")});
        QCOMPARE(readFile(QDir(folder).filePath(kTextFileName)), records(3, 1) + "\r\n");
    }
    if (zbornik && !killed)
        QCOMPARE(zbornik->state(), QProcess::Running);
    QFile::remove(zbornik::RecoveryFile(folder).path());
}

// While another user who may not write into the folder holds it, this user's runs still keep one
// another out, by their lock in the data folder; without a data folder the start says that
// nothing keeps a second one out, and goes on.
void TestRecovery::strangerHoldsFolder()
{
    if (!runningAsRoot())
        QSKIP("takes root, to hold the folder as another user");
    QVERIFY(::chmod(QFile::encodeName(dir->path()).constData(), 0755) == 0);
    FolderHolder stranger(dir->path(), kNobody, kNobody, {}, LOCK_EX);
    QVERIFY(stranger.holds());

    QProcess *first =
        start({QStringLiteral("yes"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("wait")});
    QVERIFY(waitForDone(first));
    const Run second =
        run({QStringLiteral("yes"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("save")});
    QCOMPARE(second.exitCode, 1);
    QCOMPARE(second.linesStarting(QString()),
             QStringList{QStringLiteral("message: Zbornik uz v tomto priecinku bezi.")});
    QVERIFY(!QFileInfo::exists(dir->filePath(kTextFileName)));
    QCOMPARE(first->state(), QProcess::Running);
    first->kill();
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(toolrun::finished(*first).linesStarting(QStringLiteral("message: ")), QStringList());

    // The killed run's lock is gone with it: the next one starts, and is offered its questions.
    const Run third =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("save")});
    QCOMPARE(third.exitCode, 0);
    QCOMPARE(third.linesStarting(QStringLiteral("asked: ")).size(), 1);
    QCOMPARE(readFile(dir->filePath(kTextFileName)), records(1, 2) + "\r\n");

    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("zbornik"));
    QVERIFY(writeFile(data, "x"));
    nextEnvironment = environmentWith(QStringLiteral("XDG_DATA_HOME"), home.path());
    const Run unlocked =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("exit")});
    QCOMPARE(unlocked.exitCode, 0);
    QCOMPARE(
        unlocked.linesStarting(QStringLiteral("message: ")),
        (QStringList{notLocked(dir->path(), QStringLiteral("zamkol ho proces ineho pouzivatela")),
                     QStringLiteral("Zaloha neulozenych otazok a zaznam o ukladani su vypnute: \"%1\" %2.")
                         .arg(data, QStringLiteral("nie je priecinok"))}));
}

// Two runs started at the same moment, ten times over: one window each time, whether the second
// finds the first by the lock in its data folder or, with a data folder of its own, by the
// folder's.
void TestRecovery::startedTogether_data()
{
    QTest::addColumn<bool>("otherDataFolder");
    QTest::newRow("the same data folder") << false;
    QTest::newRow("each its own data folder") << true;
}

void TestRecovery::startedTogether()
{
    QFETCH(bool, otherDataFolder);
    QTemporaryDir other;
    for (int round = 0; round < 10; ++round) {
        QProcess *first =
            start({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("wait")});
        if (otherDataFolder)
            nextEnvironment = environmentWith(QStringLiteral("XDG_DATA_HOME"), other.path());
        QProcess *second =
            start({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("wait")});
        const bool firstStarted = waitForDone(first), secondStarted = waitForDone(second);
        QVERIFY2(firstStarted != secondStarted, qPrintable(QStringLiteral("round %1").arg(round)));
        QProcess *refused = firstStarted ? second : first;
        // waitForDone has read what it said.
        QCOMPARE(refused->state(), QProcess::NotRunning);
        QCOMPARE(toolrun::finished(*refused).exitCode, 1);
        QProcess *started = firstStarted ? first : second;
        started->kill();
        QVERIFY(started->waitForFinished(10000));
    }
}

// A run's copy is found again at the next start in its folder under the folder's new name.
void TestRecovery::copyFoundAfterRename()
{
    QString folder = dir->filePath(QStringLiteral("stara"));
    QVERIFY(QDir().mkdir(folder));
    nextFolder = folder;
    QProcess *first =
        start({QStringLiteral("yes"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("wait")});
    QVERIFY(waitForDone(first));
    const QString renamed = dir->filePath(QStringLiteral("nova"));
    QVERIFY(QDir().rename(folder, renamed));
    first->kill();
    QVERIFY(first->waitForFinished(10000));

    nextFolder = renamed;
    const Run second =
        run({QStringLiteral("yes"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("save")});

    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.linesStarting(QStringLiteral("asked: ")).size(), 1);
    QCOMPARE(second.linesStarting(QStringLiteral("message: ")),
             QStringList{QStringLiteral("Uz to je hotove.")});
    QCOMPARE(readFile(QDir(renamed).filePath(kTextFileName)), records(1, 3) + "\r\n");
    QVERIFY(!QFileInfo::exists(zbornik::RecoveryFile(renamed).path()));
}

// A copy under a name of this folder from before is taken over under today's name; another
// folder's copy is left alone. The first kind found wins: the same folder under another path,
// then this path when the folder was numbered anew, then this path as copies were once named.
void TestRecovery::copyTakenOverUnderItsNewName_data()
{
    QTest::addColumn<QStringList>("names"); // KEY and INODE stand for this folder's
    QTest::addColumn<QString>("takenOver"); // which of them, or empty for none
    QTest::newRow("the same folder under another path")
        << QStringList{QStringLiteral("0123abcd.INODE.recovery")}
        << QStringLiteral("0123abcd.INODE.recovery");
    QTest::newRow("this path, the folder numbered anew")
        << QStringList{QStringLiteral("KEY.1-2.recovery")} << QStringLiteral("KEY.1-2.recovery");
    QTest::newRow("this path, from before copies had the number")
        << QStringList{QStringLiteral("KEY.recovery")} << QStringLiteral("KEY.recovery");
    QTest::newRow("this path, the name in capitals")
        << QStringList{QStringLiteral("KEY.RECOVERY")} << QStringLiteral("KEY.RECOVERY");
    QTest::newRow("the same folder wins over this path")
        << QStringList{QStringLiteral("KEY.recovery"), QStringLiteral("KEY.1-2.recovery"),
                       QStringLiteral("0123abcd.INODE.recovery")}
        << QStringLiteral("0123abcd.INODE.recovery");
    QTest::newRow("a renumbered copy wins over the oldest name")
        << QStringList{QStringLiteral("KEY.recovery"), QStringLiteral("KEY.1-2.recovery")}
        << QStringLiteral("KEY.1-2.recovery");
    QTest::newRow("other folders' copies and look-alikes")
        << QStringList{QStringLiteral("0123abcd.1-2.recovery"), QStringLiteral("KEY.recovery.old"),
                       QStringLiteral("KEYX.recovery"), QStringLiteral("xKEY.1-2.recovery"),
                       QStringLiteral("KEY.INODE.recovery-aside")}
        << QString();
}

void TestRecovery::copyTakenOverUnderItsNewName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, takenOver);
    const QByteArray folder = QFile::encodeName(dir->path());
    struct stat st;
    QCOMPARE(::stat(zbornik::canonicalFolder(folder).constData(), &st), 0);
    const QString key = zbornik::folderKey(zbornik::canonicalFolder(folder));
    const QString inode = QStringLiteral("%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    const QDir data(zbornik::appDataFolder());
    const auto named = [&](QString name) {
        return data.filePath(name.replace(QLatin1String("KEY"), key).replace(QLatin1String("INODE"), inode));
    };
    for (const QString &name : names)
        QVERIFY(writeFile(named(name), "copy of " + name.toLatin1()));

    const zbornik::RecoveryFile file(folder);
    const QString today = data.filePath(key + QLatin1Char('.') + inode + QStringLiteral(".recovery"));
    QCOMPARE(file.path(), today);
    for (const QString &name : names) {
        if (name == takenOver) {
            QVERIFY2(!QFileInfo::exists(named(name)), qPrintable(name));
            QCOMPARE(readFile(today), "copy of " + name.toLatin1());
        } else {
            QVERIFY2(QFileInfo::exists(named(name)), qPrintable(name));
        }
    }
    if (takenOver.isEmpty())
        QVERIFY(!QFileInfo::exists(today));
    for (const QString &name : names)
        QFile::remove(named(name));
    QFile::remove(today);
}

// Two folders whose windows-1250 names differ in one letter, neither of them UTF-8: each saves,
// locks and keeps its copy as any other folder, and neither sees the other's.
void TestRecovery::windows1250Folders()
{
    const QByteArray base = QFile::encodeName(dir->path());
    const QByteArray first = base + "/ot\xe1zky", second = base + "/ot\xe9zky";
    QVERIFY(::mkdir(first.constData(), 0700) == 0 && ::mkdir(second.constData(), 0700) == 0);
    // The helper is started through a link, as the name itself cannot pass through a QString;
    // it then sees the folder's own name.
    QVERIFY(::symlink("ot\xe1zky", (base + "/a").constData()) == 0);
    QVERIFY(::symlink("ot\xe9zky", (base + "/b").constData()) == 0);
    const QString a = dir->filePath(QStringLiteral("a")), b = dir->filePath(QStringLiteral("b"));

    nextFolder = a;
    const Run saved =
        run({QStringLiteral("yes"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("save")});
    QCOMPARE(saved.linesStarting(QStringLiteral("message: ")),
             QStringList{QStringLiteral("Uz to je hotove.")});
    QCOMPARE(readFile(QDir(a).filePath(kTextFileName)), records(1, 2) + "\r\n");

    nextFolder = a;
    QProcess *killed =
        start({QStringLiteral("yes"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("wait")});
    QVERIFY(waitForDone(killed));
    // The other folder: neither locked by the first nor offered its question.
    nextFolder = b;
    const Run beside =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("exit")});
    QCOMPARE(beside.exitCode, 0);
    QCOMPARE(beside.linesStarting(QString()).filter(QStringLiteral("asked")), QStringList());
    QCOMPARE(beside.linesStarting(QStringLiteral("message: ")), QStringList());
    nextFolder = a;
    const Run refused =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("exit")});
    QCOMPARE(refused.exitCode, 1);
    killed->kill();
    QVERIFY(killed->waitForFinished(10000));

    nextFolder = a;
    const Run back =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("save")});
    QCOMPARE(back.linesStarting(QStringLiteral("asked: ")).size(), 1);
    // What the first run had saved before is another matter, the first Save of a run's own.
    QVERIFY(readFile(QDir(a).filePath(kTextFileName)).endsWith(records(3, 1) + "\r\n"));
    QVERIFY(!QFileInfo::exists(QDir(b).filePath(kTextFileName)));
    // QTemporaryDir cannot name them to remove them.
    for (const QByteArray &folder : {first, second}) {
        for (const char *name : {"/texty.txt", "/temxyzbg.hex"})
            ::unlink((folder + name).constData());
        QVERIFY(::rmdir(folder.constData()) == 0);
    }
}

void TestRecovery::unusableDataFolder_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason"); // after the path
    QTest::newRow("writable by others")
        << QStringLiteral("0777") << QStringLiteral("mozu don zapisovat aj ini pouzivatelia");
    QTest::newRow("writable by the group")
        << QStringLiteral("0770") << QStringLiteral("mozu don zapisovat aj ini pouzivatelia");
    QTest::newRow("owned by another user")
        << QStringLiteral("owner") << QStringLiteral("patri inemu pouzivatelovi");
    QTest::newRow("a link to a folder") << QStringLiteral("link") << QStringLiteral("nie je priecinok");
    QTest::newRow("a file") << QStringLiteral("file") << QStringLiteral("nie je priecinok");
    QTest::newRow("no HOME") << QStringLiteral("nohome") << QStringLiteral("nie je nastaveny");
}

// A data folder that is not the user's own alone is not used: the start says so once, naming it
// and why, and Save writes both files all the same, leaving nothing in that folder.
void TestRecovery::unusableDataFolder()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("zbornik"));
    QProcessEnvironment environment = environmentWith(QStringLiteral("XDG_DATA_HOME"), home.path());
    if (how == QLatin1String("nohome")) {
        environment.remove(QStringLiteral("HOME"));
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
    } else if (how == QLatin1String("link")) {
        QVERIFY(QDir().mkdir(home.filePath(QStringLiteral("inde"))));
        QVERIFY(QFile::link(home.filePath(QStringLiteral("inde")), data));
    } else if (how == QLatin1String("file")) {
        QVERIFY(writeFile(data, "x"));
    } else {
        QVERIFY(QDir().mkdir(data));
        if (how == QLatin1String("owner")) {
            if (!runningAsRoot())
                QSKIP("takes root, to give the folder to another user");
            QVERIFY(::chown(QFile::encodeName(data).constData(), kNobody, kNobody) == 0);
        } else {
            QVERIFY(::chmod(QFile::encodeName(data).constData(), mode_t(how.toUInt(nullptr, 8))) == 0);
        }
    }
    nextEnvironment = environment;
    const Run saved =
        run({QStringLiteral("yes"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("save")});

    QCOMPARE(saved.exitCode, 0);
    const QString where = how == QLatin1String("nohome") ? QStringLiteral("$HOME") : data;
    QCOMPARE(
        saved.linesStarting(QStringLiteral("message: ")),
        (QStringList{QStringLiteral("Zaloha neulozenych otazok a zaznam o ukladani su vypnute: \"%1\" %2.")
                         .arg(where, reason),
                     QStringLiteral("Uz to je hotove.")}));
    QCOMPARE(readFile(dir->filePath(kTextFileName)), records(1, 2) + "\r\n");
    QCOMPARE(imageFromHex(readFile(dir->filePath(kHexFileName))), imageOf(records(1, 2) + "\r\n"));
    if (QFileInfo(data).isDir())
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    QCOMPARE(
        QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        (QStringList{kHexFileName, kTextFileName}));
}

void TestRecovery::notRegularAtDataPaths_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("what");
    QTest::newRow("a pipe as the copy") << QStringLiteral("copy") << QStringLiteral("fifo");
    QTest::newRow("/dev/zero as the copy") << QStringLiteral("copy") << QStringLiteral("zero");
    QTest::newRow("a pipe as the pair's record") << QStringLiteral("record") << QStringLiteral("fifo");
    QTest::newRow("/dev/zero as the pair's record") << QStringLiteral("record") << QStringLiteral("zero");
}

// Nothing at the data folder's paths can hold up or exhaust a start: it goes on at once.
void TestRecovery::notRegularAtDataPaths()
{
    QFETCH(QString, where);
    QFETCH(QString, what);
    const QString path =
        where == QLatin1String("copy") ? recoveryPath() : zbornik::pairIntentPath(dir->path());
    const QByteArray native = QFile::encodeName(path);
    QVERIFY(what == QLatin1String("fifo") ? ::mkfifo(native.constData(), 0600) == 0
                                          : ::symlink("/dev/zero", native.constData()) == 0);
    QElapsedTimer timer;
    timer.start();
    const Run started =
        run({QStringLiteral("yes"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("save")});
    QVERIFY2(timer.elapsed() < 20000, "the start waited");
    QCOMPARE(started.exitCode, 0);
    const QStringList messages = started.linesStarting(QStringLiteral("message: "));
    QCOMPARE(messages.size(), 2);
    if (where == QLatin1String("copy")) {
        QVERIFY2(messages.first().startsWith(
                     QStringLiteral("Subor s neulozenymi otazkami sa neda pouzit: %1.")
                         .arg(what == QLatin1String("fifo") ? QStringLiteral("nie je obycajny subor")
                                                            : QStringLiteral("je odkaz"))),
                 qPrintable(messages.first()));
        QCOMPARE(setAsideCopies().size(), 1);
        QFile::remove(QDir(zbornik::appDataFolder()).filePath(setAsideCopies().first()));
    } else {
        QCOMPARE(messages.first(),
                 QStringLiteral("Zaznam o prerusenom ukladani je poskodeny: subory su ponechane, ako su."));
    }
    QCOMPARE(messages.last(), QStringLiteral("Uz to je hotove."));
    QCOMPARE(readFile(dir->filePath(kTextFileName)), records(1, 1) + "\r\n");
    QVERIFY(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink());
}

// A record in the old form, naming paths, as someone who could write to the data folder would
// forge it: it names a file of theirs to take the place of one of the user's. Nothing moves.
void TestRecovery::forgedPairRecord()
{
    const QByteArray planted = "zlo\n";
    const QString attacker = dir->filePath(QStringLiteral("zlo"));
    const QString victim = dir->filePath(QStringLiteral(".bashrc"));
    QVERIFY(writeFile(attacker, planted));
    QVERIFY(writeFile(victim, "moje\n"));
    const QByteArray sum = QCryptographicHash::hash(planted, QCryptographicHash::Sha256).toHex();
    const QByteArray move = QFile::encodeName(attacker) + '\n' + QFile::encodeName(victim) + "\n-\n" +
                            QByteArray::number(planted.size()) + ' ' + sum + '\n';
    QVERIFY(writeFile(zbornik::pairIntentPath(dir->path()), "zbornik pair 1\n" + move + move + "end\n"));

    const Run started =
        run({QStringLiteral("yes"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("exit")});

    QCOMPARE(started.linesStarting(QStringLiteral("message: ")),
             QStringList{
                 QStringLiteral("Zaznam o prerusenom ukladani je poskodeny: subory su ponechane, ako su.")});
    QCOMPARE(readFile(victim), QByteArray("moje\n"));
    QCOMPARE(readFile(attacker), planted);
}

// Another user leaves files under the names a Save once took for its new files, in a folder
// everyone may write to: Save writes both files all the same, and leaves theirs alone. The Save
// runs as another user than root, the one that plants, since root may remove anyone's files.
void TestRecovery::plantedNewFileInStickyFolder()
{
    if (!runningAsRoot())
        QSKIP("takes root, to plant files as one user and save as another");
    QTemporaryDir home;
    QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0700) == 0);
    QVERIFY(::chown(QFile::encodeName(home.path()).constData(), kNobody, kNobody) == 0);
    QVERIFY(::chmod(QFile::encodeName(dir->path()).constData(), 0755) == 0);
    const QString shared = dir->filePath(QStringLiteral("spolocny"));
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QByteArray fifo =
        QFile::encodeName(QDir(shared).filePath(QStringLiteral(".texty.txt.zbornik-new")));
    const QByteArray link =
        QFile::encodeName(QDir(shared).filePath(QStringLiteral(".temxyzbg.hex.zbornik-new")));
    QVERIFY(::mkfifo(fifo.constData(), 0666) == 0);
    QVERIFY(::symlink("/etc/passwd", link.constData()) == 0);

    for (int save = 1; save <= 2; ++save) {
        QProcessEnvironment environment = environmentWith(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        nextEnvironment = environment;
        nextUser = kNobody;
        nextFolder = shared;
        const Run saved =
            run({QStringLiteral("yes"), QStringLiteral("1"), QString::number(save), QStringLiteral("save")});
        QCOMPARE(saved.linesStarting(QStringLiteral("message: ")),
                 QStringList{QStringLiteral("Uz to je hotove.")});
        const QByteArray text = readFile(QDir(shared).filePath(kTextFileName));
        QVERIFY(text.endsWith(records(save, 1) + "\r\n"));
        QCOMPARE(imageFromHex(readFile(QDir(shared).filePath(kHexFileName))), imageOf(text));
    }
    struct stat st;
    QVERIFY(::lstat(fifo.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    QVERIFY(::lstat(link.constData(), &st) == 0 && S_ISLNK(st.st_mode));
}

// A relative XDG_DATA_HOME would put the data folder inside the working folder: it is ignored,
// and the folder under HOME is made, private.
void TestRecovery::relativeXdgDataHomeIgnored()
{
    QTemporaryDir home;
    QProcessEnvironment environment = environmentWith(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("data"));
    nextEnvironment = environment;
    QProcess *killed =
        start({QStringLiteral("yes"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("wait")});
    QVERIFY(waitForDone(killed));
    killed->kill();
    QVERIFY(killed->waitForFinished(10000));

    QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("data"))));
    const QString data = home.filePath(QStringLiteral(".local/share/zbornik"));
    struct stat st;
    QVERIFY(::lstat(QFile::encodeName(data).constData(), &st) == 0 && S_ISDIR(st.st_mode));
    QCOMPARE(st.st_mode & 07777, mode_t(0700));
    QCOMPARE(QDir(data).entryList({QStringLiteral("*.recovery")}, QDir::Files).size(), 1);
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
