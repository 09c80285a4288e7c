// SPDX-License-Identifier: MIT
#include "WindowIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

namespace zbornik {

QIcon windowIcon()
{
    QIcon icon;
    // The sizes app/CMakeLists.txt draws, each as size x size RGBA bytes.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QResource pixels(QStringLiteral(":/icons/%1.rgba").arg(size));
        if (pixels.size() != qint64(size) * size * 4 ||
            pixels.compressionAlgorithm() != QResource::NoCompression)
            continue;
        icon.addPixmap(QPixmap::fromImage(QImage(pixels.data(), size, size, QImage::Format_RGBA8888)));
    }
    return icon;
}

} // namespace zbornik
