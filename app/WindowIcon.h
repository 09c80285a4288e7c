// SPDX-License-Identifier: MIT
// The window's icon, from the PNGs the build draws from the desktop's SVG icon.
#pragma once

#include <QIcon>

namespace zbornik {

// The icon at every size the program carries. Reading it loads no plugin: PNG is Qt's own.
QIcon windowIcon();

} // namespace zbornik
