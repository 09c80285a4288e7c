// SPDX-License-Identifier: MIT
#include "WindowIcon.h"

#include <QString>

namespace zbornik {

// Gathers one resource PNG per size in kIconSizes into a single icon, each registered at its
// square size.
QIcon windowIcon()
{
    QIcon icon;
    for (const int size : kIconSizes)
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace zbornik
