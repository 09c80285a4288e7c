// zbornik-hex build, run as a process the way scripts run it.

#include "HexImage.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runTool(const QStringList &args, const QString &cwd, const QByteArray &input = {})
{
    QProcess process;
    process.setWorkingDirectory(cwd);
    process.start(QStringLiteral(ZBORNIK_HEX_PATH), args);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(10000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

using namespace testfiles;

class TestZbornikHex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultFileNames();
    void lineEndsAsLoaded_data();
    void lineEndsAsLoaded();
    void standardStreams();
    void longTextOnlyFirstImage();
    void errors_data();
    void errors();
    void helpAndVersion();
    void failedWriteKeepsOldImage();
};

void TestZbornikHex::defaultFileNames()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("texty.txt")), "Kto?\r\n"));
    const Run run = runTool({QStringLiteral("build")}, dir.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    const QByteArray hex = readFile(dir.filePath(QStringLiteral("temxyzbg.hex")));
    QCOMPARE(hex.size(), qsizetype(zbornik::kHexFileSize));
    QVERIFY(hex.startsWith(":100000004B746F3F3F3F20202020202020202020"));
    QVERIFY(hex.endsWith("\r\n:00000001FF\r\n"));
}

void TestZbornikHex::lineEndsAsLoaded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray();
    QTest::newRow("windows-1250 bytes untouched") << QByteArray("\x8a\xe1z\n") << QByteArray("\x8a\xe1z\r\n");
}

void TestZbornikHex::lineEndsAsLoaded()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("in.txt")), file));
    const Run run = runTool(
        {QStringLiteral("build"), QStringLiteral("in.txt"), QStringLiteral("-o"), QStringLiteral("out.hex")},
        dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("out.hex"))), hexOf(content));
}

void TestZbornikHex::standardStreams()
{
    QTemporaryDir dir;
    const Run run =
        runTool({QStringLiteral("build"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")},
                dir.path(), "Z\n");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, hexOf("Z\r\n"));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestZbornikHex::longTextOnlyFirstImage()
{
    QTemporaryDir dir;
    QByteArray text;
    for (int i = 0; text.size() < 5 * 32768; ++i)
        text += "Otazka " + QByteArray::number(i) + "\n";
    QVERIFY(writeFile(dir.filePath(QStringLiteral("big.txt")), text));
    const Run run = runTool(
        {QStringLiteral("build"), QStringLiteral("big.txt"), QStringLiteral("-o"), QStringLiteral("-")},
        dir.path());
    QCOMPARE(run.exitCode, 0);
    QByteArray crlf = text;
    crlf.replace("\n", "\r\n");
    QCOMPARE(run.out, hexOf(crlf.left(32768)));
}

void TestZbornikHex::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("missing text") << QStringList{QStringLiteral("build"), QStringLiteral("nie.txt")} << 1
                                  << QByteArray("zbornik-hex: nie.txt: No such file or directory");
    QTest::newRow("text is a folder") << QStringList{QStringLiteral("build"), QStringLiteral("sub")} << 1
                                      << QByteArray("zbornik-hex: sub: Is a directory");
    QTest::newRow("output into a missing folder")
        << QStringList{QStringLiteral("build"), QStringLiteral("ok.txt"), QStringLiteral("-o"),
                       QStringLiteral("no/x.hex")}
        << 1 << QByteArray("zbornik-hex: no/x.hex: No such file or directory");
    QTest::newRow("-o without a name") << QStringList{QStringLiteral("build"), QStringLiteral("-o")} << 2
                                       << QByteArray("-o needs a file name");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("build"), QStringLiteral("-x")} << 2
                                    << QByteArray("unknown option '-x'");
    QTest::newRow("two texts") << QStringList{QStringLiteral("build"), QStringLiteral("a"),
                                              QStringLiteral("b")}
                               << 2 << QByteArray("more than one text file given");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("burn")} << 2
                                     << QByteArray("unknown command 'burn'");
    QTest::newRow("no command") << QStringList{} << 2 << QByteArray("no command given");
}

void TestZbornikHex::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("ok.txt")), "ok\n"));
    const Run run = runTool(args, dir.path());
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("temxyzbg.hex"))));
}

void TestZbornikHex::helpAndVersion()
{
    QTemporaryDir dir;
    const Run help = runTool({QStringLiteral("--help")}, dir.path());
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith("Usage: zbornik-hex build"));
    const Run version = runTool({QStringLiteral("--version")}, dir.path());
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.startsWith("zbornik-hex "));
}

// A text that cannot be read must not cost the operator the image they already have.
void TestZbornikHex::failedWriteKeepsOldImage()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("temxyzbg.hex")), "old image"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("texty.txt")));
    const Run run = runTool({QStringLiteral("build")}, dir.path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("temxyzbg.hex"))), QByteArray("old image"));
}

QTEST_GUILESS_MAIN(TestZbornikHex)
#include "tst_zbornikhex.moc"
