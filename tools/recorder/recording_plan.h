#pragma once

// The plan of a desktop recording: the frame, clock and width options of record.sh's command line
// (record_command.h), and of fps.sh's key script, checked as the page checks its own
// (recording_options.h), with what the run needs. Its arguments:
//   PROGRAM [--format mp4|gif|png|obj] [--first N] [--last N] [--frame N] [--every N] [--fps R]
//           [--width W] [--keys SCRIPT | --keys-file FILE] [--replay FILE]
// --replay checks the replay (replay_format.h) as the player reads it; its frames are all chosen
// unless a frame option says otherwise, and none may come after its last.
// A .png or an .obj (a model of the frame's triangles) holds one frame: without --first, --last
// or --frame, the last of the program's own recording (or of the replay), on the same clock.
// --width is the output's, from 16 to 8192 pixels, even for an .mp4. Without --format the plan
// is for a run that records nothing (scripts/fps.sh).

#include <string>
#include <vector>

#include "recording_options.h"

struct RecordingPlan {
    RecordingFrames frames;
    long timeLimitSeconds = 0;  // how long the program may take to draw them, at most
    long replayFrames = 0;      // the frames of the replay played, or 0 without one
    long width = 0;             // the output's width in pixels, or 0 for the window's
};

// On the first bad argument returns false and says why in *error, in one line.
bool planRecording(const std::vector<std::string>& arguments, RecordingPlan* plan,
                   std::string* error);
