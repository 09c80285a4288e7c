// SPDX-License-Identifier: MIT
// The window's icon, from the pixels the build draws from the desktop's SVG icon.
#pragma once

#include <QIcon>

namespace zbornik {

// The icon at every size the program carries. Nothing is loaded or decoded: the pixels are inside
// the program as they are shown.
QIcon windowIcon();

} // namespace zbornik
