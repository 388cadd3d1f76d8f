#pragma once

// One run of a program under test: started on a given X display with its standard output and
// error going to files, which the test reads while it runs. Ended (and reaped) on destruction
// unless it has exited already.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e {

class Pipe;

// Where the program's standard output goes.
enum class StdoutTo {
    File,        // logBase + ".stdout", which output() reads
    Closed,      // nowhere: the program starts with descriptor 1 closed
    Pipe,        // a pipe that the test reads with readPipeLine and may close
    FullDevice,  // /dev/full, where every write fails
};

class AppProcess {
public:
    // Starts path (a Windows program under wine) with DISPLAY set and environment (NAME=value
    // entries) added; its errors go to logBase + ".stderr", its output as stdoutTo says.
    AppProcess(const std::string& path, const std::string& display, const std::string& logBase,
               StdoutTo stdoutTo = StdoutTo::File,
               const std::vector<std::string>& environment = {});
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    pid_t pid() const { return pid_; }

    // Everything written to standard output so far; empty unless it goes to a file.
    std::string output() const;
    // The complete lines of standard output so far (a line still being written is left out).
    std::vector<std::string> outputLines() const;
    // Everything written to standard error so far.
    std::string errors() const;

    // True while the process has not ended.
    bool running();
    // Stops the program (SIGTERM, then SIGKILL) unless it has ended.
    void end();
    // Waits up to timeout for the process to end; true with its wait status once it has.
    bool waitForExit(std::chrono::milliseconds timeout, int* waitStatus);
    // A description of how the process ended, or "still running".
    std::string exitDescription();
    // The processor time the process has used so far, user and system, as /proc gives it.
    std::chrono::milliseconds cpuTime() const;

    // StdoutTo::Pipe only: the next line the program writes (empty after timeout), and closing
    // the test's end, as a reader that goes away does.
    std::string readPipeLine(std::chrono::milliseconds timeout);
    void closePipe();

private:
    std::unique_ptr<Pipe> pipe_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int waitStatus_ = 0;
    std::string stdoutPath_;
    std::string stderrPath_;
};

}  // namespace e2e
