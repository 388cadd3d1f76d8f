#include "x_server.h"

#include "child_process.h"
#include "pipe.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

namespace e2e {

namespace {

// Long enough for a loaded machine; Xvfb is usually ready in about 0.2 s.
constexpr std::chrono::seconds kStartTimeout{20};

}  // namespace

std::string XServer::findExecutable() {
    return findProgram("Xvfb");
}

XServer::XServer(const std::string& executable, const std::string& logPath) {
    Pipe ready;
    ChildOptions options;
    // No auto-repeat: the tests press and release keys themselves, and on a loaded machine a
    // tap's release can come later than the repeat delay, when the server would add a press.
    options.argv = {executable,  "-displayfd", std::to_string(ready.writeEnd()),
                    "-screen",   "0",          "1280x1024x24",
                    "-nolisten", "tcp",        "-noreset",
                    "-r"};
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
