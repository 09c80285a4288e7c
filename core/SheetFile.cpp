// SPDX-License-Identifier: MIT
#include "SheetFile.h"

#include "SetReader.h"
#include "ZipBuffer.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace zbornik {

namespace {

// A file's XML is read as it is inflated, never held whole; what its cells hold is bounded as a
// CSV file is, so that a small zip of a huge sheet cannot take the memory.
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

// A part inflated and decoded whole: Qt's XML reader takes a third less time over a decoded
// text than over bytes it decodes piece by piece. `error` says why it cannot be had.
QString partText(ZipReader &zip, const QString &name, QString *error)
{
    ZipReader::Part status = ZipReader::Part::Read;
    const QByteArray bytes = zip.part(name, kMaxPartBytes, &status);
    switch (status) {
    case ZipReader::Part::Read: break;
    case ZipReader::Part::Missing: *error = QStringLiteral("subor nema %1").arg(name); return {};
    case ZipReader::Part::TooLarge: *error = QLatin1String(kTooLarge); return {};
    case ZipReader::Part::Broken: *error = QStringLiteral("%1 sa neda rozbalit").arg(name); return {};
    }
    return QString::fromUtf8(bytes);
}

QString xmlError(const QXmlStreamReader &xml, const QString &part)
{
    return QStringLiteral("%1 nie je citatelne XML (riadok %2: %3)")
        .arg(part)
        .arg(xml.lineNumber())
        .arg(xml.errorString());
}

int repeatOf(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    const int repeat = attributes.value(name).toInt();
    return repeat > 0 ? repeat : 1;
}

// The text of an ODS paragraph's content up to its end: spans and links give their text,
// text:s its spaces, a tab and a line break their characters; notes are not part of the cell.
// Spaces past `room` characters of the cell are not made: a text:s may ask for two billion, and
// the cell is refused as too large anyway.
void odsParagraph(QXmlStreamReader &xml, QString &out, qsizetype room)
{
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.name();
            if (name == QLatin1String("s")) {
                const qsizetype spaces = repeatOf(xml.attributes(), QLatin1String("text:c"));
                out += QString(std::clamp<qsizetype>(room + 1 - out.size(), 0, spaces), QLatin1Char(' '));
                xml.skipCurrentElement();
            } else if (name == QLatin1String("tab")) {
                out += QLatin1Char('\t');
                xml.skipCurrentElement();
            } else if (name == QLatin1String("line-break")) {
                out += QLatin1Char('\n');
                xml.skipCurrentElement();
            } else if (name == QLatin1String("note") || name == QLatin1String("annotation")) {
                xml.skipCurrentElement();
            } else {
                ++depth;
            }
            break;
        }
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters: out += xml.text(); break;
        default: break;
        }
    }
}

// One ODS cell, from its start element to its end: the value the sheet shows, its spaces made up
// to one past `room` characters.
QString odsCell(QXmlStreamReader &xml, const QXmlStreamAttributes &attributes, qsizetype room)
{
    const QStringView type = attributes.value(QLatin1String("office:value-type"));
    QString text;
    bool paragraphs = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("p")) {
            if (paragraphs)
                text += QLatin1Char('\n');
            paragraphs = true;
            odsParagraph(xml, text, room);
        } else {
            xml.skipCurrentElement();
        }
    }
    // A number is its value, not the text a locale made of it ("1 000", "0,5", "5 %").
    if (type == QLatin1String("float") || type == QLatin1String("currency"))
        return numberText(attributes.value(QLatin1String("office:value")).toDouble());
    if (type == QLatin1String("percentage"))
        return numberText(attributes.value(QLatin1String("office:value")).toDouble() * 100);
    if (type.isEmpty())
        return {};
    return text;
}

// The table's rows at any depth (header rows and row groups hold rows too).
bool odsTable(QXmlStreamReader &xml, Rows &rows)
{
    int number = 1;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != QLatin1String("table-row")) {
            if (xml.name() == QLatin1String("table-column") || xml.name() == QLatin1String("shapes"))
                xml.skipCurrentElement();
            else
                ++depth;
            continue;
        }
        const int rowRepeat = repeatOf(xml.attributes(), QLatin1String("table:number-rows-repeated"));
        QStringList cells;
        qsizetype rowText = 0;
        while (xml.readNextStartElement()) {
            const bool cell = xml.name() == QLatin1String("table-cell") ||
                              xml.name() == QLatin1String("covered-table-cell");
            if (!cell) {
                xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            const int repeat = repeatOf(attributes, QLatin1String("table:number-columns-repeated"));
            const QString value = odsCell(xml, attributes, kMaxCellText - rows.text - rowText);
            for (int r = 0; r < repeat && cells.size() < kColumnsKept; ++r) {
                cells.append(value);
                rowText += value.size() + 1;
            }
            // Counted as the row grows: sixty cells each below the bound are far past it together.
            if (rows.text + rowText > kMaxCellText)
                return rows.tooLarge();
        }
        // A filled row repeated is that many rows; an empty one (the sheet's end) is none.
        const bool empty =
            std::all_of(cells.cbegin(), cells.cend(), [](const QString &c) { return c.isEmpty(); });
        for (int r = 0; r < (empty ? 0 : rowRepeat); ++r) {
            if (!rows.add(number + r, cells))
                return false;
        }
        number += rowRepeat;
    }
    return true;
}

CsvTable readOds(ZipReader &zip)
{
    Rows rows;
    QString error;
    const QString content = partText(zip, QStringLiteral("content.xml"), &error);
    if (!error.isEmpty()) {
        rows.table.error = error;
        return rows.table;
    }
    // The first table, unless one named "Otazky" comes: then that one.
    QXmlStreamReader xml(content);
    bool found = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("table") ||
            xml.namespaceUri() != QLatin1String("urn:oasis:names:tc:opendocument:xmlns:table:1.0"))
            continue;
        const bool named = isQuestionSheet(xml.attributes().value(QLatin1String("table:name")).toString());
        if (found && !named) {
            xml.skipCurrentElement();
            continue;
        }
        Rows sheet;
        if (!odsTable(xml, sheet))
            return sheet.table;
        if (!found || named)
            rows = std::move(sheet);
        found = true;
        if (named)
            break;
    }
    if (xml.hasError()) {
        rows.table.rows.clear();
        rows.table.error = xmlError(xml, QStringLiteral("content.xml"));
    } else if (!found) {
        rows.table.error = QStringLiteral("subor ODS nema ziadny harok");
    }
    return rows.table;
}

// The column of a cell reference such as "AB12", from 0; -1 when it has no letters.
int columnOf(QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters > 0 ? column - 1 : -1;
}

// The text of an element holding runs of text (a shared string, an inline string), without
// its phonetic guide.
QString runText(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("rPh") || xml.name() == QLatin1String("phoneticPr"))
                xml.skipCurrentElement();
            else
                ++depth;
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters: text += xml.text(); break;
        default: break;
        }
    }
    return text;
}

// A part the workbook needs, inflated as far as any part may be.
QString readAll(ZipReader &zip, const QString &name, QString *error)
{
    if (!zip.has(name)) {
        *error = QStringLiteral("subor XLSX nema %1").arg(name);
        return {};
    }
    return partText(zip, name, error);
}

// The workbook's sheets: the path of the one to read, or an error.
QString xlsxSheetPath(ZipReader &zip, QString *error)
{
    QXmlStreamReader workbook(readAll(zip, QStringLiteral("xl/workbook.xml"), error));
    if (!error->isEmpty())
        return {};
    QString id;
    while (!workbook.atEnd()) {
        if (workbook.readNext() != QXmlStreamReader::StartElement ||
            workbook.name() != QLatin1String("sheet"))
            continue;
        const QXmlStreamAttributes attributes = workbook.attributes();
        QString sheetId;
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (attribute.name() == QLatin1String("id"))
                sheetId = attribute.value().toString();
        }
        if (id.isEmpty() || isQuestionSheet(attributes.value(QLatin1String("name")).toString()))
            id = sheetId;
        if (isQuestionSheet(attributes.value(QLatin1String("name")).toString()))
            break;
    }
    if (workbook.hasError()) {
        *error = xmlError(workbook, QStringLiteral("xl/workbook.xml"));
        return {};
    }
    if (id.isEmpty()) {
        *error = QStringLiteral("subor XLSX nema ziadny harok");
        return {};
    }
    QXmlStreamReader rels(readAll(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), error));
    if (!error->isEmpty())
        return {};
    while (!rels.atEnd()) {
        if (rels.readNext() != QXmlStreamReader::StartElement ||
            rels.name() != QLatin1String("Relationship") ||
            rels.attributes().value(QLatin1String("Id")) != id)
            continue;
        const QString target = rels.attributes().value(QLatin1String("Target")).toString();
        return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    }
    *error = QStringLiteral("subor XLSX nema harok %1").arg(id);
    return {};
}

// The shared strings, in order; none when the file has no table of them.
QStringList xlsxSharedStrings(ZipReader &zip, QString *error)
{
    QStringList strings;
    if (!zip.has(QStringLiteral("xl/sharedStrings.xml")))
        return strings;
    const QString text = partText(zip, QStringLiteral("xl/sharedStrings.xml"), error);
    if (!error->isEmpty())
        return strings;
    QXmlStreamReader xml(text);
    qsizetype kept = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("si"))
            continue;
        strings.append(runText(xml));
        // Each string held costs its own object beside its characters: a part of empty strings
        // would hold fifty million of them.
        kept += strings.constLast().size() + kStringCost;
        if (kept > kMaxCellText) {
            *error = QLatin1String(kTooLarge);
            return {};
        }
    }
    if (xml.hasError())
        *error = xmlError(xml, QStringLiteral("xl/sharedStrings.xml"));
    return strings;
}

// The number formats that show a value as a percentage, by the style index cells name; none
// when the file has no styles.
QList<bool> xlsxPercentStyles(ZipReader &zip, QString *error)
{
    QList<bool> percent;
    if (!zip.has(QStringLiteral("xl/styles.xml")))
        return percent;
    const QString text = partText(zip, QStringLiteral("xl/styles.xml"), error);
    if (!error->isEmpty())
        return percent;
    QXmlStreamReader xml(text);
    QHash<int, bool> customPercent;
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            const QString code = attributes.value(QLatin1String("formatCode")).toString();
            QString unquoted;
            bool quoted = false;
            for (const QChar c : code) {
                if (c == QLatin1Char('"'))
                    quoted = !quoted;
                else if (!quoted)
                    unquoted += c;
            }
            customPercent.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                                 unquoted.contains(QLatin1Char('%')));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            percent.append(id == 9 || id == 10 || customPercent.value(id));
        }
    }
    return percent;
}

CsvTable readXlsx(ZipReader &zip)
{
    Rows rows;
    QString error;
    const QString path = xlsxSheetPath(zip, &error);
    const QStringList shared = error.isEmpty() ? xlsxSharedStrings(zip, &error) : QStringList();
    if (!error.isEmpty()) {
        rows.table.error = error;
        return rows.table;
    }
    const QList<bool> percentStyles = xlsxPercentStyles(zip, &error);
    const QString sheet = error.isEmpty() ? partText(zip, path, &error) : QString();
    if (!error.isEmpty()) {
        rows.table.error = error;
        return rows.table;
    }
    QXmlStreamReader xml(sheet);
    int number = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("row"))
            continue;
        const int given = xml.attributes().value(QLatin1String("r")).toInt();
        number = given > 0 ? given : number + 1;
        QStringList cells;
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("c")) {
                xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            const int column = columnOf(attributes.value(QLatin1String("r")));
            const QStringView type = attributes.value(QLatin1String("t"));
            const int style = attributes.value(QLatin1String("s")).toInt();
            QString value;
            QString inlineText;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("v"))
                    value = xml.readElementText();
                else if (xml.name() == QLatin1String("is"))
                    inlineText = runText(xml);
                else
                    xml.skipCurrentElement();
            }
            QString shown;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                if (!ok || index < 0 || index >= shared.size()) {
                    rows.table.error = QStringLiteral("bunka %1 odkazuje na text, ktory subor nema")
                                           .arg(attributes.value(QLatin1String("r")));
                    rows.table.rows.clear();
                    return rows.table;
                }
                shown = shared.at(index);
            } else if (type == QLatin1String("inlineStr")) {
                shown = inlineText;
            } else if (type == QLatin1String("b")) {
                shown = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("str") || type == QLatin1String("e") ||
                       type == QLatin1String("d")) {
                shown = value;
            } else if (!value.isEmpty()) {
                const bool percent = style >= 0 && style < percentStyles.size() && percentStyles.at(style);
                shown = numberText(value.toDouble() * (percent ? 100 : 1));
            }
            const int at = column >= 0 ? column : int(cells.size());
            if (at >= kColumnsKept)
                continue;
            while (cells.size() < at)
                cells.append(QString());
            if (at < cells.size())
                cells[at] = shown;
            else
                cells.append(shown);
        }
        if (!rows.add(number, cells))
            return rows.table;
    }
    if (xml.hasError()) {
        rows.table.rows.clear();
        rows.table.error = xmlError(xml, path);
    }
    return rows.table;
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
