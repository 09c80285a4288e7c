// SPDX-License-Identifier: MIT
// ODS and XLSX files from four writers (tests/sheets/README.md) read to the records written out
// here by hand from the sheet's layout; the export read back by the import; the import and its
// take-back as one command on the entry state, with no window.

#include "CsvImport.h"
#include "EntryState.h"
#include "ImportRun.h"
#include "SheetExport.h"
#include "SheetFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <functional>

#include <zlib.h>

using namespace zbornik;

namespace {

QByteArray pad(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

QByteArray record(const QByteArray &question, const QList<QByteArray> &answers, const QByteArray &friendText,
                  const QByteArray &percentages, const QByteArray &fiftyFifty, const QByteArray &correct)
{
    return pad(question, 64) + pad(answers[0], 16) + pad(answers[1], 16) + pad(answers[2], 16) +
           pad(answers[3], 16) + pad(friendText, 16) + percentages + fiftyFifty + correct;
}

// The sheet's rows 2, 4, 5 and 6 in windows-1250: é E9, š 9A, Ž 8E, í ED, ž 9E, ľ BE, Č C8,
// Ď CF, Ľ BC, Ť 8D, ô F4, Ô D4, Ú DA, Ä C4, Ň D2. The number 5 and the number 0 get their
// zero; the text "05" is already two digits; the formulas give what they computed.
const QByteArray kRecords =
    record("Ktor\xE9 mesto je hlavn\xE9?",
           {"a)Bratislava",
            "b)Ko\x9A"
            "ice",
            "c)Nitra", "d)\x8Eilina"},
           "Mysl\xEDm,  \x9E"
           "e A",
           "10750510", "AC", "A") +
    record("Ko\xBEko je 2+3?", {"a)4", "b)5", "c)6", "d)7"}, "Neviem", "05900500", "BC", "B") +
    record("\xC8o vezie bager?",
           {"a)auto", "b)bager",
            "c)\xCF"
            "atelinu",
            "d)\xBC"
            "ad"},
           "Viem", "20303020", "ABCD", "D") +
    record("\x8D"
           "ava alebo \xF4sma?",
           {"a)\x8D"
            "ava",
            "b)\xD4sma", "c)\xDA\xBE", "d)\xC4no"},
           "\xD2uf", "25252525", "AD", "C");

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(ZBORNIK_SOURCE_DIR "/tests/sheets/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qWarning("no fixture %s", qPrintable(name));
    return file.readAll();
}

QByteArray plain(QByteArray bytes)
{
    static const char kFrom[] = "\xE9\x9A\x8E\xED\x9E\xBE\xC8\xCF\xBC\x8D\xF4\xD4\xDA\xC4\xD2";
    static const char kTo[] = "esZizlCDLToOUAN";
    for (char &c : bytes) {
        for (int i = 0; kFrom[i] != 0; ++i) {
            if (c == kFrom[i])
                c = kTo[i];
        }
    }
    return bytes;
}

// A zip of the parts given, each deflated, as a hostile file would be made: `parts` are names and
// makers that hand their bytes piece by piece, so a part that inflates to hundreds of megabytes
// never has to be held here. Each part's CRC is written XORed with `crcFlip`, as damage would, and
// its size `longer` bytes more than it inflates to.
using Piece = std::function<QByteArray(qsizetype)>; // the piece at that index, empty at the end

QByteArray hostileZip(const QList<std::pair<QByteArray, Piece>> &parts, quint32 crcFlip = 0,
                      quint32 longer = 0)
{
    QByteArray zip;
    QByteArray directory;
    const auto le = [](QByteArray &out, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
    };
    for (const auto &[name, piece] : parts) {
        z_stream stream{};
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        QByteArray packed;
        uLong crc = crc32(0, nullptr, 0);
        quint64 size = 0;
        char out[65536];
        for (qsizetype i = 0;; ++i) {
            QByteArray in = piece(i);
            const bool last = in.isEmpty();
            crc = crc32(crc, reinterpret_cast<const Bytef *>(in.constData()), uInt(in.size()));
            size += quint64(in.size());
            stream.next_in = reinterpret_cast<Bytef *>(in.data());
            stream.avail_in = uInt(in.size());
            do {
                stream.next_out = reinterpret_cast<Bytef *>(out);
                stream.avail_out = sizeof out;
                deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                packed.append(out, qsizetype(sizeof out - stream.avail_out));
            } while (stream.avail_out == 0);
            if (last)
                break;
        }
        deflateEnd(&stream);
        const quint32 offset = quint32(zip.size());
        QByteArray header;
        le(header, 20, 2);   // version needed
        le(header, 0, 2);    // flags
        le(header, 8, 2);    // deflated
        le(header, 0, 2);    // time
        le(header, 0x21, 2); // 1 January 1980
        le(header, quint32(crc) ^ crcFlip, 4);
        le(header, quint32(packed.size()), 4);
        le(header, quint32(size) + longer, 4);
        le(header, quint32(name.size()), 2);
        le(header, 0, 2); // no extra field
        zip += QByteArray("PK\x03\x04", 4) + header + name + packed;
        directory += QByteArray("PK\x01\x02", 4);
        le(directory, 20, 2); // made by
        directory += header;
        le(directory, 0, 2); // no comment
        le(directory, 0, 2); // disk
        le(directory, 0, 2); // internal attributes
        le(directory, 0, 4); // external attributes
        le(directory, offset, 4);
        directory += name;
    }
    const quint32 at = quint32(zip.size());
    zip += directory + QByteArray("PK\x05\x06", 4);
    le(zip, 0, 4);
    le(zip, quint32(parts.size()), 2);
    le(zip, quint32(parts.size()), 2);
    le(zip, quint32(directory.size()), 4);
    le(zip, at, 4);
    le(zip, 0, 2);
    return zip;
}

// A part that is `text` alone.
Piece whole(const QByteArray &text)
{
    return [text](qsizetype i) { return i == 0 ? text : QByteArray(); };
}

// An ODS whose one sheet's rows are `rows`, content.xml as the ODF names it.
QByteArray hostileOds(const QByteArray &rows, quint32 crcFlip = 0, quint32 longer = 0)
{
    return hostileZip(
        {{"mimetype", whole("application/vnd.oasis.opendocument.spreadsheet")},
         {"content.xml",
          whole("<?xml version=\"1.0\"?><office:document-content "
                "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
                "<office:spreadsheet><table:table table:name=\"A\">" +
                rows + "</table:table></office:spreadsheet></office:body></office:document-content>")}},
        crcFlip, longer);
}

// An ODS whose content.xml is `content` as it stands.
QByteArray odsOf(const QByteArray &content)
{
    return hostileZip({{"mimetype", whole("application/vnd.oasis.opendocument.spreadsheet")},
                       {"content.xml", whole(content)}});
}

// An XLSX of one sheet whose sheetData is `rows`, with `strings` as its shared strings and
// `cellXfs` as its cell styles (each part left out when empty), the sheet at `target`.
QByteArray xlsxOf(const QByteArray &rows, const QByteArray &strings = {}, const QByteArray &cellXfs = {},
                  const QByteArray &target = "worksheets/sheet1.xml")
{
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    QList<std::pair<QByteArray, Piece>> parts{
        {"xl/workbook.xml",
         whole("<workbook " + main +
               " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
               "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")},
        {"xl/_rels/workbook.xml.rels",
         whole("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Target=\"" +
               target + "\"/></Relationships>")}};
    if (!strings.isEmpty())
        parts.append({"xl/sharedStrings.xml", whole("<sst " + main + ">" + strings + "</sst>")});
    if (!cellXfs.isEmpty())
        parts.append({"xl/styles.xml", whole("<styleSheet " + main + ">" + cellXfs + "</styleSheet>")});
    QByteArray path = "xl/" + target;
    path.replace("&amp;", "&");
    parts.append({path, whole("<worksheet " + main + "><sheetData>" + rows + "</sheetData></worksheet>")});
    return hostileZip(parts);
}

// The rows as "number:cell|cell", each without the empty cells at its end.
QStringList shownRows(const CsvTable &table)
{
    QStringList shown;
    for (const CsvRow &row : table.rows) {
        QStringList cells = row.cells;
        while (!cells.isEmpty() && cells.constLast().isEmpty())
            cells.removeLast();
        shown << QString::number(row.number) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
    }
    return shown;
}
} // namespace

class TestSheetImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { entryState().reset(); }

    void fixtures_data();
    void fixtures();
    void rowsAsTheSheetNumbersThem_data();
    void rowsAsTheSheetNumbersThem();
    void unreadable_data();
    void unreadable();
    void hostile_data();
    void hostile();
    void cellsAsShown_data();
    void cellsAsShown();
    void numbers_data();
    void numbers();
    void exportReadBack_data();
    void exportReadBack();
    void exportKeepsEveryByte_data();
    void exportKeepsEveryByte();
    void importRunTakesBackStepByStep();
    void importRunEndsAtAnotherChange();
};

void TestSheetImport::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("format");
    QTest::newRow("ODS, the first sheet") << QStringLiteral("questions.ods") << int(SheetFormat::Ods);
    QTest::newRow("XLSX by openpyxl, the first sheet")
        << QStringLiteral("questions-openpyxl.xlsx") << int(SheetFormat::Xlsx);
    QTest::newRow("XLSX by libxlsxwriter, the first sheet")
        << QStringLiteral("questions-xlsxwriter.xlsx") << int(SheetFormat::Xlsx);
    QTest::newRow("ODS by Calc, the first sheet") << QStringLiteral("calc.ods") << int(SheetFormat::Ods);
    QTest::newRow("XLSX by Calc, the first sheet") << QStringLiteral("calc.xlsx") << int(SheetFormat::Xlsx);
    QTest::newRow("ODS, Otazky the second sheet")
        << QStringLiteral("otazky-second.ods") << int(SheetFormat::Ods);
    QTest::newRow("XLSX, Otazky the second sheet")
        << QStringLiteral("otazky-second.xlsx") << int(SheetFormat::Xlsx);
}

void TestSheetImport::fixtures()
{
    QFETCH(QString, file);
    QFETCH(int, format);
    const QByteArray bytes = fixture(file);
    QCOMPARE(int(sheetFormatOf(bytes)), format);
    const CsvImport result = importFiles({ImportSource{file, bytes}});
    QCOMPARE(result.error, QString());
    QCOMPARE(result.refused, QStringList());
    QVERIFY(result.headerSkipped);
    QCOMPARE(result.accepted, 4);
    QCOMPARE(PendingBlock, kRecords);
    QCOMPARE(result.padded, 2);   // rows 2 and 4
    QCOMPARE(result.accented, 4); // every row has accents
}

// The cells as the sheet shows them, numbered as it numbers its rows (the empty row 3 too).
void TestSheetImport::rowsAsTheSheetNumbersThem_data()
{
    fixtures_data();
}

void TestSheetImport::rowsAsTheSheetNumbersThem()
{
    QFETCH(QString, file);
    QFETCH(int, format);
    const CsvTable table = readSheet(fixture(file), SheetFormat(format));
    QCOMPARE(table.error, QString());
    QList<int> numbers;
    for (const CsvRow &row : table.rows)
        numbers << row.number;
    QCOMPARE(numbers, (QList<int>{1, 2, 4, 5, 6}));
    QCOMPARE(table.rows.at(0).cells.first(3),
             (QStringList{QStringLiteral("Otázka"), QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(table.rows.at(1).cells.mid(5, 5),
             (QStringList{QStringLiteral("Myslím,  že A"), QStringLiteral("10"), QStringLiteral("75"),
                          QStringLiteral("5"), QStringLiteral("10")}));
    QCOMPARE(table.rows.at(2).cells.mid(6, 4), (QStringList{QStringLiteral("05"), QStringLiteral("90"),
                                                            QStringLiteral("05"), QStringLiteral("0")}));
    QCOMPARE(table.rows.at(3).cells.mid(5, 2), (QStringList{QStringLiteral("Viem"), QStringLiteral("20")}));
    for (const CsvRow &row : table.rows)
        QCOMPARE(row.cells.size(), qsizetype(12));
}

void TestSheetImport::unreadable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QByteArray cut = fixture(QStringLiteral("questions.ods"));
    cut.truncate(cut.size() / 2);
    QTest::newRow("an ODS cut in half") << cut << QStringLiteral("subor nie je ODS (zip sa neda otvorit)");
    QByteArray xlsx = fixture(QStringLiteral("questions-xlsxwriter.xlsx"));
    xlsx.truncate(xlsx.size() - 30);
    QTest::newRow("an XLSX without its end")
        << xlsx << QStringLiteral("subor nie je XLSX (zip sa neda otvorit)");
    // Whole and well formed, but its content is not what its CRC was taken of: damaged on the way.
    const QByteArray row =
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Kto?</text:p>"
        "</table:table-cell></table:table-row>";
    QTest::newRow("an ODS whose content.xml has another CRC")
        << hostileOds(row, 1) << QStringLiteral("content.xml sa neda rozbalit");
    // Its deflated data ending before the size its zip gives, as a block marked the last one by
    // damage would end it: what it holds cannot be checked against its CRC.
    QTest::newRow("an ODS whose content.xml ends before its size and has another CRC")
        << hostileOds(row, 1, 100) << QStringLiteral("content.xml sa neda rozbalit");
    // A zip that lacks a part the file needs: the part is named.
    QTest::newRow("an ODS without content.xml")
        << hostileZip({{"mimetype", whole("application/vnd.oasis.opendocument.spreadsheet")}})
        << QStringLiteral("subor nema content.xml");
    const Piece workbook = whole("<workbook xmlns:r=\"r\"><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets>"
                                 "</workbook>");
    QTest::newRow("an XLSX without the workbook's relationships")
        << hostileZip({{"xl/workbook.xml", workbook}})
        << QStringLiteral("subor XLSX nema xl/_rels/workbook.xml.rels");
    QTest::newRow("an XLSX without the sheet its workbook names")
        << hostileZip({{"xl/workbook.xml", workbook},
                       {"xl/_rels/workbook.xml.rels",
                        whole("<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
                              "</Relationships>")}})
        << QStringLiteral("subor nema xl/worksheets/sheet1.xml");
    // The part, the line of the fault and the XML parser's own words for it.
    QTest::newRow("an ODS whose content.xml has a cell never closed")
        << hostileOds("<table:table-row>\n<table:table-cell></table:table-row>")
        << QStringLiteral("content.xml nie je citatelne XML (riadok 2: Opening and ending tag mismatch: "
                          "table-cell line 2 and table-row)");
    QTest::newRow("an ODS whose content.xml uses a prefix it never declared")
        << hostileOds("<table:table-row><table:table-cell><text:p>a<x:y/></text:p></table:table-cell>"
                      "</table:table-row>")
        << QStringLiteral(
               "content.xml nie je citatelne XML (riadok 1: Namespace prefix x on y is not defined)");
    // windows-1250 bytes in a part that has to be UTF-8: refused, not read with letters replaced.
    QTest::newRow("an ODS whose content.xml is not UTF-8")
        << hostileOds("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>\x8E"
                      "ilina</text:p></table:table-cell></table:table-row>")
        << QStringLiteral("content.xml nie je citatelne XML (riadok 1: Input is not proper UTF-8, indicate "
                          "encoding !)");
    QTest::newRow("an XLSX whose sheet has a row never closed")
        << xlsxOf("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a</v></c>")
        << QStringLiteral("xl/worksheets/sheet1.xml nie je citatelne XML (riadok 1: Opening and ending tag "
                          "mismatch: row line 1 and sheetData)");
    QTest::newRow("an XLSX whose shared string is never closed")
        << xlsxOf("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", "<si><t>a</t></si><si><t>b</t>")
        << QStringLiteral("xl/sharedStrings.xml nie je citatelne XML (riadok 1: Opening and ending tag "
                          "mismatch: si line 1 and sst)");
    QTest::newRow("an XLSX whose cell names a shared string past the last")
        << xlsxOf("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>",
                  "<si><t>a</t></si>")
        << QStringLiteral("bunka B1 odkazuje na text, ktory subor nema");
}

// A file that cannot be read brings nothing in, not even from the other files chosen with it.
void TestSheetImport::unreadable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const QByteArray good = "Kto?;a)Ja;b)Ty;c)On;d)My;Neviem;10;20;30;40;AC;C\r\n";
    const CsvImport result =
        importFiles({ImportSource{QStringLiteral("a.csv"), good}, ImportSource{QStringLiteral("b"), bytes}});
    QCOMPARE(result.error, error);
    QCOMPARE(result.errorFile, QStringLiteral("b"));
    QCOMPARE(PendingBlock, QByteArray());
    QCOMPARE(entryState().recordEnds().size(), qsizetype(0));
}

// Files made to take the memory: a few hundred bytes that ask for gigabytes are refused as too
// large, with the memory the import takes kept to what the set it could give would take.
void TestSheetImport::hostile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QString tooLarge = QStringLiteral("tabulka je prilis velka");
    const QByteArray cell =
        "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>";
    // 2,000,000,000 rows of one letter: each row a question's room in the memory, not two bytes.
    QTest::newRow("ODS, a row repeated two billion times")
        << hostileOds("<table:table-row table:number-rows-repeated=\"2000000000\">" + cell +
                      "</table:table-row>")
        << tooLarge;
    // Two billion spaces in one cell: four gigabytes as text.
    QTest::newRow("ODS, a cell of two billion spaces")
        << hostileOds("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>a<text:s "
                      "text:c=\"2000000000\"/></text:p></table:table-cell></table:table-row>")
        << tooLarge;
    // Each cell below the bound, the row far past it: 60 cells of 60,000,000 spaces.
    QByteArray wide;
    for (int c = 0; c < 60; ++c)
        wide += "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"60000000\"/>"
                "</text:p></table:table-cell>";
    QTest::newRow("ODS, a row of 60 cells of 60 million spaces")
        << hostileOds("<table:table-row>" + wide + "</table:table-row>") << tooLarge;
    // The workbook's list of sheets inflating to 300 MB of spaces, a few hundred kilobytes zipped.
    const QByteArray spaces(1 << 20, ' ');
    const Piece workbook = [&spaces](qsizetype i) {
        if (i == 0)
            return QByteArray("<?xml version=\"1.0\"?><workbook>");
        if (i <= 300)
            return spaces;
        return i == 301 ? QByteArray("</workbook>") : QByteArray();
    };
    QTest::newRow("XLSX, a workbook.xml of 300 MB")
        << hostileZip({{"[Content_Types].xml", whole("<Types/>")}, {"xl/workbook.xml", workbook}})
        << tooLarge;
    // The styles, read for the cells that show a percentage, as large.
    const Piece styles = [&spaces](qsizetype i) {
        if (i == 0)
            return QByteArray("<?xml version=\"1.0\"?><styleSheet><cellXfs>");
        if (i <= 300)
            return spaces;
        return i == 301 ? QByteArray("</cellXfs></styleSheet>") : QByteArray();
    };
    // Twenty million empty shared strings: each is a string held, not one character.
    const QByteArray empty = QByteArray("<si/>").repeated(1 << 20);
    const Piece strings = [&empty](qsizetype i) {
        if (i == 0)
            return QByteArray("<?xml version=\"1.0\"?><sst>");
        if (i <= 20)
            return empty;
        return i == 21 ? QByteArray("</sst>") : QByteArray();
    };
    QTest::newRow("XLSX, twenty million empty shared strings")
        << hostileZip(
               {{"xl/workbook.xml", whole("<workbook xmlns:r=\"r\"><sheets><sheet name=\"A\" r:id=\"rId1\"/>"
                                          "</sheets></workbook>")},
                {"xl/_rels/workbook.xml.rels",
                 whole("<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
                       "</Relationships>")},
                {"xl/sharedStrings.xml", strings},
                {"xl/worksheets/sheet1.xml", whole("<worksheet><sheetData/></worksheet>")}})
        << tooLarge;
    QTest::newRow("XLSX, a styles.xml of 300 MB")
        << hostileZip({{"xl/workbook.xml",
                        whole("<workbook xmlns:r=\"r\"><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets>"
                              "</workbook>")},
                       {"xl/_rels/workbook.xml.rels",
                        whole("<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
                              "</Relationships>")},
                       {"xl/styles.xml", styles},
                       {"xl/worksheets/sheet1.xml", whole("<worksheet><sheetData/></worksheet>")}})
        << tooLarge;
    // Ten entities, each ten of the one before: a few hundred bytes that expand to three gigabytes.
    // No entity a part declares itself is read, so the first reference is refused.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY l0 \"lol\">";
    for (int e = 1; e <= 9; ++e)
        laughs += "<!ENTITY l" + QByteArray::number(e) + " \"" +
                  ("&l" + QByteArray::number(e - 1) + ";").repeated(10) + "\">";
    laughs +=
        "]><office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"A\"><table:table-row><table:table-cell office:value-type=\"string\">"
        "<text:p>&l9;</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>"
        "</office:body></office:document-content>";
    // libxml2 checks an element's attributes against each other pair by pair, and looks a
    // prefix up through every namespace in scope: 300,000 attributes on one cell took 43 seconds.
    QByteArray attributes;
    for (int a = 0; a < 20000; ++a)
        attributes += " a" + QByteArray::number(a) + "=\"\"";
    const QByteArray crowded = "<table:table-row><table:table-cell" + attributes +
                               " office:value-type=\"string\"><text:p>x</text:p></table:table-cell>"
                               "</table:table-row>";
    QTest::newRow("ODS, a cell of 20,000 attributes") << hostileOds(crowded) << tooLarge;
    const QString content = QString::fromUtf8(
        "<?xml version=\"1.0\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"A\">" +
        crowded + "</table:table></office:spreadsheet></office:body></office:document-content>");
    // A part in another encoding than UTF-8, told by its first bytes as libxml2 tells it (UTF-16
    // by its byte order mark or without one, UCS-4 by its first character), is refused before
    // its attributes could be counted wrongly.
    const struct
    {
        const char *name;
        QStringConverter::Encoding encoding;
        QStringConverter::Flags flags;
    } encodings[] = {
        {"UTF-16 with a byte order mark", QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom},
        {"UTF-16BE", QStringConverter::Utf16BE, QStringConverter::Flag::Default},
        {"UCS-4", QStringConverter::Utf32BE, QStringConverter::Flag::Default}};
    for (const auto &e : encodings) {
        QStringEncoder encode(e.encoding, e.flags);
        QTest::addRow("ODS in %s, a cell of 20,000 attributes", e.name)
            << odsOf(encode(content)) << QStringLiteral("content.xml nie je v UTF-8");
    }
    // Sixty namespaces declared on each of five spans around the cell's text.
    QByteArray spans;
    for (int s = 0; s < 5; ++s) {
        spans += "<text:span";
        for (int n = 0; n < 60; ++n)
            spans += " xmlns:n" + QByteArray::number(s) + "_" + QByteArray::number(n) + "=\"u\"";
        spans += ">";
    }
    QTest::newRow("ODS, 300 namespaces declared on the way to a cell's text")
        << hostileOds("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + spans +
                      "x" + QByteArray("</text:span>").repeated(5) +
                      "</text:p></table:table-cell></table:table-row>")
        << QStringLiteral("content.xml nie je citatelne XML (riadok 1: prilis vela mennych priestorov)");
    QTest::newRow("ODS, a billion laughs")
        << odsOf(laughs)
        << QStringLiteral("content.xml nie je citatelne XML (riadok 1: Entity 'l9' not defined)");
}

void TestSheetImport::hostile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QVERIFY(bytes.size() < 1024 * 1024);
    const CsvTable table = readTable(bytes);
    QCOMPARE(table.error, error);
    QCOMPARE(table.rows.size(), qsizetype(0));
}

// Cells as the sheet shows them, in files made here to hold what the fixtures' writers did not
// write; each row as "number:cells".
void TestSheetImport::cellsAsShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    const auto text = [](const QByteArray &paragraphs) {
        return "<table:table-row><table:table-cell office:value-type=\"string\">" + paragraphs +
               "</table:table-cell></table:table-row>";
    };
    QTest::newRow("ODS, spans and links give their text")
        << hostileOds(text("<text:p>Kto <text:span>je</text:span> <text:a>tu</text:a>?</text:p>"))
        << QStringList{QStringLiteral("1:Kto je tu?")};
    QTest::newRow("ODS, a tab, a line break and runs of spaces")
        << hostileOds(
               text("<text:p>a<text:tab/>b<text:line-break/>c<text:s text:c=\"3\"/>d<text:s/>e</text:p>"))
        << QStringList{QStringLiteral("1:a\tb\nc   d e")};
    QTest::newRow("ODS, a note and a comment are not the cell's")
        << hostileOds(
               text("<office:annotation><text:p>komentar</text:p></office:annotation><text:p>A<text:note>"
                    "<text:note-body><text:p>poznamka</text:p></text:note-body></text:note>B</text:p>"))
        << QStringList{QStringLiteral("1:AB")};
    QTest::newRow("ODS, two paragraphs are two lines")
        << hostileOds(text("<text:p>prvy</text:p><text:p>druhy</text:p>"))
        << QStringList{QStringLiteral("1:prvy\ndruhy")};
    QTest::newRow("ODS, an ampersand, a character reference and CDATA")
        << hostileOds(text("<text:p>a&amp;b&lt;&#x10D;<![CDATA[<c>]]></text:p>"))
        << QStringList{QStringLiteral("1:a&b<\u010D<c>")};
    QTest::newRow("ODS, numbers as their values, a cell of no type empty")
        << hostileOds(
               "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1000\">"
               "<text:p>1 000</text:p></table:table-cell><table:table-cell office:value-type=\"currency\" "
               "office:value=\"12.5\"><text:p>12,50 EUR</text:p></table:table-cell><table:table-cell "
               "office:value-type=\"percentage\" office:value=\"0.05\"><text:p>5 %</text:p>"
               "</table:table-cell><table:table-cell><text:p>bez typu</text:p></table:table-cell>"
               "<table:table-cell office:value-type=\"date\" office:date-value=\"2020-01-31\">"
               "<text:p>31.1.2020</text:p></table:table-cell></table:table-row>")
        << QStringList{QStringLiteral("1:1000|12.5|5||31.1.2020")};
    // The namespaces are what counts, not the prefixes a writer chose for them.
    QTest::newRow("ODS, the namespaces under other prefixes")
        << odsOf(
               "<d xmlns:o=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:t=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:x=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><t:table t:name=\"A\">"
               "<t:table-row t:number-rows-repeated=\"2\"><t:table-cell o:value-type=\"float\" o:value=\"7\" "
               "t:number-columns-repeated=\"2\"/><t:table-cell o:value-type=\"string\"><x:p>a<x:s "
               "x:c=\"2\"/>b"
               "</x:p></t:table-cell></t:table-row></t:table></d>")
        << QStringList{QStringLiteral("1:7|7|a  b"), QStringLiteral("2:7|7|a  b")};
    QTest::newRow("ODS, a table of another namespace is no sheet")
        << odsOf("<d xmlns:t=\"urn:example:table\" "
                 "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\">"
                 "<t:table><t:table-row><t:table-cell><p>cudzia</p></t:table-cell></t:table-row></t:table>"
                 "<table:table table:name=\"B\"><table:table-row><table:table-cell "
                 "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                 "office:value-type=\"string\">"
                 "<p>nasa</p></table:table-cell></table:table-row></table:table></d>")
        << QStringList{QStringLiteral("1:nasa")};
    QTest::newRow("ODS, a cell repeated past the 64th column")
        << hostileOds("<table:table-row><table:table-cell office:value-type=\"string\" "
                      "table:number-columns-repeated=\"70\"><text:p>r</text:p></table:table-cell>"
                      "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>"
                      "</table:table-row>")
        << QStringList{QStringLiteral("1:") + QStringList(64, QStringLiteral("r")).join(QLatin1Char('|'))};
    QTest::newRow("ODS, header rows and row groups, empty rows counted")
        << hostileOds(
               "<table:table-column table:number-columns-repeated=\"3\"/><table:table-header-rows>" +
               text("<text:p>h</text:p>") + "</table:table-header-rows><table:table-row-group>" +
               "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell office:value-type="
               "\"string\"><text:p>g</text:p></table:table-cell></table:table-row>"
               "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell/></table:table-row>" +
               text("<text:p>z</text:p>") + "</table:table-row-group>")
        << QStringList{QStringLiteral("1:h"), QStringLiteral("2:g"), QStringLiteral("3:g"),
                       QStringLiteral("7:z")};
    // Numbers past the largest an int holds stay at it: two billion empty rows, twice.
    QTest::newRow("ODS, four billion empty rows before a filled one")
        << hostileOds("<table:table-row table:number-rows-repeated=\"2000000000\"><table:table-cell/>"
                      "</table:table-row><table:table-row table:number-rows-repeated=\"2000000000\">"
                      "<table:table-cell/></table:table-row>" +
                      text("<text:p>z</text:p>"))
        << QStringList{QStringLiteral("2147483647:z")};
    QTest::newRow("XLSX, a row after the last number an int holds")
        << xlsxOf("<row r=\"2147483647\"><c t=\"str\"><v>a</v></c></row><row><c t=\"str\"><v>b</v></c></row>")
        << QStringList{QStringLiteral("2147483647:a"), QStringLiteral("2147483647:b")};
    QTest::newRow("XLSX, shared strings without their phonetic guide, an inline string")
        << xlsxOf(
               "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>in</t>"
               "<rPh sb=\"0\" eb=\"1\"><t>IN</t></rPh></is></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>",
               "<si><r><t>Ko</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">\xC4\xBEko </t></r>"
               "<rPh sb=\"0\" eb=\"2\"><t>KO</t></rPh><phoneticPr fontId=\"1\"/></si><si><t>a&amp;b</t></si>")
        << QStringList{QStringLiteral("1:Ko\u013Eko |in|a&b")};
    // A string's text is its runs' <t>: what lies between them, as an indenting writer puts it, is
    // no part of the cell.
    QTest::newRow("XLSX, shared and inline strings written indented")
        << xlsxOf("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\">\n  <is>\n"
                  "    <t>in</t>\n  </is>\n</c></row>",
                  "<si>\n  <r>\n    <rPr><b/></rPr>\n    <t>Ko</t>\n  </r>\n  <r>\n    <t "
                  "xml:space=\"preserve\"> "
                  "ko </t>\n  </r>\n</si>")
        << QStringList{QStringLiteral("1:Ko ko |in")};
    QTest::newRow("XLSX, booleans, formula texts, errors and dates as the file keeps them")
        << xlsxOf("<row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>0</v></c>"
                  "<c r=\"C1\" t=\"str\"><f>A2</f><v>Viem</v></c><c r=\"D1\" t=\"e\"><v>#N/A</v></c>"
                  "<c r=\"E1\" t=\"d\"><v>2020-01-31</v></c><c r=\"F1\"><f>G1+10</f><v>20</v></c>"
                  "<c r=\"G1\"><v>1.5E3</v></c></row>")
        << QStringList{QStringLiteral("1:TRUE|FALSE|Viem|#N/A|2020-01-31|20|1500")};
    QTest::newRow("XLSX, percent styles times 100, a quoted % is no percentage")
        << xlsxOf(
               "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0.05</v></c><c r=\"B1\" s=\"2\"><v>0.5</v></c>"
               "<c r=\"C1\" s=\"3\"><v>0.07</v></c><c r=\"D1\" s=\"4\"><v>5</v></c><c "
               "r=\"E1\"><v>3</v></c></row>",
               {},
               "<numFmts><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/><numFmt numFmtId=\"165\" "
               "formatCode=\"0&quot;%&quot;\"/></numFmts><cellStyleXfs><xf numFmtId=\"9\"/></cellStyleXfs>"
               "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"9\"/><xf numFmtId=\"10\"/><xf numFmtId=\"164\"/>"
               "<xf numFmtId=\"165\"/></cellXfs>")
        << QStringList{QStringLiteral("1:5|50|7|5|3")};
    // A cell without a reference comes after the row's cells so far, here after C3.
    QTest::newRow("XLSX, cells by their reference, rows by their number")
        << xlsxOf("<row r=\"3\"><c r=\"C3\" t=\"str\"><v>c</v></c><c r=\"A3\" t=\"str\"><v>a</v></c>"
                  "<c t=\"str\"><v>b</v></c></row><row><c t=\"str\"><v>x</v></c></row>"
                  "<row r=\"9\"><c r=\"BL9\" t=\"str\"><v>64.</v></c><c r=\"BM9\" "
                  "t=\"str\"><v>65.</v></c></row>")
        << QStringList{QStringLiteral("3:a||c|b"), QStringLiteral("4:x"),
                       QStringLiteral("9:") + QString(63, QLatin1Char('|')) + QStringLiteral("64.")};
    QTest::newRow("XLSX, a sheet whose path has an ampersand")
        << xlsxOf("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>ok</v></c></row>", {}, {}, "worksheets/a&amp;b.xml")
        << QStringList{QStringLiteral("1:ok")};
}

void TestSheetImport::cellsAsShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    const CsvTable table = readTable(bytes);
    QCOMPARE(table.error, QString());
    QCOMPARE(shownRows(table), rows);
}

// A number cell's digits: whole numbers without a point, others as the sheet keeps them.
void TestSheetImport::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("5") << 5.0 << QStringLiteral("5");
    QTest::newRow("0") << 0.0 << QStringLiteral("0");
    QTest::newRow("eight digits") << 10203040.0 << QStringLiteral("10203040");
    QTest::newRow("7 % as 0.07 * 100") << 0.07 * 100 << QStringLiteral("7");
    QTest::newRow("a half") << 0.5 << QStringLiteral("0.5");
    QTest::newRow("sixteen digits") << 1234567890123456.0 << QStringLiteral("1234567890123456");
}

void TestSheetImport::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(numberText(value), text);
}

void TestSheetImport::exportReadBack_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("CSV") << int(SheetFormat::Csv);
    QTest::newRow("ODS") << int(SheetFormat::Ods);
    QTest::newRow("XLSX") << int(SheetFormat::Xlsx);
}

// Cells that a spreadsheet would change on the way (a leading space, a run of spaces, a formula's
// sign, quotes and commas, digits that are text) come back as they went out.
void TestSheetImport::exportReadBack()
{
    QFETCH(int, format);
    const QList<QStringList> rows{
        {QStringLiteral(" Kto,  \"on\"?"), QStringLiteral("a)=1+1"), QStringLiteral("b)  dve"),
         QStringLiteral("c)-5"), QStringLiteral("d)Žilina"), QStringLiteral("=SUM(A1)"), QStringLiteral("05"),
         QStringLiteral("00"), QStringLiteral("90"), QStringLiteral("05"), QStringLiteral("AC"),
         QStringLiteral("C")},
        {QStringLiteral("'Tis?"), QStringLiteral("a)x"), QStringLiteral("b)y"), QStringLiteral("c)z"),
         QStringLiteral("d)w"), QStringLiteral("@doma"), QStringLiteral("1234567"), QString(), QString(),
         QString(), QStringLiteral("ABCD"), QStringLiteral("A")},
    };
    QString error;
    const QByteArray bytes = exportBytes(rows, SheetFormat(format), &error);
    QCOMPARE(error, QString());
    QCOMPARE(int(sheetFormatOf(bytes)), format);
    const CsvTable table = readTable(bytes);
    QCOMPARE(table.error, QString());
    QCOMPARE(table.rows.size(), qsizetype(3));
    QCOMPARE(table.rows.at(0).cells.first(12), exportHeader());
    QVERIFY(isHeaderRow(table.rows.at(0).cells));
    QCOMPARE(table.rows.at(1).cells.first(12), rows.at(0));
    QCOMPARE(table.rows.at(2).cells.first(12), rows.at(1));
}

// A control character in a question (a texty.txt edited elsewhere) cannot be held by XML: the
// ODS and the XLSX are refused, naming the question, rather than written without it; CSV keeps
// the byte, and its import then refuses that row by name.
void TestSheetImport::exportKeepsEveryByte_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("error");
    QTest::newRow("CSV") << int(SheetFormat::Csv) << QString();
    QTest::newRow("ODS") << int(SheetFormat::Ods)
                         << QStringLiteral("2. otazka sady ma riadiaci znak 0x1F, ktory ODS neudrzi");
    QTest::newRow("XLSX") << int(SheetFormat::Xlsx)
                          << QStringLiteral("2. otazka sady ma riadiaci znak 0x1F, ktory XLSX neudrzi");
}

void TestSheetImport::exportKeepsEveryByte()
{
    QFETCH(int, format);
    QFETCH(QString, error);
    const QStringList good{QStringLiteral("Kto?"), QStringLiteral("a)Ja"), QStringLiteral("b)Ty"),
                           QStringLiteral("c)On"), QStringLiteral("d)My"), QStringLiteral("Neviem"),
                           QStringLiteral("10"),   QStringLiteral("20"),   QStringLiteral("30"),
                           QStringLiteral("40"),   QStringLiteral("AC"),   QStringLiteral("C")};
    QStringList odd = good;
    odd[int(CsvColumn::Question)] = QStringLiteral("Kto\x1F?");
    QString made;
    const QByteArray bytes = exportBytes({good, odd}, SheetFormat(format), &made);
    QCOMPARE(made, error);
    if (!error.isEmpty()) {
        QCOMPARE(bytes, QByteArray());
        return;
    }
    const CsvImport result = importFiles({ImportSource{QStringLiteral("x"), bytes}});
    QCOMPARE(result.accepted, 1);
    QCOMPARE(result.refused, QStringList{QStringLiteral("Riadok 3: Riadiaci znak v bunke (Otazka: 0x1F)")});
}

// Ctrl+Z's steps without a window: the letters as they came in first, then the whole import.
void TestSheetImport::importRunTakesBackStepByStep()
{
    entryState().accept("R1");
    ImportRun run(entryState());
    const CsvImport result =
        run.import({ImportSource{QStringLiteral("questions.ods"), fixture(QStringLiteral("questions.ods"))}});
    QCOMPARE(result.accepted, 4);
    QCOMPARE(run.importedCount(), 4);
    QCOMPARE(PendingBlock, "R1" + kRecords);
    QCOMPARE(QuestionNumber, 6);

    QCOMPARE(run.withoutDiacritics(), 4);
    QCOMPARE(PendingBlock, "R1" + plain(kRecords));
    QCOMPARE(run.withoutDiacritics(), 0); // once: the letters are plain already
    QCOMPARE(run.takeBack(), ImportRun::TakenBack::Diacritics);
    QCOMPARE(PendingBlock, "R1" + kRecords);
    QCOMPARE(run.takeBack(), ImportRun::TakenBack::Import);
    QCOMPARE(PendingBlock, QByteArray("R1"));
    QCOMPARE(QuestionNumber, 2);
    QCOMPARE(run.takeBack(), ImportRun::TakenBack::Nothing);
    QCOMPARE(PendingBlock, QByteArray("R1"));
}

// Anything else the entry state hears of ends the take-back; a stopped import keeps the one before.
void TestSheetImport::importRunEndsAtAnotherChange()
{
    ImportRun run(entryState());
    const ImportSource ods{QStringLiteral("questions.ods"), fixture(QStringLiteral("questions.ods"))};
    QCOMPARE(run.import({ods}).accepted, 4);
    QCOMPARE(run.import({ods}, [](qint64, qint64) { return false; }).stopped, true);
    QCOMPARE(run.importedCount(), 4);
    entryState().accept("R9");
    QCOMPARE(run.importedCount(), 0);
    QCOMPARE(run.takeBack(), ImportRun::TakenBack::Nothing);
    QCOMPARE(PendingBlock, kRecords + "R9");

    QCOMPARE(run.import({ods}).accepted, 4);
    entryState().saved(false);
    QCOMPARE(run.takeBack(), ImportRun::TakenBack::Nothing);
    QCOMPARE(entryState().recordEnds().size(), qsizetype(9));
}

QTEST_GUILESS_MAIN(TestSheetImport)
#include "tst_sheetimport.moc"
