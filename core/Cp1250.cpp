// SPDX-License-Identifier: MIT
#include "Cp1250.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace zbornik {

namespace {

constexpr const char kCodec[] = "windows-1250";

// windows-1250 keeps ASCII as it is, and most texts are nothing else: they need no converter.
bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Opening a converter costs more than most texts it converts (the first one loads the system's
// conversion tables): one of each per thread, emptied of the last text's state before each text.
// resetState() leaves a converter's error standing, so one that refused a character is made anew,
// in place: a converter moved from elsewhere counts no refusals at all.
QStringEncoder &encoder()
{
    thread_local std::optional<QStringEncoder> encoder;
    if (!encoder || encoder->hasError())
        encoder.emplace(kCodec);
    encoder->resetState();
    return *encoder;
}

} // namespace

QString fromCp1250(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // Every byte has its character here, so a decoder never fails and is made for each text.
    QStringDecoder decoder(kCodec);
    return decoder.decode(bytes);
}

std::optional<QByteArray> toCp1250(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    // A high surrogate at the end waits inside the converter for its pair, with no error: the
    // character has no byte, and without this it would be dropped.
    if (text.back().isHighSurrogate())
        return std::nullopt;
    QStringEncoder &converter = encoder();
    QByteArray bytes = converter.encode(text);
    if (converter.hasError())
        return std::nullopt;
    return bytes;
}

bool isCp1250(QStringView text)
{
    return toCp1250(text).has_value();
}

} // namespace zbornik
