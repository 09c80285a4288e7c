// SPDX-License-Identifier: MIT
#include "CsvImport.h"

#include "AcceptQuestion.h"
#include "Cp1250.h"
#include "EntryState.h"
#include "FormulaMark.h"
#include "PlainLetters.h"
#include "SheetFile.h"
#include "StripTexts.h"

#include <csv.h>

#include <algorithm>
#include <new>
#include <utility>

namespace zbornik {

namespace {

// The columns as the window names what they fill.
const char *const kColumnNames[kCsvColumns] = {
    "Otazka",
    "Odpoved A",
    "Odpoved B",
    "Odpoved C",
    "Odpoved D",
    "Zolik zavolam znamemu",
    "Zolik pomoc publika A",
    "Zolik pomoc publika B",
    "Zolik pomoc publika C",
    "Zolik pomoc publika D",
    "Zolik 50:50",
    "Spravna odpoved",
};

QString columnName(CsvColumn column)
{
    return QLatin1String(kColumnNames[int(column)]);
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Nothing around a field is dropped: a space the author typed is part of the cell.
int noSpace(unsigned char)
{
    return 0;
}

// What libcsv reports, gathered into rows of byte cells, each row with the line it ends on.
struct Gatherer
{
    QList<QList<QByteArray>> rows;
    QList<int> numbers;
    QList<QByteArray> cells;
    int row = 1;              // the row being read
    bool afterCr = false;     // the last row ended with CR: an LF right after it ends nothing
    bool cellsInRow = false;  // the row being read has a cell already
    bool outOfMemory = false; // the rest is not gathered: no exception may pass through libcsv

    static void onField(void *bytes, std::size_t length, void *data)
    {
        auto *self = static_cast<Gatherer *>(data);
        if (self->outOfMemory)
            return;
        try {
            self->cells.append(QByteArray(static_cast<const char *>(bytes), qsizetype(length)));
        } catch (const std::bad_alloc &) {
            self->giveUp();
        }
        self->cellsInRow = true;
        self->afterCr = false;
    }

    static void onRow(int terminator, void *data)
    {
        auto *self = static_cast<Gatherer *>(data);
        if (self->outOfMemory)
            return;
        if (!self->cellsInRow && terminator == '\n' && self->afterCr) {
            self->afterCr = false;
            return;
        }
        try {
            if (self->cellsInRow) {
                self->rows.append(self->cells);
                self->numbers.append(self->row);
            }
        } catch (const std::bad_alloc &) {
            self->giveUp();
        }
        self->cells.clear();
        self->cellsInRow = false;
        self->afterCr = terminator == '\r';
        ++self->row;
    }

    void giveUp()
    {
        outOfMemory = true;
        rows = {};
        numbers = {};
        cells = {};
    }
};

char separatorOf(QByteArrayView bytes)
{
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    bool inQuotes = false;
    for (const char c : bytes) {
        if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && (c == '\r' || c == '\n'))
            break;
        else if (!inQuotes && c == ',')
            ++commas;
        else if (!inQuotes && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

// What a cell's bytes say of their encoding. Plain ASCII is either; so are bytes that are UTF-8
// only by chance: windows-1250 capitals before Š, Ť, Ž or Ľ ("VÝŠKA") make such bytes, and
// read as UTF-8 they give letters windows-1250 has not (Syriac, Cyrillic), which no text for
// the game holds.
enum class Encoding { Either, Utf8, Other };

Encoding encodingOf(QByteArrayView cell)
{
    if (std::all_of(cell.begin(), cell.end(), [](char c) { return uchar(c) < 0x80; }))
        return Encoding::Either;
    if (!cell.isValidUtf8())
        return Encoding::Other;
    return isCp1250(QString::fromUtf8(cell)) ? Encoding::Utf8 : Encoding::Either;
}

QString encodingName(Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QStringLiteral("v UTF-8") : QStringLiteral("vo windows-1250");
}

// A file that is not UTF-8 throughout is windows-1250, unless it also has cells in UTF-8, as when
// rows were pasted in from two files. Read as one or the other, those rows would come in garbled
// ("KtorĂ© mesto") and pass every check, so such a file is refused where its cells first
// disagree. A BOM says UTF-8 for the whole file. Returns the refusal, or nothing when the cells
// agree.
QString mixedEncodings(const Gatherer &gathered, bool bom)
{
    Encoding first = bom ? Encoding::Utf8 : Encoding::Either;
    int firstRow = 0;
    for (qsizetype r = 0; r < gathered.rows.size(); ++r) {
        const int row = gathered.numbers.at(r);
        for (const QByteArray &cell : gathered.rows.at(r)) {
            const Encoding encoding = encodingOf(cell);
            if (encoding == Encoding::Either || encoding == first)
                continue;
            if (first == Encoding::Either) {
                first = encoding;
                firstRow = row;
                continue;
            }
            if (bom)
                return QStringLiteral("subor ma znacku UTF-8 (BOM), ale riadok %1 je vo windows-1250")
                    .arg(row);
            if (row == firstRow)
                return QStringLiteral("riadok %1 ma bunky v UTF-8 aj vo windows-1250").arg(row);
            return QStringLiteral("riadok %1 je %2, ale riadok %3 %4")
                .arg(QString::number(firstRow), encodingName(first), QString::number(row),
                     encodingName(encoding));
        }
    }
    return {};
}

// The cell's text, without the apostrophe that list --csv puts in front of a cell a spreadsheet
// would run as a formula. The mark is ASCII, so it goes before the bytes are decoded.
QString cellText(QByteArrayView bytes, bool utf8)
{
    if (bytes.size() > 1 && hasFormulaMark(bytes.at(0), bytes.at(1)))
        bytes = bytes.sliced(1);
    return utf8 ? QString::fromUtf8(bytes) : fromCp1250(bytes);
}

// C0, DEL and C1: what Unicode calls control characters.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

// A character as a refusal names it: itself where it shows, else its byte as the strip names one,
// or its code point when windows-1250 has no byte for it.
QString nameOf(QChar c)
{
    if ((c.isPrint() && !c.isSpace()) || isCp1250(QStringView(&c, 1)))
        return characterName(c);
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

// The first character of text that windows-1250 has no byte for.
QString firstWithoutByte(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, width);
        if (!isCp1250(character))
            return width == 1 ? nameOf(character.front())
                              : QStringLiteral("U+%1").arg(character.toUcs4().constFirst(), 0, 16).toUpper();
        i += width - 1;
    }
    return {};
}

// Counted as the author typed the cell, against what of the field is left for it: an answer's
// prefix that the import adds takes two of its sixteen.
QString tooLong(CsvColumn column, qsizetype typed, qsizetype fits)
{
    return QStringLiteral("Dlhy text (%1: %2, zmesti sa %3)")
        .arg(columnName(column), counted(typed, "znak", "znaky", "znakov"))
        .arg(fits);
}

bool digitsOnly(const QByteArray &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

// The marks a cell of letters A to D sets, any case, each once; -1 on anything else.
int letterSet(const QByteArray &text)
{
    int set = 0;
    for (const char c : text) {
        const char upper = c >= 'a' && c <= 'd' ? char(c - 'a' + 'A') : c;
        if (upper < 'A' || upper > 'D')
            return -1;
        const int bit = 1 << (upper - 'A');
        if (set & bit)
            return -1;
        set |= bit;
    }
    return set;
}

// What a stopped import gives: nothing, the batch having taken its rows back.
CsvImport stoppedImport()
{
    CsvImport import;
    import.stopped = true;
    return import;
}

} // namespace

CsvTable readCsv(QByteArrayView bytes)
{
    CsvTable table;
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    const bool bom = bytes.startsWith(QByteArrayView(kBom, 3));
    if (bom)
        bytes = bytes.sliced(3);
    table.utf8 = bom || bytes.isValidUtf8();
    table.separator = separatorOf(bytes);

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
        table.error = QStringLiteral("nie je dost pamate");
        return table;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(table.separator));
    csv_set_space_func(&parser, noSpace);
    Gatherer gathered;
    const auto size = std::size_t(bytes.size());
    const bool parsed =
        csv_parse(&parser, bytes.data(), size, Gatherer::onField, Gatherer::onRow, &gathered) == size &&
        csv_fini(&parser, Gatherer::onField, Gatherer::onRow, &gathered) == 0;
    const int error = csv_error(&parser);
    csv_free(&parser);
    if (!parsed || gathered.outOfMemory) {
        table.error = error == CSV_EPARSE && !gathered.outOfMemory
                          ? QStringLiteral("riadok %1 ma uvodzovky na zlom mieste").arg(gathered.row)
                          : QStringLiteral("nie je dost pamate");
        return table;
    }

    if (bom || !table.utf8) {
        table.error = mixedEncodings(gathered, bom);
        if (!table.error.isEmpty())
            return table;
    }

    for (qsizetype r = 0; r < gathered.rows.size(); ++r) {
        CsvRow row;
        row.number = gathered.numbers.at(r);
        for (const QByteArray &cell : gathered.rows.at(r))
            row.cells.append(cellText(cell, table.utf8));
        table.rows.append(row);
    }
    return table;
}

bool isHeaderRow(const QStringList &cells)
{
    const auto cell = [&cells](CsvColumn column) {
        return int(column) < cells.size() ? cells.at(int(column)).trimmed() : QString();
    };
    const QString first = cell(CsvColumn::Question).toLower();
    if (first == QLatin1String("question") || first == QLatin1String("otazka") ||
        first == QStringLiteral("otázka"))
        return true;
    // A question's first percentage holds digits, and its last column a letter.
    const QString percent = cell(CsvColumn::PercentA);
    const QString correct = cell(CsvColumn::Correct);
    const bool anyDigit = std::any_of(percent.cbegin(), percent.cend(), [](QChar c) { return c.isDigit(); });
    const bool letter = correct.size() == 1 && QStringLiteral("ABCDabcd").contains(correct);
    return !percent.isEmpty() && !anyDigit && !letter;
}

QString fillEntry(const QStringList &cells, EntryRecord &form, bool *padded)
{
    if (padded)
        *padded = false;
    if (cells.size() < kCsvColumns)
        return QStringLiteral("Malo stlpcov (%1, treba %2)").arg(cells.size()).arg(kCsvColumns);

    std::array<QByteArray, kCsvColumns> bytes;
    for (int c = 0; c < kCsvColumns; ++c) {
        const auto column = static_cast<CsvColumn>(c);
        const QString &cell = cells.at(c);
        // A line break would split the record over two lines of texty.txt.
        if (cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('\n')))
            return QStringLiteral("Koniec riadka v bunke (%1)").arg(columnName(column));
        // The window types no control character, and one in a record is nothing the operator can
        // see: a cell of DEL BS FF alone would pass for a filled-in field.
        const auto control = std::find_if(cell.cbegin(), cell.cend(), isControl);
        if (control != cell.cend())
            return QStringLiteral("Riadiaci znak v bunke (%1: %2)").arg(columnName(column), nameOf(*control));
        const std::optional<QByteArray> held = toCp1250(cell);
        if (!held) {
            return QStringLiteral("Znak sa neda ulozit (%1: %2 nie je vo windows-1250)")
                .arg(columnName(column), firstWithoutByte(cell));
        }
        bytes[std::size_t(c)] = *held;
    }

    // The texts, each answer with its prefix as its field holds it.
    for (int c = 0; c <= int(CsvColumn::Friend); ++c) {
        const auto field = static_cast<Field>(c);
        QByteArray text = bytes[std::size_t(c)];
        const qsizetype typed = text.size();
        const QByteArray prefix(info(field).resetText);
        const bool prefixed = !prefix.isEmpty() && !text.startsWith(prefix);
        if (prefixed)
            text.prepend(prefix);
        if (text.size() > info(field).capacity)
            return tooLong(CsvColumn(c), typed, info(field).capacity - (prefixed ? prefix.size() : 0));
        form.setFieldText(field, text);
    }

    // The percentages. Digits that no split divides (list --csv puts them all under A) go into
    // the four fields as they stand, two a field: the record holds them back to back either way.
    std::array<QByteArray, 4> percent;
    for (int i = 0; i < 4; ++i) {
        const auto column = static_cast<CsvColumn>(int(CsvColumn::PercentA) + i);
        percent[std::size_t(i)] = bytes[std::size_t(column)];
        if (!digitsOnly(percent[std::size_t(i)]))
            return QStringLiteral("Len cislice (%1: %2)")
                .arg(columnName(column), quoted(cells.at(int(column))));
    }
    const bool restEmpty = percent[1].isEmpty() && percent[2].isEmpty() && percent[3].isEmpty();
    // Digits in the first column alone are the record's as they stand, one digit too: list --csv
    // writes a record's digits so whenever the four are not known one by one.
    const bool undivided = restEmpty && percent[0].size() != 2 && percent[0].size() <= kUndividedDigits;
    if (undivided) {
        const QByteArray digits = percent[0];
        for (int i = 0; i < 4; ++i)
            percent[std::size_t(i)] = digits.mid(2 * i, 2);
    } else {
        // A spreadsheet shows a typed 05 as 5: one digit is the author's two with the zero lost.
        for (QByteArray &digits : percent) {
            if (digits.size() == 1) {
                digits.prepend('0');
                if (padded)
                    *padded = true;
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        const auto field = static_cast<Field>(int(Field::Edit7) + i);
        const qsizetype typed = percent[std::size_t(i)].size();
        if (typed > info(field).capacity)
            return tooLong(CsvColumn(int(CsvColumn::PercentA) + i), typed,
                           i == 0 && restEmpty ? kUndividedDigits : info(field).capacity);
        form.setFieldText(field, percent[std::size_t(i)]);
    }

    const int fiftyFifty = letterSet(bytes[std::size_t(CsvColumn::FiftyFifty)]);
    if (fiftyFifty < 0)
        return QStringLiteral("Len pismena A az D, kazde raz (%1: %2)")
            .arg(columnName(CsvColumn::FiftyFifty), quoted(cells.at(int(CsvColumn::FiftyFifty))));
    const QByteArray correctCell = bytes[std::size_t(CsvColumn::Correct)];
    const int correct = letterSet(correctCell);
    if (correct < 0 || correctCell.size() > 1)
        return QStringLiteral("Jedno pismeno A az D (%1: %2)")
            .arg(columnName(CsvColumn::Correct), quoted(cells.at(int(CsvColumn::Correct))));
    for (int i = 0; i < 4; ++i) {
        form.setMark(static_cast<Mark>(int(Mark::CheckBox1) + i), (fiftyFifty >> i) & 1);
        if ((correct >> i) & 1)
            form.setMark(static_cast<Mark>(int(Mark::RadioButton1) + i), true);
    }
    return {};
}

CsvTable readTable(QByteArrayView bytes)
{
    const SheetFormat format = sheetFormatOf(bytes);
    return format == SheetFormat::Csv ? readCsv(bytes) : readSheet(bytes, format);
}

CsvImport importCsv(QByteArrayView bytes, const std::function<bool(qint64, qint64)> &progress)
{
    return importFiles({ImportSource{QString(), bytes.toByteArray()}}, progress);
}

CsvImport importFiles(const QList<ImportSource> &files, const std::function<bool(qint64, qint64)> &progress)
{
    CsvImport import;
    // Every file read before any row goes in: a file that cannot be read imports nothing at all.
    QList<CsvTable> tables;
    qsizetype total = 0;
    for (const ImportSource &file : files) {
        tables.append(readTable(file.bytes));
        if (!tables.constLast().error.isEmpty()) {
            import.error = tables.constLast().error;
            import.errorFile = file.name;
            return import;
        }
        total += tables.constLast().rows.size();
    }
    // Told every few hundred rows: telling of every row would cost more than the row.
    constexpr qsizetype kRowsBetweenProgress = 256;
    const auto stopped = [&](qsizetype done) { return progress && !progress(done, total); };
    EntryState::Batch batch(entryState());
    const qsizetype recordsBefore = entryState().recordEnds().size();
    qsizetype done = 0;
    for (qsizetype f = 0; f < tables.size(); ++f) {
        const CsvTable &table = tables.at(f);
        bool firstRow = true;
        for (qsizetype r = 0; r < table.rows.size(); ++r, ++done) {
            if (done % kRowsBetweenProgress == 0 && stopped(done))
                return stoppedImport();
            const CsvRow &row = table.rows.at(r);
            // A row of empty cells is what a spreadsheet writes for a row it has nothing in.
            if (std::all_of(row.cells.cbegin(), row.cells.cend(),
                            [](const QString &cell) { return cell.isEmpty(); }))
                continue;
            const QString prefix =
                files.size() > 1 ? QStringLiteral("%1, riadok %2: ").arg(files.at(f).name).arg(row.number)
                                 : QStringLiteral("Riadok %1: ").arg(row.number);
            // Each file's first row may name the columns. A later row that does (files pasted
            // one under the other) is refused as what it is, and listed like any other.
            const bool first = std::exchange(firstRow, false);
            if (first && isHeaderRow(row.cells)) {
                import.headerSkipped = true;
                continue;
            }
            EntryRecord form;
            bool padded = false;
            if (const QString why = fillEntry(row.cells, form, &padded); !why.isEmpty()) {
                import.refused.append(
                    prefix + (isHeaderRow(row.cells) ? QStringLiteral("Nazvy stlpcov, nie otazka") : why));
                continue;
            }
            const qsizetype before = entryState().recordEnds().size();
            acceptQuestion(form);
            if (entryState().recordEnds().size() > before) {
                ++import.accepted;
                import.padded += padded ? 1 : 0;
                import.messages += form.messages;
            } else {
                import.refused.append(prefix + form.messages.value(0) + QStringLiteral(" (") +
                                      missingText(form.focused) + QLatin1Char(')'));
            }
        }
    }
    // A stop asked for during the last rows is heard too.
    if (stopped(total))
        return stoppedImport();
    const QList<qsizetype> &ends = entryState().recordEnds();
    for (qsizetype i = recordsBefore; i < ends.size(); ++i) {
        const qsizetype start = i == 0 ? 0 : ends.at(i - 1);
        const QByteArrayView record = QByteArrayView(PendingBlock).sliced(start, ends.at(i) - start);
        if (std::any_of(record.begin(), record.end(),
                        [](char c) { return plainLetter(uchar(c)) != uchar(c); }))
            ++import.accented;
    }
    batch.commit();
    return import;
}

QString importSummary(const CsvImport &import, const QString &fileName)
{
    return importSummary(import, QStringList{fileName});
}

QString importSummary(const CsvImport &import, const QStringList &fileNames)
{
    QStringList names;
    for (const QString &name : fileNames)
        names << quoted(name);
    QStringList lines;
    lines << QStringLiteral("Z %1 pribudlo otazok: %2.")
                 .arg(names.join(QStringLiteral(", ")))
                 .arg(import.accepted);
    if (!import.refused.isEmpty())
        lines
            << QStringLiteral("Odmietnute riadky: %1 (zoznam je v dalsom okne).").arg(import.refused.size());
    if (import.headerSkipped)
        lines << QStringLiteral("Prvy riadok s nazvami stlpcov je vynechany.");
    if (import.padded > 0)
        lines << QStringLiteral("Percenta doplnene nulou na dve cislice: ") +
                     counted(import.padded, "riadok", "riadky", "riadkov");
    // Thousands of rows cross thousands of series: the box names the first ones, which hold the
    // set's end, and the last, and so stays within the screen.
    constexpr qsizetype kMessagesNamed = 15;
    if (import.messages.size() > kMessagesNamed + 1) {
        lines += import.messages.first(kMessagesNamed);
        lines << QStringLiteral("... a dalsich %1 hlaseni o seriach")
                     .arg(import.messages.size() - kMessagesNamed - 1);
        lines << import.messages.constLast();
    } else {
        lines += import.messages;
    }
    lines << QStringLiteral("Teraz: ") + numberingText(SeriesNumber, QuestionNumber) + QStringLiteral(", ") +
                 prizeCaption(QuestionNumber) + QLatin1Char('.');
    if (import.accepted > 0)
        lines << QStringLiteral("Ctrl+Z hned teraz vrati cely import.");
    return lines.join(QLatin1Char('\n'));
}

} // namespace zbornik
