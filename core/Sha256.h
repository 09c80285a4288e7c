// SPDX-License-Identifier: MIT
// The one hash the files use to tell that what they hold is whole.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

namespace zbornik {

inline QByteArray sha256(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace zbornik
