// SPDX-License-Identifier: MIT
// The faces of the window's layout: one font for each role a control plays, and a control's text
// colour.
#pragma once

#include <cstddef>
#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace zbornik {

enum class Role { Window, Prompt, Small, Count, Big, BigBold, Button };
inline constexpr std::size_t kRoleCount = 7;

// The font of a role, in the layout's face or the first of the same widths the system has.
QFont fontFor(Role role);

void setTextColor(QWidget *widget, QPalette::ColorRole role, const QColor &color);

} // namespace zbornik
