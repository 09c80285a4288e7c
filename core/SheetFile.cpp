// SPDX-License-Identifier: MIT
#include "SheetFile.h"

#include "SetReader.h"
#include "ZipBuffer.h"

#include <QHash>

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/SAX2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace zbornik {

namespace {

// What a sheet's cells hold is bounded as a CSV file is, so that a small zip of a huge sheet
// cannot take the memory.
constexpr qsizetype kMaxCellText = qsizetype(64) * 1024 * 1024;
// Columns past these are not read by the import, and a sheet may repeat an empty cell 16,384
// times to the row's end.
constexpr int kColumnsKept = 64;

const char kTooLarge[] = "tabulka je prilis velka";

// A row held costs a list of cells whatever it holds, and one repeated by a number in the file
// costs that again each time: each row counts at least as the record it could become, so the rows
// a sheet gives take no more memory than the questions they could make.
constexpr qsizetype kRowCost = qsizetype(kMaxRecordLength);
constexpr qsizetype kStringCost = qsizetype(sizeof(QString) / sizeof(QChar));

bool isQuestionSheet(const QString &name)
{
    return name.compare(QLatin1String("Otazky"), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral("Otázky"), Qt::CaseInsensitive) == 0;
}

// A row's number as the sheet gives it, held at the largest an int holds: a few bytes may repeat
// an empty row two billion times, twice, and the numbers only name rows in messages.
int rowNumber(qint64 number)
{
    return int(std::min<qint64>(number, std::numeric_limits<int>::max()));
}

// The sheet's rows as they are gathered: empty rows are no rows, but count in the numbering.
struct Rows
{
    CsvTable table;
    qsizetype text = 0;

    // Refuses the sheet: no row of it is read.
    bool tooLarge()
    {
        table.rows.clear();
        table.error = QLatin1String(kTooLarge);
        return false;
    }

    // Appends `cells` as row `number`, unless it holds nothing; false once the text is too much.
    bool add(int number, QStringList cells)
    {
        while (!cells.isEmpty() && cells.constLast().isEmpty())
            cells.removeLast();
        if (cells.isEmpty())
            return true;
        qsizetype own = 0;
        for (const QString &cell : cells)
            own += cell.size() + 1;
        text += std::max(own, kRowCost);
        if (text > kMaxCellText)
            return tooLarge();
        while (cells.size() < kCsvColumns)
            cells.append(QString());
        CsvRow row;
        row.number = number;
        row.cells = std::move(cells);
        table.rows.append(std::move(row));
        return true;
    }
};

// The XML a part holds at most once inflated: a sheet of 100,000 questions is some 110 MB of it.
constexpr qint64 kMaxPartBytes = qint64(256) * 1024 * 1024;

// The attributes an element may have, namespaces declared on it counted: libxml2 2.9 checks
// each one against every one before it, so that 300,000 attributes on one element, a
// few hundred kilobytes zipped, take 43 seconds. A spreadsheet's elements have a few dozen.
constexpr int kMaxAttributes = 256;

// Whether no tag in the part has more than kMaxAttributes attributes, each counted by its '='
// outside the quotes of the values (a value may hold '>', never '<').
bool fewAttributes(const QByteArray &bytes)
{
    int equals = 0;
    char quote = 0;
    bool inTag = false;
    for (const char c : bytes) {
        if (c == '<') {
            inTag = true;
            quote = 0;
            equals = 0;
            continue;
        }
        if (!inTag)
            continue;
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            inTag = false;
        } else if (c == '=' && ++equals > kMaxAttributes) {
            return false;
        }
    }
    return true;
}

// Whether the part is in UTF-8, as every spreadsheet writer writes its parts: by its first bytes,
// as libxml2 tells an encoding. One in UTF-16 or UCS-4 is refused before libxml2 reads it, so
// that the attributes above are counted in plain bytes.
bool inUtf8(const QByteArray &bytes)
{
    const xmlCharEncoding encoding =
        xmlDetectCharEncoding(reinterpret_cast<const unsigned char *>(bytes.constData()),
                              int(std::min<qsizetype>(bytes.size(), 4)));
    return encoding == XML_CHAR_ENCODING_NONE || encoding == XML_CHAR_ENCODING_UTF8;
}

// A part inflated whole, as the bytes libxml2 reads. `error` says why it cannot be had.
QByteArray partText(ZipReader &zip, const QString &name, QString *error)
{
    ZipReader::Part status = ZipReader::Part::Read;
    const QByteArray bytes = zip.part(name, kMaxPartBytes, &status);
    switch (status) {
    case ZipReader::Part::Read: break;
    case ZipReader::Part::Missing: *error = QStringLiteral("subor nema %1").arg(name); return {};
    case ZipReader::Part::TooLarge: *error = QLatin1String(kTooLarge); return {};
    case ZipReader::Part::Broken: *error = QStringLiteral("%1 sa neda rozbalit").arg(name); return {};
    }
    if (!inUtf8(bytes)) {
        *error = QStringLiteral("%1 nie je v UTF-8").arg(name);
        return {};
    }
    if (!fewAttributes(bytes)) {
        *error = QLatin1String(kTooLarge);
        return {};
    }
    return bytes;
}

// The five pointers libxml2 gives for each attribute of an element.
constexpr int kAttributeFields = 5;

const char *chars(const xmlChar *text)
{
    return reinterpret_cast<const char *>(text);
}

bool sameNamespace(const xmlChar *uri, const char *wanted)
{
    if (wanted == nullptr)
        return uri == nullptr;
    return uri != nullptr && std::strcmp(chars(uri), wanted) == 0;
}

// An attribute's value as text. Without entity substitution libxml2 hands an `&` in an
// attribute over as "&#38;" (and only that), to be decoded by whoever builds a tree.
QString attributeText(QByteArrayView value)
{
    if (value.isEmpty() || std::memchr(value.data(), '&', size_t(value.size())) == nullptr)
        return QString::fromUtf8(value);
    return QString::fromUtf8(value.toByteArray().replace("&#38;", "&"));
}

// An element as the parser hands it over: local name, namespace and attributes, each attribute
// found by its local name and namespace (an attribute without a prefix has none), never by the
// prefix a file happens to give it.
struct Element
{
    const char *name;
    const char *uri; // null when the element has no namespace
    int attributeCount;
    const xmlChar **attributes;

    bool is(const char *local) const { return std::strcmp(name, local) == 0; }
    bool is(const char *local, const char *ns) const
    {
        return is(local) && uri != nullptr && std::strcmp(uri, ns) == 0;
    }
    const char *attributeName(int i) const { return chars(attributes[i * kAttributeFields]); }
    QByteArrayView attributeValue(int i) const
    {
        const xmlChar *const *a = attributes + i * kAttributeFields;
        return QByteArrayView(chars(a[3]), a[4] - a[3]);
    }
    // The attribute as the file spells it, empty when the element has none.
    QByteArrayView value(const char *local, const char *ns = nullptr) const
    {
        for (int i = 0; i < attributeCount; ++i) {
            if (std::strcmp(attributeName(i), local) == 0 &&
                sameNamespace(attributes[i * kAttributeFields + 2], ns))
                return attributeValue(i);
        }
        return {};
    }
    QString text(const char *local, const char *ns = nullptr) const
    {
        return attributeText(value(local, ns));
    }
    // A count such as a number of repeats: 1 unless the attribute gives more.
    int repeat(const char *local, const char *ns) const
    {
        const int repeat = value(local, ns).toInt();
        return repeat > 0 ? repeat : 1;
    }
};

// What every part's reader shares: how deep it is in an element it passes over with all the
// element holds, whether it has what it needs (the rest of the part is then not read), and the
// first error the parser met.
struct PartReader
{
    xmlParserCtxtPtr parser = nullptr;
    int skipped = 0;
    bool done = false;
    int errorLine = 0;
    QString errorText;

    // Passes over the element just started, whatever it holds.
    void skip() { skipped = 1; }
    bool failed() const { return !errorText.isEmpty(); }
    void fail(int line, const QString &text)
    {
        errorLine = line;
        errorText = text;
        done = true;
    }
    QString xmlError(const QString &part) const
    {
        return QStringLiteral("%1 nie je citatelne XML (riadok %2: %3)")
            .arg(part)
            .arg(errorLine)
            .arg(errorText);
    }
};

// The namespaces in scope at most: libxml2 2.9 looks each prefix up through all of them, so that
// 200 declared on each of 200 nested elements, 99 KB zipped, made the 300,000 elements inside
// take six seconds. A spreadsheet's parts declare some fifty, on their first element.
constexpr int kMaxNamespaces = 256;

// libxml2's SAX2 calls, handed on to `Reader`'s start, end and text; nothing once it is done, and
// nothing inside an element it passes over.
template <typename Reader> struct Sax
{
    static void start(void *user, const xmlChar *name, const xmlChar *, const xmlChar *uri, int,
                      const xmlChar **, int attributeCount, int, const xmlChar **attributes)
    {
        Reader &reader = *static_cast<Reader *>(user);
        if (reader.done)
            return;
        if (reader.parser->nsNr / 2 > kMaxNamespaces) {
            reader.fail(xmlSAX2GetLineNumber(reader.parser),
                        QStringLiteral("prilis vela mennych priestorov"));
            return;
        }
        if (reader.skipped > 0) {
            ++reader.skipped;
            return;
        }
        reader.start(Element{chars(name), uri != nullptr ? chars(uri) : nullptr, attributeCount, attributes});
    }
    static void end(void *user, const xmlChar *name, const xmlChar *, const xmlChar *)
    {
        Reader &reader = *static_cast<Reader *>(user);
        if (reader.done)
            return;
        if (reader.skipped > 0) {
            --reader.skipped;
            return;
        }
        reader.end(chars(name));
    }
    static void text(void *user, const xmlChar *bytes, int size)
    {
        Reader &reader = *static_cast<Reader *>(user);
        if (!reader.done && reader.skipped == 0)
            reader.text(chars(bytes), size);
    }
    // Warnings pass; an error refuses the part, as a namespace prefix nobody declared does, unless
    // the reader has what it needs before it. A namespace that is no valid URI is a warning by
    // libxml2's own name for it, though raised as an error: namespaces are only compared here.
    // A template only so that it fits libxml2's error type before and after 2.12 made it const.
    template <typename Error> static void error(void *user, Error fault)
    {
        Reader &reader = *static_cast<Reader *>(user);
        if (fault->level < XML_ERR_ERROR || fault->code == XML_WAR_NS_URI || reader.done)
            return;
        // Its first line: some go on with the bytes they stopped at.
        reader.fail(fault->line,
                    QString::fromUtf8(fault->message).section(QLatin1Char('\n'), 0, 0).trimmed());
    }
};

// The bytes a parse takes at a time: libxml2 refuses to look more than 10 MB ahead in what it was
// given, and a part may be 256 MiB.
constexpr qsizetype kXmlPiece = 256 * 1024;

// Reads a part's `bytes` into `reader`. Nothing is fetched from the network or any file, and no
// entity is expanded: the reader keeps none that a part's own DTD declares, so a reference to one
// is refused ("Entity 'x' not defined"), and a "billion laughs" with it at its first reference.
// The five entities of XML itself and character references are read as ever. libxml2's limits
// (depth, name and text lengths) stay on. A part is read as UTF-8, never in an encoding its
// declaration names: a part said to be Latin-1 but written in UTF-8 keeps its letters, and bytes
// that are no UTF-8 are refused, not guessed at.
template <typename Reader> void parseXml(const QByteArray &bytes, Reader &reader)
{
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &Sax<Reader>::start;
    sax.endElementNs = &Sax<Reader>::end;
    sax.characters = &Sax<Reader>::text;
    sax.cdataBlock = &Sax<Reader>::text;
    sax.ignorableWhitespace = &Sax<Reader>::text;
    sax.serror = &Sax<Reader>::error;
    xmlInitParser();
    reader.parser = xmlCreatePushParserCtxt(&sax, &reader, nullptr, 0, nullptr);
    if (reader.parser == nullptr) {
        reader.fail(0, QStringLiteral("nedostatok pamate"));
        return;
    }
    xmlCtxtUseOptions(reader.parser, XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
    for (qsizetype at = 0; at < bytes.size() && !reader.done; at += kXmlPiece) {
        const qsizetype piece = std::min(kXmlPiece, bytes.size() - at);
        xmlParseChunk(reader.parser, bytes.constData() + at, int(piece), 0);
    }
    if (!reader.done)
        xmlParseChunk(reader.parser, nullptr, 0, 1);
    // A part with a DTD leaves one behind, made for entities that are never read.
    if (reader.parser->myDoc != nullptr)
        xmlFreeDoc(reader.parser->myDoc);
    xmlFreeParserCtxt(reader.parser);
    reader.parser = nullptr;
}

const char kTableNs[] = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const char kOfficeNs[] = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const char kTextNs[] = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// content.xml: the first table, unless one named "Otazky" comes, then that one. A table's rows at
// any depth (header rows and row groups hold rows too), a row's cells, a cell's paragraphs, and a
// paragraph's text at any depth (spans and links give theirs); columns, shapes, notes and
// whatever else a row or a cell holds are passed over.
struct OdsContent : PartReader
{
    enum class State { Document, Table, Row, Cell, Paragraph };
    // What a cell shows: a number is its value, not the text a locale made of it ("1 000",
    // "0,5", "5 %"); a cell of no type is empty whatever text it has.
    enum class Shows { Nothing, Number, Percentage, Text };

    State state = State::Document;
    Rows chosen; // the table read, when `found`
    bool found = false;
    bool refused = false; // too large: `chosen` holds the refusal
    Rows sheet;           // the table being read
    bool named = false;
    int tableDepth = 0;     // the table's open elements
    int paragraphDepth = 0; // the paragraph's
    qint64 number = 1;
    int rowRepeat = 1;
    QStringList cells;
    qsizetype rowText = 0;
    Shows shows = Shows::Nothing;
    double value = 0;
    int cellRepeat = 1;
    QString cellText;
    bool paragraphs = false;
    qsizetype room = 0; // spaces past this many characters of the cell are not made

    void start(const Element &e)
    {
        switch (state) {
        case State::Document:
            if (!e.is("table", kTableNs))
                return;
            named = isQuestionSheet(e.text("name", kTableNs));
            if (found && !named) {
                skip();
                return;
            }
            sheet = Rows();
            number = 1;
            tableDepth = 1;
            state = State::Table;
            return;
        case State::Table:
            if (e.is("table-row")) {
                rowRepeat = e.repeat("number-rows-repeated", kTableNs);
                cells.clear();
                rowText = 0;
                state = State::Row;
            } else if (e.is("table-column") || e.is("shapes")) {
                skip();
            } else {
                ++tableDepth;
            }
            return;
        case State::Row:
            if (!e.is("table-cell") && !e.is("covered-table-cell")) {
                skip();
                return;
            }
            startCell(e);
            return;
        case State::Cell:
            if (!e.is("p")) {
                skip();
                return;
            }
            if (paragraphs)
                cellText += QLatin1Char('\n');
            paragraphs = true;
            paragraphDepth = 1;
            state = State::Paragraph;
            return;
        case State::Paragraph:
            if (e.is("s")) {
                // A text:s may ask for two billion spaces, and the cell is refused as too large anyway.
                const qsizetype spaces = e.repeat("c", kTextNs);
                cellText +=
                    QString(std::clamp<qsizetype>(room + 1 - cellText.size(), 0, spaces), QLatin1Char(' '));
                skip();
            } else if (e.is("tab")) {
                cellText += QLatin1Char('\t');
                skip();
            } else if (e.is("line-break")) {
                cellText += QLatin1Char('\n');
                skip();
            } else if (e.is("note") || e.is("annotation")) {
                skip();
            } else {
                ++paragraphDepth;
            }
            return;
        }
    }

    void startCell(const Element &e)
    {
        const QByteArrayView type = e.value("value-type", kOfficeNs);
        if (type == "float" || type == "currency")
            shows = Shows::Number;
        else if (type == "percentage")
            shows = Shows::Percentage;
        else if (type.isEmpty())
            shows = Shows::Nothing;
        else
            shows = Shows::Text;
        value =
            shows == Shows::Number || shows == Shows::Percentage ? e.value("value", kOfficeNs).toDouble() : 0;
        cellRepeat = e.repeat("number-columns-repeated", kTableNs);
        cellText.clear();
        paragraphs = false;
        room = kMaxCellText - sheet.text - rowText;
        state = State::Cell;
    }

    void end(const char *)
    {
        switch (state) {
        case State::Document: return;
        case State::Table:
            if (--tableDepth == 0)
                endTable();
            return;
        case State::Row: endRow(); return;
        case State::Cell: endCell(); return;
        case State::Paragraph:
            if (--paragraphDepth == 0)
                state = State::Cell;
            return;
        }
    }

    void text(const char *bytes, int size)
    {
        if (state == State::Paragraph)
            cellText += QString::fromUtf8(bytes, size);
    }

    void endCell()
    {
        state = State::Row;
        QString shown;
        switch (shows) {
        case Shows::Nothing: break;
        case Shows::Number: shown = numberText(value); break;
        case Shows::Percentage: shown = numberText(value * 100); break;
        case Shows::Text: shown = cellText; break;
        }
        for (int r = 0; r < cellRepeat && cells.size() < kColumnsKept; ++r) {
            cells.append(shown);
            rowText += shown.size() + 1;
        }
        // Counted as the row grows: sixty cells each below the bound are far past it together.
        if (sheet.text + rowText > kMaxCellText) {
            sheet.tooLarge();
            refuse();
        }
    }

    void endRow()
    {
        state = State::Table;
        // A filled row repeated is that many rows; an empty one (the sheet's end) is none.
        const bool empty =
            std::all_of(cells.cbegin(), cells.cend(), [](const QString &c) { return c.isEmpty(); });
        for (int r = 0; r < (empty ? 0 : rowRepeat); ++r) {
            if (!sheet.add(rowNumber(number + r), cells)) {
                refuse();
                return;
            }
        }
        number = rowNumber(number + rowRepeat);
    }

    void endTable()
    {
        state = State::Document;
        chosen = std::move(sheet);
        found = true;
        if (named)
            done = true;
    }

    void refuse()
    {
        chosen = std::move(sheet);
        refused = true;
        done = true;
    }
};

CsvTable readOds(ZipReader &zip)
{
    QString error;
    const QByteArray content = partText(zip, QStringLiteral("content.xml"), &error);
    if (!error.isEmpty()) {
        CsvTable table;
        table.error = error;
        return table;
    }
    OdsContent ods;
    parseXml(content, ods);
    if (ods.refused)
        return ods.chosen.table;
    if (ods.failed()) {
        ods.chosen.table.rows.clear();
        ods.chosen.table.error = ods.xmlError(QStringLiteral("content.xml"));
    } else if (!ods.found) {
        ods.chosen.table.error = QStringLiteral("subor ODS nema ziadny harok");
    }
    return ods.chosen.table;
}

// The column of a cell reference such as "AB12", from 0; -1 when it has no letters.
int columnOf(QByteArrayView reference)
{
    int column = 0;
    int letters = 0;
    for (const char c : reference) {
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + (c - 'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters > 0 ? column - 1 : -1;
}

// A part the workbook needs, inflated as far as any part may be.
QByteArray readAll(ZipReader &zip, const QString &name, QString *error)
{
    if (!zip.has(name)) {
        *error = QStringLiteral("subor XLSX nema %1").arg(name);
        return {};
    }
    return partText(zip, name, error);
}

// xl/workbook.xml: the id of the sheet to read, "Otazky" or else the first that has one.
struct XlsxWorkbook : PartReader
{
    QString id;

    void start(const Element &e)
    {
        if (!e.is("sheet"))
            return;
        // r:id, in whatever namespace the writer put the relationships.
        QString sheetId;
        for (int i = 0; i < e.attributeCount; ++i) {
            if (std::strcmp(e.attributeName(i), "id") == 0)
                sheetId = attributeText(e.attributeValue(i));
        }
        const bool named = isQuestionSheet(e.text("name"));
        if (id.isEmpty() || named)
            id = sheetId;
        if (named)
            done = true;
    }
    void end(const char *) {}
    void text(const char *, int) {}
};

// xl/_rels/workbook.xml.rels: where the sheet with relationship `id` is.
struct XlsxRelationships : PartReader
{
    QString id;
    QString target;
    bool found = false;

    void start(const Element &e)
    {
        if (!e.is("Relationship") || e.text("Id") != id)
            return;
        target = e.text("Target");
        found = true;
        done = true;
    }
    void end(const char *) {}
    void text(const char *, int) {}
};

// The workbook's sheets: the path of the one to read, or an error.
QString xlsxSheetPath(ZipReader &zip, QString *error)
{
    const QByteArray workbookXml = readAll(zip, QStringLiteral("xl/workbook.xml"), error);
    if (!error->isEmpty())
        return {};
    XlsxWorkbook workbook;
    parseXml(workbookXml, workbook);
    if (workbook.failed()) {
        *error = workbook.xmlError(QStringLiteral("xl/workbook.xml"));
        return {};
    }
    if (workbook.id.isEmpty()) {
        *error = QStringLiteral("subor XLSX nema ziadny harok");
        return {};
    }
    const QByteArray relsXml = readAll(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), error);
    if (!error->isEmpty())
        return {};
    // A broken list of relationships is one without the sheet's.
    XlsxRelationships rels;
    rels.id = workbook.id;
    parseXml(relsXml, rels);
    if (rels.found) {
        return rels.target.startsWith(QLatin1Char('/')) ? rels.target.mid(1)
                                                        : QStringLiteral("xl/") + rels.target;
    }
    *error = QStringLiteral("subor XLSX nema harok %1").arg(workbook.id);
    return {};
}

// A shared or an inline string as a spreadsheet shows it: the text of its runs' <t>, without
// its phonetic guide and without what a writer puts between its elements.
struct RunText
{
    int depth = 0;      // the string's open elements
    bool inRun = false; // in a <t>, whose text is the string's; what lies around it is not
    QString text;

    void begin()
    {
        text.clear();
        depth = 1;
        inRun = false;
    }
    // An element inside the string: false when the reader is to pass over it.
    bool start(const Element &e)
    {
        if (e.is("rPh") || e.is("phoneticPr"))
            return false;
        ++depth;
        inRun = e.is("t");
        return true;
    }
    // True when the element that ended was the string's own.
    bool end()
    {
        inRun = false;
        return --depth == 0;
    }
    void add(const char *bytes, int size)
    {
        if (inRun)
            text += QString::fromUtf8(bytes, size);
    }
};

// xl/sharedStrings.xml: each string's runs of text, without its phonetic guide.
struct XlsxSharedStrings : PartReader
{
    enum class State { Table, String };

    State state = State::Table;
    RunText string;
    QStringList strings;
    qsizetype kept = 0;
    bool tooLarge = false;

    void start(const Element &e)
    {
        switch (state) {
        case State::Table:
            if (e.is("si")) {
                string.begin();
                state = State::String;
            }
            return;
        case State::String:
            if (!string.start(e))
                skip();
            return;
        }
    }
    void end(const char *)
    {
        if (state != State::String || !string.end())
            return;
        state = State::Table;
        strings.append(string.text);
        // Each string held costs its own object beside its characters: a part of empty strings
        // would hold fifty million of them.
        kept += string.text.size() + kStringCost;
        if (kept > kMaxCellText) {
            tooLarge = true;
            done = true;
        }
    }
    void text(const char *bytes, int size)
    {
        if (state == State::String)
            string.add(bytes, size);
    }
};

// The shared strings, in order; none when the file has no table of them.
QStringList xlsxSharedStrings(ZipReader &zip, QString *error)
{
    if (!zip.has(QStringLiteral("xl/sharedStrings.xml")))
        return {};
    const QByteArray bytes = partText(zip, QStringLiteral("xl/sharedStrings.xml"), error);
    if (!error->isEmpty())
        return {};
    XlsxSharedStrings shared;
    parseXml(bytes, shared);
    if (shared.tooLarge) {
        *error = QLatin1String(kTooLarge);
        return {};
    }
    if (shared.failed())
        *error = shared.xmlError(QStringLiteral("xl/sharedStrings.xml"));
    return shared.strings;
}

// xl/styles.xml: which cell styles show a number as a percentage, by the index cells name.
struct XlsxStyles : PartReader
{
    QHash<int, bool> customPercent;
    bool inCellXfs = false;
    QList<bool> percent;

    void start(const Element &e)
    {
        if (e.is("numFmt")) {
            const QString code = e.text("formatCode");
            QString unquoted;
            bool quoted = false;
            for (const QChar c : code) {
                if (c == QLatin1Char('"'))
                    quoted = !quoted;
                else if (!quoted)
                    unquoted += c;
            }
            customPercent.insert(e.value("numFmtId").toInt(), unquoted.contains(QLatin1Char('%')));
        } else if (e.is("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && e.is("xf")) {
            const int id = e.value("numFmtId").toInt();
            percent.append(id == 9 || id == 10 || customPercent.value(id));
        }
    }
    void end(const char *name)
    {
        if (std::strcmp(name, "cellXfs") == 0)
            inCellXfs = false;
    }
    void text(const char *, int) {}
};

// The number formats that show a value as a percentage, by the style index cells name; none
// when the file has no styles. Styles that cannot be read are the ones read up to the fault.
QList<bool> xlsxPercentStyles(ZipReader &zip, QString *error)
{
    if (!zip.has(QStringLiteral("xl/styles.xml")))
        return {};
    const QByteArray bytes = partText(zip, QStringLiteral("xl/styles.xml"), error);
    if (!error->isEmpty())
        return {};
    XlsxStyles styles;
    parseXml(bytes, styles);
    return styles.percent;
}

// The sheet's rows at any depth, a row's cells, a cell's value or inline string; formulas and
// whatever else a row or a cell holds are passed over.
struct XlsxSheet : PartReader
{
    enum class State { Sheet, Row, Cell, Value, InlineString };
    // What the cell's t= makes of its value.
    enum class Kind { Number, Shared, Inline, Boolean, Text };

    const QStringList *shared = nullptr;
    const QList<bool> *percentStyles = nullptr;
    Rows rows;
    bool refused = false; // `rows.table` says why

    State state = State::Sheet;
    int number = 0;
    QStringList cells;
    QByteArray reference;
    Kind kind = Kind::Number;
    int style = 0;
    QString value;
    RunText inlineText;

    void start(const Element &e)
    {
        switch (state) {
        case State::Sheet:
            if (e.is("row")) {
                const int given = e.value("r").toInt();
                number = given > 0 ? given : rowNumber(qint64(number) + 1);
                cells.clear();
                state = State::Row;
            }
            return;
        case State::Row:
            if (e.is("c"))
                startCell(e);
            else
                skip();
            return;
        case State::Cell:
            if (e.is("v")) {
                value.clear();
                state = State::Value;
            } else if (e.is("is")) {
                inlineText.begin();
                state = State::InlineString;
            } else {
                skip();
            }
            return;
        case State::Value:
            // A value is text only.
            fail(xmlSAX2GetLineNumber(parser), QStringLiteral("Expected character data."));
            return;
        case State::InlineString:
            if (!inlineText.start(e))
                skip();
            return;
        }
    }

    void startCell(const Element &e)
    {
        reference = e.value("r").toByteArray();
        const QByteArrayView type = e.value("t");
        if (type == "s")
            kind = Kind::Shared;
        else if (type == "inlineStr")
            kind = Kind::Inline;
        else if (type == "b")
            kind = Kind::Boolean;
        else if (type == "str" || type == "e" || type == "d")
            kind = Kind::Text;
        else
            kind = Kind::Number;
        style = e.value("s").toInt();
        value.clear();
        inlineText.begin();
        state = State::Cell;
    }

    void end(const char *)
    {
        switch (state) {
        case State::Sheet: return;
        case State::Row:
            state = State::Sheet;
            if (!rows.add(number, cells))
                refuse();
            return;
        case State::Cell: endCell(); return;
        case State::Value: state = State::Cell; return;
        case State::InlineString:
            if (inlineText.end())
                state = State::Cell;
            return;
        }
    }

    void text(const char *bytes, int size)
    {
        if (state == State::Value)
            value += QString::fromUtf8(bytes, size);
        else if (state == State::InlineString)
            inlineText.add(bytes, size);
    }

    void endCell()
    {
        state = State::Row;
        QString shown;
        switch (kind) {
        case Kind::Shared: {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= shared->size()) {
                rows.table.error = QStringLiteral("bunka %1 odkazuje na text, ktory subor nema")
                                       .arg(attributeText(reference));
                rows.table.rows.clear();
                refuse();
                return;
            }
            shown = shared->at(index);
            break;
        }
        case Kind::Inline: shown = inlineText.text; break;
        case Kind::Boolean:
            shown = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case Kind::Text: shown = value; break;
        case Kind::Number:
            if (!value.isEmpty()) {
                const bool percent = style >= 0 && style < percentStyles->size() && percentStyles->at(style);
                shown = numberText(value.toDouble() * (percent ? 100 : 1));
            }
            break;
        }
        const int column = columnOf(reference);
        const int at = column >= 0 ? column : int(cells.size());
        if (at >= kColumnsKept)
            return;
        while (cells.size() < at)
            cells.append(QString());
        if (at < cells.size())
            cells[at] = shown;
        else
            cells.append(shown);
    }

    void refuse()
    {
        refused = true;
        done = true;
    }
};

CsvTable readXlsx(ZipReader &zip)
{
    CsvTable failed;
    const QString path = xlsxSheetPath(zip, &failed.error);
    const QStringList shared = failed.error.isEmpty() ? xlsxSharedStrings(zip, &failed.error) : QStringList();
    if (!failed.error.isEmpty())
        return failed;
    const QList<bool> percentStyles = xlsxPercentStyles(zip, &failed.error);
    const QByteArray bytes = failed.error.isEmpty() ? partText(zip, path, &failed.error) : QByteArray();
    if (!failed.error.isEmpty())
        return failed;
    XlsxSheet sheet;
    sheet.shared = &shared;
    sheet.percentStyles = &percentStyles;
    parseXml(bytes, sheet);
    if (!sheet.refused && sheet.failed()) {
        sheet.rows.table.rows.clear();
        sheet.rows.table.error = sheet.xmlError(path);
    }
    return sheet.rows.table;
}

} // namespace

SheetFormat sheetFormatOf(QByteArrayView bytes)
{
    if (!bytes.startsWith("PK\x03\x04"))
        return SheetFormat::Csv;
    // Each file in a zip has its name in plain bytes before its data, so even a zip cut short,
    // whose directory at the end is gone, says which it is.
    return bytes.indexOf("xl/workbook.xml") >= 0 ? SheetFormat::Xlsx : SheetFormat::Ods;
}

CsvTable readSheet(QByteArrayView bytes, SheetFormat format)
{
    ZipReader zip(bytes);
    if (!zip.isOpen()) {
        CsvTable table;
        table.error = format == SheetFormat::Ods ? QStringLiteral("subor nie je ODS (zip sa neda otvorit)")
                                                 : QStringLiteral("subor nie je XLSX (zip sa neda otvorit)");
        return table;
    }
    return format == SheetFormat::Ods ? readOds(zip) : readXlsx(zip);
}

QString numberText(double value)
{
    // Fifteen digits, as a spreadsheet keeps them: 0.07 * 100 shows as 7, not 7.000000000000001.
    const QString shown = QString::number(value, 'g', 15);
    if (shown.contains(QLatin1Char('e')) && value == std::trunc(value) && std::fabs(value) < 1e18)
        return QString::number(qint64(value));
    return shown;
}

} // namespace zbornik
