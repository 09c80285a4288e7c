// SPDX-License-Identifier: MIT
// The spreadsheet import against small CSV files, each compared with records written out here
// from the record layout: the question padded to 64 characters, the answers and the
// phone-a-friend text to 16 each, the percentage digits, the 50:50 letters, the correct letter.

#include "AcceptQuestion.h"
#include "CsvImport.h"
#include "EntryState.h"

#include <QFile>
#include <QTest>

using namespace zbornik;

namespace {

// Pads on the right with spaces up to the field's width, the way a record holds every text field;
// callers pass text no longer than `width`.
QByteArray pad(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

// Builds the bytes a record should hold, in field order: question, the four answers,
// phone-a-friend, then the percentage digits, the 50:50 letters and the correct letter, which are
// appended as given rather than padded. With the defaults that is 64 + 5 × 16 + 8 + 2 + 1 = 155
// bytes, which `lengths` checks. With a shorter `percentages`, such as "10", the record is shorter
// too (149 bytes).
QByteArray record(const QByteArray &question, const QByteArray &percentages = "10203040",
                  const QByteArray &fiftyFifty = "AC", const QByteArray &correct = "C",
                  const QList<QByteArray> &answers = {"a)Ja", "b)Ty", "c)On", "d)My"},
                  const QByteArray &friendText = "Neviem")
{
    // `answers` must hold at least four entries, because indexes 0 to 3 are read without a check.
    return pad(question, 64) + pad(answers[0], 16) + pad(answers[1], 16) + pad(answers[2], 16) +
           pad(answers[3], 16) + pad(friendText, 16) + percentages + fiftyFifty + correct;
}

// The plain row of `record`'s defaults, with `question` and a separator.
QByteArray row(const QByteArray &question, char sep = ',')
{
    // Twelve cells and eleven separators, in the order the import reads its columns. The default
    // "10203040" of `record` is split here into four cells, so `row(q)` and `record(q)` describe
    // the same question.
    return question + sep + "a)Ja" + sep + "b)Ty" + sep + "c)On" + sep + "d)My" + sep + "Neviem" + sep +
           "10" + sep + "20" + sep + "30" + sep + "40" + sep + "AC" + sep + "C";
}

// Expected refusal texts are typed as UTF-8 byte literals (some hold characters such as
// "\xC3\xB8"), so each item is decoded as UTF-8 rather than Latin-1.
QStringList L(std::initializer_list<const char *> items)
{
    // Starts empty, so `L({})` gives an empty list, the same as `QStringList()` in the
    // comparisons.
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

// Seventeen column names: the twelve the import reads and five more after them. The "commas, CR
// LF" row gives its data rows those five extra cells as well, and `encodings_data` counts this
// line as row 1.
const QByteArray kExportHeader = "question,A,B,C,D,phone-a-friend,percentage A,percentage B,percentage "
                                 "C,percentage D,50:50,correct,line,series,number,prize,warnings";

} // namespace

// Every test compares the global PendingBlock, SeriesNumber and QuestionNumber, and the records
// and numbering in `entryState()`, so each one depends on the reset in `init`.
class TestCsvImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls `init` before each test function and before each data row, so every row starts
    // with no pending records and the numbering at series 1, question 1.
    void init() { entryState().reset(); }

    void import_data();
    void import();
    void lengths_data();
    void lengths();
    void severalFiles();
    void summaryOfPaddedPercentages();
    void sixteenRowsAcrossASeries();
    void unreadableImportsNothing_data();
    void unreadableImportsNothing();
    void encodings_data();
    void encodings();
    void controlCharacters_data();
    void controlCharacters();
    void formulaMarks_data();
    void formulaMarks();
    void takeBackReturnsTheNumbering();
    void takeBackStopsAtASave();
    void summary();
    void summaryOfManySeries();
    void exampleFile();
};

// Each row gives the file's bytes, the exact records that should come in, the refusal texts in row
// order, and whether the first row was taken for a header.
void TestCsvImport::import_data()
{
    // Raw file bytes, not text, so the import's own encoding detection and BOM handling are what
    // get tested.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<bool>("header");

    // Only a header in the first row sets `headerSkipped`. The data row's extra cells
    // ",1,1,1,500," lie past column 12 and leave the record unchanged.
    QTest::newRow("commas, CR LF, the export's header")
        << kExportHeader + "\r\n" + row("Kto?") + ",1,1,1,500,\r\n" + row("Co?") + "\r\n"
        << record("Kto?") + record("Co?") << QStringList() << true;
    // With semicolons as separators, the comma in "Kto, ak nie on?" is ordinary text even though
    // it is not quoted.
    QTest::newRow("semicolons as Calc writes them, a comma unquoted in a cell")
        << "Otazka;A;B;C;D;Znamy;Publikum A;Publikum B;Publikum C;Publikum D;50:50;Spravna\r\n" +
               row("Kto, ak nie on?", ';') + "\r\n"
        << record("Kto, ak nie on?") << QStringList() << true;
    // The last row counts even without a line break after it.
    QTest::newRow("no header, no line break at the end")
        << row("Kto?") << record("Kto?") << QStringList() << false;
    // A quoted cell may hold separators, doubled quotes and line breaks. The break here is in a
    // thirteenth column that is never read, so it causes no refusal, and "\"\"" becomes one quote
    // in the record.
    QTest::newRow("quoted: a comma, a quote, a line break in a column not read")
        << "\"Kto, \"\"on\"\"?\",a)Ja,\"b)T,y\",c)On,d)My,Neviem,10,20,30,40,AC,C,\"poznamka\r\nna dva "
           "riadky\"\r\n" +
               row("Co?") + "\n"
        << record("Kto, \"on\"?", "10203040", "AC", "C", {"a)Ja", "b)T,y", "c)On", "d)My"}) + record("Co?")
        << QStringList() << false;
    // The first row spans two physical lines but is still "Riadok 1", and the next row is row 2.
    // Only the row that breaks inside a read cell is refused; the rest of the file still comes in.
    QTest::newRow("a line break inside a question is refused, the next row numbered as the sheet does")
        << "\"Kto\r\nje to?\",a)Ja,b)Ty,c)On,d)My,Neviem,10,20,30,40,AC,C\r\n" + row("Co?") + "\r\n"
        << record("Co?") << L({"Riadok 1: Koniec riadka v bunke (Otazka)"}) << false;
    // The BOM is dropped, and the UTF-8 pairs C5 A0 and C3 A1 come out as the single windows-1250
    // bytes 0x8A and 0xE1 that the record holds.
    QTest::newRow("UTF-8 with a BOM") << "\xEF\xBB\xBF" + row("Kto je \xC5\xA0tef\xC3\xA1nik?") + "\r\n"
                                      << record("Kto je \x8Atef\xE1nik?") << QStringList() << false;
    QTest::newRow("UTF-8 without a BOM") << row("Kto je \xC5\xA0tef\xC3\xA1nik?") + "\r\n"
                                         << record("Kto je \x8Atef\xE1nik?") << QStringList() << false;
    // The same record as the UTF-8 rows above, reached from bytes that do not decode as UTF-8, so
    // the file is read as windows-1250.
    QTest::newRow("windows-1250: the bytes are no UTF-8")
        << row("Kto je \x8Atef\xE1nik?") + "\r\n"
        << record("Kto je \x8Atef\xE1nik?") << QStringList() << false;
    // "Ja", "On" and "My" gain "a)", "c)" and "d)"; "b)Ty", which already has its prefix, is left
    // as it is.
    QTest::newRow("answers without their prefix get it")
        << QByteArray("Kto?,Ja,b)Ty,On,My,Neviem,10,20,30,40,AC,C\r\n") << record("Kto?") << QStringList()
        << false;
    // Only the column's own letter counts as a prefix, so "b)Ja" in answer A gets "a)" put in
    // front of it.
    QTest::newRow("a prefix in the wrong column is text like any other")
        << QByteArray("Kto?,b)Ja,b)Ty,c)On,d)My,Neviem,10,20,30,40,AC,C\r\n")
        << record("Kto?", "10203040", "AC", "C", {"a)b)Ja", "b)Ty", "c)On", "d)My"}) << QStringList()
        << false;
    // Row 1 comes in and each later row is refused for its own empty cell. The reason shown is the
    // accept's own text in parentheses after "Oznac vsetko".
    QTest::newRow("a missing cell: the accept's own reason")
        << row("Kto?") +
               "\r\nCo?,a)Ja,b)Ty,c)On,d)My,,10,20,30,40,AC,C\r\n,a)Ja,b)Ty,c)On,d)My,X,10,20,30,40,AC,"
               "C\r\nKam?,a)Ja,,c)On,d)My,X,10,20,30,40,AC,C\r\nKde?,a)Ja,b)Ty,c)On,d)My,X,,20,30,40,AC,"
               "C\r\n"
        << record("Kto?")
        << L({"Riadok 2: Oznac vsetko (Zolik zavolam znamemu je prazdny)",
              "Riadok 3: Oznac vsetko (Otazka je prazdna)", "Riadok 4: Oznac vsetko (Odpoved B je prazdna)",
              "Riadok 5: Oznac vsetko (Zolik pomoc publika A je prazdny)"})
        << false;
    // Eleven columns is too few; the message gives the count found and the twelve needed, and
    // nothing is recorded.
    QTest::newRow("too few columns") << QByteArray("Kto?,a)Ja,b)Ty,c)On,d)My,Neviem,10,20,30,40,AC\r\n")
                                     << QByteArray() << L({"Riadok 1: Malo stlpcov (11, treba 12)"}) << false;
    // Text is never cut to fit: 64 Q's come in and 65 are refused. An answer typed without its
    // prefix has room for 14 characters, so 17 is too long. A percentage cell with other
    // percentages beside it holds 2 digits, so "100" is refused. The last row's "d)Ja a ty a on a"
    // is exactly 16 and comes in.
    QTest::newRow("a cell too long is refused, never cut")
        << QByteArray(64, 'Q') + ",a)Ja,b)Ty,c)On,d)My,Neviem,10,20,30,40,AC,C\r\n" + QByteArray(65, 'Q') +
               ",a)Ja,b)Ty,c)On,d)My,Neviem,10,20,30,40,AC,C\r\n"
               "Kto?,Ja a ty a on a my,b)Ty,c)On,d)My,Neviem,10,20,30,40,AC,C\r\n"
               "Kto?,a)Ja,b)Ty,c)On,d)My,Neviem ani ja vobec,10,20,30,40,AC,C\r\n"
               "Kto?,a)Ja,b)Ty,c)On,d)My,Neviem,100,20,30,40,AC,C\r\n"
               "Kto?,a)Ja,b)Ty,c)On,d)Ja a ty a on a,Neviem,10,20,30,40,AC,C\r\n"
        << record(QByteArray(64, 'Q')) +
               record("Kto?", "10203040", "AC", "C", {"a)Ja", "b)Ty", "c)On", "d)Ja a ty a on a"})
        << L({"Riadok 2: Dlhy text (Otazka: 65 znakov, zmesti sa 64)",
              "Riadok 3: Dlhy text (Odpoved A: 17 znakov, zmesti sa 14)",
              "Riadok 4: Dlhy text (Zolik zavolam znamemu: 19 znakov, zmesti sa 16)",
              "Riadok 5: Dlhy text (Zolik pomoc publika A: 3 znaky, zmesti sa 2)"})
        << false;
    // "E", "AB" and an empty cell are refused; the empty cell gets its own reason. The lower-case
    // "c" comes in as "C" in the record.
    QTest::newRow("wrong correct letters")
        << row("Kto?").replace(",C", ",E") + "\r\n" + row("Co?").replace(",C", ",AB") + "\r\n" +
               row("Kde?").replace(",C", ",") + "\r\n" + row("Kam?").replace(",C", ",c") + "\r\n"
        << record("Kam?")
        << L({"Riadok 1: Jedno pismeno A az D (Spravna odpoved: \"E\")",
              "Riadok 2: Jedno pismeno A az D (Spravna odpoved: \"AB\")",
              "Riadok 3: oznac odpoved (Spravna odpoved je prazdna)"})
        << false;
    // The letters are upper-cased and sorted, so "dba" becomes "ABD". Three letters come in, but
    // an empty cell, a letter past D, and a letter given twice are each refused.
    QTest::newRow("50:50 empty, wrong, twice, lower case")
        << row("Kto?").replace(",AC,", ",,") + "\r\n" + row("Co?").replace(",AC,", ",AE,") + "\r\n" +
               row("Kde?").replace(",AC,", ",AA,") + "\r\n" + row("Kam?").replace(",AC,", ",dba,") + "\r\n"
        << record("Kam?", "10203040", "ABD")
        << L({"Riadok 1: oznac odpoved (Zolik 50:50 je prazdny)",
              "Riadok 2: Len pismena A az D, kazde raz (Zolik 50:50: \"AE\")",
              "Riadok 3: Len pismena A az D, kazde raz (Zolik 50:50: \"AA\")"})
        << false;
    // Only digits count: the letter in "1a" and the leading space in " 4" each refuse the row, and
    // the message quotes the cell.
    QTest::newRow("letters in a percentage")
        << row("Kto?").replace(",20,", ",1a,") + "\r\n" + row("Co?").replace(",40,", ", 4,") + "\r\n"
        << QByteArray()
        << L({"Riadok 1: Len cislice (Zolik pomoc publika B: \"1a\")",
              "Riadok 2: Len cislice (Zolik pomoc publika D: \" 4\")"})
        << false;
    // When B to D are empty, percentage A is taken as it stands, with no zero added: "7" stays
    // "7", and up to 8 digits fit ("1234567" comes in, 9 digits are refused). Once B is filled
    // ("100,0"), A is back to the 2-digit limit.
    QTest::newRow("percentages B to D empty, one digit, undivided digits as they stand")
        << row("Kto?").replace(",20,30,40,", ",,,,") + "\r\n" +
               row("Co?").replace(",10,20,30,40,", ",7,,,,") + "\r\n" +
               row("Kde?").replace(",10,20,30,40,", ",100,,,,") + "\r\n" +
               row("Kam?").replace(",10,20,30,40,", ",1234567,,,,") + "\r\n" +
               row("Ako?").replace(",10,20,30,40,", ",123456789,,,,") + "\r\n" +
               row("Kedy?").replace(",10,20,30,40,", ",100,0,,,") + "\r\n"
        << record("Kto?", "10") + record("Co?", "7") + record("Kde?", "100") + record("Kam?", "1234567")
        << L({"Riadok 5: Dlhy text (Zolik pomoc publika A: 9 znakov, zmesti sa 8)",
              "Riadok 6: Dlhy text (Zolik pomoc publika A: 3 znaky, zmesti sa 2)"})
        << false;
    // A one-digit cell gets a leading zero wherever it stands ("5" becomes "05", "0" becomes
    // "00"), and empty cells add nothing: "90,,,9" becomes "90" + "09" = "9009".
    QTest::newRow("one-digit percentages get their zero, in every column")
        << row("Kto?").replace(",10,20,30,40,", ",10,75,5,10,") + "\r\n" +
               row("Co?").replace(",10,20,30,40,", ",5,20,3,0,") + "\r\n" +
               row("Kde?").replace(",10,20,30,40,", ",90,,,9,") + "\r\n" +
               row("Kam?").replace(",10,20,30,40,", ",05,90,05,00,") + "\r\n"
        << record("Kto?", "10750510") + record("Co?", "05200300") + record("Kde?", "9009") +
               record("Kam?", "05900500")
        << QStringList() << false;
    // Beginning with the column's letter ("auto" in A, "Auto" in A) is not the same as having the
    // prefix "a)", so the prefix is added anyway.
    QTest::newRow("answers that start with their own letter get their prefix")
        << QByteArray("Kto?,auto,bager,cesta,dom,Neviem,10,20,30,40,AC,C\r\n"
                      "Co?,Auto,Bager,Cesta,Dom,Neviem,10,20,30,40,AC,C\r\n")
        << record("Kto?", "10203040", "AC", "C", {"a)auto", "b)bager", "c)cesta", "d)dom"}) +
               record("Co?", "10203040", "AC", "C", {"a)Auto", "b)Bager", "c)Cesta", "d)Dom"})
        << QStringList() << false;
    // The first row holds many commas but only inside quotes, and the file is still read with
    // semicolons. Commas inside quoted cells survive into the record.
    QTest::newRow("a semicolon file whose first row has many commas inside quotes")
        << "\"Kto, ak nie on, ona, ono, oni, "
           "ony?\";a)Ja;\"b)T,y,,\";c)On;d)My;\"N,e,v,i,e,m\";10;20;30;40;AC;C\r\n" +
               row("Co?", ';') + "\r\n"
        << record("Kto, ak nie on, ona, ono, oni, ony?", "10203040", "AC", "C",
                  {"a)Ja", "b)T,y,,", "c)On", "d)My"}, "N,e,v,i,e,m") +
               record("Co?")
        << QStringList() << false;
    // Only the first row can be taken as a header. Header-like rows later in the file are refused
    // one by one, `headerSkipped` stays false, and the rows around them still come in.
    QTest::newRow("a header-like row later in the file is listed, not dropped")
        << row("Kto?") + "\r\n" + kExportHeader + "\r\n" +
               "Otazka,A,B,C,D,Znamy,Publikum A,Publikum B,Publikum C,Publikum D,50:50,Spravna\r\n" +
               row("Co?") + "\r\n"
        << record("Kto?") + record("Co?")
        << L({"Riadok 2: Nazvy stlpcov, nie otazka", "Riadok 3: Nazvy stlpcov, nie otazka"}) << false;
    // Eight digits in percentage A alone are kept as they stand, leading zero included
    // ("05908005").
    QTest::newRow("eight undivided digits in percentage A, B to D empty")
        << row("Kto?").replace(",10,20,30,40,", ",10203040,,,,") + "\r\n" +
               row("Co?").replace(",10,20,30,40,", ",05908005,,,,") + "\r\n"
        << record("Kto?", "10203040") + record("Co?", "05908005") << QStringList() << false;
    // A character windows-1250 cannot hold refuses the row. The message quotes the character
    // itself, or gives it as U+XXXX when it lies past the 16-bit plane (the emoji here).
    QTest::newRow("a character windows-1250 has no byte for is refused, never replaced")
        << row("Kto je \xC3\xB8?") + "\r\n" + row("Kto?").replace("Neviem", "Ahoj \xF0\x9F\x99\x82") + "\r\n"
        << QByteArray()
        << L({"Riadok 1: Znak sa neda ulozit (Otazka: \"\xC3\xB8\" nie je vo windows-1250)",
              "Riadok 2: Znak sa neda ulozit (Zolik zavolam znamemu: U+1F642 nie je vo windows-1250)"})
        << false;
    // The leading empty line and the ",,,,,," line still count in the numbering ("Co?" is row 5)
    // but make no row and no refusal. Spaces around " Kto? " are kept in the record.
    QTest::newRow("spaces are kept, empty lines and empty rows are no rows")
        << "\r\n" + row(" Kto? ") + "\r\n\r\n,,,,,,,,,,,\r\n" + row("Co?").replace(",C", ",X") + "\r\n"
        << record(" Kto? ") << L({"Riadok 5: Jedno pismeno A az D (Spravna odpoved: \"X\")"}) << false;
}

// `messages` stays empty in every row because none of these files reaches the end of a series.
void TestCsvImport::import()
{
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, records);
    QFETCH(QStringList, refused);
    QFETCH(bool, header);
    // Each row imports into the fresh state set up by `init`, so PendingBlock holds exactly this
    // import's records.
    const CsvImport result = importCsv(csv);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.refused, refused);
    QCOMPARE(PendingBlock, records);
    // The number accepted must match the record boundaries that `entryState()` keeps for taking
    // records back.
    QCOMPARE(result.accepted, int(entryState().recordEnds().size()));
    QCOMPARE(result.headerSkipped, header);
    QCOMPARE(result.messages, QStringList());
}

// Each row numbered and captioned as if typed: the fifteenth closes series 1, the sixteenth is
// question 1 of series 2.
// Each field at its capacity and one past it, counted as the author typed the cell: an answer
// without its prefix has 14 characters, one with it 16.
void TestCsvImport::lengths_data()
{
    // Index of the cell under test, in the order `lengths` builds its row.
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("fits");
    QTest::addColumn<QByteArray>("inRecord"); // as the record holds the cell that fits
    QTest::addColumn<QString>("refusal");     // of the cell one character longer

    const QStringList names =
        L({"Otazka", "Odpoved A", "Odpoved B", "Odpoved C", "Odpoved D", "Zolik zavolam znamemu"});
    const char *const prefixes[] = {"", "a)", "b)", "c)", "d)", ""};
    const int capacities[] = {64, 16, 16, 16, 16, 16};
    // Two rows per text field: one at the full width of the field, and one for each answer, typed
    // without its prefix at two characters less, which the import then prefixes.
    for (int c = 0; c < 6; ++c) {
        const QByteArray prefix(prefixes[c]);
        if (!prefix.isEmpty()) {
            // 14 x's fit because the import adds the two-character prefix, giving 16 in the
            // record; 15 are refused as "15 znakov, zmesti sa 14".
            QTest::addRow("%s without its prefix", qPrintable(names.at(c)))
                << c << QByteArray(capacities[c] - 2, 'x') << prefix + QByteArray(capacities[c] - 2, 'x')
                << QStringLiteral("Riadok 2: Dlhy text (%1: 15 znakov, zmesti sa 14)").arg(names.at(c));
        }
        // For the question the prefix is empty, so this is 64 x's fits and 65 refused. For an
        // answer it is "a)" plus 14 x's, so 16 fits and 17 is refused.
        QTest::addRow("%s as the field holds it", qPrintable(names.at(c)))
            << c << prefix + QByteArray(capacities[c] - prefix.size(), 'x')
            << prefix + QByteArray(capacities[c] - prefix.size(), 'x')
            << QStringLiteral("Riadok 2: Dlhy text (%1: %2 znakov, zmesti sa %3)")
                   .arg(names.at(c))
                   .arg(capacities[c] + 1)
                   .arg(capacities[c]);
    }
    // Percentage B with others beside it: "99" fits and "991" is refused at 2 digits.
    QTest::newRow("a percentage beside others")
        << 7 << QByteArray("99") << QByteArray("99")
        << QStringLiteral("Riadok 2: Dlhy text (Zolik pomoc publika B: 3 znaky, zmesti sa 2)");
    // Percentage A with B to D emptied in `lengths`, so up to 8 undivided digits fit and 9 are
    // refused.
    QTest::newRow("percentage A alone: the eight digits")
        << 6 << QByteArray("12345678") << QByteArray("12345678")
        << QStringLiteral("Riadok 2: Dlhy text (Zolik pomoc publika A: 9 znakov, zmesti sa 8)");
}

// Imports two rows, the fitting one first and the longer one second, so exactly one refusal
// ("Riadok 2") and one record are expected.
void TestCsvImport::lengths()
{
    QFETCH(int, column);
    QFETCH(QByteArray, fits);
    QFETCH(QByteArray, inRecord);
    QFETCH(QString, refusal);
    QList<QByteArray> cells{"Kto?", "a)Ja", "b)Ty", "c)On", "d)My", "Neviem",
                            "10",   "20",   "30",   "40",   "AC",   "C"};
    // Emptying B to D makes column 6 hold undivided digits, which is what lets "12345678" fit.
    if (column == 6)
        cells[7] = cells[8] = cells[9] = QByteArray();
    QList<QByteArray> longer = cells;
    cells[column] = fits;
    // A percentage cell gets a digit, so the refusal is about length and not about "only digits";
    // any other cell gets an 'x'.
    longer[column] = fits + (column >= 6 ? "1" : "x");
    // Separated with semicolons, so none of the text cells need quoting.
    const CsvImport result = importCsv(cells.join(';') + "\r\n" + longer.join(';') + "\r\n");
    QCOMPARE(result.refused, QStringList{refusal});
    QCOMPARE(result.accepted, 1);
    QVERIFY2(PendingBlock.contains(inRecord), PendingBlock.constData());
    // 155 bytes is the full width of one record (see `record`), so nothing was cut or padded
    // short.
    QCOMPARE(PendingBlock.size(), qsizetype(155)); // the one record that fits, whole
}

// Several files: their rows one file after the other, each file's header left out, every refusal
// named with its file; a spreadsheet among them.
void TestCsvImport::severalFiles()
{
    // ZBORNIK_SOURCE_DIR is used as a string literal prefix to find the test spreadsheet in the
    // source tree.
    QFile ods(QStringLiteral(ZBORNIK_SOURCE_DIR "/tests/sheets/questions.ods"));
    QVERIFY(ods.open(QIODevice::ReadOnly));
    // Each ImportSource pairs a display name with the raw bytes of a file; the ODS is passed as
    // bytes just like the CSVs.
    const CsvImport result =
        importFiles({ImportSource{QStringLiteral("prva.csv"), kExportHeader + "\r\n" + row("Kto?") + "\r\n" +
                                                                  row("Zla?").replace(",C", ",E") + "\r\n"},
                     ImportSource{QStringLiteral("otazky.ods"), ods.readAll()},
                     ImportSource{QStringLiteral("druha.csv"),
                                  "Otazka;A;B;C;D;Znamy;A;B;C;D;50:50;Spravna\r\n" + row("Co?", ';') +
                                      "\r\n" + row("Kde?", ';').replace(";AC;", ";;") + "\r\n"}});
    QCOMPARE(result.error, QString());
    // Row numbers count within each file and its header ("riadok 3" in both), and each message
    // starts with its file's name.
    QCOMPARE(result.refused, L({"prva.csv, riadok 3: Jedno pismeno A az D (Spravna odpoved: \"E\")",
                                "druha.csv, riadok 3: oznac odpoved (Zolik 50:50 je prazdny)"}));
    // 1 row from prva.csv, 4 from the spreadsheet and 1 from druha.csv.
    QCOMPARE(result.accepted, 6);
    // True because at least one file began with a header.
    QVERIFY(result.headerSkipped);
    QVERIFY(PendingBlock.startsWith(record("Kto?")));
    QVERIFY(PendingBlock.endsWith(record("Co?")));
    // The ODS's four rows between them, in their order.
    const QList<qsizetype> &ends = entryState().recordEnds();
    QCOMPARE(ends.size(), qsizetype(6));
    // `ends.at(0)` is where the first record ends, so the next 64 bytes are the question of the
    // first ODS row; `ends.at(3)` is where the fourth ODS row begins.
    QVERIFY(PendingBlock.mid(ends.at(0), 64).startsWith("Ktor\xE9 mesto"));
    QVERIFY(PendingBlock.mid(ends.at(3), 64)
                .startsWith("\x8D"
                            "ava"));
    // Only the first four lines of the summary are compared; "2 riadky" is the count of rows whose
    // percentages got a leading zero, which fits these CSV rows' two-digit values.
    QCOMPARE(
        importSummary(result, L({"prva.csv", "otazky.ods", "druha.csv"})).section(QLatin1Char('\n'), 0, 3),
        QStringLiteral("Z \"prva.csv\", \"otazky.ods\", \"druha.csv\" pribudlo otazok: 6.\n"
                       "Odmietnute riadky: 2 (zoznam je v dalsom okne).\n"
                       "Prvy riadok s nazvami stlpcov je vynechany.\n"
                       "Percenta doplnene nulou na dve cislice: 2 riadky"));
}

void TestCsvImport::summaryOfPaddedPercentages()
{
    QByteArray csv;
    // Rows 1 to 17 get a one-digit "5" for percentage C, so 17 rows get a zero added and rows 18
    // to 24 keep "30".
    for (int n = 1; n <= 24; ++n)
        csv += row("Otazka " + QByteArray::number(n) + "?", ';').replace(";30;", n <= 17 ? ";5;" : ";30;") +
               "\r\n";
    const CsvImport result = importCsv(csv);
    QCOMPARE(result.accepted, 24);
    // `padded` counts rows, not cells: each of the 17 rows had exactly one short cell.
    QCOMPARE(result.padded, 17);
    QVERIFY(PendingBlock.startsWith(record("Otazka 1?", "10200540")));
    QVERIFY(PendingBlock.endsWith(record("Otazka 24?", "10203040")));
    // "17 riadkov" here and "2 riadky" in `severalFiles` check two different plural forms of the
    // same summary line.
    QVERIFY2(importSummary(result, QStringLiteral("q.csv"))
                 .contains(QStringLiteral("\nPercenta doplnene nulou na dve cislice: 17 riadkov\n")),
             qPrintable(importSummary(result, QStringLiteral("q.csv"))));
}

// Fifteen questions fill series 1, so the sixteenth row opens series 2, and the next question to
// type is question 2 of series 2.
void TestCsvImport::sixteenRowsAcrossASeries()
{
    QByteArray csv;
    QByteArray records;
    for (int n = 1; n <= 16; ++n) {
        const QByteArray question = "Otazka " + QByteArray::number(n) + "?";
        csv += row(question, ';') + "\r\n";
        records += record(question);
    }
    const CsvImport result = importCsv(csv);
    QCOMPARE(result.accepted, 16);
    QCOMPARE(PendingBlock, records);
    // A crossing into a new series is reported in `messages` during the import, not only in the
    // summary.
    QCOMPARE(result.messages, L({"Uz je 2 seria zlatovky"}));
    QCOMPARE(SeriesNumber, 2);
    QCOMPARE(QuestionNumber, 2);
    QCOMPARE(entryState().recordEnds().size(), qsizetype(16));
}

// Quoting errors make the whole file unreadable: instead of refusing rows, the import stops with a
// single error that names the physical line.
void TestCsvImport::unreadableImportsNothing_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("error");
    QTest::newRow("a quote inside a cell that is not quoted")
        << row("Kto?") + "\r\n" + row("Kto \"on\"?") + "\r\n"
        << QStringLiteral("riadok 2 ma uvodzovky na zlom mieste");
    QTest::newRow("a quote that never ends") << row("Kto?") + "\r\n\r\n\"Kto?,a)Ja\r\n"
                                             << QStringLiteral("riadok 3 ma uvodzovky na zlom mieste");
    QTest::newRow("text after a closing quote")
        << QByteArray("\"Kto\"?,a)Ja\r\n") << QStringLiteral("riadok 1 ma uvodzovky na zlom mieste");
}

// Even row 1, which is fine on its own in the first two cases, does not come in, and the numbering
// stays where `init` left it.
void TestCsvImport::unreadableImportsNothing()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, error);
    const CsvImport result = importCsv(csv);
    QCOMPARE(result.error, error);
    QCOMPARE(result.accepted, 0);
    QCOMPARE(PendingBlock, QByteArray());
    QCOMPARE(QuestionNumber, 1);
}

// "Ktoré mesto je hlavným mestom?" and every accented letter of Slovak, typed here once as UTF-8
// (this file is UTF-8) and once as the windows-1250 bytes, which a record holds.
const QByteArray kQuestionUtf8 = "Ktoré mesto je hlavným mestom?";
// The windows-1250 record bytes of the same question as kQuestionUtf8.
const QByteArray kQuestionCp1250 = "Ktor\xE9 mesto je hlavn\xFDm mestom?";
// Typed here as UTF-8 source text, so the bytes are UTF-8.
const QByteArray kLettersUtf8 = "áäčďéíĺľňóôŕšťúýž ÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ";
// Stands letter for letter opposite kLettersUtf8, with the space in the same place, so a UTF-8 row
// of the one and a windows-1250 row of the other must give the same record.
const QByteArray kLettersCp1250 = "\xE1\xE4\xE8\xEF\xE9\xED\xE5\xBE\xF2\xF3\xF4\xE0\x9A\x9D\xFA\xFD\x9E "
                                  "\xC1\xC4\xC8\xCF\xC9\xCD\xC5\xBC\xD2\xD3\xD4\xC0\x8A\x8D\xDA\xDD\x8E";
// The three bytes a file may begin with to mark itself as UTF-8.
const QByteArray kBom = "\xEF\xBB\xBF";

// A file is read in one encoding: UTF-8 when its bytes are UTF-8 throughout, windows-1250 when
// none of its cells are UTF-8, and refused at the first row that disagrees with the rows before
// it otherwise (a BOM says UTF-8 from the start). Plain ASCII is either, and so are bytes that
// UTF-8 reads as letters windows-1250 has not.
void TestCsvImport::encodings_data()
{
    // `error` is empty for files that come in; `records` is empty for files that are refused.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QByteArray>("records");

    // Nothing comes in when the encodings disagree, not even the row before the disagreement.
    QTest::newRow("UTF-8, then windows-1250")
        << row(kQuestionUtf8) + "\r\n" + row(kQuestionCp1250) + "\r\n"
        << QStringLiteral("riadok 1 je v UTF-8, ale riadok 2 vo windows-1250") << QByteArray();
    QTest::newRow("windows-1250, then UTF-8")
        << row(kQuestionCp1250) + "\r\n" + row(kQuestionUtf8) + "\r\n"
        << QStringLiteral("riadok 1 je vo windows-1250, ale riadok 2 v UTF-8") << QByteArray();
    // The ASCII rows 2 and 4 match either encoding, so the error names row 3, the first UTF-8 row,
    // against row 5.
    QTest::newRow("plain rows between go with either, the header counts as a row")
        << kExportHeader + "\r\n" + row("Kto?") + "\r\n" + row(kQuestionUtf8) + "\r\n" + row("Co?") + "\r\n" +
               row(kQuestionCp1250) + "\r\n"
        << QStringLiteral("riadok 3 je v UTF-8, ale riadok 5 vo windows-1250") << QByteArray();
    // The encoding is judged over the whole row, including columns past the twelfth that are never
    // read, unlike control characters, which are looked for only in the columns read.
    QTest::newRow("windows-1250 in the last column read, UTF-8 in a column not read")
        << row(kQuestionCp1250) + ",ok\r\n" + row("Kto?") + ",Myslím\r\n"
        << QStringLiteral("riadok 1 je vo windows-1250, ale riadok 2 v UTF-8") << QByteArray();
    // A single row holding both encodings gets its own message.
    QTest::newRow("both in one row") << row(kQuestionUtf8).replace("Neviem", "Mysl\xEDm") + "\r\n"
                                     << QStringLiteral("riadok 1 ma bunky v UTF-8 aj vo windows-1250")
                                     << QByteArray();
    // With a BOM the file is UTF-8 from its first byte, so row 1 needs no accent for row 2 to
    // disagree with it.
    QTest::newRow("a BOM, then windows-1250")
        << kBom + row("Kto?") + "\r\n" + row(kQuestionCp1250) + "\r\n"
        << QStringLiteral("subor ma znacku UTF-8 (BOM), ale riadok 2 je vo windows-1250") << QByteArray();
    QTest::newRow("UTF-8 with a BOM, every accent")
        << kBom + row(kQuestionUtf8) + "\r\n" + row(kLettersUtf8) + "\r\n"
        << QString() << record(kQuestionCp1250) + record(kLettersCp1250);
    QTest::newRow("UTF-8 without a BOM, every accent")
        << row(kQuestionUtf8) + "\r\n" + row(kLettersUtf8) + "\r\n"
        << QString() << record(kQuestionCp1250) + record(kLettersCp1250);
    // Ý before Š, and Ú before Ž, are two bytes that UTF-8 reads as Syriac and Arabic letters.
    QTest::newRow("windows-1250 whose capitals make bytes that are UTF-8 by chance")
        << row("V\xDD\x8AKA?") + "\r\n" + row(kQuestionCp1250).replace("Neviem", "\xDA\x8EINA") + "\r\n"
        << QString()
        << record("V\xDD\x8AKA?") + record(kQuestionCp1250, "10203040", "AC", "C",
                                           {"a)Ja", "b)Ty", "c)On", "d)My"}, "\xDA\x8EINA");
    // Every accented letter in windows-1250 bytes, which must give records identical to the two
    // UTF-8 rows above.
    QTest::newRow("windows-1250, every accent")
        << row(kQuestionCp1250) + "\r\n" + row(kLettersCp1250) + "\r\n"
        << QString() << record(kQuestionCp1250) + record(kLettersCp1250);
}

// No row is refused in any case: each file either comes in whole or stops with `error`.
void TestCsvImport::encodings()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, error);
    QFETCH(QByteArray, records);
    const CsvImport result = importCsv(csv);
    QCOMPARE(result.error, error);
    QCOMPARE(result.refused, QStringList());
    QCOMPARE(PendingBlock, records);
    QCOMPARE(result.accepted, int(entryState().recordEnds().size()));
}

// A control character is refused in every column read, named by its byte as the strip names one;
// in a column not read it is not looked at.
void TestCsvImport::controlCharacters_data()
{
    // Rows of the first part each hold a control character in one column and expect one refusal
    // and no record.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QByteArray>("records");

    const QList<QByteArray> cells{"Kto?", "a)Ja", "b)Ty", "c)On", "d)My", "Neviem",
                                  "10",   "20",   "30",   "40",   "AC",   "C"};
    const QStringList columns =
        L({"Otazka", "Odpoved A", "Odpoved B", "Odpoved C", "Odpoved D", "Zolik zavolam znamemu",
           "Zolik pomoc publika A", "Zolik pomoc publika B", "Zolik pomoc publika C", "Zolik pomoc publika D",
           "Zolik 50:50", "Spravna odpoved"});
    // Control bytes paired with the names used for the test row titles; the refusal names each one
    // by its hex value.
    const struct
    {
        const char *name;
        char byte;
    } controls[] = {{"NUL", '\x00'}, {"BS", '\x08'},  {"TAB", '\x09'},
                    {"FF", '\x0C'},  {"ESC", '\x1B'}, {"DEL", '\x7F'}};
    for (const auto &control : controls) {
        // Two upper-case hex digits: TAB (9) becomes "09", DEL (127) becomes "7F".
        const QString hex = QString::number(uchar(control.byte), 16).rightJustified(2, u'0').toUpper();
        // Twelve columns times six controls gives 72 rows, each placing the byte after the cell's
        // first character.
        for (int c = 0; c < 12; ++c) {
            QList<QByteArray> withIt = cells;
            // `insert` takes a single char, so even NUL lands in the cell.
            withIt[c].insert(1, control.byte);
            QTest::addRow("%s in %s", control.name, qPrintable(columns.at(c)))
                << withIt.join(',') + "\r\n"
                << QStringList{QStringLiteral("Riadok 1: Riadiaci znak v bunke (%1: 0x%2)")
                                   .arg(columns.at(c), hex)}
                << QByteArray();
        }
    }
    // Only the first control character in the cell is named (0x7F); the earlier row 1 still comes
    // in.
    QTest::newRow("phone-a-friend of DEL BS FF alone, after a row that comes in")
        << row("Kto?") + "\r\n" + row("Co?").replace("Neviem", "\x7F\x08\x0C") + "\r\n"
        << L({"Riadok 2: Riadiaci znak v bunke (Zolik zavolam znamemu: 0x7F)"}) << record("Kto?");
    // Only the apostrophe is taken away as a formula mark, so the tab behind it stays in the
    // question and refuses the row.
    QTest::newRow("a tab behind the apostrophe that keeps it from a spreadsheet")
        << row("'\tKto?") + "\r\n"
        << L({"Riadok 1: Riadiaci znak v bunke (Otazka: 0x09)"}) << QByteArray();
    // The five bytes windows-1250 leaves unassigned read as the control characters of their number.
    QTest::newRow("windows-1250's unassigned 0x81")
        << row("Kto \x81 je?") + "\r\n"
        << L({"Riadok 1: Riadiaci znak v bunke (Otazka: 0x81)"}) << QByteArray();
    // The same character as the byte above but typed in UTF-8, and it is named by the same byte,
    // 0x81.
    QTest::newRow("U+0081 in UTF-8") << row("Kto \xC2\x81 je?") + "\r\n"
                                     << L({"Riadok 1: Riadiaci znak v bunke (Otazka: 0x81)"}) << QByteArray();
    // The windows-1250 table maps byte 0x85 to another character, so U+0085 has no byte and is
    // named in U+ form.
    QTest::newRow("U+0085, which windows-1250 has no byte for")
        << row("Kto \xC2\x85 je?") + "\r\n"
        << L({"Riadok 1: Riadiaci znak v bunke (Otazka: U+0085)"}) << QByteArray();
    // An escape sequence in a thirteenth column leaves the row untouched.
    QTest::newRow("in a column not read: not looked at") << row("Kto?") + ",\x1B[31m\r\n"
                                                         << QStringList() << record("Kto?");
}

// Checks the row's refusal and the records; the `error` check shows that a control character never
// makes the whole file unreadable.
void TestCsvImport::controlCharacters()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, refused);
    QFETCH(QByteArray, records);
    const CsvImport result = importCsv(csv);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.refused, refused);
    QCOMPARE(PendingBlock, records);
}
// `zbornik-hex list --csv` puts an apostrophe in front of a cell that starts with = + - @ ' (a
// tab or CR too) so that a spreadsheet does not run it; the import takes exactly that one away.
// An apostrophe before anything else is the cell's own text.
void TestCsvImport::formulaMarks_data()
{
    // The cell typed in the CSV for the question, and the one for phone-a-friend.
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QByteArray>("friendText");
    // What the record must hold for each of them after the import.
    QTest::addColumn<QByteArray>("recordQuestion");
    QTest::addColumn<QByteArray>("recordFriend");

    // Each case tests the question and the friend text together, so the rule is checked in a
    // 64-wide field and in a 16-wide one.
    const auto add = [](const char *name, const QByteArray &question, const QByteArray &friendText,
                        const QByteArray &recordQuestion, const QByteArray &recordFriend) {
        QTest::newRow(name) << question << friendText << recordQuestion << recordFriend;
    };
    // A single leading apostrophe before '=' is removed.
    add("=", "'=1+1", "Neviem", "=1+1", "Neviem");
    add("+", "'+421 2 123 456?", "'+1", "+421 2 123 456?", "+1");
    add("-", "'-5 stupnov v zime?", "'-5 stupnov", "-5 stupnov v zime?", "-5 stupnov");
    add("@", "'@SUM(A1:A9)", "'@doma", "@SUM(A1:A9)", "@doma");
    // The cell is quoted, so the CSV layer first undoes the doubled quotes, and only then is the
    // apostrophe removed.
    add("a link, quoted for its commas and quotes", "\"'=HYPERLINK(\"\"http://x.sk\"\",\"\"klik\"\")\"",
        "Neviem", "=HYPERLINK(\"http://x.sk\",\"klik\")", "Neviem");
    // An apostrophe that is itself marked becomes one apostrophe: "''" gives "'".
    add("an apostrophe of the text's own, marked", "''Tis?", "''", "'Tis?", "'");
    // Only the first of the three apostrophes is removed, so "'''=1" gives "''=1".
    add("an apostrophe of its own before = and -, marked", "'''=1", "''-5", "''=1", "'-5");
    // An apostrophe before a letter, or standing alone, is not a mark, so it is kept.
    add("an apostrophe before a letter is text", "'Tis?", "'", "'Tis?", "'");
    // Unmarked cells keep a leading '-' or '=' as text; they are neither refused nor changed.
    add("unmarked, as a spreadsheet writes a text", "-5 stupnov?", "=1+1", "-5 stupnov?", "=1+1");
}

// Builds the CSV line directly instead of through `row`, so a quoted cell reaches the parser
// exactly as typed.
void TestCsvImport::formulaMarks()
{
    QFETCH(QByteArray, question);
    QFETCH(QByteArray, friendText);
    QFETCH(QByteArray, recordQuestion);
    QFETCH(QByteArray, recordFriend);
    const QByteArray csv = question + ",a)Ja,b)Ty,c)On,d)My," + friendText + ",10,20,30,40,AC,C\r\n";
    const CsvImport result = importCsv(csv);
    QCOMPARE(result.refused, QStringList());
    QCOMPARE(PendingBlock,
             record(recordQuestion, "10203040", "AC", "C", {"a)Ja", "b)Ty", "c)On", "d)My"}, recordFriend));
}

// Takes back a whole import and checks that the numbering returns to where it stood before the
// import started.
void TestCsvImport::takeBackReturnsTheNumbering()
{
    QStringList heard;
    // The listener lives as long as `subscription`. It logs series/question and the pending size
    // each time records are taken back, showing the state listeners see at that point.
    auto subscription = entryState().listen([&](EntryChange change) {
        if (change == EntryChange::TakenBack)
            heard
                << QStringLiteral("%1/%2 %3").arg(SeriesNumber).arg(QuestionNumber).arg(PendingBlock.size());
    });
    // Fourteen 2-byte records, "R0" to "R9" then "R0" to "R3", give 28 pending bytes, and the next
    // question is 15 of series 1.
    for (int n = 0; n < 14; ++n)
        entryState().accept("R" + QByteArray::number(n % 10));
    QCOMPARE(QuestionNumber, 15);
    QByteArray csv;
    for (int n = 1; n <= 3; ++n)
        csv += row("Otazka " + QByteArray::number(n) + "?") + "\r\n";
    // The three rows become question 15 of series 1 and questions 1 and 2 of series 2, so the next
    // is series 2, question 3.
    QCOMPARE(importCsv(csv).accepted, 3);
    QCOMPARE(SeriesNumber, 2);
    QCOMPARE(QuestionNumber, 3);
    // Seventeen records exist, so asking for 18 is refused and changes nothing.
    QVERIFY(!entryState().takeBack(18));
    QVERIFY(entryState().takeBack(3));
    QCOMPARE(PendingBlock, QByteArray("R0R1R2R3R4R5R6R7R8R9R0R1R2R3"));
    QCOMPARE(SeriesNumber, 1);
    QCOMPARE(QuestionNumber, 15);
    QCOMPARE(entryState().recordEnds().size(), qsizetype(14));
    // Exactly one notice for the take-back, sent after the state was restored (1/15, 28 bytes).
    QCOMPARE(heard, L({"1/15 28"}));
}

// Records before a save cannot be taken back, even when the save reported failure.
void TestCsvImport::takeBackStopsAtASave()
{
    entryState().accept("R1");
    entryState().accept("R2");
    // `saved(false)` still marks a boundary: only R3, accepted after it, can be taken back.
    entryState().saved(false); // in the text box even though the files failed
    entryState().accept("R3");
    QCOMPARE(entryState().takeBackable(), 1);
    // Asking for more than `takeBackable()` is refused whole; nothing is taken back.
    QVERIFY(!entryState().takeBack(2));
    QCOMPARE(PendingBlock, QByteArray("R1R2R3"));
    QVERIFY(entryState().takeBack(1));
    QCOMPARE(PendingBlock, QByteArray("R1R2"));
    QCOMPARE(entryState().takeBackable(), 0);
    // Four accepts would make the next question 4; taking one back makes it 3.
    QCOMPARE(QuestionNumber, 3);
}

// Header, fifteen good rows and one bad row: the bad row is number 17 because the header counts as
// row 1, and the fifteen good rows fill series 1.
void TestCsvImport::summary()
{
    QByteArray csv = kExportHeader + "\r\n";
    for (int n = 1; n <= 15; ++n)
        csv += row("Otazka " + QByteArray::number(n) + "?") + "\r\n";
    csv += row("Zla?").replace(",C", ",E") + "\r\n";
    const CsvImport result = importCsv(csv);
    // The summary gives, in this order: the count, the refusals, the header, the series messages,
    // where typing resumes, and the undo hint.
    QCOMPARE(importSummary(result, QStringLiteral("otazky.csv")),
             QStringLiteral("Z \"otazky.csv\" pribudlo otazok: 15.\n"
                            "Odmietnute riadky: 1 (zoznam je v dalsom okne).\n"
                            "Prvy riadok s nazvami stlpcov je vynechany.\n"
                            "Uz je 2 seria zlatovky\n"
                            "Teraz: Seria 2, otazka 1, Prva otazka za 500 SK.\n"
                            "Ctrl+Z hned teraz vrati cely import."));
    QCOMPARE(result.refused, L({"Riadok 17: Jedno pismeno A az D (Spravna odpoved: \"E\")"}));
}

// 600 rows from the start cross 40 series: the box names the first fifteen messages (the set's
// end among them) and the last, not one line a series, so that it fits on the screen.
void TestCsvImport::summaryOfManySeries()
{
    // 600 rows are 40 series of 15, crossing into series 2 through 41.
    QByteArray csv;
    for (int n = 1; n <= 600; ++n)
        csv += row("Otazka " + QByteArray::number(n) + "?") + "\r\n";
    const CsvImport result = importCsv(csv);
    QCOMPARE(result.accepted, 600);
    QStringList expected{QStringLiteral("Z \"velky.csv\" pribudlo otazok: 600.")};
    // Series 2 to 14 each get a line, the end of series 15 is reported as the end of the set
    // instead of as a series, and series 16 completes the first fifteen messages.
    for (int series = 2; series <= 14; ++series)
        expected << QStringLiteral("Uz je %1 seria zlatovky").arg(series);
    // 40 messages in all: 15 shown first and the last one, which leaves "dalsich 24" for the 24 in
    // between.
    expected << QStringLiteral("Uz je koniec !!!!! daj save !!!!")
             << QStringLiteral("Uz je 16 seria zlatovky")
             << QStringLiteral("... a dalsich 24 hlaseni o seriach")
             << QStringLiteral("Uz je 41 seria zlatovky")
             << QStringLiteral("Teraz: Seria 41, otazka 1, Prva otazka za 500 SK.")
             << QStringLiteral("Ctrl+Z hned teraz vrati cely import.");
    QCOMPARE(importSummary(result, QStringLiteral("velky.csv")).split(QLatin1Char('\n')), expected);
}

// The README's example, as Calc writes it in a Slovak locale: every row comes in.
void TestCsvImport::exampleFile()
{
    QFile file(QStringLiteral(ZBORNIK_SOURCE_DIR "/docs/example.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is read whole and passed as bytes, so its encoding and separators are detected the
    // same way as in the tests above.
    const CsvImport result = importCsv(file.readAll());
    QCOMPARE(result.refused, QStringList());
    QCOMPARE(result.accepted, 5);
    QVERIFY(result.headerSkipped);
    // Written out from windows-1250: š is 0x9A, í 0xED, „ 0x84, é 0xE9, á 0xE1, ň 0xF2, ý 0xFD.
    QVERIFY(PendingBlock.contains(pad("b)Ko\x9Aice", 16)));
    QVERIFY(PendingBlock.contains(pad("Kto nap\xEDsal \x84Krvav\xE9 sonety\"?", 64)));
    // Question, answer A and answer B, checked as consecutive padded fields of one record.
    QVERIFY(PendingBlock.contains(pad("Najvy\x9A\x9A\xED \x9At\xEDt Tatier, spr\xE1vne?", 64) +
                                  pad("a)Kriv\xE1\xF2", 16) + pad("b)Gerlachovsk\xFD", 16)));
}

// Runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
