// recording_plan record PROGRAM OUTPUT [options]
//   record.sh's command line as the user typed it, read in the caller's folder (record_command.h).
//   Prints what the run needs as NAME=VALUE fields, each ended by a NUL, which no path or key
//   script given on a command line can hold: program, format, output, material_library, digests,
//   keys, keys_file, replay, build_dir, width ("" for the window's), first, last, every, frames,
//   fps, ms_per_frame and time_limit (seconds). On a fault prints the one field fault=WHY and
//   ends with status 2.
// recording_plan frames PROGRAM [options]
//   The frames and clock alone (recording_plan.h), for fps.sh's key script: on one line, the
//   first, last and every frame chosen, how many, the frames per second, the clock's milliseconds
//   a frame and the time limit in seconds; or the fault in one line on stderr and status 2.

#include <cstdio>
#include <string>
#include <vector>

#include "record_command.h"
#include "recording_plan.h"

namespace {

void printField(const char* name, const std::string& value) {
    std::printf("%s=%s", name, value.c_str());
    std::fputc('\0', stdout);
}

// Nine significant digits give back the rate as written, to its three decimals.
std::string rateText(double fps) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", fps);
    return text;
}

int planRecord(const std::vector<std::string>& arguments) {
    RecordCommand c;
    std::string error;
    if (!readRecordCommand(arguments, &c, &error)) {
        printField("fault", error);
        return 2;
    }
    const RecordingFrames& f = c.plan.frames;
    printField("program", c.program);
    printField("format", c.format);
    printField("output", c.output);
    printField("material_library", c.materialLibrary);
    printField("digests", c.digests);
    printField("keys", c.keys);
    printField("keys_file", c.keysFile);
    printField("replay", c.replay);
    printField("build_dir", c.buildDir);
    printField("width", c.plan.width != 0 ? std::to_string(c.plan.width) : "");
    printField("first", std::to_string(f.first));
    printField("last", std::to_string(f.last));
    printField("every", std::to_string(f.every));
    printField("frames", std::to_string(f.count));
    printField("fps", rateText(f.fps));
    printField("ms_per_frame", msPerFrameText(f.msPerFrame));
    printField("time_limit", std::to_string(c.plan.timeLimitSeconds));
    return 0;
}

int planFrames(const std::vector<std::string>& arguments) {
    RecordingPlan plan;
    std::string error;
    if (!planRecording(arguments, &plan, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const RecordingFrames& f = plan.frames;
    std::printf("%ld %ld %ld %ld %s %s %ld\n", f.first, f.last, f.every, f.count,
                rateText(f.fps).c_str(), msPerFrameText(f.msPerFrame).c_str(),
                plan.timeLimitSeconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::vector<std::string> arguments(argv + (argc > 1 ? 2 : 1), argv + argc);
    if (mode == "record") {
        return planRecord(arguments);
    }
    if (mode == "frames") {
        return planFrames(arguments);
    }
    std::fprintf(stderr,
                 "usage: recording_plan record PROGRAM OUTPUT [options], or recording_plan "
                 "frames PROGRAM [options]\n");
    return 2;
}
