#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Writes the spreadsheet fixtures of tst_sheetimport: the same sheet as ODS (odfpy, laid out as
# Calc lays out its content.xml) and as XLSX (openpyxl, with the formulas' values put in as a
# spreadsheet that computed them keeps them). Run from this folder; README.md says what is in them.
import io
import zipfile

import openpyxl
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableCell, TableColumn, TableRow
from odf.text import P
from odf import teletype

HEADER = ["Otázka", "A", "B", "C", "D", "Známy", "A %", "B %", "C %", "D %", "50:50", "Správna"]

# Each cell: a str is a text cell, an int or float a number cell, ("=", formula, value) a
# formula with the value it computed.
ROWS = [
    HEADER,
    ["Ktoré mesto je hlavné?", "Bratislava", "Košice", "Nitra", "Žilina", "Myslím,  že A",
     10, 75, 5, 10, "AC", "A"],
    None,  # an empty row
    ["Koľko je 2+3?", "a)4", "b)5", "c)6", "d)7", "Neviem", "05", 90, "05", 0, "BC", "B"],
    ["Čo vezie bager?", "auto", "bager", "Ďatelinu", "Ľad", ("=", 'CONCATENATE("Vie";"m")', "Viem"),
     ("=", "G2+10", 20), 30, 30, 20, "ABCD", "D"],
    ["Ťava alebo ôsma?", "Ťava", "Ôsma", "Úľ", "Äno", "Ňuf", 25, 25, 25, 25, "AD", "C"],
]
SECOND = [["Poznamka", "a)x", "b)y", "c)z", "d)w", "Nie", 10, 20, 30, 40, "AB", "A"]]


def ods_cell(value):
    if isinstance(value, tuple):
        _, formula, result = value
        if isinstance(result, str):
            cell = TableCell(formula="of:=" + formula.replace("G2", "[.G2]"), valuetype="string")
            cell.addElement(P(text=result))
        else:
            cell = TableCell(formula="of:=" + formula.replace("G2", "[.G2]"), valuetype="float",
                             value=str(result))
            cell.addElement(P(text=str(result)))
        return cell
    if isinstance(value, (int, float)):
        cell = TableCell(valuetype="float", value=str(value))
        cell.addElement(P(text=str(value)))
        return cell
    cell = TableCell(valuetype="string")
    p = P()
    teletype.addTextToElement(p, value)  # runs of spaces as text:s, as Calc writes them
    cell.addElement(p)
    return cell


def ods_table(name, rows):
    table = Table(name=name)
    table.addElement(TableColumn(numbercolumnsrepeated=12))
    for row in rows:
        tr = TableRow()
        if row is None:
            tr.addElement(TableCell(numbercolumnsrepeated=1024))
        else:
            for value in row:
                tr.addElement(ods_cell(value))
            tr.addElement(TableCell(numbercolumnsrepeated=1012))
        table.addElement(tr)
    # Calc's sheet runs to its last row, one row repeated.
    rest = TableRow(numberrowsrepeated=1048570)
    rest.addElement(TableCell(numbercolumnsrepeated=1024))
    table.addElement(rest)
    return table


def write_ods(path, sheets):
    doc = OpenDocumentSpreadsheet()
    for name, rows in sheets:
        doc.spreadsheet.addElement(ods_table(name, rows))
    doc.save(path)


def write_xlsx(path, sheets):
    book = openpyxl.Workbook()
    book.remove(book.active)
    values = {}
    for name, rows in sheets:
        sheet = book.create_sheet(name)
        for r, row in enumerate(rows, start=1):
            for c, value in enumerate(row or [], start=1):
                if isinstance(value, tuple):
                    sheet.cell(r, c, "=" + value[1].replace(";", ","))
                    values[(name, sheet.cell(r, c).coordinate)] = value[2]
                else:
                    sheet.cell(r, c, value)
    out = io.BytesIO()
    book.save(out)
    # openpyxl keeps no computed value: put each in as the spreadsheet that computed it does.
    src = zipfile.ZipFile(io.BytesIO(out.getvalue()))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as dst:
        for info in src.infolist():
            data = src.read(info.filename)
            for i, (name, _) in enumerate(sheets, start=1):
                if info.filename != f"xl/worksheets/sheet{i}.xml":
                    continue
                text = data.decode("utf-8")
                for (sheet, ref), result in values.items():
                    if sheet != name:
                        continue
                    start = text.index(f'<c r="{ref}"')
                    end = text.index("</c>", start)
                    cell = text[start:end]
                    kind = ' t="str"' if isinstance(result, str) else ""
                    formula = cell[cell.index("<f>"):cell.index("</f>") + 4]
                    text = text[:start] + f'<c r="{ref}"{kind}>{formula}<v>{result}</v>' + text[end:]
                data = text.encode("utf-8")
            dst.writestr(info, data)


write_ods("questions.ods", [("Hárok1", ROWS), ("Poznamky", SECOND)])
write_xlsx("questions-openpyxl.xlsx", [("Hárok1", ROWS), ("Poznamky", SECOND)])
# The sheet named "Otazky" is read wherever it stands.
write_ods("otazky-second.ods", [("Poznamky", SECOND), ("Otazky", ROWS)])
write_xlsx("otazky-second.xlsx", [("Poznamky", SECOND), ("Otazky", ROWS)])
