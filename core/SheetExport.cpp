// SPDX-License-Identifier: MIT
#include "SheetExport.h"

#include "Cp1250.h"
#include "EntryState.h"
#include "FormulaMark.h"
#include "SetDocument.h"
#include "SetReader.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <xlsxwriter.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

namespace zbornik {

namespace {

const char *const kHeader[kCsvColumns] = {"question",
                                          "A",
                                          "B",
                                          "C",
                                          "D",
                                          "phone-a-friend",
                                          "percentage A",
                                          "percentage B",
                                          "percentage C",
                                          "percentage D",
                                          "50:50",
                                          "correct"};

const char kSheetName[] = "Otazky";

// As list --csv writes a cell: quoted when it holds a separator, a quote or a line end, or
// starts or ends with a space a spreadsheet would drop; an apostrophe before a formula's sign.
void appendCsv(QByteArray &out, const QString &cell)
{
    const QByteArray text = cell.toUtf8();
    const bool mark = !text.isEmpty() && takesFormulaMark(text.front());
    const bool quote = text.contains(',') || text.contains('"') || text.contains('\r') ||
                       text.contains('\n') ||
                       (!text.isEmpty() && ((!mark && text.front() == ' ') || text.back() == ' '));
    if (quote)
        out += '"';
    if (mark)
        out += kFormulaMark;
    for (const char c : text) {
        out += c;
        if (quote && c == '"')
            out += '"';
    }
    if (quote)
        out += '"';
}

QByteArray csvBytes(const QList<QStringList> &rows)
{
    QByteArray out;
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
        qsizetype spaces = 0;
        while (i + spaces < text.size() && text.at(i + spaces) == QLatin1Char(' '))
            ++spaces;
        qsizetype folded = spaces;
        if (i > 0) {
            run += QLatin1Char(' ');
            --folded;
        }
        i += spaces;
        if (folded == 0)
            continue;
        xml.writeCharacters(run);
        run.clear();
        xml.writeEmptyElement(QStringLiteral("text:s"));
        if (folded > 1)
            xml.writeAttribute(QStringLiteral("text:c"), QString::number(folded));
    }
    xml.writeCharacters(run);
    xml.writeEndElement();
}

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
    xml.writeAttribute(QStringLiteral("table:number-columns-repeated"), QString::number(kCsvColumns));
    const auto row = [&xml](const QStringList &cells) {
        xml.writeStartElement(QStringLiteral("table:table-row"));
        for (const QString &cell : cells) {
            if (cell.isEmpty()) {
                xml.writeEmptyElement(QStringLiteral("table:table-cell"));
                continue;
            }
            xml.writeStartElement(QStringLiteral("table:table-cell"));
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

const char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.2\">\n"
    " <manifest:file-entry manifest:full-path=\"/\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
    " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
    "</manifest:manifest>\n";

// The mimetype first and stored, as ODF asks, so a tool can tell the file by its first bytes.
QByteArray odsBytes(const QList<QStringList> &rows, QString *error)
{
    QBuffer buffer;
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate)) {
        *error = QStringLiteral("zip sa neda vytvorit");
        return {};
    }
    const auto add = [&](const char *name, const QByteArray &bytes, bool stored) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(QLatin1String(name)), nullptr, 0,
                       stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION))
            return false;
        const bool written = file.write(bytes) == bytes.size();
        file.close();
        return written && file.getZipError() == UNZ_OK;
    };
    if (!add("mimetype", "application/vnd.oasis.opendocument.spreadsheet", true) ||
        !add("META-INF/manifest.xml", QByteArray(kManifest), false) ||
        !add("content.xml", odsContent(rows), false)) {
        *error = QStringLiteral("zip sa neda zapisat");
        return {};
    }
    zip.close();
    if (zip.getZipError() != UNZ_OK) {
        *error = QStringLiteral("zip sa neda zapisat");
        return {};
    }
    return buffer.data();
}

// libxlsxwriter writes only to a named file: one in a private folder, read back whole.
QByteArray xlsxBytes(const QList<QStringList> &rows, QString *error)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *error = QStringLiteral("docasny priecinok sa neda vytvorit");
        return {};
    }
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("export.xlsx")));
    lxw_workbook *book = workbook_new(path.constData());
    if (!book) {
        *error = QStringLiteral("XLSX sa neda vytvorit");
        return {};
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, kSheetName);
    // The percentage columns stay text when the author types into them later, too.
    lxw_format *text = workbook_add_format(book);
    format_set_num_format(text, "@");
    worksheet_set_column(sheet, int(CsvColumn::PercentA), int(CsvColumn::PercentD), 12, text);
    lxw_error failed = LXW_NO_ERROR;
    const auto row = [&](lxw_row_t at, const QStringList &cells) {
        for (qsizetype c = 0; c < cells.size() && failed == LXW_NO_ERROR; ++c) {
            if (!cells.at(c).isEmpty())
                failed = worksheet_write_string(sheet, at, lxw_col_t(c), cells.at(c).toUtf8().constData(),
                                                nullptr);
        }
    };
    row(0, exportHeader());
    for (qsizetype r = 0; r < rows.size(); ++r)
        row(lxw_row_t(r + 1), rows.at(r));
    const lxw_error closed = workbook_close(book);
    if (failed != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(failed != LXW_NO_ERROR ? failed : closed));
        return {};
    }
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    return file.readAll();
}

} // namespace

QStringList exportHeader()
{
    QStringList names;
    for (const char *name : kHeader)
        names << QLatin1String(name);
    return names;
}

SetExport exportRows(QByteArrayView text)
{
    SetExport result;
    const std::string_view all(text.data(), std::size_t(text.size()));
    const TextReading reading = readText(all);
    result.broken = int(reading.broken.size());
    result.rows.reserve(qsizetype(reading.questions.size()));
    for (const Question &q : reading.questions) {
        const std::string_view line = all.substr(std::size_t(q.offset - (q.column - 1)));
        QStringList cells;
        for (int s = 0; s < kSlotCount; ++s) {
            const std::string_view field = recordField(line, q, Slot(s));
            cells << fromCp1250(QByteArrayView(field.data(), qsizetype(field.size())));
        }
        const Percentages p = percentages(line, q);
        for (std::size_t k = 0; k < 4; ++k) {
            const std::string_view digits = p.knownEach ? p.each[k] : k == 0 ? p.digits : std::string_view();
            cells << QString::fromLatin1(digits.data(), qsizetype(digits.size()));
        }
        cells << QString::fromStdString(letters(q.fiftyFifty)) << QString(QLatin1Char(char('A' + q.correct)));
        result.rows.append(cells);
    }
    return result;
}

QByteArray wholeSet(const EntryState &state, const SetDocument &document, bool *encodable)
{
    QByteArray text = document.content(encodable);
    if (!*encodable)
        return {};
    for (const QByteArray &line : state.linesToAdd(text))
        text += line + "\r\n";
    return text;
}

QByteArray exportBytes(const QList<QStringList> &rows, SheetFormat format, QString *error)
{
    error->clear();
    switch (format) {
    case SheetFormat::Csv: return csvBytes(rows);
    case SheetFormat::Ods: return odsBytes(rows, error);
    case SheetFormat::Xlsx: return xlsxBytes(rows, error);
    }
    return {};
}

SheetFormat formatOfName(const QString &path)
{
    if (path.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive))
        return SheetFormat::Ods;
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return SheetFormat::Xlsx;
    return SheetFormat::Csv;
}

} // namespace zbornik
