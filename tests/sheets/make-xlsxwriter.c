/* SPDX-License-Identifier: MIT
 * Writes questions-xlsxwriter.xlsx, the sheet of make-fixtures.py by a second writer,
 * libxlsxwriter: shared strings, number cells, formulas with the values they computed.
 *   cc make-xlsxwriter.c $(pkg-config --cflags --libs xlsxwriter) -o /tmp/make-xlsxwriter
 *   /tmp/make-xlsxwriter   (in this folder) */
#include <xlsxwriter.h>

/* Row and column are zero-based, so text(s, 1, 0, ...) fills cell A2. No format is passed to
   either writer, so every cell takes the default format. */
static void text(lxw_worksheet *s, int r, int c, const char *t) { worksheet_write_string(s, r, c, t, NULL); }
static void number(lxw_worksheet *s, int r, int c, double v) { worksheet_write_number(s, r, c, v, NULL); }

static void questions(lxw_worksheet *s)
{
    /* Twelve headings, columns A to L; each loop below writes only as many cells as its array
       holds. */
    const char *header[] = {"Otázka", "A", "B", "C", "D", "Známy", "A %", "B %", "C %", "D %", "50:50", "Správna"};
    for (int c = 0; c < 12; ++c)
        text(s, 0, c, header[c]);
    /* The double space in the last entry is kept as written. */
    const char *row2[] = {"Ktoré mesto je hlavné?", "Bratislava", "Košice", "Nitra", "Žilina", "Myslím,  že A"};
    for (int c = 0; c < 6; ++c)
        text(s, 1, c, row2[c]);
    /* Columns G to J of row 2 are number cells: 10, 75, 5 and 10. */
    number(s, 1, 6, 10); number(s, 1, 7, 75); number(s, 1, 8, 5); number(s, 1, 9, 10);
    text(s, 1, 10, "AC"); text(s, 1, 11, "A");
    /* row 3 empty */
    const char *row4[] = {"Koľko je 2+3?", "a)4", "b)5", "c)6", "d)7", "Neviem"};
    for (int c = 0; c < 6; ++c)
        text(s, 3, c, row4[c]);
    /* "05" is written as a string, so the same column holds text here and a number in the other
       rows. */
    text(s, 3, 6, "05"); number(s, 3, 7, 90); text(s, 3, 8, "05"); number(s, 3, 9, 0);
    text(s, 3, 10, "BC"); text(s, 3, 11, "B");
    const char *row5[] = {"Čo vezie bager?", "auto", "bager", "Ďatelinu", "Ľad"};
    for (int c = 0; c < 5; ++c)
        text(s, 4, c, row5[c]);
    /* Both formulas store a cached result. =G2+10 reads the 10 written into G2 above, so the
       stored 20 agrees with what a spreadsheet would compute. */
    worksheet_write_formula_str(s, 4, 5, "=CONCATENATE(\"Vie\",\"m\")", NULL, "Viem");
    worksheet_write_formula_num(s, 4, 6, "=G2+10", NULL, 20);
    number(s, 4, 7, 30); number(s, 4, 8, 30); number(s, 4, 9, 20);
    text(s, 4, 10, "ABCD"); text(s, 4, 11, "D");
    const char *row6[] = {"Ťava alebo ôsma?", "Ťava", "Ôsma", "Úľ", "Äno", "Ňuf"};
    for (int c = 0; c < 6; ++c)
        text(s, 5, c, row6[c]);
    for (int c = 6; c < 10; ++c)
        number(s, 5, c, 25);
    text(s, 5, 10, "AD"); text(s, 5, 11, "C");
}

int main(void)
{
    lxw_workbook *book = workbook_new("questions-xlsxwriter.xlsx");
    questions(workbook_add_worksheet(book, "Hárok1"));
    /* A second sheet with one row of the same shape, headed by no header row. */
    lxw_worksheet *notes = workbook_add_worksheet(book, "Poznamky");
    const char *note[] = {"Poznamka", "a)x", "b)y", "c)z", "d)w", "Nie"};
    for (int c = 0; c < 6; ++c)
        text(notes, 0, c, note[c]);
    /* 10 * (c - 5) gives 10, 20, 30 and 40 for columns G to J. */
    for (int c = 6; c < 10; ++c)
        number(notes, 0, c, 10 * (c - 5));
    text(notes, 0, 10, "AB"); text(notes, 0, 11, "A");
    /* The exit status is 0 only when closing writes the file without error. */
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
