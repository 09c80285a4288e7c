// SPDX-License-Identifier: MIT
#include "Cp1250.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>

namespace zbornik {

namespace {

constexpr const char kCodec[] = "windows-1250";

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

// Each character's windows-1250 byte, or -1. Made from the decoder, so that a text goes back to
// exactly the bytes it came from, and a character the code page has no byte for is refused.
// A table rather than Qt's encoder: the status strip converts a line at every key, and the
// encoder costs more to open than most lines cost to read.
const std::array<std::int16_t, 65536> &byteTable()
{
    static const std::array<std::int16_t, 65536> table = [] {
        std::array<std::int16_t, 65536> t;
        t.fill(-1);
        for (int b = 0; b < 256; ++b) {
            const QString c = fromCp1250(QByteArray(1, char(b)));
            if (c.size() == 1 && c.front() != QChar::ReplacementCharacter)
                t[c.front().unicode()] = std::int16_t(b);
        }
        return t;
    }();
    return table;
}

// Plain ASCII, as records and most texts are, is its own bytes: narrowed in one pass that the
// compiler vectorizes, true when that was all of it.
bool narrowedAscii(QStringView text, char *out)
{
    const char16_t *const in = text.utf16();
    char16_t any = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        any |= in[i];
        out[i] = char(in[i]);
    }
    return any < 0x80;
}

} // namespace

QString fromCp1250(QByteArrayView bytes)
{
    // windows-1250 keeps ASCII as it is, and most texts are nothing else: they need no converter.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // Every byte has its character here, so a decoder never fails and is made for each text.
    QStringDecoder decoder(kCodec);
    return decoder.decode(bytes);
}

bool toCp1250(QStringView text, char *out)
{
    if (narrowedAscii(text, out))
        return true;
    const auto &table = byteTable();
    // A surrogate has no byte, so a character past the 16-bit plane, or half of one, is refused.
    for (const QChar c : text) {
        const std::int16_t b = table[c.unicode()];
        if (b < 0)
            return false;
        *out++ = char(b);
    }
    return true;
}

std::optional<QByteArray> toCp1250(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    if (!toCp1250(text, bytes.data()))
        return std::nullopt;
    return bytes;
}

bool isCp1250(QStringView text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return true;
    const auto &table = byteTable();
    for (const QChar c : text) {
        if (table[c.unicode()] < 0)
            return false;
    }
    return true;
}

qsizetype toCp1250Anyway(QStringView text, char *out)
{
    if (narrowedAscii(text, out))
        return text.size();
    const auto &table = byteTable();
    char *const start = out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::int16_t b = table[text[i].unicode()];
        if (b >= 0) {
            *out++ = char(b);
            continue;
        }
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        *out++ = kNoByte;
    }
    return out - start;
}

} // namespace zbornik
