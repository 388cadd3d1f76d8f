#pragma once

// What the recorder's preloaded libraries share: how one of them gives up, and how it finds the
// function it stands in front of.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace recorder_preload {

// Ends the program at once with the line "recorder: MESSAGE", which record.sh reports.
[[noreturn]] inline void fail(const std::string& message) {
    std::fprintf(stderr, "recorder: %s\n", message.c_str());
    std::fflush(stderr);
    _exit(3);
}

// The next definition of `name` after this library's own: the toolkit's, or the next wrapper's.
template <typename Fn>
Fn real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        fail(std::string("no ") + name + " to wrap");
    }
    return reinterpret_cast<Fn>(f);
}

}  // namespace recorder_preload
