// SPDX-License-Identifier: MIT
// The menu bar made under the program's style reads no image and loads no image plugin; its arrow,
// once painted, is the style's own; and the application's palette stays what Qt chose.

#include "DeferredIconStyle.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPalette>
#include <QTest>

namespace {

// Whether any of Qt's image-format plugins is loaded into this process.
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains("/imageformats/");
}

} // namespace

class DeferredIconsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuBarLoadsNoImagePlugin();
};

void DeferredIconsTest::menuBarLoadsNoImagePlugin()
{
    const QPalette before = QApplication::palette();
    const QString styleName = QApplication::style()->name();
    zbornik::deferStyleIcons();
    QCOMPARE(QApplication::palette(), before);
    auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
    QVERIFY(style);
    QCOMPARE(style->baseStyle()->name(), styleName);

    QVERIFY(!imagePluginLoaded());
    QMenuBar bar;
    bar.addAction(QStringLiteral("Save"));
    bar.resize(300, 30);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QVERIFY2(!imagePluginLoaded(), "the menu bar loaded an image plugin");

    // Painted, the arrow is the picture the wrapped style gives.
    const QIcon deferred = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QImage drawn = deferred.pixmap(QSize(16, 16)).toImage();
    QVERIFY(imagePluginLoaded());
    const QIcon own = style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QVERIFY(!drawn.isNull());
    QCOMPARE(drawn, own.pixmap(QSize(16, 16)).toImage());
    QCOMPARE(deferred.actualSize(QSize(16, 16)), own.actualSize(QSize(16, 16)));
    // On a screen that scales, the same pixels at the same ratio.
    for (const qreal scale : {1.5, 2.0}) {
        const QPixmap a = deferred.pixmap(QSize(16, 16), scale), b = own.pixmap(QSize(16, 16), scale);
        QCOMPARE(a.size(), b.size());
        QCOMPARE(a.devicePixelRatio(), b.devicePixelRatio());
        QCOMPARE(a.toImage(), b.toImage());
    }
    QCOMPARE(style->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).pixmap(QSize(16, 16)).toImage(),
             style->baseStyle()
                 ->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton)
                 .pixmap(QSize(16, 16))
                 .toImage());
}

QTEST_MAIN(DeferredIconsTest)
#include "tst_deferredicons.moc"
