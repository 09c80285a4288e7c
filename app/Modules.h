// SPDX-License-Identifier: MIT
// The program's modules and where they are found, in plain C++: the program itself (Launcher.cpp)
// looks for the window's module before any of Qt is loaded.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#ifndef ZBORNIK_MODULES_FROM_BIN
#error "ZBORNIK_MODULES_FROM_BIN: the module folder relative to the program's, from the build"
#endif

namespace zbornik {

// The window and all the program has besides --version: Launcher.cpp says why it is a module.
constexpr char kWindowModule[] = "zbornik-window.so";
// Runs the program as a main() would; `fontconfigReady` waits until fontconfig's configuration is
// read, and may be called more than once.
using WindowMain = int (*)(int argc, char **argv, void (*fontconfigReady)());
constexpr char kWindowMainSymbol[] = "zbornikWindowMain";

// The places a module is looked for, in order: beside the program, as in the build, then the
// library folder it is installed in, found relative to the program so that an unpacked tree uses
// its own. Both as a message names them, with no "..".
inline std::array<std::string, 2> modulePlaces(const std::string &programFolder, const std::string &file)
{
    const std::filesystem::path folder(programFolder);
    return {(folder / file).lexically_normal().string(),
            (folder / ZBORNIK_MODULES_FROM_BIN / file).lexically_normal().string()};
}

} // namespace zbornik
