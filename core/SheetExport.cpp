// SPDX-License-Identifier: MIT
#include "SheetExport.h"

#include "Cp1250.h"
#include "CsvHeader.h"
#include "EntryState.h"
#include "FormulaMark.h"
#include "SetDocument.h"
#include "SetReader.h"
#include "ZipBuffer.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamWriter>

#include <minizip/zip.h>

#include <algorithm>
#include <climits>

namespace zbornik {

namespace {

// The header must name exactly as many columns as each row has cells, so that every header name
// sits above its own column in all three formats; the ODS table also declares kCsvColumns columns.
static_assert(kCsvHeader.size() == std::size_t(kCsvColumns));

// The ODS table's name. The XLSX workbook spells the same name inside kWorkbook, and the import
// prefers a sheet of this name when a file has several, so both must change together.
const char kSheetName[] = "Otazky";

// As list --csv writes a cell: quoted when it holds a separator, a quote or a line end, or
// starts or ends with a space a spreadsheet would drop; an apostrophe before a formula's sign.
void appendCsv(QByteArray &out, const QString &cell)
{
    // The cell goes to appendCsvCell as UTF-8, so the CSV is UTF-8 whatever encoding the text
    // box's bytes were in. The quoting and the apostrophe are added there, in a std::string that
    // is then copied onto `out`.
    std::string bytes;
    const QByteArray text = cell.toUtf8();
    appendCsvCell(bytes, std::string_view(text.constData(), std::size_t(text.size())));
    out.append(bytes.data(), qsizetype(bytes.size()));
}

QByteArray csvBytes(const QList<QStringList> &rows)
{
    QByteArray out;
    // Cells are joined by commas, and every row ends with CR LF, the last included. For cells "a"
    // and "b" the row is "a,b\r\n".
    const auto row = [&out](const QStringList &cells) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                out += ',';
            appendCsv(out, cells.at(c));
        }
        out += "\r\n";
    };
    row(exportHeader());
    for (const QStringList &cells : rows)
        row(cells);
    return out;
}

// A paragraph's text as ODF keeps it: a space at the start or after another space is a text:s,
// or a reader would fold the spaces into one.
void writeParagraph(QXmlStreamWriter &xml, const QString &text)
{
    xml.writeStartElement(QStringLiteral("text:p"));
    QString run;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != QLatin1Char(' ')) {
            run += text.at(i++);
            continue;
        }
        // Counts the whole run of spaces starting at i. For example, "a   b" has a run of 3 spaces
        // at i = 1.
        qsizetype spaces = 0;
        while (i + spaces < text.size() && text.at(i + spaces) == QLatin1Char(' '))
            ++spaces;
        // After text, the first space of a run stays a plain character in `run` and only the rest
        // become text:s. At the paragraph's start every space does. For "a   b" the output is "a
        // ", then text:s with c = 2, then "b". For "  a" it is text:s with c = 2, then "a". A
        // single space between words gives folded 0 and stays in `run`.
        qsizetype folded = spaces;
        if (i > 0) {
            run += QLatin1Char(' ');
            --folded;
        }
        i += spaces;
        if (folded == 0)
            continue;
        // The text gathered so far must be written before the text:s element, so that the spaces
        // land in their place within the paragraph.
        xml.writeCharacters(run);
        run.clear();
        xml.writeEmptyElement(QStringLiteral("text:s"));
        // Without text:c a text:s stands for one space, so the count is written only for two or
        // more.
        if (folded > 1)
            xml.writeAttribute(QStringLiteral("text:c"), QString::number(folded));
    }
    xml.writeCharacters(run);
    xml.writeEndElement();
}

// Builds content.xml: one table of kCsvColumns columns, then the header row, then one row per
// question.
QByteArray odsContent(const QList<QStringList> &rows)
{
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("office:document-content"));
    xml.writeAttribute(QStringLiteral("xmlns:office"),
                       QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"));
    xml.writeAttribute(QStringLiteral("xmlns:table"),
                       QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0"));
    xml.writeAttribute(QStringLiteral("xmlns:text"),
                       QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"));
    xml.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
    xml.writeStartElement(QStringLiteral("office:body"));
    xml.writeStartElement(QStringLiteral("office:spreadsheet"));
    xml.writeStartElement(QStringLiteral("table:table"));
    xml.writeAttribute(QStringLiteral("table:name"), QLatin1String(kSheetName));
    xml.writeEmptyElement(QStringLiteral("table:table-column"));
    // One table-column element repeated for every column, rather than one element per column.
    xml.writeAttribute(QStringLiteral("table:number-columns-repeated"), QString::number(kCsvColumns));
    const auto row = [&xml](const QStringList &cells) {
        xml.writeStartElement(QStringLiteral("table:table-row"));
        for (const QString &cell : cells) {
            // An empty cell is written without a value type, which the import reads as empty. It
            // still takes its place, so the cells after it keep their columns.
            if (cell.isEmpty()) {
                xml.writeEmptyElement(QStringLiteral("table:table-cell"));
                continue;
            }
            xml.writeStartElement(QStringLiteral("table:table-cell"));
            // Every filled cell is typed as a string. The import takes such a cell's paragraph
            // text as it stands, while a float or percentage cell would be read back from its
            // value.
            xml.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("string"));
            writeParagraph(xml, cell);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    };
    row(exportHeader());
    for (const QStringList &cells : rows)
        row(cells);
    xml.writeEndDocument();
    return content;
}

// Lists the package root and content.xml. The mimetype part itself is not listed.
const char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.2\">\n"
    " <manifest:file-entry manifest:full-path=\"/\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
    " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
    "</manifest:manifest>\n";

// The parts in the order given, each deflated, or the first stored (ODF's mimetype, which a tool
// reads at a fixed place to tell the file). Each is dated by the computer's clock and marked made
// on Unix (to the zip format's version 3.0) with no attributes, as the files written so far were.
QByteArray zipBytes(const QList<std::pair<const char *, QByteArray>> &parts, bool firstStored, QString *error)
{
    // minizip writes through `functions`, which carry `buffer`; the finished zip is read back from
    // buffer.bytes.
    ZipBuffer buffer;
    zlib_filefunc64_def functions = zipBufferFunctions(&buffer);
    zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (zip == nullptr) {
        *error = QStringLiteral("zip sa neda vytvorit");
        return {};
    }
    const QDateTime now = QDateTime::currentDateTime();
    zip_fileinfo info{};
    // tm_zip takes the full year and a month counted from 0. For March the value is 2.
    info.tmz_date.tm_year = uInt(now.date().year());
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_mday = uInt(now.date().day());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_sec = uInt(now.time().second());
    // The high byte is the host system, 3 for Unix. The low byte is the format version times ten,
    // 30 for 3.0.
    constexpr uLong kMadeOnUnixBy30 = (3 << 8) | 30;
    bool written = true;
    // The loop stops after the first part that fails, and the zip is still closed below.
    for (qsizetype i = 0; written && i < parts.size(); ++i) {
        const bool stored = firstStored && i == 0;
        const QByteArray &bytes = parts.at(i).second;
        written = zipOpenNewFileInZip4_64(zip, parts.at(i).first, &info, nullptr, 0, nullptr, 0, nullptr,
                                          stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0,
                                          -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                          kMadeOnUnixBy30, 0, 0) == ZIP_OK;
        // zipWriteInFileInZip takes an unsigned length. A part larger than UINT_MAX bytes is
        // therefore counted as a failure, not written cut short.
        written = written && bytes.size() <= qsizetype(UINT_MAX) &&
                  zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
        // The close is called first so that it runs even after a failed open or write. `&&`
        // short-circuits, so putting `written` first would skip it.
        written = zipCloseFileInZip(zip) == ZIP_OK && written;
    }
    // For the same reason the archive is closed even when a part failed. Either failure empties
    // the result.
    written = zipClose(zip, nullptr) == ZIP_OK && written;
    if (!written) {
        *error = QStringLiteral("zip sa neda zapisat");
        return {};
    }
    return buffer.bytes;
}

QByteArray odsBytes(const QList<QStringList> &rows, QString *error)
{
    // mimetype must come first and be stored, which `firstStored` true asks for. The manifest and
    // content.xml are deflated.
    return zipBytes({{"mimetype", QByteArray("application/vnd.oasis.opendocument.spreadsheet")},
                     {"META-INF/manifest.xml", QByteArray(kManifest)},
                     {"content.xml", odsContent(rows)}},
                    true, error);
}

// The parts a workbook of one sheet needs, and a style that keeps the percentage columns text
// when the author types into them later.
const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/sharedStrings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";
// The root relationship rId1 leads to the workbook. Relationship ids are local to each .rels part,
// so the workbook's own rId1 below names the worksheet instead.
const char kRootRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
const char kWorkbook[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                         "<sheets><sheet name=\"Otazky\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// The import looks up the sheet's r:id from kWorkbook in this part. It puts "xl/" before a
// relative Target, so "worksheets/sheet1.xml" is read as "xl/worksheets/sheet1.xml".
const char kWorkbookRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId3\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";
// Cell style 0 is the default. Style 1 uses the built-in number format 49, the text format "@",
// and is the style the percentage columns get in xlsxParts.
const char kStyles[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "</cellXfs></styleSheet>";

// The sheet's cells name their texts in the table of shared strings, each text once, as
// spreadsheets write them; a cell names no place of its own, being the next of its row.
struct XlsxParts
{
    // The content of xl/worksheets/sheet1.xml.
    QByteArray sheet;
    // The content of xl/sharedStrings.xml, with each distinct text listed once in the order it was
    // first met.
    QByteArray strings;
};

XlsxParts xlsxParts(const QList<QStringList> &rows)
{
    XlsxParts parts;
    // Maps each text to its place in `texts`, so a repeated text reuses its first index. For cells
    // "A", "B", "A" the values are 0, 1, 0, and uniqueCount is 2.
    QHash<QString, int> index;
    QStringList texts;
    QXmlStreamWriter xml(&parts.sheet);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("worksheet"));
    xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    xml.writeStartElement(QStringLiteral("cols"));
    xml.writeEmptyElement(QStringLiteral("col"));
    // The range spans the percentage columns, counted from 1 as a spreadsheet numbers them, hence
    // the +1 on the 0-based enum. Style 1 makes anything typed into them later stay text.
    xml.writeAttribute(QStringLiteral("min"), QString::number(int(CsvColumn::PercentA) + 1));
    xml.writeAttribute(QStringLiteral("max"), QString::number(int(CsvColumn::PercentD) + 1));
    xml.writeAttribute(QStringLiteral("width"), QStringLiteral("12"));
    xml.writeAttribute(QStringLiteral("style"), QStringLiteral("1"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("sheetData"));
    const auto row = [&](const QStringList &cells) {
        xml.writeStartElement(QStringLiteral("row"));
        for (const QString &cell : cells) {
            if (cell.isEmpty()) {
                // An empty cell keeps the next one in its column.
                xml.writeEmptyElement(QStringLiteral("c"));
                continue;
            }
            auto at = index.constFind(cell);
            if (at == index.constEnd()) {
                at = index.insert(cell, int(texts.size()));
                texts.append(cell);
            }
            // A cell of type "s" holds in its v element the index of its text in the shared
            // strings, not the text itself.
            xml.writeStartElement(QStringLiteral("c"));
            xml.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
            xml.writeTextElement(QStringLiteral("v"), QString::number(*at));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    };
    row(exportHeader());
    for (const QStringList &cells : rows)
        row(cells);
    xml.writeEndDocument();

    // The shared strings are written only after every row, once `texts` holds all of them.
    QXmlStreamWriter sst(&parts.strings);
    sst.writeStartDocument(QStringLiteral("1.0"), true);
    sst.writeStartElement(QStringLiteral("sst"));
    sst.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    sst.writeAttribute(QStringLiteral("uniqueCount"), QString::number(texts.size()));
    for (const QString &text : std::as_const(texts)) {
        sst.writeStartElement(QStringLiteral("si"));
        sst.writeStartElement(QStringLiteral("t"));
        // A space at either end would be dropped without it.
        if (text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')))
            sst.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        sst.writeCharacters(text);
        sst.writeEndElement();
        sst.writeEndElement();
    }
    sst.writeEndDocument();
    return parts;
}

// Written with the same zip library and XML writer as the ODS: Debian's libxlsxwriter would bring
// its own shared libraries (libminizip's shared copy and OpenSSL's libcrypto) for the loader to
// find and bind at every start.
QByteArray xlsxBytes(const QList<QStringList> &rows, QString *error)
{
    // None of the XLSX parts is stored, so every one of them is deflated.
    const XlsxParts parts = xlsxParts(rows);
    return zipBytes({{"[Content_Types].xml", QByteArray(kContentTypes)},
                     {"_rels/.rels", QByteArray(kRootRels)},
                     {"xl/workbook.xml", QByteArray(kWorkbook)},
                     {"xl/_rels/workbook.xml.rels", QByteArray(kWorkbookRels)},
                     {"xl/styles.xml", QByteArray(kStyles)},
                     {"xl/sharedStrings.xml", parts.strings},
                     {"xl/worksheets/sheet1.xml", parts.sheet}},
                    false, error);
}

} // namespace

QStringList exportHeader()
{
    QStringList names;
    // Each name of kCsvHeader becomes a QString read as Latin-1.
    for (const std::string_view name : kCsvHeader)
        names << QLatin1String(name.data(), qsizetype(name.size()));
    return names;
}

SetExport exportRows(QByteArrayView text)
{
    SetExport result;
    const std::string_view all(text.data(), std::size_t(text.size()));
    // A broken place adds nothing to `rows` and is only counted.
    const TextReading reading = readText(all);
    result.broken = int(reading.broken.size());
    result.rows.reserve(qsizetype(reading.questions.size()));
    for (const Question &q : reading.questions) {
        // q.column counts from 1 in the question's line, and q.offset counts from the text's
        // start. With offset 120 and column 5 the line starts at 116. The view runs from there to
        // the end of the text, and recordField and percentages pick out what `q` names.
        const std::string_view line = all.substr(std::size_t(q.offset - (q.column - 1)));
        QStringList cells;
        for (int s = 0; s < kSlotCount; ++s) {
            const std::string_view field = recordField(line, q, Slot(s));
            // Record bytes are windows-1250 and are turned into Unicode here. The CSV writer
            // converts them to UTF-8 later.
            cells << fromCp1250(QByteArrayView(field.data(), qsizetype(field.size())));
        }
        const Percentages p = percentages(line, q);
        for (std::size_t k = 0; k < 4; ++k) {
            // With knownEach each of the four columns gets its own digits. Otherwise all the
            // digits go to the first column and the other three stay empty.
            const std::string_view digits = p.knownEach ? p.each[k] : k == 0 ? p.digits : std::string_view();
            cells << QString::fromLatin1(digits.data(), qsizetype(digits.size()));
        }
        // q.correct counts from 0, so 0 gives "A" and 3 gives "D".
        cells << QString::fromStdString(letters(q.fiftyFifty)) << QString(QLatin1Char(char('A' + q.correct)));
        result.rows.append(cells);
    }
    return result;
}

QByteArray wholeSet(const EntryState &state, const SetDocument &document, bool *encodable)
{
    // When the text box holds a character windows-1250 cannot encode, the result is empty and
    // `*encodable` is false. The caller must check the flag, not the bytes.
    QByteArray text = document.content(encodable);
    if (!*encodable)
        return {};
    // The lines are added as SaveRules::withLines adds them, each ending CR LF. `state` is only
    // read, so the next Save still adds these lines itself.
    for (const QByteArray &line : state.linesToAdd(text))
        text += line + "\r\n";
    return text;
}

QByteArray exportBytes(const QList<QStringList> &rows, SheetFormat format, QString *error)
{
    // Cleared first, so an empty `error` after the call means the bytes were made. CSV never sets
    // it.
    error->clear();
    // XML has no way to hold a control character other than a tab or a line end: Qt's writer
    // would leave it out, and the question would come back without it. Refused before anything
    // is written, naming the question, so the operator can mend it; CSV holds every byte.
    if (format != SheetFormat::Csv) {
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (const QString &cell : rows.at(r)) {
                const auto bad = std::find_if(cell.cbegin(), cell.cend(), [](QChar c) {
                    // Tab, LF and CR pass. Any other character below 0x20 stops the export at the
                    // first one found.
                    return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
                           c != QLatin1Char('\r');
                });
                if (bad == cell.cend())
                    continue;
                // The byte as the import's refusal names it: 0x01.
                const QString byte = QString::number(bad->unicode(), 16).rightJustified(2, QLatin1Char('0'));
                *error = QStringLiteral("%1. otazka sady ma riadiaci znak 0x%2, ktory %3 neudrzi")
                             .arg(r + 1)
                             .arg(byte.toUpper(), format == SheetFormat::Ods ? QStringLiteral("ODS")
                                                                             : QStringLiteral("XLSX"));
                return {};
            }
        }
    }
    // Each format returns from its own case. The return below is reached only by a value outside
    // the three.
    switch (format) {
    case SheetFormat::Csv: return csvBytes(rows);
    case SheetFormat::Ods: return odsBytes(rows, error);
    case SheetFormat::Xlsx: return xlsxBytes(rows, error);
    }
    return {};
}

SheetFormat formatOfName(const QString &path)
{
    // The suffix is matched case-insensitively, so "sada.ODS" gives Ods. A name ending in ".xls"
    // or with no suffix gives Csv.
    if (path.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive))
        return SheetFormat::Ods;
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return SheetFormat::Xlsx;
    return SheetFormat::Csv;
}

} // namespace zbornik
