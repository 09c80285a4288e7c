// The two files of a Save, written as one pair.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace zbornik {

// Replaces both files, or neither where it can. Returns the message for the operator naming the
// file that failed and why, empty on success.
QString writeFilePair(const QString &hexPath, QByteArrayView hex, const QString &textPath, QByteArrayView text);

} // namespace zbornik
