// SPDX-License-Identifier: MIT
// The window's icon, from the pixels the build draws from the desktop's SVG icon.
#pragma once

#include <QIcon>

class QWindow;

namespace zbornik {

// The largest size a title bar, a task bar or a window list draws the icon at.
constexpr int kFirstIconSize = 48;

// The icon at every size the program carries up to `largest`. Nothing is loaded or decoded: the
// pixels are inside the program as they are shown.
QIcon windowIcon(int largest = 256);

// Gives the application the icon at every size once `window` has first been drawn. Until then the
// window needs only the sizes up to kFirstIconSize: the larger ones are nine tenths of the icon's
// 360 KB, which the window system would take in before it shows the window.
void completeIconOnceDrawn(QWindow *window);

} // namespace zbornik
