// SPDX-License-Identifier: MIT
#include "AppData.h"
#include "CommandLine.h"
#include "FolderLock.h"
#include "QtTranslations.h"
#include "StartUp.h"
#include "Unit6.h"
#include "WindowIcon.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

#ifndef ZBORNIK_VERSION
#define ZBORNIK_VERSION "unknown"
#endif

int main(int argc, char *argv[])
{
    // The plain --version needs nothing of Qt: no core application, no parser.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("zbornik " ZBORNIK_VERSION "\n", stdout);
        return 0;
    }
    // --help, a listing and a refused argument end the run here, before a display is needed.
    if (const std::optional<int> status = zbornik::handleCommandLine(argc, argv))
        return *status;

    QApplication application(argc, argv);
    zbornik::installQtTranslations(application);
    // Ties the window to its desktop entry, so the desktop shows the entry's name and icon for it.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZBORNIK_APP_ID));
    // The installed icon, so that the window shows it when run from the build tree too.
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
