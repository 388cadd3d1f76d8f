// recording_plan PROGRAM [options] (recording_plan.h): on one line, the first, last and every
// frame chosen, how many, the frames per second, the clock's milliseconds a frame and the time
// limit in seconds; or the fault in one line on stderr and status 2.

#include <cstdio>
#include <string>
#include <vector>

#include "recording_plan.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    RecordingPlan plan;
    std::string error;
    if (!planRecording(arguments, &plan, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const RecordingFrames& f = plan.frames;
    // Nine significant digits give back the rate as written, to its three decimals.
    std::printf("%ld %ld %ld %ld %.9g %s %ld\n", f.first, f.last, f.every, f.count, f.fps,
                msPerFrameText(f.msPerFrame).c_str(), plan.timeLimitSeconds);
    return 0;
}
