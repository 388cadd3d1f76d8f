/*
 * Runs a program as a child with its own output files and environment, and sees it to its end.
 * spawnChild prepares argument and environment arrays and descriptors in the parent, forks, and
 * leaves execChild to wire up the standard streams and exec. The pid it returns is the only state
 * shared by the later calls: waitForChild polls it, and endChild escalates from SIGTERM to
 * SIGKILL. Once either has reaped the child, that pid must not be used again, since the system may
 * reuse it.
 */
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {

int openOutput(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    }
    return fd;
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void execChild(const ChildOptions& options, char* const* argv, char* const* envp,
                            pid_t parent, int outFd, int errFd) {
    // The test may die at any point (a crash, a kill from ctest's timeout); its children go too.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died between fork and prctl sends no signal any more; the child then already
    // has another parent, which this comparison detects.
    if (getppid() != parent) {
        _exit(127);
    }
    dup2(errFd, STDERR_FILENO);
    int nullFd = open("/dev/null", O_RDONLY);
    if (nullFd >= 0) {
        dup2(nullFd, STDIN_FILENO);
    }
    // Last, so that no descriptor opened here takes the place of a closed standard output.
    if (outFd >= 0) {
        dup2(outFd, STDOUT_FILENO);
    } else {
        close(STDOUT_FILENO);
    }
    // Nothing of the test (its X connection, other pipes) leaks into the child but keepFd.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    // close_range has just marked keepFd close-on-exec too, so clearing its flags must come after
    // it.
    if (options.keepFd >= 0) {
        fcntl(options.keepFd, F_SETFD, 0);
    }
    execve(argv[0], argv, envp);
    // Reached only when execve fails: spawnChild has returned a pid by then, so the failure shows
    // up as exit status 127.
    _exit(127);
}

}  // namespace

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry, as in "/bin::/usr/bin", means the current directory.
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

pid_t spawnChild(const ChildOptions& options) {
    if (options.argv.empty()) {
        throw std::runtime_error("spawnChild: no program given");
    }
    // Arguments and environment are built before the fork: the child may not allocate.
    std::vector<char*> argv;
    for (const std::string& arg : options.argv) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = options.environment;
    if (!options.display.empty()) {
        env.push_back("DISPLAY=" + options.display);
    }
    // The test's own environment, but for the names given above, which replace its entries.
    const size_t given = env.size();
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        // The length takes in the '=', so a given "DISPLAY=:5" replaces "DISPLAY=:0" but not
        // "DISPLAY_X=1". An entry without '=' gets 0 and is kept.
        size_t nameLength = equals != nullptr ? static_cast<size_t>(equals - *entry) + 1 : 0;
        bool replaced = std::any_of(
            env.begin(), env.begin() + static_cast<long>(given), [&](const std::string& mine) {
                return nameLength > 0 && mine.compare(0, nameLength, *entry, nameLength) == 0;
            });
        if (!replaced) {
            env.emplace_back(*entry);
        }
    }
    // Pointers are taken only once env is complete, because growing the vector may move its
    // strings.
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    if (options.closeStdout && options.stderrPath.empty()) {
        throw std::runtime_error("spawnChild: standard output closed but no file for errors");
    }
    // The caller's stdoutFd is duplicated, so closing outFd below leaves the caller's own
    // descriptor open.
    int outFd = options.closeStdout     ? -1
                : options.stdoutFd >= 0 ? fcntl(options.stdoutFd, F_DUPFD_CLOEXEC, 0)
                                        : openOutput(options.stdoutPath);
    // Duplicating outFd shares one file offset, so errors and output do not overwrite each other
    // as two separate opens would.
    int errFd = options.stderrPath.empty() ? fcntl(outFd, F_DUPFD_CLOEXEC, 0)
                                           : openOutput(options.stderrPath);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        execChild(options, argv.data(), envp.data(), parent, outFd, errFd);
    }
    // Saved first, as the close calls may change errno.
    int forkErrno = errno;
    if (outFd >= 0) {
        close(outFd);
    }
    close(errFd);
    if (pid < 0) {
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(forkErrno));
    }
    return pid;
}

bool waitForChild(pid_t pid, std::chrono::milliseconds timeout, int* waitStatus) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            *waitStatus = status;
            return true;
        }
        // Other errors, such as a pid already reaped, end the wait at once, with waitStatus
        // untouched.
        if (done < 0 && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int endChild(pid_t pid) {
    int status = 0;
    // A child that has already ended is reaped here, without a signal.
    if (pid <= 0 || waitpid(pid, &status, WNOHANG) == pid) {
        return status;
    }
    kill(pid, SIGTERM);
    if (waitForChild(pid, std::chrono::milliseconds(2000), &status)) {
        return status;
    }
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught or ignored, so this wait needs no timeout.
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace e2e
