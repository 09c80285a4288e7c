// SPDX-License-Identifier: MIT
#include "WindowIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

#include <utility>

namespace zbornik {

QIcon windowIcon()
{
    QIcon icon;
    // The sizes app/CMakeLists.txt draws, each as size x size ARGB words.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QResource pixels(QStringLiteral(":/icons/%1.argb").arg(size));
        if (pixels.size() != qint64(size) * size * 4 ||
            pixels.compressionAlgorithm() != QResource::NoCompression)
            continue;
        // Kept as they are, where the program holds them: the window system takes its icon as
        // unpremultiplied ARGB, and any other form would be converted here and back when the window
        // is made (2 ms for the eight sizes).
        QImage image(pixels.data(), size, size, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(std::move(image), Qt::NoFormatConversion));
    }
    return icon;
}

} // namespace zbornik
