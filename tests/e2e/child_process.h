#pragma once

// Starting and ending child processes of a test. Every child is killed if the test process dies
// (PR_SET_PDEATHSIG), and the owner ends it in its destructor, so a failed test leaves nothing
// running.

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e {

struct ChildOptions {
    std::vector<std::string> argv;         // argv[0] is the executable's path
    std::string display;                   // DISPLAY for the child; empty keeps the test's own
    std::vector<std::string> environment;  // NAME=value entries set over the test's environment
    std::string stdoutPath;                // file that receives standard output, unless:
    int stdoutFd = -1;                     // a descriptor that becomes standard output instead, or
    bool closeStdout = false;              // standard output closed (stderrPath must then be given)
    std::string stderrPath;  // file that receives standard error; empty: the same file
    int keepFd = -1;         // a descriptor that the child inherits (all others are closed)
};

// The executable named name in a folder of PATH, or an empty string when there is none.
std::string findProgram(const std::string& name);

// Forks and execs; throws std::runtime_error when the fork or the output files fail.
pid_t spawnChild(const ChildOptions& options);

// Waits for pid to end, up to timeout. Returns true with its wait status once it has ended.
bool waitForChild(pid_t pid, std::chrono::milliseconds timeout, int* waitStatus);

// Asks the child to stop (SIGTERM), kills it if it is still there after a grace period, and reaps
// it. Returns its wait status; does nothing for pid <= 0 (status 0).
int endChild(pid_t pid);

}  // namespace e2e
