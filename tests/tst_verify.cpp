// zbornik-hex verify against the program's own images and against one-change faults in them.

#include "HexImage.h"
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray err;
};

Run runTool(const QString &program, const QStringList &args, const QString &cwd)
{
    QProcess process;
    process.setWorkingDirectory(cwd);
    process.start(program, args);
    if (!process.waitForFinished(20000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

const QByteArray kText = "Ktore mesto je hlavne?\r\nBratislava ]^ @ \xe1\r\n";

QByteArray goodHex()
{
    return testfiles::hexOf(kText);
}

QList<QByteArray> lines(const QByteArray &hex)
{
    QList<QByteArray> result = hex.split('\n');
    result.removeLast();
    return result;
}

QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray hex;
    for (const QByteArray &line : lines)
        hex += line + '\n';
    return hex;
}

// A data line with a correct checksum for whatever digits it holds.
QByteArray withChecksum(QByteArray line)
{
    line.chop(3); // checksum and CR
    const QByteArray bytes = QByteArray::fromHex(line.mid(1));
    unsigned sum = 0;
    for (char b : bytes)
        sum += uchar(b);
    return line + QByteArray::number((0x100 - (sum & 0xFF)) & 0xFF, 16).rightJustified(2, '0').toUpper() +
           '\r';
}

} // namespace

class TestVerify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void ownImage();
    void peerForms_data();
    void peerForms();
    void faults_data();
    void faults();
    void differsFromText();
    void usage_data();
    void usage();

private:
    Run verify(const QStringList &args)
    {
        return runTool(QStringLiteral(ZBORNIK_HEX_PATH), args, dir.path());
    }
    QTemporaryDir dir;
};

void TestVerify::ownImage()
{
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), kText));
    QCOMPARE(runTool(QStringLiteral(ZBORNIK_HEX_PATH), {QStringLiteral("build")}, dir.path()).exitCode, 0);
    for (const QStringList &args : {QStringList{QStringLiteral("temxyzbg.hex")},
                                    QStringList{QStringLiteral("temxyzbg.hex"), QStringLiteral("texty.txt")},
                                    QStringList{QStringLiteral("--strict"), QStringLiteral("temxyzbg.hex"),
                                                QStringLiteral("texty.txt")}}) {
        const Run run = verify(QStringList{QStringLiteral("verify")} + args);
        QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), run.err.constData());
    }
}

// What other tools write for the same 32 KB after a read-back passes, but not in strict mode.
void TestVerify::peerForms_data()
{
    QTest::addColumn<QStringList>("peer"); // a command turning image.bin into peer.hex
    QTest::addColumn<QByteArray>("strictFault");

    QTest::newRow("srec_cat, 32-byte records, LF, extended address")
        << QStringList{QStringLiteral("srec_cat"), QStringLiteral("image.bin"), QStringLiteral("-binary"),
                       QStringLiteral("-o"),       QStringLiteral("peer.hex"),  QStringLiteral("-intel"),
                       QStringLiteral("-obs=32")}
        << QByteArray("line ends with LF alone, not CR LF");
    QTest::newRow("srec_cat, 20-byte records, CR LF, lowercase")
        << QStringList{QStringLiteral("srec_cat"), QStringLiteral("image.bin"),
                       QStringLiteral("-binary"),  QStringLiteral("-o"),
                       QStringLiteral("peer.hex"), QStringLiteral("-intel"),
                       QStringLiteral("-obs=20"),  QStringLiteral("-line-termination=crlf")}
        << QByteArray("peer.hex:1: extended address record (type 04)");
}

void TestVerify::peerForms()
{
    QFETCH(QStringList, peer);
    QFETCH(QByteArray, strictFault);
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), kText));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("image.bin")), testfiles::imageOf(kText)));
    const Run made = runTool(peer.takeFirst(), peer, dir.path());
    QVERIFY2(made.exitCode == 0, made.err.constData());

    const Run loose =
        verify({QStringLiteral("verify"), QStringLiteral("peer.hex"), QStringLiteral("texty.txt")});
    QVERIFY2(loose.exitCode == 0, loose.err.constData());
    const Run strict =
        verify({QStringLiteral("verify"), QStringLiteral("--strict"), QStringLiteral("peer.hex")});
    QCOMPARE(strict.exitCode, 1);
    QVERIFY2(strict.err.contains(strictFault), strict.err.constData());
}

void TestVerify::faults_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    const QList<QByteArray> good = lines(goodHex());

    QList<QByteArray> l = good;
    l[4].replace(41, 2, "00");
    QTest::newRow("wrong checksum") << joined(l) << false << 1
                                    << "bad.hex:5: checksum is 00, expected " + good[4].mid(41, 2);

    l = good;
    l.removeLast();
    QTest::newRow("missing end record")
        << joined(l) << false << 1 << QByteArray("bad.hex:2048: no end record :00000001FF");

    QTest::newRow("two images in one file")
        << goodHex() + goodHex() << false << 1 << QByteArray("bad.hex:2050: data after the end record");

    l = good;
    l.swapItemsAt(2, 3);
    QTest::newRow("record out of order, strict")
        << joined(l) << true << 1 << QByteArray("bad.hex:3: record for 0x0030 where 0x0020 was due");
    QTest::newRow("record out of order is still whole") << joined(l) << false << 0 << QByteArray();

    l = good;
    l.removeAt(9);
    QTest::newRow("record missing") << joined(l) << false << 1
                                    << QByteArray("bad.hex:2048: addresses 0x0090 to 0x009F are missing");

    l = good;
    l.insert(9, l.at(8));
    QTest::newRow("record twice") << joined(l) << false << 1
                                  << QByteArray("bad.hex:10: address 0x0080 already written on line 9");

    l = good;
    l[6] = l[6].left(21) + '\r';
    QTest::newRow("short line") << joined(l) << false << 1
                                << QByteArray("bad.hex:7: byte count says 16, the line holds 5");

    l = good;
    l[6][20] = 'G';
    QTest::newRow("non-hex character")
        << joined(l) << false << 1 << QByteArray("bad.hex:7: 'G' at column 21 is not a hex digit");

    l = good;
    l[2000] = withChecksum(l[2000].replace("2020", "2a2a"));
    QTest::newRow("lowercase, strict")
        << joined(l) << true << 1 << QByteArray("bad.hex:2001: lowercase hex digit 'a' at column 11\n");

    l = good;
    l[1] = l[1].toLower();
    QTest::newRow("lowercase is fine otherwise") << joined(l) << false << 0 << QByteArray();

    l = good;
    l[0] = l[0].mid(1);
    QTest::newRow("no colon") << joined(l) << false << 1
                              << QByteArray("bad.hex:1: line does not start with ':'");

    l = good;
    l[3] =
        withChecksum(":10003000" + QByteArray("20").repeated(16) + "00\r").replace(":10003000", ":10803000");
    l[3] = withChecksum(l[3]);
    QTest::newRow("data outside the image")
        << joined(l) << false << 1 << QByteArray("bad.hex:4: data at 0x8030 lies outside the 32 KB image");

    l = good;
    l[0] = withChecksum(l[0].replace(":10000000", ":10000007"));
    QTest::newRow("unknown record type")
        << joined(l) << false << 1 << QByteArray("bad.hex:1: unknown record type 07");

    l = good;
    l.insert(2048, ":0400000500000000F7\r");
    QTest::newRow("start address record is fine") << joined(l) << false << 0 << QByteArray();
    QTest::newRow("start address record, strict")
        << joined(l) << true << 1 << QByteArray("bad.hex:2049: start address record (type 05)");

    QTest::newRow("empty file") << QByteArray() << false << 1 << QByteArray("no end record");
    QTest::newRow("not HEX at all") << QByteArray("hello\nworld\n").repeated(1000) << false << 1
                                    << QByteArray("too many faults, stopped reading");
}

void TestVerify::faults()
{
    QFETCH(QByteArray, hex);
    QFETCH(bool, strict);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("bad.hex")), hex));
    QStringList args{QStringLiteral("verify")};
    if (strict)
        args << QStringLiteral("--strict");
    const Run run = verify(args << QStringLiteral("bad.hex"));
    QCOMPARE(run.exitCode, exitCode);
    if (message.isEmpty())
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    else
        QVERIFY2(run.err.contains(message), run.err.constData());
}

void TestVerify::differsFromText()
{
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("image.hex")), goodHex()));
    QByteArray other = kText;
    other[0] = 'X';
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("other.txt")), other));
    const Run run =
        verify({QStringLiteral("verify"), QStringLiteral("image.hex"), QStringLiteral("other.txt")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(
                 "image.hex:1: address 0x0000 holds 0x4B 'K', expected 0x58 'X' for character 0x58 'X' "
                 "at position 0 of other.txt"),
             run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);

    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("empty.txt")), QByteArray()));
    const Run empty =
        verify({QStringLiteral("verify"), QStringLiteral("image.hex"), QStringLiteral("empty.txt")});
    QCOMPARE(empty.exitCode, 1);
    QVERIFY2(empty.err.contains("past the end of empty.txt"), empty.err.constData());
    QVERIFY2(empty.err.contains("more bytes differ from empty.txt"), empty.err.constData());
}

void TestVerify::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no file") << QStringList{QStringLiteral("verify")}
                             << QByteArray("verify needs a HEX file");
    QTest::newRow("three files") << QStringList{QStringLiteral("verify"), QStringLiteral("a"),
                                                QStringLiteral("b"), QStringLiteral("c")}
                                 << QByteArray("at most one text");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("verify"), QStringLiteral("--loose"),
                                                   QStringLiteral("a.hex")}
                                    << QByteArray("unknown option '--loose'");
    QTest::newRow("missing HEX") << QStringList{QStringLiteral("verify"), QStringLiteral("nie.hex")}
                                 << QByteArray("nie.hex: No such file or directory");
    QTest::newRow("HEX is a folder") << QStringList{QStringLiteral("verify"), QStringLiteral(".")}
                                     << QByteArray(".: Is a directory");
}

void TestVerify::usage()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const Run run = verify(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err.constData());
}

QTEST_GUILESS_MAIN(TestVerify)
#include "tst_verify.moc"
