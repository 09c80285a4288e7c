// SPDX-License-Identifier: MIT
// The operators' files, records and image are windows-1250, one byte per character; Qt's widgets
// hold UTF-16. These are the only places where the two meet: every reader of the text box goes
// through them, so all of them agree on which characters have a byte.
#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

namespace zbornik {

QString fromCp1250(QByteArrayView bytes);

// The bytes of text, or nothing when a character has no windows-1250 byte.
std::optional<QByteArray> toCp1250(QStringView text);

bool isCp1250(QStringView text);

// The bytes of text written to `out`, which has room for text.size() of them; false, with `out`
// written part way, when a character has no byte. For a reader that puts many lines in one buffer.
bool toCp1250(QStringView text, char *out);

// What a character without a windows-1250 byte becomes where a text is read anyway (the status
// strip's counts): the control character SUB, which no record field takes for its own.
constexpr char kNoByte = '\x1A';

// The bytes of text written to `out`, which has room for text.size() of them, each character
// without a byte as one kNoByte (a character past the 16-bit plane is one character too);
// returns how many were written.
qsizetype toCp1250Anyway(QStringView text, char *out);

} // namespace zbornik
