// SPDX-License-Identifier: MIT
// The program as started. It holds only --version and the loading of the window's module, and
// links only the C and C++ libraries and fontconfig: --version then loads nothing of Qt, and at the
// window's plain start fontconfig reads its configuration (some sixty files, 5 to 10 ms) on a
// thread while the dynamic loader binds Qt for the window on this one. Linked into the program, that binding
// would come before main() and nothing could run beside it.

#include "Modules.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef ZBORNIK_VERSION
#define ZBORNIK_VERSION "unknown"
#endif

namespace {

pthread_t fontconfigThread;
bool fontconfigReading = false;
// The processors this process may run on, when the reading thread was kept off one of them.
cpu_set_t allowedProcessors;
bool keptOff = false;

// fontconfig's configuration read on a thread of its own, kept off this thread's processor: a new
// thread often starts on its maker's processor and shares it until the scheduler moves one of
// them, milliseconds later, and the two then take as long as one after the other. Should no thread
// start, Qt reads the configuration itself when it first needs it.
void startReadingFontconfig()
{
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return;
    const int current = ::sched_getcpu();
    if (current >= 0 && ::sched_getaffinity(0, sizeof allowedProcessors, &allowedProcessors) == 0 &&
        CPU_ISSET(current, &allowedProcessors) && CPU_COUNT(&allowedProcessors) > 1) {
        cpu_set_t others = allowedProcessors;
        CPU_CLR(current, &others);
        keptOff = ::pthread_attr_setaffinity_np(&attributes, sizeof others, &others) == 0;
    }
    const auto read = [](void *) -> void * {
        FcInit();
        return nullptr;
    };
    fontconfigReading = ::pthread_create(&fontconfigThread, &attributes, read, nullptr) == 0;
    ::pthread_attr_destroy(&attributes);
}

void fontconfigReady()
{
    if (!fontconfigReading)
        return;
    fontconfigReading = false;
    // Only a thread that still runs is widened: the call on one that has ended would set this one.
    if (::pthread_tryjoin_np(fontconfigThread, nullptr) != EBUSY)
        return;
    // This thread only waits from here on: its processor is free for the reading too.
    if (keptOff)
        ::pthread_setaffinity_np(fontconfigThread, sizeof allowedProcessors, &allowedProcessors);
    ::pthread_join(fontconfigThread, nullptr);
}

// The folder of the program file itself, wherever it was started from and through whatever link:
// as the kernel names it in /proc, or, where there is no /proc, the path the program was started
// by, resolved.
std::string programFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length > 0 && std::size_t(length) < path.size()) {
        path.resize(std::size_t(length));
    } else {
        const auto started = reinterpret_cast<const char *>(::getauxval(AT_EXECFN));
        char *resolved = started ? ::realpath(started, nullptr) : nullptr;
        if (!resolved)
            return std::string();
        path = resolved;
        std::free(resolved);
    }
    return path.substr(0, path.rfind('/'));
}

struct Loaded
{
    zbornik::WindowMain run = nullptr;
    std::string problem;
};

// The first module there is the one: should it not load, its reason is the one to give.
Loaded loadWindow()
{
    const std::string folder = programFolder();
    if (folder.empty())
        return {nullptr,
                std::string("the program's own path cannot be found (neither in /proc/self/exe nor from "
                            "the path it was started by): ") +
                    std::strerror(errno)};
    std::string looked;
    for (const std::string &place : zbornik::modulePlaces(folder, zbornik::kWindowModule)) {
        if (::access(place.c_str(), F_OK) != 0) {
            looked += (looked.empty() ? "" : ", nor in ") + place;
            continue;
        }
        // Lazy binding, as the dynamic loader binds a program's own libraries: what the window
        // never calls is never looked up.
        void *module = ::dlopen(place.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module)
            return {nullptr, ::dlerror()};
        void *entry = ::dlsym(module, zbornik::kWindowMainSymbol);
        if (!entry)
            return {nullptr, ::dlerror()};
        return {reinterpret_cast<zbornik::WindowMain>(entry), std::string()};
    }
    return {nullptr, "it is not in " + looked};
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("zbornik " ZBORNIK_VERSION "\n", stdout);
        return 0;
    }
    // The window's start, as the desktop entry runs it. Every other command line (--help, a
    // listing, Qt's options) is the module's to read, and Qt reads fontconfig when it needs it.
    if (argc <= 1)
        startReadingFontconfig();
    const Loaded window = loadWindow();
    if (!window.run) {
        std::fprintf(stderr, "zbornik: the window's module %s cannot be loaded: %s\n", zbornik::kWindowModule,
                     window.problem.c_str());
        fontconfigReady();
        return 1;
    }
    const int status = window.run(argc, argv, fontconfigReady);
    fontconfigReady();
    return status;
}
