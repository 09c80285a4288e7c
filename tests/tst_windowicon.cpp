// SPDX-License-Identifier: MIT
// The window's icon, drawn at build time, against the desktop's SVG icon drawn here by Qt's own
// SVG renderer: the same picture at every size, so the window and the menu show one icon.

#include "WindowIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>
#include <QSvgRenderer>
#include <QTest>

#include <cmath>

class WindowIconTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsTheSvg_data();
    void sameAsTheSvg();
    void smallSizesFirst();
    void everySizeOnceDrawn();
};

void WindowIconTest::sameAsTheSvg_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d x %d", size, size) << size;
}

void WindowIconTest::sameAsTheSvg()
{
    QFETCH(int, size);
    const QIcon icon = zbornik::windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage png = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(png.size(), QSize(size, size));
    // Held in the form the window system takes, so that making the window converts nothing.
    QCOMPARE(png.format(), QImage::Format_ARGB32);

    QSvgRenderer svg(QStringLiteral(ZBORNIK_ICON_SVG));
    QVERIFY(svg.isValid());
    QImage drawn(size, size, QImage::Format_ARGB32);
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

void WindowIconTest::smallSizesFirst()
{
    const QList<QSize> first = zbornik::windowIcon(zbornik::kFirstIconSize).availableSizes();
    QCOMPARE(first, (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}}));
    // Each small size is the full icon's own picture, not a scaled one.
    const QIcon full = zbornik::windowIcon();
    for (const QSize &size : first)
        QCOMPARE(zbornik::windowIcon(zbornik::kFirstIconSize).pixmap(size).toImage(),
                 full.pixmap(size).toImage());
}

namespace {

// Notes how many sizes the application's icon had when the window was first drawn.
class Drawn : public QRasterWindow
{
public:
    int sizesAtFirstPaint = -1;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (sizesAtFirstPaint < 0)
            sizesAtFirstPaint = int(QGuiApplication::windowIcon().availableSizes().size());
    }
};

} // namespace

void WindowIconTest::everySizeOnceDrawn()
{
    QGuiApplication::setWindowIcon(zbornik::windowIcon(zbornik::kFirstIconSize));
    Drawn window;
    window.resize(200, 100);
    zbornik::completeIconOnceDrawn(&window);
    // Not before the window is drawn.
    QCoreApplication::processEvents();
    QCOMPARE(QGuiApplication::windowIcon().availableSizes().size(), 5);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(QGuiApplication::windowIcon().availableSizes().size(), 8);
    QCOMPARE(window.icon().availableSizes().size(), 8);
    // The drawing went first, with the small sizes only.
    QCOMPARE(window.sizesAtFirstPaint, 5);
}

QTEST_MAIN(WindowIconTest)
#include "tst_windowicon.moc"
