/*
 * Runs one child program and tracks it until it has been waited for. The constructor turns the
 * chosen output target into child options and spawns the program; later calls read its log files,
 * its pipe or /proc. Whichever of the ending and waiting methods first sees the process end stores
 * the wait status and sets a shared flag, and from then on they answer from that stored result.
 */
#include "app_process.h"

#include "child_process.h"
#include "file_text.h"
#include "pipe.h"
#include "wine_desktop.h"
#include "wine_programs.h"

#include <csignal>
#include <cstring>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

AppProcess::AppProcess(const std::string& path, const std::string& display,
                       const std::string& logBase, StdoutTo stdoutTo,
                       const std::vector<std::string>& environment)
    : stderrPath_(logBase + ".stderr") {
    if (isWindowsProgram(path)) {
        waitForWineDesktopOf(display, kWineDesktopTimeout);
    }
    ChildOptions options;
    options.argv = commandFor(path);
    options.display = display;
    options.environment = environment;
    options.stderrPath = stderrPath_;
    switch (stdoutTo) {
        case StdoutTo::File:
            stdoutPath_ = logBase + ".stdout";
            options.stdoutPath = stdoutPath_;
            break;
        case StdoutTo::Closed:
            options.closeStdout = true;
            break;
        case StdoutTo::Pipe:
            pipe_ = std::make_unique<Pipe>();
            options.stdoutFd = pipe_->writeEnd();
            break;
        case StdoutTo::FullDevice:
            options.stdoutPath = "/dev/full";
            break;
    }
    pid_ = spawnChild(options);
    // Has to come after the spawn, which needs the write end open to hand it on. If the test kept
    // its copy, the read end would never report end of file.
    if (pipe_) {
        // The program holds the only write end now.
        pipe_->closeWrite();
    }
}

AppProcess::~AppProcess() {
    end();
}

void AppProcess::end() {
    // A process can be waited for only once, and its pid may then be reused, so a second call, or
    // the destructor after an exit already seen, must not touch the pid.
    if (!ended_) {
        waitStatus_ = endChild(pid_);
        ended_ = true;
    }
}

std::string AppProcess::output() const {
    return stdoutPath_.empty() ? std::string() : readFile(stdoutPath_);
}

std::vector<std::string> AppProcess::outputLines() const {
    std::string text = output();
    std::vector<std::string> lines;
    size_t start = 0;
    // Text after the last newline is dropped: "a\r\nb" gives just "a".
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        // A Windows program's standard output is in text mode: its lines end in "\r\n".
        size_t last = end > start && text[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(text.substr(start, last - start));
        start = end + 1;
    }
    return lines;
}

std::string AppProcess::errors() const {
    return readFile(stderrPath_);
}

bool AppProcess::running() {
    if (!ended_) {
        // A zero timeout makes this a poll that does not block.
        ended_ = waitForChild(pid_, std::chrono::milliseconds(0), &waitStatus_);
    }
    return !ended_;
}

bool AppProcess::waitForExit(std::chrono::milliseconds timeout, int* waitStatus) {
    if (!ended_) {
        ended_ = waitForChild(pid_, timeout, &waitStatus_);
    }
    // On a timeout the caller's status is left unchanged.
    if (ended_) {
        *waitStatus = waitStatus_;
    }
    return ended_;
}

std::string AppProcess::exitDescription() {
    // This call also refreshes the stored wait status that the macros below decode.
    if (running()) {
        return "still running";
    }
    if (WIFEXITED(waitStatus_)) {
        return "exited with status " + std::to_string(WEXITSTATUS(waitStatus_));
    }
    if (WIFSIGNALED(waitStatus_)) {
        int signal = WTERMSIG(waitStatus_);
        return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "ended with wait status " + std::to_string(waitStatus_);
}

std::chrono::milliseconds AppProcess::cpuTime() const {
    // The command name in parentheses may hold spaces: the fields are counted after it. utime
    // and stime are fields 14 and 15 of the line, the 12th and 13th after the name.
    const std::string stat = readFile("/proc/" + std::to_string(pid_) + "/stat");
    // Searches from the right because the name may itself contain a parenthesis. With empty text,
    // npos + 1 wraps to 0 and the sum stays 0.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    long long ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12) {
            ticks += std::stoll(field);
        }
    }
    // Multiplying first keeps fractions of a second: at 100 ticks per second, 250 ticks give 2500
    // ms.
    return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

std::string AppProcess::readPipeLine(std::chrono::milliseconds timeout) {
    // Without a pipe this returns at once, with the same empty string as a timeout.
    return pipe_ ? readLine(pipe_->readEnd(), timeout) : std::string();
}

void AppProcess::closePipe() {
    if (pipe_) {
        pipe_->closeRead();
    }
}

}  // namespace e2e
