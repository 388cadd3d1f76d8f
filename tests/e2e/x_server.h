#pragma once

// A private Xvfb server for one test: it picks a free display number itself (-displayfd), so tests
// can run side by side, and it dies with the test process.

#include <string>

#include <sys/types.h>

namespace e2e {

class XServer {
public:
    // The Xvfb executable to use, or an empty string when none is installed.
    static std::string findExecutable();

    // Starts the server and returns once it accepts connections. Its messages go to logPath.
    // Throws std::runtime_error when the server does not come up.
    XServer(const std::string& executable, const std::string& logPath);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The DISPLAY value of this server, for example ":3".
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace e2e
