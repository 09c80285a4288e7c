// SPDX-License-Identifier: MIT
#include "FitScreen.h"

#include <algorithm>

#include <QMainWindow>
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

QRect besideFrame(const QRect &main, const QSize &wanted, const QRect &available, int gap)
{
    const int rightRoom = available.left() + available.width() - (main.left() + main.width() + gap);
    const int leftRoom = main.left() - gap - available.left();
    const bool right = rightRoom >= wanted.width() || rightRoom >= leftRoom;
    const int room = right ? rightRoom : leftRoom;
    if (room < kMinBeside)
        return fittedFrame(QRect(QPoint(main.left() + main.width() + gap, main.top()), wanted), available);
    const QSize size(std::min(wanted.width(), room), std::min(wanted.height(), available.height()));
    const int left = right ? main.left() + main.width() + gap : main.left() - gap - size.width();
    const int top = qBound(available.top(), main.top(), available.top() + available.height() - size.height());
    return QRect(QPoint(left, top), size);
}

namespace {

// The client area the window was laid out for: its outer size without the frame and the menu
// bar. The content is exactly that, so that it scrolls only when the screen is smaller.
void fitClient(QWidget *window, QSize outer, QSize frame)
{
    auto *main = qobject_cast<QMainWindow *>(window);
    auto *area = main ? qobject_cast<QScrollArea *>(main->centralWidget()) : nullptr;
    if (!area || !area->widget())
        return;
    const int menu = main->menuWidget() ? main->menuWidget()->sizeHint().height() : 0;
    area->widget()->setMinimumSize((outer - frame - QSize(0, menu)).expandedTo({0, 0}));
}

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
        fitClient(window_, designed_.size(), placedWith_);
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

void clientComplete(QWidget *client, const QSize &outerSize)
{
    // Until the window manager's frame is known, the window has none.
    fitClient(client->window(), outerSize, QSize());
}

} // namespace zbornik
