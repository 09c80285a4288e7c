// SPDX-License-Identifier: MIT
// The application's style as Qt chose it, with the menu bar's overflow arrow read only when drawn.
#pragma once

#include <QProxyStyle>

namespace zbornik {

// Every menu bar asks for the arrow it shows when its commands do not fit. The style reads that
// picture from its files, and reading them loads every image plugin there is (svg, gif, ico,
// jpeg and their libraries), about 3 ms of each start, for an arrow a window of three commands
// never shows. This style hands out the same arrow, read when it is first painted; every other
// question goes to the style it wraps.
class DeferredIconStyle : public QProxyStyle
{
public:
    // Takes over `base`, as QProxyStyle does.
    explicit DeferredIconStyle(QStyle *base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// Wraps the style the application would draw with (its default, or the one -style or
// QT_STYLE_OVERRIDE names) before any widget is made.
void deferStyleIcons();

} // namespace zbornik
