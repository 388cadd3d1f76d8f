#include "x_server.h"

#include "child_process.h"
#include "pipe.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace e2e {

namespace {

// Long enough for a loaded machine; Xvfb is usually ready in about 0.2 s.
constexpr std::chrono::seconds kStartTimeout{20};

bool isExecutable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string XServer::findExecutable() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/Xvfb";
        if (isExecutable(candidate)) {
            return candidate;
        }
    }
    return "";
}

XServer::XServer(const std::string& executable, const std::string& logPath) {
    Pipe ready;
    ChildOptions options;
    options.argv = {executable,  "-displayfd", std::to_string(ready.writeEnd()),
                    "-screen",   "0",          "1280x1024x24",
                    "-nolisten", "tcp",        "-noreset"};
    options.stdoutPath = logPath;
    options.keepFd = ready.writeEnd();
    pid_ = spawnChild(options);
    // Only the server holds the write end now, so its exit shows as end of file.
    ready.closeWrite();

    // Xvfb writes its display number and a newline once it accepts connections.
    std::string number = readLine(ready.readEnd(), kStartTimeout);
    if (number.empty()) {
        endChild(pid_);
        pid_ = -1;
        throw std::runtime_error("Xvfb did not start; see " + logPath);
    }
    display_ = ":" + number;
}

XServer::~XServer() {
    endChild(pid_);
}

}  // namespace e2e
