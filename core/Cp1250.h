// SPDX-License-Identifier: MIT
// The operators' files, records and image are windows-1250, one byte per character; Qt's widgets
// hold UTF-16. These are the only places where the two meet.
#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

namespace zbornik {

QString fromCp1250(QByteArrayView bytes);

// The bytes of text, or nothing when a character has no windows-1250 byte.
std::optional<QByteArray> toCp1250(QStringView text);

bool isCp1250(QStringView text);

} // namespace zbornik
