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

// A scroll area holding `client` that shows scroll bars only when it is smaller than every
// control of the client; larger, the client fills it as a central widget would.
QScrollArea *scrollingClient(QWidget *client);

// Gives `window` the frame `designed` (outer size included), fitted to its screen, now and again
// once the window manager has put its frame around it: the frame's size is only known once the
// window is mapped, and a window manager may add it after Qt's first look.
void placeOnScreen(QWidget *window, const QRect &designed);

// The client's controls are all in place: the scroll area then knows how far it must reach.
void clientComplete(QWidget *client);

} // namespace zbornik
