// SPDX-License-Identifier: MIT
// The set's own folder, through the program's start-up as main runs it: the folder's texty.txt
// offered at start, a start in a named folder or at a named file, and a Load from another folder
// that moves the run there (its lock, its recovery copy and its Save) or leaves it where it was.

#include "AppData.h"
#include "FakeDialogs.h"
#include "FilePair.h"
#include "FolderLock.h"
#include "QuestionFixture.h"
#include "Recovery.h"
#include "RecoveryCodec.h"
#include "StartUp.h"
#include "TestFiles.h"
#include "TextBox.h"
#include "Unit6.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace testfiles;
using questions::Letters;
using zbornik::kHexFileName;
using zbornik::kTextFileName;

namespace {

const QString kOffer20 = QStringLiteral(
    "V tomto priecinku je sada s 20 otazkami. Nacitat ju a cislovat dalej od 6. otazky 2. serie?");
const QString kNumbering20 =
    QStringLiteral("Nacitana sada ma 20 otazok. Cislovat dalej od 6. otazky 2. serie?");
const QString kSaveAsks20 = QStringLiteral(
    "texty.txt v tomto priecinku ma 20 otazok, ktore v okne nie su. Pridat nove otazky za ne?");

// Twenty questions on one line, as a Save writes them.
QByteArray set20()
{
    return questions::records(1, 20, Letters::Plain) + "\r\n";
}

QString stripLine(const TForm1 &form, const char *name)
{
    const auto *label = form.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
}

QString canonical(const QString &folder)
{
    return QDir(folder).canonicalPath();
}

// The names in a folder.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TestSetFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void offeredAtStart_data();
    void offeredAtStart();
    void recoveryCopyDecides_data();
    void recoveryCopyDecides();
    void startedAt_data();
    void startedAt();
    void loadFromAnotherFolder_data();
    void loadFromAnotherFolder();
    void folderLeftHeldUntilItsCopyMoves();

private:
    std::unique_ptr<ScratchCurrentDir> dir_;
    std::unique_ptr<FakeDialogs> dialogs_;
};

void TestSetFolder::init()
{
    dir_ = std::make_unique<ScratchCurrentDir>();
    QVERIFY(dir_->isValid());
    dialogs_ = std::make_unique<FakeDialogs>();
}

void TestSetFolder::cleanup()
{
    dialogs_.reset();
    dir_.reset();
    // A copy left behind would be offered to the next test's folder if it got the same inode.
    const QString data = zbornik::appDataFolder();
    QVERIFY(!data.isEmpty());
    for (const QString &name : QDir(data).entryList(QDir::Files | QDir::Hidden))
        QVERIFY(QFile::remove(QDir(data).filePath(name)));
}

void TestSetFolder::offeredAtStart_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes: loaded, numbered on") << true;
    QTest::newRow("No: empty, and Save asks as before") << false;
}

// A start in a folder whose texty.txt holds 20 questions the run does not know offers them before
// anything is typed; Yes numbers on after them, so the next question is typed at its own prize.
void TestSetFolder::offeredAtStart()
{
    QFETCH(bool, yes);
    QVERIFY(writeFile(kTextFileName, set20()));
    dialogs_->answer = yes;
    dialogs_->threeWayAnswer = FakeDialogs::Answer::Yes;

    const zbornik::Run run = zbornik::startUp();
    QVERIFY(run.window);
    TForm1 &form = *run.window;

    QCOMPARE(dialogs_->questions, QStringList{kOffer20});
    QCOMPARE(form.Label1->text(),
             yes ? QStringLiteral("Siesta otazka za 10000 SK") : QStringLiteral("Prva otazka za 500 SK"));
    QVERIFY2(stripLine(form, "StripStatus")
                 .startsWith(yes ? QStringLiteral("Seria 2, otazka 6") : QStringLiteral("Seria 1, otazka 1")),
             qPrintable(stripLine(form, "StripStatus")));
    bool whole = false;
    QCOMPARE(form.Richedit1->content(&whole), yes ? set20() : QByteArray());

    // The question typed next is the game's 2/6 after Yes; Save asks about the file only after No.
    questions::acceptQuestion(form, 21, Letters::Plain);
    form.Save1Click();
    QCOMPARE(dialogs_->threeWayQuestions, yes ? QStringList() : QStringList{kSaveAsks20});
    QCOMPARE(readFile(kTextFileName), set20() + questions::records(21, 1, Letters::Plain) + "\r\n");
    QCOMPARE(QuestionNumber, yes ? 7 : 2);
    QCOMPARE(SeriesNumber, yes ? 2 : 1);
}

void TestSetFolder::recoveryCopyDecides_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("copy taken back") << true;
    QTest::newRow("copy refused") << false;
}

// With a recovery copy to offer, that offer alone is made, whatever its answer.
void TestSetFolder::recoveryCopyDecides()
{
    QFETCH(bool, yes);
    QVERIFY(writeFile(kTextFileName, set20()));
    zbornik::UnsavedWork work;
    work.folder = QString::fromLocal8Bit(zbornik::canonicalFolder(zbornik::currentFolder()));
    work.questionNumber = 2;
    work.seriesNumber = 1;
    work.written = QDateTime::currentDateTimeUtc();
    work.records = {questions::questionRecord(1)};
    const zbornik::RecoveryFile copy(zbornik::currentFolder());
    QVERIFY(copy.write(work).isEmpty());
    dialogs_->answer = yes;

    const zbornik::Run run = zbornik::startUp();
    QVERIFY(run.window);

    QCOMPARE(dialogs_->questions.size(), 1);
    QVERIFY2(dialogs_->questions.first().startsWith(QStringLiteral("Nasla sa 1 neulozena otazka z ")),
             qPrintable(dialogs_->questions.first()));
    QCOMPARE(PendingBlock, yes ? questions::questionRecord(1) : QByteArray());
    bool whole = false;
    QCOMPARE(run.window->Richedit1->content(&whole), QByteArray());
}

void TestSetFolder::startedAt_data()
{
    QTest::addColumn<QString>("named"); // under the set's folder "vecer"; empty: the folder itself
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QByteArray>("loaded");
    QTest::newRow("zbornik FOLDER") << QString() << QStringList{kOffer20} << set20();
    QTest::newRow("zbornik FOLDER/texty.txt")
        << QStringLiteral("texty.txt") << QStringList{kOffer20} << set20();
    QTest::newRow("zbornik FOLDER/another file: loaded as Load does")
        << QStringLiteral("stara.txt")
        << QStringList{QStringLiteral("Nacitana sada ma 40 otazok. Cislovat dalej od 11. otazky 3. serie?")}
        << QByteArray(set20() + set20());
}

// The run works in the set's folder, however it is named, and Save writes there only.
void TestSetFolder::startedAt()
{
    QFETCH(QString, named);
    QFETCH(QStringList, asked);
    QFETCH(QByteArray, loaded);
    const QString started = QDir::currentPath();
    const QString set = dir_->filePath(QStringLiteral("vecer"));
    QVERIFY(QDir().mkdir(set));
    QVERIFY(writeFile(QDir(set).filePath(kTextFileName), set20()));
    QVERIFY(writeFile(QDir(set).filePath(QStringLiteral("stara.txt")), set20() + set20()));
    dialogs_->answer = true;

    const zbornik::Run run = zbornik::startUp(named.isEmpty() ? set : QDir(set).filePath(named));
    QVERIFY(run.window);
    TForm1 &form = *run.window;

    QCOMPARE(QDir::currentPath(), canonical(set));
    QCOMPARE(dialogs_->questions, asked);
    bool whole = false;
    QCOMPARE(form.Richedit1->content(&whole), loaded);
    QVERIFY2(stripLine(form, "StripFolder").contains(QStringLiteral("vecer")),
             qPrintable(stripLine(form, "StripFolder")));
    questions::acceptQuestion(form, 21, Letters::Plain);
    form.Save1Click();
    QVERIFY(QFile::exists(QDir(set).filePath(kHexFileName)));
    QCOMPARE(namesIn(started), QStringList{QStringLiteral("vecer")});
}

void TestSetFolder::loadFromAnotherFolder_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Yes: the run works there") << "yes";
    QTest::newRow("No: the working folder stays") << "no";
    QTest::newRow("Yes, but another run holds it") << "held";
    QTest::newRow("Yes, and an earlier run left a copy there: set aside") << "copy";
}

// Started in "doma", the operator loads "vecer/texty.txt": Yes makes vecer the folder Save,
// the lock and the recovery copy go to, and doma gets nothing; No saves into doma as before.
void TestSetFolder::loadFromAnotherFolder()
{
    QFETCH(QString, how);
    const QString home = dir_->filePath(QStringLiteral("doma"));
    const QString set = dir_->filePath(QStringLiteral("vecer"));
    QVERIFY(QDir().mkdir(home) && QDir().mkdir(set));
    QVERIFY(QDir::setCurrent(home));
    const QString setText = QDir(set).filePath(kTextFileName);
    QVERIFY(writeFile(setText, set20()));
    const QByteArray leftBehind = questions::questionRecord(99);
    if (how == QLatin1String("copy")) {
        zbornik::UnsavedWork work;
        work.folder = canonical(set);
        work.questionNumber = 2;
        work.seriesNumber = 1;
        work.written = QDateTime::currentDateTimeUtc();
        work.records = {leftBehind};
        QVERIFY(zbornik::RecoveryFile(QFile::encodeName(canonical(set))).write(work).isEmpty());
    }
    std::unique_ptr<zbornik::FolderLock> other;
    if (how == QLatin1String("held")) {
        other = std::make_unique<zbornik::FolderLock>(QFile::encodeName(set));
        QCOMPARE(other->take(), zbornik::FolderLock::Result::Held);
    }

    const zbornik::Run run = zbornik::startUp();
    QVERIFY(run.window);
    TForm1 &form = *run.window;
    QCOMPARE(dialogs_->questions, QStringList()); // doma holds no set
    dialogs_->answer = how != QLatin1String("no");
    dialogs_->chosenFile = setText;
    form.N1Click();

    const bool moved = how == QLatin1String("yes") || how == QLatin1String("copy");
    QCOMPARE(dialogs_->questions,
             (QStringList{QStringLiteral("Sada je v priecinku %1. Ukladat tam?").arg(set), kNumbering20}));
    if (how == QLatin1String("copy")) {
        QCOMPARE(dialogs_->messages.size(), 1);
        const QString told =
            QStringLiteral("Subor s neulozenymi otazkami z priecinka %1 sa neobnovuje.\nJe odlozeny ako \"")
                .arg(set);
        QVERIFY2(dialogs_->messages.first().startsWith(told), qPrintable(dialogs_->messages.first()));
        // Kept whole where it was put.
        const QString aside = dialogs_->messages.first().mid(told.size()).chopped(2);
        const zbornik::UnsavedWork keptAside = *zbornik::decodeRecovery(readFile(aside), nullptr);
        QCOMPARE(keptAside.records, QList<QByteArray>{leftBehind});
    } else {
        QCOMPARE(dialogs_->messages, how == QLatin1String("held")
                                         ? QStringList{QStringLiteral("Zbornik uz v tomto priecinku bezi.")}
                                         : QStringList());
    }
    QCOMPARE(QDir::currentPath(), canonical(moved ? set : home));
    QVERIFY2(stripLine(form, "StripFolder").endsWith(canonical(moved ? set : home)),
             qPrintable(stripLine(form, "StripFolder")));

    // The copy of what is not saved follows the run.
    questions::acceptQuestion(form, 21, Letters::Plain);
    form.recovery()->waitForDisk();
    const zbornik::RecoveryFile setCopy(QFile::encodeName(canonical(set)));
    const zbornik::RecoveryFile homeCopy(QFile::encodeName(canonical(home)));
    zbornik::UnsavedWork kept;
    QCOMPARE(setCopy.read(&kept, nullptr) == zbornik::RecoveryFile::Found::Work, moved);
    if (moved)
        QCOMPARE(kept.records, QList<QByteArray>{questions::records(21, 1, Letters::Plain)});
    QCOMPARE(homeCopy.read(nullptr, nullptr) == zbornik::RecoveryFile::Found::Work, !moved);

    // The lock too: the folder the run works in is refused to another run, the one it left is not.
    if (!other) {
        zbornik::FolderLock there(QFile::encodeName(set));
        QCOMPARE(there.take(),
                 moved ? zbornik::FolderLock::Result::HeldByAnother : zbornik::FolderLock::Result::Held);
    }
    {
        zbornik::FolderLock left(QFile::encodeName(home));
        QCOMPARE(left.take(),
                 moved ? zbornik::FolderLock::Result::Held : zbornik::FolderLock::Result::HeldByAnother);
    }

    form.Save1Click();
    const QByteArray saved = set20() + questions::records(21, 1, Letters::Plain) + "\r\n";
    if (moved) {
        QCOMPARE(readFile(setText), saved);
        QCOMPARE(imageFromHex(readFile(QDir(set).filePath(kHexFileName))), imageOf(saved));
        QCOMPARE(namesIn(home), QStringList());
        QVERIFY(dialogs_->threeWayQuestions.isEmpty());
    } else {
        QCOMPARE(readFile(QDir(home).filePath(kTextFileName)), saved);
        QCOMPARE(imageFromHex(readFile(QDir(home).filePath(kHexFileName))), imageOf(saved));
        QCOMPARE(namesIn(set), QStringList{kTextFileName});
        QCOMPARE(readFile(setText), set20());
    }
    QVERIFY(setCopy.read(nullptr, nullptr) != zbornik::RecoveryFile::Found::Work);
    QVERIFY(homeCopy.read(nullptr, nullptr) != zbornik::RecoveryFile::Found::Work);
}

// Moved with a question of doma's unsaved: until vecer's copy holds it, doma's copy is the only
// one, so doma stays this run's (a run started there meanwhile would offer the question again
// and write its own copy over this one's); once vecer's copy holds it, doma is free and its copy
// gone. The box about the copy an earlier run left in vecer stands while the copy is moved.
void TestSetFolder::folderLeftHeldUntilItsCopyMoves()
{
    const QString home = dir_->filePath(QStringLiteral("doma"));
    const QString set = dir_->filePath(QStringLiteral("vecer"));
    QVERIFY(QDir().mkdir(home) && QDir().mkdir(set));
    QVERIFY(QDir::setCurrent(home));
    const QString setText = QDir(set).filePath(kTextFileName);
    QVERIFY(writeFile(setText, set20()));
    zbornik::UnsavedWork earlier;
    earlier.folder = canonical(set);
    earlier.questionNumber = 2;
    earlier.seriesNumber = 1;
    earlier.written = QDateTime::currentDateTimeUtc();
    earlier.records = {questions::questionRecord(99)};
    QVERIFY(zbornik::RecoveryFile(QFile::encodeName(canonical(set))).write(earlier).isEmpty());

    const zbornik::Run run = zbornik::startUp();
    QVERIFY(run.window);
    TForm1 &form = *run.window;
    questions::acceptQuestion(form, 1, Letters::Plain);
    form.recovery()->waitForDisk();
    const QList<QByteArray> unsaved{questions::records(1, 1, Letters::Plain)};
    const zbornik::RecoveryFile homeCopy(QFile::encodeName(canonical(home)));
    const zbornik::RecoveryFile setCopy(QFile::encodeName(canonical(set)));

    int boxes = 0;
    dialogs_->onMessage = [&](const QString &) {
        ++boxes;
        zbornik::UnsavedWork kept;
        QCOMPARE(homeCopy.read(&kept, nullptr), zbornik::RecoveryFile::Found::Work);
        QCOMPARE(kept.records, unsaved);
        zbornik::FolderLock another(QFile::encodeName(home));
        QCOMPARE(another.take(), zbornik::FolderLock::Result::HeldByAnother);
    };
    dialogs_->answer = true;
    dialogs_->chosenFile = setText;
    form.N1Click();
    dialogs_->onMessage = nullptr;
    QCOMPARE(boxes, 1);
    QCOMPARE(dialogs_->questions,
             QStringList{QStringLiteral("Sada je v priecinku %1. Ukladat tam?").arg(set)});
    QCOMPARE(QDir::currentPath(), canonical(set));

    zbornik::UnsavedWork moved;
    QCOMPARE(setCopy.read(&moved, nullptr), zbornik::RecoveryFile::Found::Work);
    QCOMPARE(moved.records, unsaved);
    QCOMPARE(homeCopy.read(nullptr, nullptr), zbornik::RecoveryFile::Found::Nothing);
    zbornik::FolderLock left(QFile::encodeName(home));
    QCOMPARE(left.take(), zbornik::FolderLock::Result::Held);
}

QTEST_MAIN(TestSetFolder)
#include "tst_setfolder.moc"
