#pragma once

// The options of a frame-exact run in the page, as scripts/record.sh takes them on the desktop,
// given here as the page address's query: first, last, frame, every, fps and keys (for example
// ?last=600&keys=1:3,1:5,2:mouse=-300/-720). They are checked as record.sh checks its own, with
// the same defaults, the same frame clock and the same key script (tools/recorder/key_script.h).
// An address has no order of options to make a later one win, so an option given twice is
// refused, as is one the recorder does not know.

#include <string>
#include <utility>
#include <vector>

#include "key_script.h"

struct RecordingOptions {
    long first = 1;  // the chosen frames: first, first + every, ... up to last
    long last = 1;
    long every = 1;
    double msPerFrame = 0.0;  // the program's clock advances this much a frame
    std::vector<ScriptEvent> script;
};

// The page address's query: each option's name and value, in the address's order.
using Query = std::vector<std::pair<std::string, std::string>>;

// Whether the query asks for a frame-exact run at all: it gives any option.
bool wantsRecording(const Query& query);

// Reads the options for `program` (emberloom, plainloom or emberfield). On the first bad option
// returns false and says why in *error, in one line.
bool readRecordingOptions(const std::string& program, const Query& query, RecordingOptions* options,
                          std::string* error);
