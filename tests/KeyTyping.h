// SPDX-License-Identifier: MIT
// Typing into a widget as a keyboard does, without a window system that routes the keys.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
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

// The object name of the widget the keyboard is in, for comparing against the Tab order.
inline QString focusName()
{
    QWidget *widget = QApplication::focusWidget();
    return widget ? widget->objectName() : QStringLiteral("(nothing)");
}

// A key pressed and released where the keyboard is, as the operator's keyboard sends it.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *widget = QApplication::focusWidget();
    QVERIFY2(widget, "no widget has the keyboard");
    QTest::keyClick(widget, key, modifiers);
}

// Text typed where the keyboard is.
inline void typeText(const QString &text)
{
    QWidget *widget = QApplication::focusWidget();
    QVERIFY2(widget, "no widget has the keyboard");
    QTest::keyClicks(widget, text);
}

} // namespace typing
