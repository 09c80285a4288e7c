// SPDX-License-Identifier: MIT
// The window's module: the program (Launcher.cpp) loads it and runs zbornikWindowMain.
#include "AppData.h"
#include "CommandLine.h"
#include "DeferredIconStyle.h"
#include "FolderLock.h"
#include "Modules.h"
#include "QtTranslations.h"
#include "StartUp.h"
#include "Unit6.h"
#include "WindowIcon.h"

#include <QApplication>
#include <QDBusConnection>

#include <thread>
#include <type_traits>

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

extern "C" Q_DECL_EXPORT int zbornikWindowMain(int argc, char *argv[], void (*fontconfigReady)())
{
    static_assert(std::is_same_v<decltype(&zbornikWindowMain), zbornik::WindowMain>);
    // --help, --version and a refused argument end the run here, before a display is needed.
    if (const std::optional<int> status = zbornik::handleCommandLine(argc, argv))
        return *status;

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
    // At the plain start the program has had fontconfig read its configuration since it started;
    // the window's fonts need it now.
    fontconfigReady();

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
