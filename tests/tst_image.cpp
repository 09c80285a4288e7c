// SPDX-License-Identifier: MIT
// The code table, the line ends and the HEX image, checked against hand-made expectations.

#include "CodeTable.h"
#include "GameText.h"
#include "HexImage.h"
#include "ImageSums.h"
#include "Lines.h"
#include "NameSwapper.h"
#include "OutputFile.h"
#include "SafePath.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace zbornik;

namespace {

// Built from a pointer and a length, not a C string, so NUL bytes inside s survive. The NUL row
// and the every-byte contents depend on that.
QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Also sized by length, so embedded NULs reach the image functions.
std::string str(const QByteArray &b)
{
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// Splits on LF only, so each record keeps its CR, which dataRecord includes. The empty piece after
// the final LF is dropped, leaving 2049 lines: 2048 data records and the end record.
QList<QByteArray> hexLines(const std::string &hex)
{
    QList<QByteArray> lines = bytes(hex).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A 16-byte Intel HEX data record of type 00 at a four-digit address. Example: 16 fill bytes at
// 0000 add up to 0x10 + 16 × 0x20 = 0x210. Its low byte is 0x10, so the checksum is 0x100 − 0x10 =
// 0xF0.
QByteArray dataRecord(const char *address, const QByteArray &dataDigits, const char *checksum)
{
    return QByteArray(":10") + address + "00" + dataDigits + checksum + "\r";
}

const QByteArray kSpaces16 = QByteArray("20").repeated(16);

// What a programmer shows for the image of a content: every byte added up modulo 65,536, and
// the CRC-32, both over the 32 KB the test's own reading of the code table gives.
void compareSums(const QByteArray &content)
{
    // The test's own reading of the code table, built apart from mapImage. The product's sums are
    // compared with sums over it, both as text.
    const QByteArray image = testfiles::imageOf(content);
    QCOMPARE(image.size(), 32768);
    const Image mapped = mapImage(str(content));
    QCOMPARE(QByteArray::fromStdString(sumText(imageSum(mapped))), testfiles::byteSumText(image));
    QCOMPARE(QByteArray::fromStdString(crcText(imageCrc32(mapped))), testfiles::crc32Text(image));
}

} // namespace

// Run without an application object: the functions under test take bytes and paths and need no
// windows.
class TestImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codeTable_data();
    void codeTable();
    void wholeTable();
    void untrustedLink_data();
    void untrustedLink();
    void outputSwappedForLink();
    void carrySequence_data();
    void carrySequence();
    void lineEnds_data();
    void lineEnds();
    void emptyContent();
    void records_data();
    void records();
    void alwaysWholeImage_data();
    void alwaysWholeImage();
    void onePassMatchesTwoPasses();
    void sumsAsSrecordGivesThem();
};

// Each row is one character and the image byte before it. Where the game has a glyph, the result
// ignores the carried byte. Otherwise the carried byte is the result, and the rows use different
// carried values for different groups.
void TestImage::codeTable_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("carried");
    QTest::addColumn<int>("expected");

    QTest::newRow("small letter") << QByteArray("a") << 0x42 << 0x61;
    QTest::newRow("capital letter") << QByteArray("A") << 0x42 << 0x41;
    QTest::newRow("z") << QByteArray("z") << 0x42 << 0x7A;
    QTest::newRow("Z") << QByteArray("Z") << 0x42 << 0x5A;
    QTest::newRow("space") << QByteArray(" ") << 0x42 << 0x20;
    QTest::newRow("exclamation") << QByteArray("!") << 0x42 << 0x21;
    QTest::newRow("digit") << QByteArray("7") << 0x42 << 0x37;
    QTest::newRow("question mark") << QByteArray("?") << 0x42 << 0x3F;
    QTest::newRow("[ is itself") << QByteArray("[") << 0x42 << 0x5B;
    QTest::newRow("] is one lower") << QByteArray("]") << 0x42 << 0x5C;
    QTest::newRow("^ is one lower") << QByteArray("^") << 0x42 << 0x5D;
    QTest::newRow("_ is itself") << QByteArray("_") << 0x42 << 0x5F;
    QTest::newRow("@ carries") << QByteArray("@") << 0x42 << 0x42;
    QTest::newRow("backslash carries") << QByteArray("\\") << 0x43 << 0x43;
    QTest::newRow("backquote carries") << QByteArray("`") << 0x44 << 0x44;
    QTest::newRow("{ carries") << QByteArray("{") << 0x45 << 0x45;
    QTest::newRow("| carries") << QByteArray("|") << 0x45 << 0x45;
    QTest::newRow("} carries") << QByteArray("}") << 0x45 << 0x45;
    QTest::newRow("~ carries") << QByteArray("~") << 0x46 << 0x46;
    QTest::newRow("DEL carries") << QByteArray("\x7f") << 0x46 << 0x46;
    QTest::newRow("tab carries") << QByteArray("\t") << 0x47 << 0x47;
    QTest::newRow("CR carries") << QByteArray("\r") << 0x48 << 0x48;
    QTest::newRow("LF carries") << QByteArray("\n") << 0x49 << 0x49;
    QTest::newRow("accented a carries") << QByteArray("\xe1") << 0x4A << 0x4A;
    QTest::newRow("no-break space carries") << QByteArray("\xa0") << 0x4B << 0x4B;
    QTest::newRow("byte 0xFF carries") << QByteArray("\xff") << 0x4C << 0x4C;
    QTest::newRow("NUL carries") << QByteArray("\0", 1) << 0x4D << 0x4D;
}

void TestImage::codeTable()
{
    QFETCH(QByteArray, text);
    QFETCH(int, carried);
    QFETCH(int, expected);
    QCOMPARE(text.size(), 1);
    // The character comes first, the carried byte second.
    QCOMPARE(int(imageByte(uchar(text.at(0)), uchar(carried))), expected);
}

// The whole table, typed out from its rules: the byte each of the 256 characters becomes, or
// "--" where the position repeats the carried byte. The game has glyphs for 0x20-0x3F,
// 0x41-0x5D, 0x5F and 0x61-0x7A only; "]" and "^" are one code lower than ASCII, and "\" and
// "@" have none.
void TestImage::wholeTable()
{
    // The entry for character c is at row c / 16, column c % 16. For example, 0x5E falls in row 5,
    // column 14.
    static const char *const kExpected[16] = {
        /* 0x00 */ "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
        /* 0x10 */ "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
        /* 0x20 */ "20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F",
        /* 0x30 */ "30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F",
        /* 0x40 */ "-- 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F",
        /* 0x50 */ "50 51 52 53 54 55 56 57 58 59 5A 5B -- 5C 5D 5F",
        /* 0x60 */ "-- 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F",
        /* 0x70 */ "70 71 72 73 74 75 76 77 78 79 7A -- -- -- -- --",
        /* 0x80 */ "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
        /* 0x90 */ "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
        /* 0xA0 */ "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
        /* 0xB0 */ "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
        /* 0xC0 */ "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
        /* 0xD0 */ "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
        /* 0xE0 */ "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
        /* 0xF0 */ "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
    };
    for (int c = 0; c < 256; ++c) {
        const QByteArray entry = QByteArray(kExpected[c / 16]).split(' ').at(c % 16);
        const bool carries = entry == "--";
        // gameCanShow must agree with the table, returning true exactly where the entry is not
        // "--".
        QCOMPARE(gameCanShow(uchar(c)), !carries);
        // Two carried bytes the table never gives, so a carry cannot pass for an entry.
        for (const int carried : {0x01, 0xFE}) {
            // A "--" entry expects the carried byte back; any other entry is read as a base-16
            // number.
            const int expected = carries ? carried : entry.toInt(nullptr, 16);
            QVERIFY2(imageByte(uchar(c), uchar(carried)) == expected,
                     qPrintable(QStringLiteral("character 0x%1 after 0x%2 gives 0x%3, expected 0x%4")
                                    .arg(c, 2, 16, QLatin1Char('0'))
                                    .arg(carried, 2, 16, QLatin1Char('0'))
                                    .arg(imageByte(uchar(c), uchar(carried)), 2, 16, QLatin1Char('0'))
                                    .arg(expected, 2, 16, QLatin1Char('0'))));
        }
    }
}

// The kernel's rule for links in world-writable sticky folders, with the user given: a link
// owned by another user is planted with lchown, which needs root.
void TestImage::untrustedLink_data()
{
    // Expected untrusted only when the folder is both sticky and world-writable (01777) and the
    // link's owner is neither the user nor the folder's owner. Either bit alone, or an owner
    // match, gives false.
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("folderOwner");
    QTest::addColumn<int>("linkOwner");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("untrusted");

    QTest::newRow("private folder, a stranger's link") << 0755 << 0 << 12345 << 0 << false;
    QTest::newRow("sticky, not world-writable") << 01755 << 0 << 12345 << 0 << false;
    QTest::newRow("world-writable, not sticky") << 0777 << 0 << 12345 << 0 << false;
    QTest::newRow("shared folder, the user's own link") << 01777 << 0 << 12345 << 12345 << false;
    QTest::newRow("shared folder, the folder owner's link") << 01777 << 0 << 0 << 12345 << false;
    QTest::newRow("shared folder, a stranger's link") << 01777 << 0 << 12345 << 0 << true;
    QTest::newRow("shared folder of another user, a stranger's link") << 01777 << 23456 << 12345 << 0 << true;
    QTest::newRow("shared folder of another user, that user's link") << 01777 << 23456 << 23456 << 0 << false;
}

void TestImage::untrustedLink()
{
    QFETCH(int, folderMode);
    QFETCH(int, folderOwner);
    QFETCH(int, linkOwner);
    QFETCH(int, user);
    QFETCH(bool, untrusted);
    // lchown and chown to other users' ids fail for an ordinary user.
    if (::geteuid() != 0)
        QSKIP("planting a link of another user needs root");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const std::string link = QFile::encodeName(folder + QStringLiteral("/link")).toStdString();
    const std::string dangling = QFile::encodeName(folder + QStringLiteral("/dangling")).toStdString();
    const std::string file = QFile::encodeName(folder + QStringLiteral("/file")).toStdString();
    // A link to a file, a link to nothing and a regular file, all given the same owner below. Only
    // the kind of entry differs between them.
    QVERIFY(::symlink("file", link.c_str()) == 0);
    QVERIFY(::symlink("nowhere", dangling.c_str()) == 0);
    QFile regular(QString::fromStdString(file));
    QVERIFY(regular.open(QIODevice::WriteOnly));
    regular.close();
    for (const std::string &path : {link, dangling, file})
        QVERIFY(::lchown(path.c_str(), uid_t(linkOwner), gid_t(linkOwner)) == 0);
    const std::string folderName = QFile::encodeName(folder).toStdString();
    QVERIFY(::chown(folderName.c_str(), uid_t(folderOwner), gid_t(folderOwner)) == 0);
    QVERIFY(::chmod(folderName.c_str(), mode_t(folderMode)) == 0);

    QCOMPARE(isUntrustedLink(link, uid_t(user)), untrusted);
    // A dangling link gets the same answer as one that resolves, so the rule looks at the link
    // itself, not at its target.
    QCOMPARE(isUntrustedLink(dangling, uid_t(user)), untrusted);
    // Expected to give the path of the link that broke the rule, or an empty string when none did.
    QCOMPARE(firstUntrustedLink(link, uid_t(user)), untrusted ? link : std::string());
    QVERIFY(!isUntrustedLink(file, uid_t(user)));
    QVERIFY(!isUntrustedLink(folderName + "/missing", uid_t(user)));
}

// A stranger's FIFO in a shared folder, which he keeps swapping with a link he planted to a
// file of the user's: each write goes into the FIFO or is refused, and the user's file is never
// touched, between whichever two looks the swap falls.
void TestImage::outputSwappedForLink()
{
    if (nameswapper::kernelProtectsLinks())
        QSKIP("fs.protected_symlinks is on: the kernel itself refuses the planted link, so no write "
              "can show the fault");
    if (::geteuid() != 0)
        QSKIP("a stranger's files in the shared folder need root");
    constexpr uid_t stranger = 65534;
    QTemporaryDir dir;
    // The folder holding the user's own file is not shared; only the "shared" folder below gets
    // 01777.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString victim = dir.filePath(QStringLiteral("vlastny.txt"));
    {
        QFile own(victim);
        // 19 is the length of the written string, so a short write fails here.
        QVERIFY(own.open(QIODevice::WriteOnly) && own.write("the user's own file") == 19);
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const QByteArray shared = QFile::encodeName(dir.filePath(QStringLiteral("shared")));
    QVERIFY(::chmod(shared.constData(), 01777) == 0);
    const QByteArray fifo = shared + "/out", planted = shared + "/planted";
    QVERIFY(::mkfifo(fifo.constData(), 0666) == 0);
    QVERIFY(::symlink(QFile::encodeName(victim).constData(), planted.constData()) == 0);
    // Both names belong to the stranger, the owner the refusal rule looks for inside a shared
    // folder.
    for (const QByteArray &name : {fifo, planted})
        QVERIFY(::lchown(name.constData(), stranger, stranger) == 0);
    // A reader, so that opening the FIFO does not wait; drained after each write.
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    // Keeps exchanging the FIFO's name and the link's name as the given owner while the loop
    // writes. If it cannot start, the reader is closed before the skip.
    nameswapper::NameSwapper swapper(QFile::decodeName(fifo), QFile::decodeName(planted), stranger);
    if (!swapper.running()) {
        ::close(reader);
        QSKIP("the file system here cannot exchange two names");
    }

    // Every refused write must give exactly this reason, not some other error from a half-swapped
    // name.
    const std::string refused =
        "a link in a shared folder, owned by neither you nor the folder's owner: not followed";
    int written = 0;
    // 2000 writes, each landing between two swaps at an unknown point. After every write the
    // user's file is read back whole, so a single write through the link would fail the test at
    // that index.
    for (int i = 0; i < 2000; ++i) {
        OutputError error;
        if (writeOutput(fifo.toStdString(), "obraz\n", error))
            ++written;
        else
            QVERIFY2(error.reason == refused, (error.file + ": " + error.reason).c_str());
        char drained[4096];
        // Empties the FIFO so later writes are not held up by a full pipe. The loop stops once
        // read returns no bytes.
        while (::read(reader, drained, sizeof drained) > 0) {
        }
        QFile own(victim);
        QVERIFY(own.open(QIODevice::ReadOnly));
        QVERIFY2(own.readAll() == "the user's own file", qPrintable(QStringLiteral("write %1").arg(i)));
    }
    ::close(reader);
    QVERIFY(written > 0); // the swap left the FIFO in place often enough to be written
    // The user's file must still be a regular file, not replaced by a link.
    QVERIFY(QFileInfo(victim).isFile() && !QFileInfo(victim).isSymLink());
}

// The image column holds hex digits for the first bytes only. "AB@C" gives 41 42 42 43, because
// "@" repeats the 42 of "B". A content that starts with no glyph gives the fill byte 20. After the
// end, the fill byte comes back whatever was last carried.
void TestImage::carrySequence_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("image"); // the first bytes of the image, as hex digits

    QTest::newRow("A B @ C") << QByteArray("AB@C") << QByteArray("41424243");
    QTest::newRow("accented letter repeats the one before")
        << QByteArray("M\xe1ria") << QByteArray("4D4D726961");
    QTest::newRow("carry runs on across a line break")
        << QByteArray("ok\r\nno") << QByteArray("6F6B6B6B6E6F");
    QTest::newRow("line break first gives the fill byte") << QByteArray("\r\nA") << QByteArray("202041");
    QTest::newRow("accented letter first gives the fill byte") << QByteArray("\xe9x") << QByteArray("2078");
    QTest::newRow("past the end is the fill byte, whatever was carried")
        << QByteArray("Z@") << QByteArray("5A5A2020");
    QTest::newRow("carry runs across a record boundary")
        << QByteArray("ABCDEFGHIJKLMNOP@@") << QByteArray("4142434445464748494A4B4C4D4E4F505050");
}

void TestImage::carrySequence()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, image);
    const Image mapped = mapImage(str(content));
    const QByteArray got =
        QByteArray(reinterpret_cast<const char *>(mapped.data()), image.size() / 2).toHex().toUpper();
    QCOMPARE(got, image);
    compareSums(content);
}

// Each CR, LF or CR LF becomes one CR LF; LF followed by CR counts as two breaks. A last line
// without a break gets one, and empty text stays empty.
void TestImage::lineEnds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("crlf");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("no break at the end") << QByteArray("a") << QByteArray("a\r\n");
    QTest::newRow("CR LF stays") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR") << QByteArray("a\rb\r") << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("mixed") << QByteArray("a\r\r\nb\nc") << QByteArray("a\r\n\r\nb\r\nc\r\n");
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\n") << QByteArray("\r\n\r\n");
    QTest::newRow("one empty line") << QByteArray("\n") << QByteArray("\r\n");
}

void TestImage::lineEnds()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, crlf);
    QCOMPARE(bytes(normalizeLineEnds(str(text), "\r\n")), crlf);
}

void TestImage::emptyContent()
{
    // Empty content still gives a full image of fill bytes, with the same file size and line count
    // as any other content.
    const std::string hex = compileImage({});
    QCOMPARE(hex.size(), kHexFileSize);
    const QList<QByteArray> lines = hexLines(hex);
    QCOMPARE(lines.size(), 2049);
    QCOMPARE(lines.first(), dataRecord("0000", kSpaces16, "F0"));
    // The last data record: 0x10 + 0x7F + 0xF0 + 0x200 = 0x37F, whose low byte 0x7F gives checksum
    // 0x81.
    QCOMPARE(lines.at(2047), dataRecord("7FF0", kSpaces16, "81"));
    QCOMPARE(lines.last(), QByteArray(":00000001FF\r"));
    compareSums(QByteArray());
}

// Once by hand against srecord 1.64, on "every byte, again and again" written to every.txt and
// built by `zbornik-hex build every.txt -o every.hex` (so its line ends as Load makes them):
//   srec_cat every.hex -intel -crop 0 0x8000 -checksum-positive-b-e 0x8000 2 1 -crop 0x8000 0x8002
//       -o - -hex-dump                                   gives 42 DB
//   srec_cat every.hex -intel -crop 0 0x8000 -crc32-b-e 0x8000 -crop 0x8000 0x8004 -o - -hex-dump
//                                                        gives BB 0D 5E 4F (-crc32-l-e: 4F 5E 0D BB)
void TestImage::sumsAsSrecordGivesThem()
{
    QByteArray everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte += char(c);
    // Line ends are turned into CR LF first, as loading a file does, so these are the sums of the
    // file that the command-line build makes from every.txt.
    const Image image = mapImage(normalizeLineEnds(str(everyByte.repeated(97) + "Koniec"), "\r\n"));
    QCOMPARE(sumText(imageSum(image)), std::string("42DB"));
    // Compared in the byte order of the -crc32-b-e output, not the -l-e one.
    QCOMPARE(crcText(imageCrc32(image)), std::string("BB0D5E4F"));
}

void TestImage::records_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray fill15 = QByteArray("20").repeated(15);
    QTest::newRow("address before the wrap") << QByteArray() << 15 << dataRecord("00F0", kSpaces16, "00");
    QTest::newRow("address wraps into the high byte")
        << QByteArray() << 16 << dataRecord("0100", kSpaces16, "EF");
    // 14 × 0x51 + 0x41 + 0x37 + 0x10 = 0x4F6, so the checksum is 0x0A, written with its leading
    // zero.
    QTest::newRow("checksum with a leading zero")
        << QByteArray("QQQQQQQQQQQQQQA7") << 0
        << dataRecord("0000", "51515151515151515151515151514137", "0A");
    QTest::newRow("checksum of zero") << QByteArray("QQQQQQQQQQQQQQAA") << 0
                                      << dataRecord("0000", "51515151515151515151515151514141", "00");
    // "P" is at position 15. "@", CR and LF at 16 to 18 repeat its 0x50, so the next record starts
    // 50 50 50.
    QTest::newRow("carry spills into the next record")
        << QByteArray("               P@\r\n") << 1
        << dataRecord("0010", "505050" + QByteArray("20").repeated(13), "50");
    QTest::newRow("record after the content")
        << QByteArray("ABCDEFGHIJKLMNOPQ") << 1 << dataRecord("0010", "51" + fill15, "AF");
    // 32767 spaces put "Z" at the last position, 32767. One more space pushes it to 32768, outside
    // the image, so the last record is all fill.
    QTest::newRow("last record holds position 32767")
        << QByteArray(32767, ' ') + "Z" << 2047 << dataRecord("7FF0", fill15 + "5A", "47");
    QTest::newRow("position 32768 is not in the image")
        << QByteArray(32768, ' ') + "Z" << 2047 << dataRecord("7FF0", kSpaces16, "81");
}

void TestImage::records()
{
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    QFETCH(QByteArray, expected);
    QCOMPARE(hexLines(compileImage(str(content))).at(line), expected);
    compareSums(content);
}

void TestImage::alwaysWholeImage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("one character") << QByteArray("x");
    QTest::newRow("exactly the image") << QByteArray(32768, 'q');
    QTest::newRow("longer than the image") << QByteArray(100000, 'q');
    QTest::newRow("only line breaks") << QByteArray("\r\n").repeated(20000);
    QByteArray everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte += char(c);
    QTest::newRow("every byte, again and again") << everyByte.repeated(97) + "Koniec";
}

void TestImage::alwaysWholeImage()
{
    QFETCH(QByteArray, content);
    const std::string hex = compileImage(str(content));
    QCOMPARE(hex.size(), kHexFileSize);
    const QList<QByteArray> lines = hexLines(hex);
    QCOMPARE(lines.size(), 2049);
    for (int i = 0; i < 2048; ++i) {
        // 44 characters: the colon, 43 hex digits (count, address, type, 16 data bytes and
        // checksum) and CR.
        QCOMPARE(lines.at(i).size(), 44);
        QCOMPARE(lines.at(i).left(3), QByteArray(":10"));
        // The address is i × 16 as four uppercase hex digits; for i = 2047 that is 32752, "7FF0".
        QCOMPARE(lines.at(i).mid(3, 4), QByteArray::number(i * 16, 16).rightJustified(4, '0').toUpper());
        // Intel HEX: the bytes of a record, its checksum included, add up to zero modulo 256.
        unsigned sum = 0;
        // The 42 digits after the colon are the record's 21 bytes, its checksum included.
        for (const char byte : QByteArray::fromHex(lines.at(i).mid(1, 42)))
            sum += static_cast<unsigned char>(byte);
        QVERIFY2((sum & 0xFF) == 0, lines.at(i).constData());
    }
    QCOMPARE(lines.last(), QByteArray(":00000001FF\r"));
    compareSums(content);
}

// 51,200 bytes, longer than the 32 KB image and holding every byte value. Building the HEX text in
// one pass must match mapping first and formatting after.
void TestImage::onePassMatchesTwoPasses()
{
    QByteArray content;
    for (int c = 0; c < 256; ++c)
        content += char(c);
    content = content.repeated(200);
    QCOMPARE(compileImage(str(content)), formatHex(mapImage(str(content))));
}

QTEST_APPLESS_MAIN(TestImage)
#include "tst_image.moc"
