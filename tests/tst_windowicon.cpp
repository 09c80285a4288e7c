// SPDX-License-Identifier: MIT
// The window's icon, drawn at build time, against the desktop's SVG icon drawn here by Qt's own
// SVG renderer: the same picture at every size, so the window and the menu show one icon.

#include "WindowIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <cmath>

class WindowIconTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsTheSvg_data();
    void sameAsTheSvg();
    void everySizeItsOwn();
};

void WindowIconTest::sameAsTheSvg_data()
{
    QTest::addColumn<int>("size");
    for (const int size : zbornik::kIconSizes)
        QTest::addRow("%d x %d", size, size) << size;
}

void WindowIconTest::sameAsTheSvg()
{
    QFETCH(int, size);
    const QIcon icon = zbornik::windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage png = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(png.size(), QSize(size, size));

    QSvgRenderer svg(QStringLiteral(ZBORNIK_ICON_SVG));
    QVERIFY(svg.isValid());
    QImage drawn(size, size, png.format());
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();

    // Two renderers smooth edges each their own way: a pixel may differ a little, the picture not.
    double sum = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb a = png.pixel(x, y), b = drawn.pixel(x, y);
            for (int d :
                 {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)})
                sum += double(d) * d;
        }
    }
    const double rms = std::sqrt(sum / (4.0 * size * size)) / 255;
    QVERIFY2(rms < 0.08, qPrintable(QStringLiteral("root mean square difference %1").arg(rms)));
}

// Each size the desktop may ask for is a picture of its own, not another one scaled.
void WindowIconTest::everySizeItsOwn()
{
    QList<QSize> sizes;
    for (const int size : zbornik::kIconSizes)
        sizes << QSize(size, size);
    QCOMPARE(zbornik::windowIcon().availableSizes(), sizes);
}

QTEST_MAIN(WindowIconTest)
#include "tst_windowicon.moc"
