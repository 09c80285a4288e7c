// SPDX-License-Identifier: MIT
// The window in a fresh current folder with fake dialogs, made anew for every test function, so
// that one failed test cannot leave anything behind for the next.
#pragma once

#include "AcceptQuestion.h"
#include "FakeDialogs.h"
#include "TestFiles.h"
#include "Unit6.h"

#include <memory>
#include <QApplication>
#include <QTest>

template <typename TestDialogs = FakeDialogs> class WindowFixture
{
protected:
    // From init(): QVERIFY(setUpWindow()).
    [[nodiscard]] bool setUpWindow()
    {
        tearDownWindow();
        dir = std::make_unique<testfiles::ScratchCurrentDir>();
        if (!dir->isValid())
            return false;
        dialogs = std::make_unique<TestDialogs>();
        form = std::make_unique<TForm1>();
        form->show();
        return true;
    }

    // For tests of real keys: the window shown and active, so the keys reach it.
    // From init(): QVERIFY(setUpWindow() && activateWindow()).
    [[nodiscard]] bool activateWindow()
    {
        QApplication::setActiveWindow(form.get());
        return QTest::qWaitForWindowActive(form.get());
    }

    // From cleanup(): the window first, as it may still use the dialogs and the folder.
    void tearDownWindow()
    {
        form.reset();
        dialogs.reset();
        dir.reset();
    }

    QString path(const QString &name) const { return dir->filePath(name); }

    std::unique_ptr<testfiles::ScratchCurrentDir> dir;
    std::unique_ptr<TestDialogs> dialogs;
    std::unique_ptr<TForm1> form;
};
