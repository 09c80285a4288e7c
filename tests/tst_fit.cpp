// SPDX-License-Identifier: MIT
// The window on a screen smaller than it: ctest runs this on a 1920x1080 Xvfb screen under openbox,
// at Qt's scale factor 2 (a screen of 960x540) and 1. The window stands wholly on the screen and
// the status band's last line can be scrolled into view, every control where it was laid out.

#include "FitScreen.h"
#include "TextBox.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace zbornik;

class TestFit : public QObject, protected WindowFixture<>
{
    Q_OBJECT

private Q_SLOTS:
    void fittedFrame_data();
    void fittedFrame();
    void windowFitsTheScreen();
    void besideFrame_data();
    void besideFrame();
};

void TestFit::fittedFrame_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");

    // The window is laid out at 150, 11 with an outer size of 639 x 556.
    QTest::newRow("a large screen: as laid out") << QRect(0, 0, 1920, 1080) << QRect(150, 11, 639, 556);
    QTest::newRow("1366x768 with a panel at the top") << QRect(0, 28, 1366, 740) << QRect(150, 28, 639, 556);
    QTest::newRow("scale 2 on 1920x1080: 960x540") << QRect(0, 0, 960, 540) << QRect(150, 0, 639, 540);
    QTest::newRow("scale 1.5 on 1366x768: 910x512") << QRect(0, 0, 910, 512) << QRect(150, 0, 639, 512);
    QTest::newRow("narrow: moved left, then as wide as the screen")
        << QRect(0, 0, 600, 500) << QRect(0, 0, 600, 500);
    QTest::newRow("room for the width only if moved left")
        << QRect(0, 0, 700, 600) << QRect(61, 11, 639, 556);
    QTest::newRow("a second screen to the right") << QRect(1920, 0, 800, 500) << QRect(1920, 0, 639, 500);
}

void TestFit::fittedFrame()
{
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    QCOMPARE(zbornik::fittedFrame(QRect(150, 11, 639, 556), available), frame);
}

// The overview (1180 x 480) beside the main window (150, 11, 639 x 556), never over it where a
// side has room for it.
void TestFit::besideFrame_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("overMain");
    const QRect main(150, 11, 639, 556);
    QTest::newRow("2560x1440: beside it, whole")
        << main << QRect(0, 0, 2560, 1440) << QRect(797, 11, 1180, 480) << false;
    QTest::newRow("1920x1080: beside it, to the screen's edge")
        << main << QRect(0, 0, 1920, 1080) << QRect(797, 11, 1123, 480) << false;
    QTest::newRow("1366x768 with a panel: beside it, 569 wide")
        << QRect(150, 28, 639, 556) << QRect(0, 28, 1366, 740) << QRect(797, 28, 569, 480) << false;
    QTest::newRow("the main window at the right: to its left")
        << QRect(1200, 11, 639, 556) << QRect(0, 0, 1920, 1080) << QRect(12, 11, 1180, 480) << false;
    QTest::newRow("a low screen: as high as it, the top moved up")
        << QRect(150, 300, 639, 400) << QRect(0, 0, 1366, 600) << QRect(797, 120, 569, 480) << false;
    QTest::newRow("960x540: no side has room, over it and on the screen")
        << QRect(150, 0, 639, 540) << QRect(0, 0, 960, 540) << QRect(0, 0, 960, 480) << true;
}

void TestFit::besideFrame()
{
    QFETCH(QRect, main);
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    QFETCH(bool, overMain);
    const QRect beside = zbornik::besideFrame(main, QSize(1180, 480), available);
    QCOMPARE(beside, frame);
    QVERIFY(available.contains(beside));
    QCOMPARE(beside.intersects(main), overMain);
}

void TestFit::windowFitsTheScreen()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(setUpWindow());
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // More warnings than the band has lines: three of the lifelines and one of the game.
    form->setFieldText(Field::Edit1, "Ktor\xE9 mesto?");
    form->setFieldText(Field::Edit2, "a)Vied\xF2");
    form->setFieldText(Field::Edit3, "b)Budape\x9A\x9D");
    form->setFieldText(Field::Edit4, "c)Ko\x9Aice");
    form->CheckBox4->setChecked(true);
    form->RadioButton1->setChecked(true);
    for (Field percentage : {Field::Edit7, Field::Edit8, Field::Edit9, Field::Edit10})
        form->setFieldText(percentage, "30");

    const QRect available = form->screen()->availableGeometry();
    const QSize wanted = QSize(639, 556).boundedTo(available.size());
    // The window manager's frame first: until it is known the outer size is the inner one, and at
    // scale 1 that is already the wanted size, so the checks below would run on the window as it
    // was before the frame (they did, once, while another suite kept the machine busy).
    QTRY_VERIFY_WITH_TIMEOUT(form->frameGeometry().size() != form->geometry().size(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(form->frameGeometry().size(), wanted, 20000);
    QTRY_VERIFY2(available.contains(form->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(form->frameGeometry().x())
                                .arg(form->frameGeometry().y())
                                .arg(form->frameGeometry().width())
                                .arg(form->frameGeometry().height())));

    // The controls stand where they were laid out, in the scrolled client.
    auto *client = form->findChild<QWidget *>(QStringLiteral("ClientArea"));
    QCOMPARE(form->Button9->parentWidget(), client);
    QCOMPARE(form->Button9->pos(), QPoint(408, 432));
    QCOMPARE(form->Edit1->geometry(), QRect(7, 40, 561, 24));

    // The client is the window's own client area, whatever the screen: its content ends there.
    auto *area = form->findChild<QScrollArea *>(QStringLiteral("ClientScroll"));
    QVERIFY(area);
    const QSize frame = form->frameGeometry().size() - form->geometry().size();
    const QSize designedClient = QSize(639, 556) - frame - QSize(0, form->menuBar()->height());
    QTRY_COMPARE(client->minimumSize(), designedClient);
    const bool smallScreen = available.height() < 556 || available.width() < 639;
    if (!smallScreen) {
        // At the window's own size nothing scrolls.
        // The scroll bars and the band follow the window manager's last configure in events of
        // their own: waited for, not looked at once.
        QTRY_COMPARE(client->size(), designedClient);
        QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
        QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
    }

    // The band shows the lines the client has room for, its last one counting the rest; that last
    // line ends within the client.
    auto *band = form->findChild<QLabel *>(QStringLiteral("StripDetails"));
    const auto bandLines = [band] { return int(band->text().count(QLatin1Char('\n'))) + 1; };
    QTRY_COMPARE(bandLines(), std::clamp((designedClient.height() - band->y()) / 14, 1, 4));
    const int lines = bandLines();
    QVERIFY2(band->text().section(QLatin1Char('\n'), -1).endsWith(QStringLiteral(" dalsie")),
             qPrintable(band->text()));
    const QRect lastLine(band->x(), band->y() + (lines - 1) * 14, band->width(), 14);
    QVERIFY(lastLine.bottom() < designedClient.height());
    const auto inView = [&] {
        const QRect shown(client->mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
        // Top to bottom, from where its text begins: a line wider than the window scrolls sideways.
        return shown.top() <= lastLine.top() && shown.bottom() >= lastLine.bottom() &&
               shown.left() <= lastLine.left();
    };
    if (QTest::currentTestFailed())
        return;
    // At scale 2 the window is shorter than its content: the last line is out of view at first.
    if (smallScreen)
        QVERIFY(!inView());

    // As the operator drags the scroll bars to the band.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
    QTRY_VERIFY(inView());

    // A picture of the whole screen to look at.
    const QString shots = qEnvironmentVariable("ZBORNIK_SHOTS");
    if (!shots.isEmpty()) {
        QTest::qWait(300);
        QDir().mkpath(shots);
        const QString name = QStringLiteral("window-scale-%1.png").arg(form->screen()->devicePixelRatio());
        QVERIFY(form->screen()->grabWindow(0).save(QDir(shots).filePath(name)));
    }
}

QTEST_MAIN(TestFit)
#include "tst_fit.moc"
