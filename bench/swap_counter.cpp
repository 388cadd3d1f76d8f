// LD_PRELOAD library: counts glXSwapBuffers calls of an unchanged program and appends the frames
// of each whole second from the first swap, one line a second, to the file named by
// SWAP_COUNTER_OUT (stderr without it). A line is written at the first swap after its second; a
// second with no swap at all gets its own line of 0, so a stall shows as such.

#include <GL/glx.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using SwapFn = void (*)(Display*, GLXDrawable);
using Clock = std::chrono::steady_clock;

SwapFn realSwap = nullptr;
long framesThisSecond = 0;
Clock::time_point secondStart;
bool started = false;

void report(long frames) {
    const char* path = std::getenv("SWAP_COUNTER_OUT");
    std::FILE* out = path != nullptr ? std::fopen(path, "a") : stderr;
    if (out == nullptr) {
        return;
    }
    std::fprintf(out, "%ld\n", frames);
    if (out != stderr) {
        std::fclose(out);
    }
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    if (realSwap == nullptr) {
        realSwap = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    }
    realSwap(display, drawable);

    const Clock::time_point now = Clock::now();
    if (!started) {
        started = true;
        secondStart = now;
    }
    while (now - secondStart >= std::chrono::seconds(1)) {
        report(framesThisSecond);
        framesThisSecond = 0;
        secondStart += std::chrono::seconds(1);
    }
    ++framesThisSecond;
}
