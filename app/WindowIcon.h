// SPDX-License-Identifier: MIT
// The window's icon: the desktop's SVG icon, drawn at build time at the sizes desktops ask for.
#pragma once

#include <QIcon>

namespace zbornik {

// The sizes app/CMakeLists.txt draws, in pixels a side.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64};

// The icon at every size the program carries, as PNG files in its resources.
QIcon windowIcon();

} // namespace zbornik
