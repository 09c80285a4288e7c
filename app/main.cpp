// SPDX-License-Identifier: MIT
#include "CommandLine.h"
#include "QtTranslations.h"
#include "StartUp.h"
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
    QString place; // the set's folder or file, when one is named
    if (const std::optional<int> status = zbornik::handleCommandLine(argc, argv, &place))
        return *status;

    QApplication application(argc, argv);
    zbornik::installQtTranslations(application);
    // Ties the window to its desktop entry, so the desktop shows the entry's name and icon for it.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZBORNIK_APP_ID));
    // The installed icon, so that the window shows it when run from the build tree too.
    QApplication::setWindowIcon(zbornik::windowIcon());

    const zbornik::Run run = zbornik::startUp(place);
    if (!run.window)
        return 1;
    return application.exec();
}
