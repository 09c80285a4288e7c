// SPDX-License-Identifier: MIT
// A whole set of 210 questions as several Saves write it, over five lines, with what a
// spreadsheet makes hard: accented letters, commas and quotes, a question starting with A to D,
// percentages that split every way, 50:50 with one to four letters. Each question is kept as its
// parts too, so that a test can say what a listing or an import must show of it.
#pragma once

#include <QByteArray>
#include <QList>

namespace setfixture {

struct Row
{
    QByteArray question, a, b, c, d, friendText, digits, fiftyFifty;
    char correct = 'A';
    int sum = -1; // the percentages' sum when they split into four of two digits, else -1
    int kept = 0; // answers 50:50 leaves
};

inline QByteArray pad(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

inline QByteArray recordOf(const Row &s)
{
    return pad(s.question, 64) + pad(s.a, 16) + pad(s.b, 16) + pad(s.c, 16) + pad(s.d, 16) +
           pad(s.friendText, 16) + s.digits + s.fiftyFifty + s.correct;
}

inline QList<Row> rows()
{
    static const QByteArray kDigits[] = {"10205020", "7",    "100",      "1234567",
                                         "10",       "1020", "25252525", "05908005"};
    static const QByteArray kFifty[] = {"AC", "B", "ABCD", "BD", "ABC", "CD"};
    QList<Row> all;
    for (int i = 0; i < 210; ++i) {
        Row s;
        const QByteArray n = QByteArray::number(i + 1);
        switch (i % 7) {
        case 0: s.question = "Otazka cislo " + n + "?"; break;
        case 1: s.question = "Kto napisal \x8E\x61lm " + n + "?"; break; // "\x8E" is Z with caron: no code
        case 2: s.question = "Ako sa vola, \"ktory\" " + n + "?"; break;
        case 3: s.question = "Ktor\xE9 mesto je hlavn\xFDm mestom " + n + "?"; break; // é, ý
        case 4: s.question = "Dnes je den " + n + "?"; break;
        case 5: s.question = "Co je " + n + " krat 2?"; break;
        default: s.question = "Bola to ot\xE1zka " + n + "?"; break;
        }
        s.a = "a)Bratislava";
        s.b = i % 5 == 0 ? QByteArray("b)Ko\x9Aice, SR") : QByteArray("b)Kosice");
        s.c = "c)\"Nitra\"";
        s.d = "d)Zilina";
        s.friendText = i % 3 == 0 ? QByteArray("Myslim, ze A") : QByteArray("Neviem");
        s.digits = kDigits[i % 8];
        s.fiftyFifty = kFifty[i % 6];
        s.correct = char('A' + i % 4);
        if (s.digits.size() == 8) {
            s.sum = 0;
            for (int k = 0; k < 4; ++k)
                s.sum += s.digits.mid(2 * k, 2).toInt();
        }
        s.kept = int(s.fiftyFifty.size());
        all.append(s);
    }
    return all;
}

// The set over five lines of 1, 20, 7, 15 and 167 questions, each ending CR LF.
inline QByteArray text()
{
    const QList<Row> all = rows();
    QByteArray bytes;
    int at = 0;
    for (const int perLine : {1, 20, 7, 15, 167}) {
        for (int k = 0; k < perLine; ++k)
            bytes += recordOf(all[at++]);
        bytes += "\r\n";
    }
    return bytes;
}

inline QByteArray records()
{
    QByteArray bytes;
    for (const Row &s : rows())
        bytes += recordOf(s);
    return bytes;
}

} // namespace setfixture
