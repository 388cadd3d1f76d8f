#pragma once

// A pipe between the test and a child, and reading a line from it with a deadline.

#include <chrono>
#include <string>

namespace e2e {

// Both ends close on exec; a child is given one explicitly. Each end closes with the Pipe.
class Pipe {
public:
    // Throws std::runtime_error when the pipe cannot be made.
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeRead();
    void closeWrite();

private:
    int fds_[2] = {-1, -1};
};

// Reads from fd up to the first newline and returns the text before it. Returns an empty string
// on timeout or when the writer closes first. Anything read after the newline is dropped.
std::string readLine(int fd, std::chrono::milliseconds timeout);

}  // namespace e2e
