// What the capture library (scripts/capture.sh) adds to a frame: the entries of an emberfield
// frame of constant flying and looking (the pointer moved and parked again, a camera tick, the
// clock read three times) noted and compressed into the replay's file. Set beside a frame's own
// cost (field_bench alone, or scripts/fps.sh), this is capture's share of the frame rate; the
// bytes a frame give a long run's file size.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "fixed_iterations.h"
#include "replay_writer.h"

namespace {

void BM_CaptureFlyingFrame(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("capture_bench." + std::to_string(getpid()) + ".replay"))
                                 .string();
    ReplayWriter writer;
    std::string error;
    if (!writer.open(path, "emberfield", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::mt19937 random(7);
    int clock = 0;
    for (auto _ : state) {
        // The user's movement since the last frame, then the park's own event.
        writer.pointer(false, 512 + static_cast<int>(random() % 41) - 20,
                       512 + static_cast<int>(random() % 21) - 10);
        writer.timer(0);
        writer.clock(clock += static_cast<int>(random() % 3));
        writer.warp(512, 512);
        writer.clock(clock);
        writer.pointer(false, 512, 512);
        writer.clock(clock += 5 + static_cast<int>(random() % 9));  // the display's
        writer.endFrame();
    }
    const long frames = writer.frames();
    if (writer.finish() != nullptr) {
        state.SkipWithError("the replay could not be written");
        return;
    }
    state.counters["bytes_a_frame"] =
        static_cast<double>(std::filesystem::file_size(path)) / static_cast<double>(frames);
    std::filesystem::remove(path);
}
BENCHMARK(BM_CaptureFlyingFrame)->Apply(fixedIterationsFromEnvironment);

}  // namespace

BENCHMARK_MAIN();
