// SPDX-License-Identifier: MIT
#include "CommandLine.h"
#include "FolderLock.h"
#include "QtTranslations.h"
#include "StartUp.h"
#include "Unit6.h"
#include "WindowIcon.h"

#include <QApplication>
#include <QDir>

#include <future>

int main(int argc, char *argv[])
{
    // --help, --version and a refused argument end the run here, before a display is needed.
    if (const std::optional<int> status = zbornik::handleCommandLine(argc, argv))
        return *status;

    QApplication application(argc, argv);
    zbornik::installQtTranslations(application);
    // Ties the window to its desktop entry, so the desktop shows the entry's name and icon for it.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZBORNIK_APP_ID));
    // The installed icon, drawn at build time: the same icon when run from the build tree.
    QApplication::setWindowIcon(zbornik::windowIcon());

    // One Zbornik per folder: a second one would overwrite the first one's files and copies.
    zbornik::FolderLock lock(QDir::currentPath());
    // Taking it waits for the disk (the lock file is synced): the window is built meanwhile and
    // shown only once the lock is held.
    std::future<zbornik::FolderLock::Result> taken =
        std::async(std::launch::async, [&lock] { return lock.take(); });
    TForm1 Form1;
    if (!zbornik::workingFolderTaken(taken.get()))
        return 1;
    zbornik::finishInterruptedSave(Form1);
    zbornik::offerRecovery(Form1);
    Form1.show();
    return application.exec();
}
