// SPDX-License-Identifier: MIT
#include "WindowIcon.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace zbornik {

QIcon windowIcon()
{
    QIcon icon;
    // The sizes app/CMakeLists.txt draws.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Told the format and kept from guessing it: guessing asks every image plugin first.
        QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace zbornik
