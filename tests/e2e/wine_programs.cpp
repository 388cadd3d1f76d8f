/*
 * Builds the command that starts a program, with wine in front when the path ends in .exe. Wine
 * and the folder of Windows programs are looked up afresh on each call.
 */
#include "wine_programs.h"

#include "child_process.h"

#include <cstdlib>
#include <stdexcept>

namespace e2e {

bool isWindowsProgram(const std::string& path) {
    const std::string suffix = ".exe";
    // The path must be longer than the suffix, so a bare ".exe" is refused and the subtraction
    // below cannot wrap around.
    return path.size() > suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string wineExecutable() {
    // Debian installs wine64 only as /usr/lib/wine/wine64; its "wine" starts it.
    const std::string wine64 = findProgram("wine64");
    return wine64.empty() ? findProgram("wine") : wine64;
}

std::vector<std::string> commandFor(const std::string& path) {
    if (!isWindowsProgram(path)) {
        return {path};
    }
    const std::string wine = wineExecutable();
    if (wine.empty()) {
        throw std::runtime_error("wine is not installed (Debian packages wine and wine64)");
    }
    return {wine, path};
}

std::string windowsProgram(const std::string& name) {
    const char* folder = std::getenv("EMBER_WINE_PROGRAMS");
    // A variable set to nothing counts as unset.
    if (folder == nullptr || *folder == '\0') {
        return "";
    }
    return std::string(folder) + "/" + name + ".exe";
}

}  // namespace e2e
