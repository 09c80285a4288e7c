// SPDX-License-Identifier: MIT
#include "CommandLine.h"
#include "FolderLock.h"
#include "StartUp.h"
#include "Unit6.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char *argv[])
{
    // --help, --version and a refused argument end the run here, before a display is needed.
    if (const std::optional<int> status = zbornik::handleCommandLine(argc, argv))
        return *status;

    QApplication application(argc, argv);
    // Ties the window to its desktop entry, so the desktop shows the entry's name and icon for it.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZBORNIK_APP_ID));
    // The embedded copy of the installed icon: the same icon when run from the build tree.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/" ZBORNIK_APP_ID ".svg")));

    // One Zbornik per folder: a second one would overwrite the first one's files and copies.
    zbornik::FolderLock lock(QDir::currentPath());
    if (!zbornik::takeWorkingFolder(lock))
        return 1;
    TForm1 Form1;
    zbornik::finishInterruptedSave(Form1);
    zbornik::offerRecovery(Form1);
    Form1.show();
    return application.exec();
}
