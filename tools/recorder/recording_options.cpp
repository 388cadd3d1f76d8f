/*
 * Turns the texts of options into a request, the request into a set of frames, and those frames
 * into a clock step. The calls build on each other: readRecordingOption runs once for each option
 * given, chooseFrames then replaces the zeros that mean "not given" with defaults, and
 * setFrameClock needs the fps, step and last frame that chooseFrames stored. A function that can
 * refuse its input returns false, and the option and frame functions also leave a one-line reason
 * for the user.
 */
#include "recording_options.h"

#include <cstdio>
#include <cstdlib>

#include "frame_inputs.h"
#include "program_windows.h"
#include "shown_text.h"

namespace {

// The range is half-open, and an empty one gives false, so rate() refuses both ".5" and "5.".
bool digits(const std::string& text, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return from < to;
}

// Up to four digits, and up to three after a point, above 0.
bool rate(const std::string& text, double* value) {
    // For "29.97" the point is at 2, which leaves 5 - 2 - 1 = 2 digits after it.
    const size_t point = text.find('.');
    const bool written = point == std::string::npos
                             ? text.size() <= 4 && digits(text, 0, text.size())
                             : point <= 4 && digits(text, 0, point) &&
                                   text.size() - point - 1 <= 3 &&
                                   digits(text, point + 1, text.size());
    // "0" and "0.000" pass the digit test, so the value itself must be tested too; setFrameClock
    // divides by it.
    if (!written || !(std::strtod(text.c_str(), nullptr) > 0.0)) {
        return false;
    }
    *value = std::strtod(text.c_str(), nullptr);
    return true;
}

}  // namespace

bool readWholeNumber(const std::string& text, long* value) {
    // Nine digits fit even a 32-bit long, so strtol cannot overflow. Refusing a leading 0 also
    // refuses 0 itself, which stands for "not given" in a request.
    if (text.empty() || text.size() > 9 || text[0] == '0' || !digits(text, 0, text.size())) {
        return false;
    }
    *value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

RecordingDefaults recordingDefaults(const std::string& program) {
    for (const program_windows::Recording& r : program_windows::kRecordings) {
        if (program == r.program) {
            return {r.first, r.last, r.every};
        }
    }
    // A program without an entry in the table gets frames 1 to 300.
    return {1, 300, 1};
}

bool readRecordingOption(const std::string& name, const std::string& value,
                         const std::string& prefix, RecordingRequest* request, std::string* error) {
    if (name == "fps") {
        if (!rate(value, &request->fps)) {
            *error = prefix + "fps needs a positive number of frames per second, not '" +
                     shownText(value) + "'";
            return false;
        }
        return true;
    }
    long number = 0;
    if (!readWholeNumber(value, &number)) {
        *error = prefix + name + " needs a whole number from 1, not '" + shownText(value) + "'";
        return false;
    }
    // "frame" passes this test and the next, so it sets both ends. A later "last" replaces only
    // one of them: frame 5, then last 9, chooses 5 to 9.
    if (name == "first" || name == "frame") {
        request->first = number;
    }
    if (name == "last" || name == "frame") {
        request->last = number;
    }
    if (name == "every") {
        request->every = number;
    }
    return true;
}

bool chooseFrames(const std::string& program, const RecordingRequest& request,
                  RecordingFrames* frames, std::string* error) {
    const RecordingDefaults defaults = recordingDefaults(program);
    long every = request.every;
    // The program's own step belongs to its own recording, so it counts only when no frame option
    // is given. With first alone, the step is 1.
    if (request.first == 0 && request.last == 0 && every == 0) {
        every = defaults.every;
    }
    every = every != 0 ? every : 1;
    const long first = request.first != 0 ? request.first : defaults.first;
    const long last = request.last != 0 ? request.last : defaults.last;
    if (last < first) {
        *error = "the last frame (" + std::to_string(last) + ") comes before the first (" +
                 std::to_string(first) + ")";
        return false;
    }
    frames->first = first;
    frames->every = every;
    // First 1, last 10, every 4: 9 / 4 + 1 = 3 frames, which are 1, 5 and 9, so the stored last
    // becomes 9 rather than 10.
    frames->count = (last - first) / every + 1;
    // The last chosen frame ends the run.
    frames->last = first + (frames->count - 1) * every;
    frames->fps = request.fps;
    return true;
}

bool setFrameClock(RecordingFrames* frames, const std::string& prefix, std::string* error) {
    // Through the recorder's text, so that every front end's clock reads the same milliseconds.
    const double step = 1000.0 / (frames->fps * static_cast<double>(frames->every));
    // At 30 fps with every 2 the step is 1000 / 60, which becomes 16.6666667 here. The check below
    // must use this rounded value, since it is the one the run uses.
    const double msPerFrame = std::strtod(msPerFrameText(step).c_str(), nullptr);
    if (!frameClockFits(msPerFrame, frames->last)) {
        *error = "frame " + std::to_string(frames->last) +
                 " would come after 2^31 ms (24.8 days) on the program's clock, which advances "
                 "1000 / (fps x every) ms a frame: raise " +
                 prefix + "fps or " + prefix + "every, or lower " + prefix + "last";
        return false;
    }
    frames->msPerFrame = msPerFrame;
    return true;
}

std::string msPerFrameText(double msPerFrame) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", msPerFrame);
    return text;
}
