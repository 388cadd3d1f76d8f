#pragma once

// The frames and the clock of a frame-exact run, by one set of rules for its two front ends:
// scripts/record.sh on the desktop (through recording_plan.h) and the page's address in the
// browser (web/recorder/). The options are first, last, frame (first and last at once), every
// and fps; where one is given twice, the later one counts.

#include <string>

// What a program records when no frame option is given: its own recording.
struct RecordingDefaults {
    long first;
    long last;
    long every;
};
RecordingDefaults recordingDefaults(const std::string& program);

// Reads a frame number or a size: 1 to 999999999, plainly written (no sign, no leading 0).
bool readWholeNumber(const std::string& text, long* value);

// The options as given: 0 for a frame option not given.
struct RecordingRequest {
    long first = 0;
    long last = 0;
    long every = 0;
    double fps = 30.0;
};

// Reads the option `name` (first, last, frame, every or fps) into *request, over what an earlier
// one gave. A bad value gives false and why in *error, in one line that writes the option's name
// after `prefix` ("--" for record.sh).
bool readRecordingOption(const std::string& name, const std::string& value,
                         const std::string& prefix, RecordingRequest* request, std::string* error);

struct RecordingFrames {
    long first = 1;  // the chosen frames: first, first + every, ... up to last, the last of them
    long last = 1;
    long every = 1;
    long count = 1;           // how many frames are chosen
    double fps = 30.0;        // frames per second of the recording
    double msPerFrame = 0.0;  // the program's clock advances this much a frame
};

// The frames `request` chooses for `program`, from the program's defaults where it gives no frame
// option. Returns false and says why in *error when the last comes before the first.
bool chooseFrames(const std::string& program, const RecordingRequest& request,
                  RecordingFrames* frames, std::string* error);

// Sets the clock of the chosen frames, 1000 / (fps x every) ms a frame, so that a recording
// plays at the speed the program would have had live at that rate. Returns false and says why
// (as readRecordingOption does) when the last frame would come after GLUT's int of milliseconds.
bool setFrameClock(RecordingFrames* frames, const std::string& prefix, std::string* error);

// The clock's step as the recorder reads it (RECORDER_MS_PER_FRAME): nine significant digits,
// which are exactly the step setFrameClock sets.
std::string msPerFrameText(double msPerFrame);
