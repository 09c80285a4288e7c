// The code table, the line ends and the HEX image, checked against hand-made expectations.

#include "CodeTable.h"
#include "HexImage.h"
#include "Lines.h"

#include <QTest>

#include <string>

using namespace zbornik;

namespace {

QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

std::string str(const QByteArray &b)
{
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QList<QByteArray> hexLines(const std::string &hex)
{
    QList<QByteArray> lines = bytes(hex).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray dataRecord(const char *address, const QByteArray &dataDigits, const char *checksum)
{
    return QByteArray(":10") + address + "00" + dataDigits + checksum + "\r";
}

const QByteArray kSpaces16 = QByteArray("20").repeated(16);

} // namespace

class TestImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codeTable_data();
    void codeTable();
    void tableProducesOnlyGameCodes();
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
};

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
    QTest::newRow("two characters carry") << QByteArray("ab") << 0x4E << 0x4E;
    QTest::newRow("CR LF as one position carries") << QByteArray("\r\n") << 0x4F << 0x4F;
    QTest::newRow("empty is the fill byte") << QByteArray() << 0x41 << 0x20;
}

void TestImage::codeTable()
{
    QFETCH(QByteArray, text);
    QFETCH(int, carried);
    QFETCH(int, expected);
    QCOMPARE(int(imageByte(std::string_view(text.constData(), size_t(text.size())), uchar(carried))),
             expected);
}

// The game has glyphs for 0x20-0x3F, 0x41-0x5D, 0x5F and 0x61-0x7A only: nothing else may ever
// come out of the table, or the game shows garbage.
void TestImage::tableProducesOnlyGameCodes()
{
    const unsigned char marker = 0x01; // not a code the table can produce
    for (int c = 0; c < 256; ++c) {
        const int b = imageByte(static_cast<unsigned char>(c), marker);
        if (b == marker)
            continue;
        const bool gameCode =
            (b >= 0x20 && b <= 0x3F) || (b >= 0x41 && b <= 0x5D) || b == 0x5F || (b >= 0x61 && b <= 0x7A);
        QVERIFY2(gameCode, qPrintable(QStringLiteral("byte 0x%1 gives 0x%2").arg(c, 2, 16).arg(b, 2, 16)));
        const bool identity = b == c || (c == ']' && b == 0x5C) || (c == '^' && b == 0x5D);
        QVERIFY2(identity, qPrintable(QStringLiteral("byte 0x%1 gives 0x%2").arg(c, 2, 16).arg(b, 2, 16)));
    }
}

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
}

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
    const std::string hex = compileImage({});
    QCOMPARE(hex.size(), kHexFileSize);
    const QList<QByteArray> lines = hexLines(hex);
    QCOMPARE(lines.size(), 2049);
    QCOMPARE(lines.first(), dataRecord("0000", kSpaces16, "F0"));
    QCOMPARE(lines.at(2047), dataRecord("7FF0", kSpaces16, "81"));
    QCOMPARE(lines.last(), QByteArray(":00000001FF\r"));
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
    QTest::newRow("checksum with a leading zero")
        << QByteArray("QQQQQQQQQQQQQQA7") << 0
        << dataRecord("0000", "51515151515151515151515151514137", "0A");
    QTest::newRow("checksum of zero") << QByteArray("QQQQQQQQQQQQQQAA") << 0
                                      << dataRecord("0000", "51515151515151515151515151514141", "00");
    QTest::newRow("carry spills into the next record")
        << QByteArray("               P@\r\n") << 1
        << dataRecord("0010", "505050" + QByteArray("20").repeated(13), "50");
    QTest::newRow("record after the content")
        << QByteArray("ABCDEFGHIJKLMNOPQ") << 1 << dataRecord("0010", "51" + fill15, "AF");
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
}

void TestImage::alwaysWholeImage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("one character") << QByteArray("x");
    QTest::newRow("exactly the image") << QByteArray(32768, 'q');
    QTest::newRow("longer than the image") << QByteArray(100000, 'q');
    QTest::newRow("only line breaks") << QByteArray("\r\n").repeated(20000);
}

void TestImage::alwaysWholeImage()
{
    QFETCH(QByteArray, content);
    const std::string hex = compileImage(str(content));
    QCOMPARE(hex.size(), kHexFileSize);
    const QList<QByteArray> lines = hexLines(hex);
    QCOMPARE(lines.size(), 2049);
    for (int i = 0; i < 2048; ++i) {
        QCOMPARE(lines.at(i).size(), 44);
        QCOMPARE(lines.at(i).left(3), QByteArray(":10"));
        QCOMPARE(lines.at(i).mid(3, 4), QByteArray::number(i * 16, 16).rightJustified(4, '0').toUpper());
    }
    QCOMPARE(lines.last(), QByteArray(":00000001FF\r"));
}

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
