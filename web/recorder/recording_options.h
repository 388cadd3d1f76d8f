#pragma once

// The options of a frame-exact run in the page, as scripts/record.sh takes them on the desktop,
// given here as the page address's query: first, last, frame, every, fps and keys (for example
// ?last=600&keys=1:3,1:5,2:mouse=-300/-720). They are checked as record.sh checks its own, with
// the same defaults, the same frame clock and the same key script (tools/recorder/key_script.h).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "key_script.h"

struct RecordingOptions {
    long first = 1;  // the chosen frames: first, first + every, ... up to last
    long last = 1;
    long every = 1;
    double msPerFrame = 0.0;  // the program's clock advances this much a frame
    std::vector<ScriptEvent> script;
};

// The value of the query's option `name`, or nothing where the query does not give it.
using OptionLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Whether the query asks for a frame-exact run at all: it names one of the options.
bool wantsRecording(const OptionLookup& option);

// Reads the options for `program` (emberloom, plainloom or emberfield). On the first bad option
// returns false and says why in *error, in one line.
bool readRecordingOptions(const std::string& program, const OptionLookup& option,
                          RecordingOptions* options, std::string* error);
