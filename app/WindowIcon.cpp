// SPDX-License-Identifier: MIT
#include "WindowIcon.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace zbornik {

QIcon windowIcon(int largest)
{
    QIcon icon;
    // The sizes app/CMakeLists.txt draws, each as size x size ARGB words.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        if (size > largest)
            break;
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

namespace {

// Waits for the window's first exposure. The drawing that answers it happens while the exposure
// is handled, so the icon is sent from the event loop's next turn, after the window is drawn.
class CompleteIcon : public QObject
{
public:
    explicit CompleteIcon(QWindow *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qGuiApp, [] { QGuiApplication::setWindowIcon(windowIcon()); });
            deleteLater();
        }
        return false;
    }
};

} // namespace

void completeIconOnceDrawn(QWindow *window)
{
    if (window)
        new CompleteIcon(window);
}

} // namespace zbornik
