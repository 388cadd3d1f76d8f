#pragma once

// Wine keeps one desktop process per prefix (explorer.exe /desktop). The first program that needs
// it starts it, with that program's environment, and it stays a few seconds after the last
// program on it has ended. Every program started meanwhile shares it, and with it the X display
// it was started on: a program on another display (or on none, when wineboot or a unit test run
// without one started the desktop) gets no screen there, freeglut's CreateDC fails and nothing is
// drawn. So a program is started only once no desktop of another display is left.

#include <chrono>
#include <string>

namespace e2e {

// Wine's desktop process outlives its last program by a few seconds.
constexpr std::chrono::milliseconds kWineDesktopTimeout{30000};

// Waits until no desktop process of the current prefix (WINEPREFIX, or ~/.wine) runs on an X
// display other than `display`. Throws std::runtime_error, naming the process, once timeout has
// passed.
void waitForWineDesktopOf(const std::string& display, std::chrono::milliseconds timeout);

// "wine's desktop process (pid N, DISPLAY :M) is up" for a desktop of the current prefix on a
// display other than `display`; empty when there is none.
std::string wineDesktopElsewhere(const std::string& display);

}  // namespace e2e
