/*
 * Checks a recording's arguments and fills in the plan for the run. The arguments are first read
 * into local values, with the later of two equal options winning. The frames then come from the
 * replay, from the single-frame rule or from the program's defaults, in that order, before the
 * clock is set. Checks that involve several options wait until the frames are known. A plan may be
 * partly filled when false is returned.
 */
#include "recording_plan.h"

#include "key_script.h"
#include "shown_text.h"
#include "replay_format.h"

namespace {

constexpr long kNarrowest = 16;
constexpr long kWidest = 8192;
// Generous: even a slow machine draws 20 frames a second under Xvfb.
constexpr long kStartSeconds = 60;
// Divides the number of the last frame to give the time limit.
constexpr long kSlowestFramesPerSecond = 20;

bool readWidth(const std::string& value, long* width, std::string* error) {
    if (!readWholeNumber(value, width)) {
        *error = "--width needs a whole number from 1, not '" + shownText(value) + "'";
        return false;
    }
    // The number is already in *width when the range is refused, so a caller must not use it after
    // false.
    if (*width < kNarrowest || *width > kWidest) {
        *error = "--width must be from " + std::to_string(kNarrowest) + " to " +
                 std::to_string(kWidest) + " pixels";
        return false;
    }
    return true;
}

}  // namespace

bool planRecording(const std::vector<std::string>& arguments, RecordingPlan* plan,
                   std::string* error) {
    if (arguments.empty()) {
        *error = "usage: recording_plan frames PROGRAM [--format mp4|gif|png|obj] [options]";
        return false;
    }
    const std::string& program = arguments[0];
    std::string format;
    RecordingRequest request;
    long width = 0;
    std::string keys;
    std::string keysFile;
    std::string replayFile;
    // Options and values come in pairs, so the argument after an option is its value even if it
    // starts with "--".
    for (size_t i = 1; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        if (i + 1 >= arguments.size()) {
            *error = "option " + shownText(option) + " needs a value";
            return false;
        }
        const std::string& value = arguments[i + 1];
        if (option == "--format") {
            if (value != "mp4" && value != "gif" && value != "png" && value != "obj") {
                *error = "--format must be mp4, gif, png or obj, not '" + shownText(value) + "'";
                return false;
            }
            format = value;
        } else if (option == "--width") {
            if (!readWidth(value, &width, error)) {
                return false;
            }
        } else if (option == "--keys" || option == "--keys-file") {
            if (value.empty()) {
                *error = option + " needs a key script, not ''";
                return false;
            }
            // Each of the two key options clears the other's value, so only the later one is in
            // force.
            keys = option == "--keys" ? value : "";
            keysFile = option == "--keys-file" ? value : "";
        } else if (option == "--replay") {
            replayFile = value;
        } else if (option == "--first" || option == "--last" || option == "--frame" ||
                   option == "--every" || option == "--fps") {
            // The shared reader knows the names without dashes: "--fps" goes in as "fps", and "--"
            // is passed for its messages.
            if (!readRecordingOption(option.substr(2), value, "--", &request, error)) {
                return false;
            }
        } else {
            *error = "unknown option '" + shownText(option) + "'";
            return false;
        }
    }

    const bool oneFrame = format == "png" || format == "obj";
    if (!replayFile.empty()) {
        // A replay's frames, all of them unless chosen; nothing else may reach the program.
        if (!keys.empty() || !keysFile.empty()) {
            *error = "--keys and --replay cannot be given together";
            return false;
        }
        Replay replay;
        if (!readReplayFile(replayFile, program, &replay, error)) {
            return false;
        }
        // parseReplay refuses a replay without frames, so 0 keeps its meaning of no replay in the
        // test further down.
        plan->replayFrames = replay.frames();
        // Setting both ends here keeps the program's defaults out of chooseFrames. A replay of 240
        // frames gives 1 to 240 for an .mp4, but only 240 for a .png.
        if (request.first == 0 && request.last == 0) {
            request.every = request.every != 0 ? request.every : 1;
            request.first = oneFrame ? replay.frames() : 1;
            request.last = replay.frames();
        }
    }
    if (oneFrame && request.first == 0 && request.last == 0) {
        // The program's own recording, of which a .png or an .obj is the last frame, on the same
        // clock.
        const RecordingDefaults defaults = recordingDefaults(program);
        // The step matters even for one frame, because the clock divides by it: with a default
        // step of 2 at 30 fps, the frame must be reached at 16.6666667 ms a frame, not 33.3333333.
        request.every = request.every != 0 ? request.every : defaults.every;
        request.first = defaults.last;
        request.last = defaults.last;
    }
    RecordingFrames& frames = plan->frames;
    if (!chooseFrames(program, request, &frames, error)) {
        return false;
    }
    // The count decides, not the options used: first 5, last 6, every 2 also chooses one frame and
    // passes.
    if (oneFrame && frames.count != 1) {
        *error = (format == "obj" ? "an ." : "a .") + format + " holds one frame: give --frame N";
        return false;
    }
    // A width not given is 0, which is even and passes.
    if (format == "mp4" && width % 2 != 0) {
        *error = "an .mp4 needs an even --width";
        return false;
    }
    // This compares the last frame really chosen. First 1, last 11, every 4 ends at 9, so a replay
    // of 10 frames is long enough.
    if (plan->replayFrames != 0 && frames.last > plan->replayFrames) {
        *error = "the replay holds " + std::to_string(plan->replayFrames) + " frames, not " +
                 std::to_string(frames.last);
        return false;
    }
    if (!setFrameClock(&frames, "--", error)) {
        return false;
    }
    // The file's text goes into keys, so a script from either option is parsed by the same call
    // below.
    if (!keysFile.empty() && !readKeyScriptFile(keysFile, &keys, error)) {
        return false;
    }
    // The events are dropped; parsing here only reports a bad script before the run starts.
    std::vector<ScriptEvent> script;
    if (!parseKeyScript(keys, &script, error)) {
        return false;
    }
    plan->width = width;
    // The frames between the chosen ones must be drawn too, so the limit follows the last frame's
    // number and not the count: 300 gives 60 + 15 = 75 seconds.
    plan->timeLimitSeconds = kStartSeconds + frames.last / kSlowestFramesPerSecond;
    return true;
}
