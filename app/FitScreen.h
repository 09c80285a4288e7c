// SPDX-License-Identifier: MIT
// A window laid out at fixed positions on a screen that may be smaller than it (a laptop, a
// scale factor of 2): it takes what the screen has and its content scrolls, every control kept
// where it was laid out.
#pragma once

#include <QRect>

class QScrollArea;
class QWidget;

namespace zbornik {

// The window's frame on a screen whose free area is `available`: `designed` where it fits,
// otherwise as much of it as fits, moved only as far as needed to stand wholly on the screen.
QRect fittedFrame(const QRect &designed, const QRect &available);

// A second window's frame beside `main` on a screen whose free area is `available`: on the side
// with the room for `wanted` (the right first), as narrow as that room leaves it and as low as the
// screen, its top with the main window's. Only where neither side has room for a usable window
// (kMinBeside wide) does it go over the main window, fitted to the screen.
inline constexpr int kMinBeside = 400;
QRect besideFrame(const QRect &main, const QSize &wanted, const QRect &available, int gap = 8);

// A scroll area holding `client` that shows scroll bars only when it is smaller than the client
// area the window was laid out for; larger, the client fills it as a central widget would.
QScrollArea *scrollingClient(QWidget *client);

// Gives `window` the frame `designed` (outer size included), fitted to its screen, now and again
// once the window manager has put its frame around it: the frame's size is only known once the
// window is mapped, and a window manager may add it after Qt's first look. A main window's
// scrolled client then takes the client area of `designed` inside that frame.
void placeOnScreen(QWidget *window, const QRect &designed);

// The client, in its window's scroll area and under its menu bar, is as large as the window of
// `outerSize` leaves it: the scroll area then knows how far it must reach. A control beyond that
// (the status band's lower lines) is cut off there, as it was before the window scrolled.
void clientComplete(QWidget *client, const QSize &outerSize);

} // namespace zbornik
