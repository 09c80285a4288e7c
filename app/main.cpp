// SPDX-License-Identifier: MIT
#include "AppData.h"
#include "CommandLine.h"
#include "DeferredIconStyle.h"
#include "FolderLock.h"
#include "QtTranslations.h"
#include "StartUp.h"
#include "Unit6.h"
#include "WindowIcon.h"

#include <QApplication>
#include <QDBusConnection>

#include <fontconfig/fontconfig.h>
#include <thread>

namespace {

// Work the window's first caption waits for that needs nothing of the window, done on a thread of
// its own while the main thread is busy with something else.
class Beforehand
{
public:
    explicit Beforehand(void (*work)()) : thread_(work) {}
    ~Beforehand() { done(); }
    Beforehand(const Beforehand &) = delete;
    Beforehand &operator=(const Beforehand &) = delete;

    void done()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

} // namespace

int main(int argc, char *argv[])
{
    // --help, --version and a refused argument end the run here, before a display is needed.
    if (const std::optional<int> status = zbornik::handleCommandLine(argc, argv))
        return *status;

    // fontconfig reads its configuration, some sixty files and as many caches, when the first font
    // is looked for: about 5 ms, read here while the application connects to the display.
    Beforehand fonts([] { FcInit(); });
    QApplication application(argc, argv);
    // The first caption set asks Qt's accessibility bridge, which connects to the session bus:
    // a round trip, or where there is no bus a failed attempt to start one. Connected here, it is
    // done while the window's fonts load.
    Beforehand bus([] { QDBusConnection::sessionBus(); });
    zbornik::deferStyleIcons();
    zbornik::installQtTranslations(application);
    // Ties the window to its desktop entry, so the desktop shows the entry's name and icon for it.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZBORNIK_APP_ID));
    // The installed icon, drawn at build time: the same icon when run from the build tree. The
    // sizes a title bar shows come with the window, the larger ones once it is drawn.
    QApplication::setWindowIcon(zbornik::windowIcon(zbornik::kFirstIconSize));
    fonts.done();

    // One Zbornik per folder: a second one would overwrite the first one's files and copies. The
    // lock is one system call, taken before the window is built.
    zbornik::FolderLock lock(zbornik::currentFolder());
    if (!zbornik::takeWorkingFolder(lock))
        return 1;
    TForm1 Form1;
    bus.done();
    zbornik::finishInterruptedSave(Form1);
    zbornik::offerRecovery(Form1);
    Form1.show();
    zbornik::completeIconOnceDrawn(Form1.windowHandle());
    return application.exec();
}
