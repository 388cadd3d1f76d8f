#pragma once

// One run of a program under test: started on a given X display with its standard output and
// error going to files, which the test reads while it runs. Ended (and reaped) on destruction
// unless it has exited already.

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e {

class AppProcess {
public:
    // Starts path with DISPLAY set (a Windows program under wine); its output goes to
    // logBase + ".stdout" / ".stderr".
    AppProcess(const std::string& path, const std::string& display, const std::string& logBase);
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Everything written to standard output so far.
    std::string output() const;
    // The complete lines of standard output so far (a line still being written is left out).
    std::vector<std::string> outputLines() const;
    // Everything written to standard error so far.
    std::string errors() const;

    // True while the process has not ended.
    bool running();
    // Waits up to timeout for the process to end; true with its wait status once it has.
    bool waitForExit(std::chrono::milliseconds timeout, int* waitStatus);
    // A description of how the process ended, or "still running".
    std::string exitDescription();

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int waitStatus_ = 0;
    std::string stdoutPath_;
    std::string stderrPath_;
};

}  // namespace e2e
