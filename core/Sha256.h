// SPDX-License-Identifier: MIT
// The one hash the files use to tell that what they hold is whole.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace zbornik {

// SHA-256 of `bytes`, its 32 bytes.
QByteArray sha256(QByteArrayView bytes);

} // namespace zbornik
