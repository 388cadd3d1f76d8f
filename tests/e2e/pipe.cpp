/*
 * Owns the two descriptors of a pipe and reads one line from a descriptor against a single
 * deadline. Reading alternates between polling for the time left and taking whatever bytes have
 * arrived, until a newline shows up.
 */
#include "pipe.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace e2e {

namespace {

void closeFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        // Marks the end as closed, so the destructor cannot close a number the system has since
        // reused.
        fd = -1;
    }
}

}  // namespace

Pipe::Pipe() {
    if (pipe2(fds_, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe failed: ") + std::strerror(errno));
    }
}

Pipe::~Pipe() {
    closeRead();
    closeWrite();
}

void Pipe::closeRead() {
    closeFd(fds_[0]);
}

void Pipe::closeWrite() {
    closeFd(fds_[1]);
}

std::string readLine(int fd, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text;
    while (text.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Under a millisecond rounds down to 0 and ends the wait; a negative timeout would make
        // poll wait forever.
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
        // A partial line is dropped: "ab" followed by end of file gives "".
        if (got <= 0) {
            return "";
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return text.substr(0, text.find('\n'));
}

}  // namespace e2e
