// SPDX-License-Identifier: MIT
#include "PlainLetters.h"

#include <array>

namespace zbornik {

namespace {

// Read off the code page: each accented letter's byte and the letter it carries the mark on.
constexpr std::array<std::array<unsigned char, 2>, 80> kAccented = {{
    {0x8A, 'S'}, {0x8C, 'S'}, {0x8D, 'T'}, {0x8E, 'Z'}, {0x8F, 'Z'},              // Š Ś Ť Ž Ź
    {0x9A, 's'}, {0x9C, 's'}, {0x9D, 't'}, {0x9E, 'z'}, {0x9F, 'z'},              // š ś ť ž ź
    {0xA3, 'L'}, {0xA5, 'A'}, {0xAA, 'S'}, {0xAF, 'Z'},                           // Ł Ą Ş Ż
    {0xB3, 'l'}, {0xB9, 'a'}, {0xBA, 's'}, {0xBC, 'L'}, {0xBE, 'l'}, {0xBF, 'z'}, // ł ą ş Ľ ľ ż
    {0xC0, 'R'}, {0xC1, 'A'}, {0xC2, 'A'}, {0xC3, 'A'}, {0xC4, 'A'}, {0xC5, 'L'}, {0xC6, 'C'}, {0xC7, 'C'},
    {0xC8, 'C'}, {0xC9, 'E'}, {0xCA, 'E'}, {0xCB, 'E'}, {0xCC, 'E'}, {0xCD, 'I'}, {0xCE, 'I'}, {0xCF, 'D'},
    {0xD0, 'D'}, {0xD1, 'N'}, {0xD2, 'N'}, {0xD3, 'O'}, {0xD4, 'O'}, {0xD5, 'O'}, {0xD6, 'O'}, {0xD8, 'R'},
    {0xD9, 'U'}, {0xDA, 'U'}, {0xDB, 'U'}, {0xDC, 'U'}, {0xDD, 'Y'}, {0xDE, 'T'}, {0xE0, 'r'}, {0xE1, 'a'},
    {0xE2, 'a'}, {0xE3, 'a'}, {0xE4, 'a'}, {0xE5, 'l'}, {0xE6, 'c'}, {0xE7, 'c'}, {0xE8, 'c'}, {0xE9, 'e'},
    {0xEA, 'e'}, {0xEB, 'e'}, {0xEC, 'e'}, {0xED, 'i'}, {0xEE, 'i'}, {0xEF, 'd'}, {0xF0, 'd'}, {0xF1, 'n'},
    {0xF2, 'n'}, {0xF3, 'o'}, {0xF4, 'o'}, {0xF5, 'o'}, {0xF6, 'o'}, {0xF8, 'r'}, {0xF9, 'u'}, {0xFA, 'u'},
    {0xFB, 'u'}, {0xFC, 'u'}, {0xFD, 'y'}, {0xFE, 't'},
}};

constexpr std::array<unsigned char, 256> makePlainTable()
{
    std::array<unsigned char, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c)
        table[c] = static_cast<unsigned char>(c);
    for (const auto &[accented, plain] : kAccented)
        table[accented] = plain;
    return table;
}

constexpr std::array<unsigned char, 256> kPlain = makePlainTable();

} // namespace

unsigned char plainLetter(unsigned char c)
{
    return kPlain[c];
}

std::size_t replaceAccentedLetters(std::string &text)
{
    std::size_t replaced = 0;
    for (char &c : text) {
        const unsigned char plain = kPlain[static_cast<unsigned char>(c)];
        if (plain != static_cast<unsigned char>(c)) {
            c = static_cast<char>(plain);
            ++replaced;
        }
    }
    return replaced;
}

} // namespace zbornik
