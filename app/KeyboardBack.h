// SPDX-License-Identifier: MIT
// A modal box, a file dialog or a Save that disables the window takes the keyboard from the
// control the operator was typing in. This gives it back when it ends, and makes the window the
// active one again: without a window manager nothing else does, and no command key would work.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace zbornik {

class KeyboardBack
{
public:
    explicit KeyboardBack(QWidget *window) : window_(window), focus_(QApplication::focusWidget()) {}
    ~KeyboardBack()
    {
        if (!window_ || !window_->isVisible() || QApplication::activeModalWidget())
            return;
        window_->activateWindow();
        // OtherFocusReason: a field taken back keeps its cursor and selection as they were.
        if (focus_ && focus_->window() == window_ && focus_->isEnabled() && focus_->isVisible())
            focus_->setFocus(Qt::OtherFocusReason);
    }
    KeyboardBack(const KeyboardBack &) = delete;
    KeyboardBack &operator=(const KeyboardBack &) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

} // namespace zbornik
