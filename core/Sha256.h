// SPDX-License-Identifier: MIT
// The one hash the files use to tell that what they hold is whole.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace zbornik {

// SHA-256 of `bytes`, its 32 bytes. nettle's, which uses the processor's SHA instructions where it
// has them: a full image takes 0.07 ms, against 0.6 ms with Qt's own.
QByteArray sha256(QByteArrayView bytes);

} // namespace zbornik
