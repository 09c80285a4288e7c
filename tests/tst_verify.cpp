// SPDX-License-Identifier: MIT
// zbornik-hex verify against the program's own images and against one-change faults in them.

#include "HexImage.h"
#include "TestFiles.h"
#include "ToolRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using toolrun::args;
using toolrun::Run;

// The reference text: two lines with CR LF breaks, holding ']', '^', '@' and one byte above 0x7F,
// so the image carries more than plain letters.
const QByteArray kText = "Ktore mesto je hlavne?\r\nBratislava ]^ @ \xe1\r\n";

QByteArray goodHex()
{
    // Every fault row below starts from this HEX and changes one thing in it.
    return testfiles::hexOf(kText);
}

QList<QByteArray> lines(const QByteArray &hex)
{
    // A HEX ending in '\n' splits into its lines plus one empty element after the last '\n'. For
    // example, ":00000001FF\r\n" gives two elements. Each line keeps its CR.
    QList<QByteArray> result = hex.split('\n');
    // Drops that trailing empty element. If the input did not end in '\n', this would drop a real
    // line instead.
    result.removeLast();
    return result;
}

QByteArray joined(const QList<QByteArray> &lines)
{
    // Undoes lines(): a '\n' goes after every element, so elements that keep their CR come out CR
    // LF again.
    QByteArray hex;
    for (const QByteArray &line : lines)
        hex += line + '\n';
    return hex;
}

// A data line with a correct checksum for whatever digits it holds.
QByteArray withChecksum(QByteArray line)
{
    // The line must end in two checksum digits and a CR. The digits before them are the record
    // that gets summed.
    line.chop(3); // checksum and CR
    // Everything after the ':' (count, address, type and data) as bytes.
    const QByteArray bytes = QByteArray::fromHex(line.mid(1));
    unsigned sum = 0;
    for (char b : bytes)
        sum += uchar(b);
    // The two's complement of the low byte of the sum. A sum of 0x09 gives 0x100 - 0x09 = 0xF7,
    // and a sum of 0x100 gives 0x00. It is written as two uppercase digits, followed by the CR
    // again.
    return line + QByteArray::number((0x100 - (sum & 0xFF)) & 0xFF, 16).rightJustified(2, '0').toUpper() +
           '\r';
}

// A question record from the layout: the question padded to 64, A to D and phone-a-friend to 16
// each, eight percentage digits, 50:50 B and D, B correct.
QByteArray record(const QByteArray &question)
{
    // Pads with spaces to the width. Every text passed here is shorter than its field.
    const auto pad = [](const QByteArray &text, int width) {
        return text + QByteArray(width - text.size(), ' ');
    };
    // 64 + 5 * 16 + 11 = 155 bytes. "10208050" are the percentage digits, "BD" is the 50:50 pair
    // and the final "B" is the correct answer.
    return pad(question, 64) + pad("a)Prva", 16) + pad("b)Druha", 16) + pad("c)Tretia", 16) +
           pad("d)Stvrta", 16) + pad("Volaj mi", 16) + "10208050BDB";
}

} // namespace

// All slots share one temporary directory for the whole run. A test overwrites the fixed file
// names (texty.txt, h.hex, bad.hex and so on) that an earlier slot left behind.
class TestVerify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before any other slot. If the directory could not be made, every later file write
    // would go nowhere.
    void initTestCase() { QVERIFY(dir.isValid()); }
    void ownImage();
    void peerForms_data();
    void peerForms();
    void faults_data();
    void faults();
    void differsFromText();
    void placesCountedInTheFile_data();
    void placesCountedInTheFile();
    void textLongerThanImage();
    void endlessInputUnderMemoryLimit();
    void usage_data();
    void usage();
    void sumsOfWholeImage_data();
    void sumsOfWholeImage();
    void sumsOfPeerForm();
    void noSumsOfFaultyImage();
    void infoUsage_data();
    void infoUsage();

private:
    // Runs the tool in the shared directory, so the plain file names in the arguments resolve
    // there. Despite its name it also runs info.
    Run verify(const QStringList &arguments) { return toolrun::runTool(arguments, dir.path()); }
    QTemporaryDir dir;
};

void TestVerify::ownImage()
{
    // build is run with no arguments. The loop below reads temxyzbg.hex, so it relies on build
    // reading texty.txt and writing that file into the directory.
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("texty.txt")), kText));
    QCOMPARE(toolrun::runTool(args({"build"}), dir.path()).exitCode, 0);
    for (const QStringList &args : {QStringList{QStringLiteral("temxyzbg.hex")},
                                    QStringList{QStringLiteral("temxyzbg.hex"), QStringLiteral("texty.txt")},
                                    QStringList{QStringLiteral("--strict"), QStringLiteral("temxyzbg.hex"),
                                                QStringLiteral("texty.txt")}}) {
        // The image alone, then the image with its text, then the text again in strict mode. Each
        // must pass.
        const Run run = verify(QStringList{QStringLiteral("verify")} + args);
        // A pass means exit code 0 and nothing at all on stderr, not even a note.
        QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), run.err.constData());
    }
}

// What other tools write for the same 32 KB after a read-back passes, but not in strict mode.
void TestVerify::peerForms_data()
{
    QTest::addColumn<QStringList>("peer"); // a command turning image.bin into peer.hex
    // Text the strict run's stderr must contain. The check is containment, so a row need only name
    // one of its strict faults.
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
    // takeFirst removes the program name, leaving its arguments. peer is the row's local copy, so
    // changing it is fine.
    const Run made = toolrun::runProgram(peer.takeFirst(), peer, dir.path());
    QVERIFY2(made.exitCode == 0, made.err.constData());

    // Without --strict, a different but whole form of the same bytes must match the text.
    const Run loose =
        verify({QStringLiteral("verify"), QStringLiteral("peer.hex"), QStringLiteral("texty.txt")});
    QVERIFY2(loose.exitCode == 0, loose.err.constData());
    const Run strict =
        verify({QStringLiteral("verify"), QStringLiteral("--strict"), QStringLiteral("peer.hex")});
    // Exit code 1 means faults in the input. Usage errors exit with 2 instead (see usage()).
    QCOMPARE(strict.exitCode, 1);
    QVERIFY2(strict.err.contains(strictFault), strict.err.constData());
}

void TestVerify::faults_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    // 32768 bytes in 16-byte records make 2048 data lines, at indexes 0 to 2047, and the end
    // record at index 2048. Messages count lines from 1.
    const QList<QByteArray> good = lines(goodHex());

    QList<QByteArray> l = good;
    // A 16-byte data line has 43 characters before its CR: ':', the count, the address, the type,
    // 32 data digits and the checksum. Columns 41 and 42 (counted from 0) are therefore the
    // checksum. The expected text quotes the checksum the line really had.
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
    // 21 characters are ':' plus the 8 header digits plus 12 digits. Those 12 digits make 6 bytes;
    // the last is taken as the checksum, which leaves the 5 the message names.
    l[6] = l[6].left(21) + '\r';
    QTest::newRow("short line") << joined(l) << false << 1
                                << QByteArray("bad.hex:7: byte count says 16, the line holds 5");

    l = good;
    // Index 20 is column 21, counted from 1.
    l[6][20] = 'G';
    QTest::newRow("non-hex character")
        << joined(l) << false << 1 << QByteArray("bad.hex:7: 'G' at column 21 is not a hex digit");

    l = good;
    // Index 2000 is address 0x7D00, in the space padding. replace changes every "2020", and the
    // first 'a' lands at index 10, which is column 11. The checksum is recomputed so that
    // lowercase is the only fault.
    l[2000] = withChecksum(l[2000].replace("2020", "2a2a"));
    QTest::newRow("lowercase, strict")
        << joined(l) << true << 1 << QByteArray("bad.hex:2001: lowercase hex digit 'a' at column 11\n");

    l = good;
    // Lowercasing changes no value, so the old checksum still fits. Only --strict would flag the
    // digits.
    l[1] = l[1].toLower();
    QTest::newRow("lowercase is fine otherwise") << joined(l) << false << 0 << QByteArray();

    l = good;
    l[0] = l[0].mid(1);
    QTest::newRow("no colon") << joined(l) << false << 1
                              << QByteArray("bad.hex:1: line does not start with ':'");

    l = good;
    // A data line for address 0x0030 is built and then moved to 0x8030. The second withChecksum
    // matches the sum to the new address. Address 0x0030 also goes missing, but only the first
    // message is checked.
    l[3] =
        withChecksum(":10003000" + QByteArray("20").repeated(16) + "00\r").replace(":10003000", ":10803000");
    l[3] = withChecksum(l[3]);
    QTest::newRow("data outside the image")
        << joined(l) << false << 1 << QByteArray("bad.hex:4: data at 0x8030 lies outside the 32 KB image");

    l = good;
    // Changes the type byte of the first record to 07 and keeps its checksum correct.
    l[0] = withChecksum(l[0].replace(":10000000", ":10000007"));
    QTest::newRow("unknown record type")
        << joined(l) << false << 1 << QByteArray("bad.hex:1: unknown record type 07");

    l = good;
    l.insert(2048, ":0400000500000000F7\r");
    QTest::newRow("start address record is fine") << joined(l) << false << 0 << QByteArray();
    QTest::newRow("start address record, strict")
        << joined(l) << true << 1 << QByteArray("bad.hex:2049: start address record (type 05)");

    // An empty file gets a message without a line number.
    QTest::newRow("empty file") << QByteArray() << false << 1 << QByteArray("bad.hex: empty\n");

    QTest::newRow("empty line after the end record, strict")
        << goodHex() + "\r\n"
        << true << 1 << QByteArray("bad.hex:2050: empty line after the end record\n");
    QTest::newRow("empty line after the end record is fine otherwise") << goodHex() + "\r\n"
                                                                       << false << 0 << QByteArray();

    l = good;
    // Type 03 carrying 7 bytes, with a correct checksum, so only the length is at fault.
    l.insert(2048, withChecksum(":07000003" + QByteArray("00").repeated(7) + "00\r"));
    QTest::newRow("start address record of 7 bytes")
        << joined(l) << false << 1 << QByteArray("bad.hex:2049: start address record with 7 bytes, not 4\n");
    l = good;
    l.insert(0, withChecksum(":03000004000000"
                             "00\r"));
    QTest::newRow("extended address record of 3 bytes")
        << joined(l) << false << 1 << QByteArray("bad.hex:1: extended address record with 3 bytes, not 2\n");
    l = good;
    // Replaces the end record with an end record that carries one data byte.
    l[2048] = withChecksum(":0100000100"
                           "00\r");
    QTest::newRow("end record with a data byte")
        << joined(l) << false << 1 << QByteArray("bad.hex:2049: end record with 1 bytes, not 0\n");

    // 100,000 digits, ':' and CR: one fault for the line, then the record it should have been.
    l = good;
    l[2] = ":" + QByteArray(100000, '0') + "\r";
    QTest::newRow("a line longer than any record is one fault")
        << joined(l) << false << 1
        << QByteArray("bad.hex:3: line of 100002 bytes, longer than any record\n"
                      "bad.hex:2049: addresses 0x0020 to 0x002F are missing\n");

    l = good;
    // The escape byte has to appear as \x1B in the message. The check at the end of faults() fails
    // if it reaches stderr raw.
    l[6][20] = '\x1b';
    QTest::newRow("control bytes shown escaped")
        << joined(l) << false << 1 << QByteArray("bad.hex:7: '\\x1B' at column 21 is not a hex digit\n");
    l = good;
    // An embedded NUL must be reported as text, and the rest of the message must still follow it.
    l[6][20] = '\0';
    QTest::newRow("a NUL does not cut the message")
        << joined(l) << false << 1 << QByteArray("bad.hex:7: '\\x00' at column 21 is not a hex digit\n");

    // Start address records are valid anywhere when the form need not be exact, but no image
    // has more lines than two records a byte and two more.
    l = good;
    for (int i = 0; i < 65000; ++i)
        l.insert(0, ":0400000500000000F7\r");
    QTest::newRow("more lines than any image")
        << joined(l) << false << 1
        << QByteArray("bad.hex:65539: more than 65538 lines, longer than any 32 KB image; stopped reading\n");
    // 2000 lines, none of them a record. The tool is expected to give up with a summary rather
    // than report every line.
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
    // Appends the file name to args and passes the result.
    const Run run = verify(args << QStringLiteral("bad.hex"));
    QCOMPARE(run.exitCode, exitCode);
    // An empty expected message means stderr must be wholly empty. Otherwise only containment is
    // checked.
    if (message.isEmpty())
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    else
        QVERIFY2(run.err.contains(message), run.err.constData());
    // Every stderr byte must be a newline or at least 0x20. Bytes above 0x7F pass because of the
    // uchar cast. This holds for every row, including the rows that pass.
    for (const char c : run.err)
        QVERIFY2(uchar(c) >= 0x20 || c == '\n', "a raw control byte reached the terminal");
}

void TestVerify::differsFromText()
{
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("image.hex")), goodHex()));
    QByteArray other = kText;
    // 'K' (0x4B) becomes 'X' (0x58), so exactly one byte differs, at address 0x0000.
    other[0] = 'X';
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("other.txt")), other));
    const Run run =
        verify({QStringLiteral("verify"), QStringLiteral("image.hex"), QStringLiteral("other.txt")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(
                 "image.hex:1: address 0x0000 holds 0x4B 'K', expected 0x58 'X' for character 0x58 'X' "
                 "at other.txt:1:1 (byte 0)"),
             run.err.constData());
    // Exactly one line on stderr: one differing byte gives one report and no summary.
    QCOMPARE(run.err.count('\n'), 1);

    // Against an empty text, every image position lies past its end. Besides the first report,
    // stderr must also carry a summary of further differences.
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("empty.txt")), QByteArray()));
    const Run empty =
        verify({QStringLiteral("verify"), QStringLiteral("image.hex"), QStringLiteral("empty.txt")});
    QCOMPARE(empty.exitCode, 1);
    QVERIFY2(empty.err.contains("past the end of empty.txt"), empty.err.constData());
    QVERIFY2(empty.err.contains("more bytes differ from empty.txt"), empty.err.constData());
}

// The image is of the content as Load makes it (every break CR LF), but a message points into
// the file as it is: its bytes, lines and columns, and never a CR it does not have.
void TestVerify::placesCountedInTheFile_data()
{
    // The content given to hexOf, with every break written as CR LF.
    QTest::addColumn<QByteArray>("imageOf");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("report");

    QTest::newRow("LF file, its fourth byte")
        << QByteArray("ab\r\ncd\r\n") << QByteArray("ab\nXd\n")
        << QByteArray("h.hex:1: address 0x0004 holds 0x63 'c', expected 0x58 'X' for character 0x58 'X' at "
                      "t.txt:2:1 (byte 3)\n");
    // The same difference, but in a CR LF file the byte offset equals the image address, 4.
    QTest::newRow("CR LF file, its fifth byte")
        << QByteArray("ab\r\ncd\r\n") << QByteArray("ab\r\nXd\r\n")
        << QByteArray("h.hex:1: address 0x0004 holds 0x63 'c', expected 0x58 'X' for character 0x58 'X' at "
                      "t.txt:2:1 (byte 4)\n");
    // Image "abcd" d d, then spaces; the text's content is "abc" c c "d" d d: its first break
    // (two positions, both repeating 'c') stands where the image has "d" and a CR.
    QTest::newRow("a break where the image has a character")
        << QByteArray("abcd\r\n") << QByteArray("abc\nd\n")
        << QByteArray("h.hex:1: address 0x0003 holds 0x64 'd', expected 0x63 'c' for the line break (LF) at "
                      "t.txt:1:4 (byte 3)\n"
                      "h.hex:1: address 0x0004 holds 0x64 'd', expected 0x63 'c' for the line break (LF) at "
                      "t.txt:1:4 (byte 3)\n"
                      "h.hex:1: address 0x0006 holds 0x20 ' ', expected 0x64 'd' for the line break (LF) at "
                      "t.txt:2:2 (byte 5)\n"
                      "h.hex:1: address 0x0007 holds 0x20 ' ', expected 0x64 'd' for the line break (LF) at "
                      "t.txt:2:2 (byte 5)\n");
    // The text has no final break, so the expected values at addresses 6 and 7 come from the break
    // Load adds. Like the breaks in the row above, its two positions expect the character before
    // it, 'd'.
    QTest::newRow("the break Load adds to a last line without one")
        << QByteArray("ab\r\ncdef") << QByteArray("ab\r\ncd")
        << QByteArray(
               "h.hex:1: address 0x0006 holds 0x65 'e', expected 0x64 'd' for the line break Load adds "
               "after the last line of t.txt, which has none\n"
               "h.hex:1: address 0x0007 holds 0x66 'f', expected 0x64 'd' for the line break Load adds "
               "after the last line of t.txt, which has none\n");
}

void TestVerify::placesCountedInTheFile()
{
    QFETCH(QByteArray, imageOf);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, report);
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("h.hex")), testfiles::hexOf(imageOf)));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("t.txt")), text));
    const Run run = verify(args({"verify", "h.hex", "t.txt"}));
    // The whole of stderr is compared, so no other line or summary may appear.
    QCOMPARE(run.err, report);
    QCOMPARE(run.exitCode, 1);
}

// The image holds only 32,768 positions; verify says where a longer text leaves it.
void TestVerify::textLongerThanImage()
{
    // One byte more than the 32768 positions. The 32769th 'a' is where the image ends.
    const QByteArray text = QByteArray(32769, 'a');
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("t.txt")), text));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("h.hex")), testfiles::hexOf(text)));
    const Run run = verify(args({"verify", "h.hex", "t.txt"}));
    QCOMPARE(run.err,
             QByteArray("t.txt:1:32769: note: the image ends here; the rest of the text is not in h.hex\n"));
    // The note about the leftover text is not a fault, so the exit code stays 0.
    QCOMPARE(run.exitCode, 0);

    // 32766 bytes plus CR LF fill exactly 32768 positions, so nothing is left over and no note is
    // printed.
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("t.txt")), QByteArray(32766, 'a') + "\r\n"));
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("h.hex")),
                                 testfiles::hexOf(QByteArray(32766, 'a') + "\r\n")));
    const Run exact = verify(args({"verify", "h.hex", "t.txt"}));
    QCOMPARE(exact.err, QByteArray());
    QCOMPARE(exact.exitCode, 0);
}

// A file without line breaks that never ends: refused in bounded memory, not read for ever.
void TestVerify::endlessInputUnderMemoryLimit()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer reserves more address space than the limit leaves");
#endif
    const Run run =
        toolrun::runToolLimited(QStringLiteral("-v 32000"), args({"verify", "/dev/zero"}), dir.path());
    QCOMPARE(run.err, QByteArray("/dev/zero:1: more than 34276374 bytes, longer than any 32 KB image; "
                                 "stopped reading\n"));
    QCOMPARE(run.exitCode, 1);
}

void TestVerify::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    // Each row must fail as a usage error (exit code 2) with the given text somewhere on stderr.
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
    // "-" stands for standard input. Only one of the two files can be read from it.
    QTest::newRow("both from standard input")
        << args({"verify", "-", "-"}) << QByteArray("HEX and TEXT cannot both be standard input");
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

// What a programmer shows for the image, worked out here from the test's own image of the text:
// verify prints it for a whole HEX, and info with the file's size, the fill and the questions.
void TestVerify::sumsOfWholeImage_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("questions"); // records in the text, counted as written

    // An empty text still gives a full image, so it still has sums.
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("a Save right after start") << QByteArray("\r\n") << 0;
    QTest::newRow("the test's own text, ] and ^ and an accent") << kText << 0;
    // Two records share the first line and the note is not a record. The expected count of 3
    // therefore counts records, not lines.
    QTest::newRow("three questions on two lines, a note between")
        << "\r\n" + record("Kto?") + record("Co?") + "\r\nPoznamka\r\n" + record("Kde?") + "\r\n"
        << 3;
    QTest::newRow("longer than the image") << QByteArray(32769, 'a') << 0;
    QByteArray everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte += char(c);
    // All 256 byte values, 100 times over: 25600 bytes.
    QTest::newRow("every byte") << everyByte.repeated(100) << 0;
}

void TestVerify::sumsOfWholeImage()
{
    QFETCH(QByteArray, text);
    QFETCH(int, questions);
    const QByteArray hex = testfiles::hexOf(text);
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("h.hex")), hex));
    const QByteArray image = testfiles::imageOf(text);
    // The sums are computed by the test's own helpers from its own image, not from the tool's
    // output.
    const QByteArray sum = testfiles::byteSumText(image);
    const QByteArray crc = testfiles::crc32Text(image);

    const Run verified = verify(args({"verify", "h.hex"}));
    // stdout must be exactly one line for a whole HEX.
    QCOMPARE(verified.out, "h.hex: checksum " + sum + ", CRC-32 " + crc + "\n");
    QCOMPARE(verified.exitCode, 0);

    // The image length without its trailing spaces. An image whose last non-space byte is at index
    // 99 gives 100, and an image of spaces only gives 0.
    qsizetype fill = image.size();
    while (fill > 0 && image.at(fill - 1) == ' ')
        --fill;
    const Run info = verify(args({"info", "h.hex"}));
    // The labels are padded so that every value starts in column 11. The size is the HEX file's
    // own byte count.
    QCOMPARE(info.out, "size       " + QByteArray::number(hex.size()) +
                           " bytes, an image of 32768 bytes\n"
                           "fill       " +
                           QByteArray::number(fill) +
                           " of 32768 bytes, then spaces\n"
                           "checksum   " +
                           sum + "\nCRC-32     " + crc + "\nquestions  " + QByteArray::number(questions) +
                           "\n");
    QCOMPARE(info.err, QByteArray());
    QCOMPARE(info.exitCode, 0);
}

// The same 32 KB in another tool's form, from standard input too, has the same sums.
void TestVerify::sumsOfPeerForm()
{
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("image.bin")), testfiles::imageOf(kText)));
    // A 32-byte-record form of the same image, written by srec_cat.
    const Run made = toolrun::runProgram(
        QStringLiteral("srec_cat"), args({"image.bin", "-binary", "-o", "peer.hex", "-intel", "-obs=32"}),
        dir.path());
    QVERIFY2(made.exitCode == 0, made.err.constData());
    const QByteArray sums = "checksum " + testfiles::byteSumText(testfiles::imageOf(kText)) + ", CRC-32 " +
                            testfiles::crc32Text(testfiles::imageOf(kText));
    // The same bytes in another form must give the same checksum and CRC-32.
    QCOMPARE(verify(args({"verify", "peer.hex"})).out, "peer.hex: " + sums + "\n");
    toolrun::Options input;
    // The peer HEX is fed as standard input, and "-" names it in the arguments.
    input.input = testfiles::readFile(dir.filePath(QStringLiteral("peer.hex")));
    const Run piped = toolrun::runTool(args({"info", "-"}), dir.path(), input);
    // Only the checksum line of info's output is checked for the piped form.
    QVERIFY2(piped.out.contains("\nchecksum   " + testfiles::byteSumText(testfiles::imageOf(kText)) + "\n"),
             piped.out.constData());
    QCOMPARE(piped.exitCode, 0);
}

// A faulty HEX is no image: neither prints sums for it.
void TestVerify::noSumsOfFaultyImage()
{
    QList<QByteArray> l = lines(goodHex());
    // The same gap as the "record missing" row: 0x0090 to 0x009F.
    l.removeAt(9);
    QVERIFY(testfiles::writeFile(dir.filePath(QStringLiteral("bad.hex")), joined(l)));
    for (const char *command : {"verify", "info"}) {
        const Run run = verify(QStringList{QLatin1String(command), QStringLiteral("bad.hex")});
        // stdout stays empty, so neither command prints sums or a summary for a faulty image.
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.contains("bad.hex:2048: addresses 0x0090 to 0x009F are missing"),
                 run.err.constData());
        QCOMPARE(run.exitCode, 1);
    }
}

void TestVerify::infoUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    // Like verify's usage errors, each row must exit with code 2 with the text on stderr.
    QTest::newRow("no file") << args({"info"}) << QByteArray("info needs a HEX file");
    QTest::newRow("two files") << args({"info", "a", "b"}) << QByteArray("info takes one HEX file");
    QTest::newRow("missing HEX") << args({"info", "nie.hex"})
                                 << QByteArray("nie.hex: No such file or directory");
    QTest::newRow("unknown option") << args({"info", "--tsv", "a.hex"})
                                    << QByteArray("unknown option '--tsv'");
}

void TestVerify::infoUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const Run run = verify(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err.constData());
}

// Supplies main: it creates a console application and runs the slots in order, initTestCase first.
QTEST_GUILESS_MAIN(TestVerify)
#include "tst_verify.moc"
