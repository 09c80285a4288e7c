// SPDX-License-Identifier: MIT
#include "FitScreen.h"

#include <QScrollArea>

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
