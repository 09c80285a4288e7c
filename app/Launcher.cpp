// SPDX-License-Identifier: MIT
// The program as started. It holds only --version and the loading of the window's module, and
// links only the C and C++ libraries and fontconfig: --version then loads nothing of Qt, and
// fontconfig reads its configuration (some sixty files, 5 to 10 ms) on a thread while the dynamic
// loader binds Qt for the window on this one. Linked into the program, that binding would come
// before main() and nothing could run beside it.

#include "Modules.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#ifndef ZBORNIK_VERSION
#define ZBORNIK_VERSION "unknown"
#endif

namespace {

// Never destroyed: a run that ends by exit() while it still reads must not end in
// std::terminate.
std::thread *fontconfigReading = nullptr;

void fontconfigReady()
{
    if (fontconfigReading && fontconfigReading->joinable())
        fontconfigReading->join();
}

// The folder of the program file itself, wherever it was started from.
std::string programFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || std::size_t(length) >= path.size())
        return std::string();
    path.resize(std::size_t(length));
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
        return {nullptr, std::string("the program's own path cannot be read: ") + std::strerror(errno)};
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
    fontconfigReading = new std::thread([] { FcInit(); });
    const Loaded window = loadWindow();
    if (!window.run) {
        fontconfigReady();
        std::fprintf(stderr, "zbornik: the window's module %s cannot be loaded: %s\n", zbornik::kWindowModule,
                     window.problem.c_str());
        return 1;
    }
    const int status = window.run(argc, argv, fontconfigReady);
    fontconfigReady();
    return status;
}
