// SPDX-License-Identifier: MIT
#include "Cp1250.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zbornik {

namespace {
constexpr const char kCodec[] = "windows-1250";
}

QString fromCp1250(QByteArrayView bytes)
{
    QStringDecoder decoder(kCodec);
    return decoder.decode(bytes);
}

std::optional<QByteArray> toCp1250(QStringView text)
{
    QStringEncoder encoder(kCodec);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

bool isCp1250(QStringView text)
{
    return toCp1250(text).has_value();
}

} // namespace zbornik
