#include "standard_streams.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>

void prepareStandardStreams() {
    // A closed 0, 1 or 2 would be the next descriptor opened: the X connection's socket, which
    // would then receive the frame-rate line in the middle of the protocol and stall for good.
    // Checked in ascending order, so open() hands back the very descriptor that is missing.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            open("/dev/null", O_RDWR);
        }
    }
    // The frame-rate line is a report, not the program's purpose: when its reader goes away the
    // write fails, the stream stays failed and writes nothing more, and the program runs on.
    std::signal(SIGPIPE, SIG_IGN);
}
