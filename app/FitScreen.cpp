// SPDX-License-Identifier: MIT
#include "FitScreen.h"

#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace zbornik {

QRect fittedFrame(const QRect &designed, const QRect &available)
{
    const QSize size = designed.size().boundedTo(available.size());
    const int left =
        qBound(available.left(), designed.left(), available.left() + available.width() - size.width());
    const int top =
        qBound(available.top(), designed.top(), available.top() + available.height() - size.height());
    return QRect(QPoint(left, top), size);
}

namespace {

class Placer : public QObject
{
public:
    Placer(QWidget *window, const QRect &designed) : QObject(window), window_(window), designed_(designed)
    {
        place();
        // The window manager tells of its frame when it likes, and Qt passes no event on for it:
        // look again for a while. With no window manager there is no frame, and nothing changes.
        connect(&look_, &QTimer::timeout, this, [this] {
            if (frame() != placedWith_)
                place();
            if (!placedWith_.isNull() || ++looks_ >= kLooks)
                deleteLater();
        });
        look_.start(kLookMs);
    }

private:
    static constexpr int kLookMs = 50;
    static constexpr int kLooks = 60;

    QSize frame() const
    {
        return (window_->frameGeometry().size() - window_->geometry().size()).expandedTo({0, 0});
    }

    void place()
    {
        placedWith_ = frame();
        QRect outer = designed_;
        if (const QScreen *screen = window_->screen())
            outer = fittedFrame(outer, screen->availableGeometry());
        window_->resize(outer.size() - placedWith_);
        window_->move(outer.topLeft());
    }

    QWidget *window_;
    QRect designed_;
    QSize placedWith_;
    QTimer look_;
    int looks_ = 0;
};

} // namespace

void placeOnScreen(QWidget *window, const QRect &designed)
{
    new Placer(window, designed);
}

QScrollArea *scrollingClient(QWidget *client)
{
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("ClientScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // Tab goes from control to control as before; the area itself is no stop on the way.
    area->setFocusPolicy(Qt::NoFocus);
    // The window's own colour behind the controls, as without the scroll area.
    area->setBackgroundRole(QPalette::Window);
    area->viewport()->setBackgroundRole(QPalette::Window);
    area->setWidget(client);
    return area;
}

void clientComplete(QWidget *client)
{
    // Every control within reach, the status band's last line included; hidden ones take no room.
    const QRect controls = client->childrenRect();
    client->setMinimumSize(controls.right() + 1, controls.bottom() + 1);
}

} // namespace zbornik
