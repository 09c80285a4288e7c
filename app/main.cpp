// SPDX-License-Identifier: MIT
#include "AppData.h"
#include "CommandLine.h"
#include "FolderLock.h"
#include "QtTranslations.h"
#include "StartUp.h"
#include "Unit6.h"
#include "WindowIcon.h"

#include <QApplication>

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

    // One Zbornik per folder: a second one would overwrite the first one's files and copies. The
    // lock is one system call, taken before the window is built.
    zbornik::FolderLock lock(zbornik::currentFolder());
    if (!zbornik::takeWorkingFolder(lock))
        return 1;
    TForm1 Form1;
    zbornik::finishInterruptedSave(Form1);
    zbornik::offerRecovery(Form1);
    Form1.show();
    return application.exec();
}
