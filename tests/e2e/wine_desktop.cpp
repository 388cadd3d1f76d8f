/*
 * Scans /proc for wine's desktop processes and can block until none of the current prefix is left
 * on another display. The command line picks out a desktop, and its environment gives the prefix
 * and display to compare with this program's own prefix and the caller's display. The waiting
 * function alternates a scan with a wait on the one process found, until a scan finds none or the
 * time is up. The other entry point scans once and describes the result. Nothing is remembered
 * between calls.
 */
#include "wine_desktop.h"

#include "file_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace e2e {

namespace {

namespace fs = std::filesystem;

// A process's environment, as NAME=value entries split at their NULs.
std::map<std::string, std::string> environmentOf(const fs::path& process) {
    // The split is at the first '=', so A=b=c gives A the value b=c. An entry without '=' is
    // dropped, and a last entry without its closing NUL still counts.
    std::map<std::string, std::string> variables;
    const std::string text = readFile(process / "environ");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string entry = text.substr(start, end - start);
        const size_t equals = entry.find('=');
        if (equals != std::string::npos) {
            variables[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
        start = end + 1;
    }
    return variables;
}

// Wine's prefix: WINEPREFIX, or ~/.wine without it.
std::string prefixFrom(const std::string& winePrefix, const std::string& home) {
    // Used for our own environment and for a scanned process's alike, so both sides of the
    // comparison get the same default: HOME=/home/u alone gives /home/u/.wine.
    return !winePrefix.empty() ? winePrefix : home.empty() ? "" : home + "/.wine";
}

std::string valueIn(const std::map<std::string, std::string>& environment,
                    const std::string& name) {
    auto it = environment.find(name);
    return it != environment.end() ? it->second : "";
}

std::string ownVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The prefix that the wine this program starts uses.
std::string ownPrefix() {
    return prefixFrom(ownVariable("WINEPREFIX"), ownVariable("HOME"));
}

// The arguments in cmdline are separated by NULs, not spaces, so the two parts are searched for
// one by one. Lower case makes Explorer.exe match as well.
bool isWineDesktop(const fs::path& process) {
    std::string command = readFile(process / "cmdline");
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return command.find("explorer.exe") != std::string::npos &&
           command.find("/desktop") != std::string::npos;
}

struct Desktop {
    pid_t pid;
    std::string what;  // "pid N, DISPLAY :M"
};

// A desktop process of this prefix on another display.
std::optional<Desktop> desktopElsewhere(const std::string& prefix, const std::string& display) {
    // With an error code, a /proc that cannot be opened gives an empty range instead of an
    // exception.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename();
        // Only entries named by digits alone are processes. Testing the name first avoids reading
        // files under the others, and makes the stol below valid.
        if (!std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            !isWineDesktop(entry.path())) {
            continue;
        }
        const auto environment = environmentOf(entry.path());
        if (prefixFrom(valueIn(environment, "WINEPREFIX"), valueIn(environment, "HOME")) !=
            prefix) {
            continue;
        }
        // A missing DISPLAY reads as empty, so a desktop started without one differs from ":99"
        // and counts as elsewhere too.
        const std::string name = valueIn(environment, "DISPLAY");
        if (name != display) {
            return Desktop{static_cast<pid_t>(std::stol(pid)),
                           "pid " + pid + (name.empty() ? ", no DISPLAY" : ", DISPLAY " + name)};
        }
    }
    return std::nullopt;
}

// Waits up to timeout for a process that is not our child to end: its pidfd becomes readable
// then. A process already gone has no pidfd to open.
void waitForEnd(pid_t pid, std::chrono::milliseconds timeout) {
    // Through syscall(): Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        if (errno == ESRCH) {
            return;
        }
        throw std::runtime_error(std::string("pidfd_open: ") + std::strerror(errno));
    }
    pollfd ended{fd, POLLIN, 0};
    // The result is not looked at: whether the process ended, the time ran out or a signal
    // interrupted the wait, the caller scans again and checks its own deadline.
    poll(&ended, 1, static_cast<int>(timeout.count()));
    close(fd);
}

}  // namespace

void waitForWineDesktopOf(const std::string& display, std::chrono::milliseconds timeout) {
    const std::string prefix = ownPrefix();
    // One deadline covers all rounds: if the first desktop takes 10 of 30 seconds to end, a second
    // one gets at most the remaining 20. The scan comes before the time check, so a timeout of
    // zero still succeeds when no such desktop is up.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::optional<Desktop> other = desktopElsewhere(prefix, display);
        if (!other) {
            return;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            throw std::runtime_error("wine's desktop process (explorer.exe, " + other->what +
                                     ") of prefix " + prefix + " was still up after " +
                                     std::to_string(timeout.count()) + " ms; a program on " +
                                     display + " would have no screen");
        }
        waitForEnd(other->pid, left);
    }
}

std::string wineDesktopElsewhere(const std::string& display) {
    const std::optional<Desktop> other = desktopElsewhere(ownPrefix(), display);
    return other ? "wine's desktop process (" + other->what + ") is up" : "";
}

}  // namespace e2e
