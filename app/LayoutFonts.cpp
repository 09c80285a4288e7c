// SPDX-License-Identifier: MIT
#include "LayoutFonts.h"

#include <iterator>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace zbornik {

namespace {

// The layout was drawn for MS Sans Serif; where it is missing, a face of the same widths keeps
// every caption clear of its neighbour. The first of them the system has is found once in its list
// of faces: asked for by name, a missing face costs Qt a search of its fallbacks first.
QString layoutFamily()
{
    const QString faces[] = {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                             QStringLiteral("Arimo"), QStringLiteral("Arial"), QStringLiteral("Helvetica")};
    const QStringList installed = QFontDatabase::families();
    for (const QString &face : faces) {
        if (installed.contains(face, Qt::CaseInsensitive))
            return face;
    }
    // None by that name (an alias, a face of several foundries): Qt substitutes as it can.
    QFont::insertSubstitutions(faces[0], QStringList(std::begin(faces) + 1, std::end(faces)));
    return faces[0];
}

} // namespace

QFont fontFor(Role role)
{
    static const QString family = layoutFamily();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    switch (role) {
    case Role::Window: font.setPixelSize(11); break;
    case Role::Prompt:
        font.setPixelSize(16);
        font.setBold(true);
        break;
    case Role::Small: font.setPixelSize(13); break;
    case Role::Count:
        font.setPixelSize(13);
        font.setBold(true);
        break;
    case Role::Big: font.setPixelSize(16); break;
    case Role::BigBold:
        font.setPixelSize(16);
        font.setBold(true);
        break;
    case Role::Button:
        font.setPixelSize(23);
        font.setBold(true);
        break;
    }
    return font;
}

void setTextColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace zbornik
