// SPDX-License-Identifier: MIT
// Typing into a widget as a keyboard does, without a window system that routes the keys.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace typing {

// One key event per character, accented letters included; a line break is the Return key.
inline void typeInto(QWidget *widget, const QString &text)
{
    widget->setFocus();
    for (QChar c : text) {
        const int key = c == QLatin1Char('\n') ? int(Qt::Key_Return) : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace typing
