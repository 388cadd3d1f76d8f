#include "x_server.h"

#include "child_process.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace e2e {

namespace {

// Long enough for a loaded machine; Xvfb is usually ready in about 0.2 s.
constexpr std::chrono::seconds kStartTimeout{20};

class Pipe {
public:
    Pipe() {
        if (pipe2(fds_, O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe failed: ") + std::strerror(errno));
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeRead() { closeFd(fds_[0]); }
    void closeWrite() { closeFd(fds_[1]); }

private:
    static void closeFd(int& fd) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    int fds_[2] = {-1, -1};
};

// Reads the display number that Xvfb writes, followed by a newline, once it accepts connections.
// Returns an empty string on timeout or when the server exits first.
std::string readDisplayNumber(int fd) {
    auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    std::string text;
    while (text.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return "";
        }
        pollfd waitFor{fd, POLLIN, 0};
        int ready = poll(&waitFor, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return "";
        }
        char buffer[32];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return "";
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return text.substr(0, text.find('\n'));
}

}  // namespace

std::string XServer::findExecutable() {
    return findProgram("Xvfb");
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

    std::string number = readDisplayNumber(ready.readEnd());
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
