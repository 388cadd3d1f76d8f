#pragma once

// The options of a frame-exact run in the page, given as the page address's query: first, last,
// frame, every, fps and keys (for example ?last=600&keys=1:3,1:5,2:mouse=-300/-720). They are
// read by the rules scripts/record.sh's options are read by (recording_options.h), with the same
// key script (key_script.h).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "key_script.h"
#include "recording_options.h"

struct RecordingOptions {
    RecordingFrames frames;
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
