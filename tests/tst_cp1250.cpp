// SPDX-License-Identifier: MIT
// windows-1250 at the edge between the operators' bytes and Qt's text: each of the 256 bytes to its
// character and back, against the code page's table typed out here, and a conversion that fails
// leaving the next one whole.

#include "Cp1250.h"

#include <QTest>

#include <array>

namespace {

// The characters of bytes 0x80 to 0xFF. The five bytes the code page leaves unassigned (0 here)
// come back as the control character of the same number, so that every byte survives.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, //
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, //
};

QChar characterOf(int byte)
{
    if (byte < 0x80)
        return QChar(byte);
    const char16_t c = kUpperHalf[std::size_t(byte - 0x80)];
    return QChar(c ? c : char16_t(byte));
}

} // namespace

class Cp1250Test : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyByteBothWays();
    void texts_data();
    void texts();
    void refusedCharacterSpoilsNothing();
    void noOtherCharacterHasAByte();
    void readAnyway_data();
    void readAnyway();
};

void Cp1250Test::everyByteBothWays()
{
    QByteArray all;
    QString characters;
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray one(1, char(byte));
        QCOMPARE(zbornik::fromCp1250(one), QString(characterOf(byte)));
        QCOMPARE(zbornik::toCp1250(QString(characterOf(byte))), std::optional<QByteArray>(one));
        all += one;
        characters += characterOf(byte);
    }
    QCOMPARE(zbornik::fromCp1250(all), characters);
    QCOMPARE(zbornik::toCp1250(characters), std::optional<QByteArray>(all));
}

void Cp1250Test::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("plain letters") << QStringLiteral("Prva otazka za 500 SK")
                                   << QByteArray("Prva otazka za 500 SK");
    QTest::newRow("accents between plain letters") << QStringLiteral("Ko\u0161ice, \u010Cierny Balog")
                                                   << QByteArray("Ko\x9A"
                                                                 "ice, \xC8"
                                                                 "ierny Balog");
    QTest::newRow("only accents") << QStringLiteral("\u013E\u0161\u010D\u0165\u017E\u00FD\u00E1\u00ED\u00E9")
                                  << QByteArray("\xBE\x9A\xE8\x9D\x9E\xFD\xE1\xED\xE9");
    QTest::newRow("a line of a text") << QStringLiteral("a)\u00DAno\r\n") << QByteArray("a)\xDAno\r\n");
}

void Cp1250Test::texts()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(zbornik::toCp1250(text), std::optional<QByteArray>(bytes));
    QVERIFY(zbornik::isCp1250(text));
    QCOMPARE(zbornik::fromCp1250(bytes), text);
}

void Cp1250Test::refusedCharacterSpoilsNothing()
{
    // Cyrillic, a character past the 16-bit plane, and halves of one alone, at the end too:
    // none has a byte.
    const QChar high(0xD800), low(0xDC00);
    for (const QString &refused :
         {QStringLiteral("\u0436"), QStringLiteral("A\U0001F600B"), QStringLiteral("\u010C") + high,
          QStringLiteral("a") + high, low + QStringLiteral("b"), high + QStringLiteral("b")}) {
        QCOMPARE(zbornik::toCp1250(refused), std::nullopt);
        QVERIFY(!zbornik::isCp1250(refused));
        // The conversion after a refusal starts clean, with accents and without.
        QCOMPARE(zbornik::toCp1250(QStringLiteral("\u017Eiak")), std::optional<QByteArray>("\x9E"
                                                                                           "iak"));
        QCOMPARE(zbornik::toCp1250(QStringLiteral("ziak")), std::optional<QByteArray>("ziak"));
    }
    // A refused character after accepted ones is still refused.
    QVERIFY(zbornik::isCp1250(QStringLiteral("\u010Co")));
    QVERIFY(!zbornik::isCp1250(QStringLiteral("\u010Co\u0436")));
}

void Cp1250Test::noOtherCharacterHasAByte()
{
    QList<char16_t> characters;
    for (int byte = 0; byte < 256; ++byte)
        characters.append(characterOf(byte).unicode());
    for (int u = 0; u < 0x10000; ++u) {
        const QChar c{char16_t(u)};
        const qsizetype byte = characters.indexOf(char16_t(u));
        const std::optional<QByteArray> expected =
            byte < 0 ? std::nullopt : std::optional<QByteArray>(QByteArray(1, char(byte)));
        QCOMPARE(zbornik::toCp1250(QStringView(&c, 1)), expected);
        QCOMPARE(zbornik::isCp1250(QStringView(&c, 1)), byte >= 0);
        // Written in place, as a reader of many lines does, between bytes it leaves alone.
        char out[3] = {'<', '-', '>'};
        QCOMPARE(zbornik::toCp1250(QStringView(&c, 1), out + 1), byte >= 0);
        QCOMPARE(out[0], '<');
        QCOMPARE(out[2], '>');
        if (byte >= 0)
            QCOMPARE(out[1], char(byte));
    }
}

// A text read for what it shows anyway: each character without a byte is one SUB (0x1A), a
// character past the 16-bit plane too, and the rest are their bytes.
void Cp1250Test::readAnyway_data()
{
    const QChar high(0xD800), low(0xDC00);
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("plain letters") << QStringLiteral("Asi A") << QByteArray("Asi A");
    QTest::newRow("accents") << QStringLiteral("\u017Eiak \u010C")
                             << QByteArray("\x9E"
                                           "iak \xC8");
    QTest::newRow("Cyrillic between") << QStringLiteral("a\u0436\u0437b")
                                      << QByteArray("a\x1A\x1A"
                                                    "b");
    QTest::newRow("past the 16-bit plane") << QStringLiteral("A\U0001F600B")
                                           << QByteArray("A\x1A"
                                                         "B");
    QTest::newRow("high half alone at the end") << QStringLiteral("a") + high << QByteArray("a\x1A");
    QTest::newRow("low half alone") << low + QStringLiteral("b")
                                    << QByteArray("\x1A"
                                                  "b");
    QTest::newRow("two high halves, then a pair") << QString(high) + high + low << QByteArray("\x1A\x1A");
}

void Cp1250Test::readAnyway()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QByteArray out(text.size() + 1, '#');
    const qsizetype written = zbornik::toCp1250Anyway(text, out.data());
    QCOMPARE(out.left(written), bytes);
    // Never past the room the text's length gives.
    QCOMPARE(out.back(), '#');
}

QTEST_APPLESS_MAIN(Cp1250Test)
#include "tst_cp1250.moc"
