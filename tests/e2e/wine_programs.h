#pragma once

// The Windows build's programs, run under wine on the same private X server: wine gives each
// program an ordinary X window with its title, so the harness drives it as it drives a Linux
// build. The tests find the .exe files through the environment variable EMBER_WINE_PROGRAMS (the
// folder that holds them); wine itself takes WINEPREFIX and WINEDEBUG from the environment too.

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// A wine prefix is made on a program's first start, which takes up to a minute.
constexpr std::chrono::milliseconds kWineStartTimeout{60000};

// True for a Windows program (a path ending in ".exe").
bool isWindowsProgram(const std::string& path);

// The wine that runs 64-bit programs; empty when wine is not installed.
std::string wineExecutable();

// The command that runs the program at path: the program itself, or wine with it.
std::vector<std::string> commandFor(const std::string& path);

// The path of the Windows build of program `name` ("emberloom"); empty when EMBER_WINE_PROGRAMS
// is not set.
std::string windowsProgram(const std::string& name);

}  // namespace e2e
