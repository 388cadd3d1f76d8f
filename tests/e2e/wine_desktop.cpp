#include "wine_desktop.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace e2e {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kPollInterval{100};

std::string readProcFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A process's environment, as NAME=value entries split at their NULs.
std::map<std::string, std::string> environmentOf(const fs::path& process) {
    std::map<std::string, std::string> variables;
    const std::string text = readProcFile(process / "environ");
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

std::string prefixOf(const std::map<std::string, std::string>& environment) {
    auto prefix = environment.find("WINEPREFIX");
    if (prefix != environment.end() && !prefix->second.empty()) {
        return prefix->second;
    }
    auto home = environment.find("HOME");
    return home != environment.end() ? home->second + "/.wine" : "";
}

std::map<std::string, std::string> ownEnvironment() {
    std::map<std::string, std::string> environment;
    for (const char* name : {"WINEPREFIX", "HOME"}) {
        if (const char* value = std::getenv(name)) {
            environment[name] = value;
        }
    }
    return environment;
}

bool isWineDesktop(const fs::path& process) {
    std::string command = readProcFile(process / "cmdline");
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return command.find("explorer.exe") != std::string::npos &&
           command.find("/desktop") != std::string::npos;
}

// A desktop process of this prefix on another display, as "pid N, DISPLAY :M".
std::optional<std::string> desktopElsewhere(const std::string& prefix, const std::string& display) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename();
        if (!std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            !isWineDesktop(entry.path())) {
            continue;
        }
        const auto environment = environmentOf(entry.path());
        if (prefixOf(environment) != prefix) {
            continue;
        }
        auto its = environment.find("DISPLAY");
        const std::string name = its != environment.end() ? its->second : "";
        if (name != display) {
            return "pid " + pid + (name.empty() ? ", no DISPLAY" : ", DISPLAY " + name);
        }
    }
    return std::nullopt;
}

}  // namespace

void waitForWineDesktopOf(const std::string& display, std::chrono::milliseconds timeout) {
    const std::string prefix = prefixOf(ownEnvironment());
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::optional<std::string> other = desktopElsewhere(prefix, display);
        if (!other) {
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw std::runtime_error("wine's desktop process (explorer.exe, " + *other +
                                     ") of prefix " + prefix + " was still up after " +
                                     std::to_string(timeout.count()) + " ms; a program on " +
                                     display + " would have no screen");
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace e2e
