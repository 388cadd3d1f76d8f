#pragma once

// The options of a frame-exact run in the page, given as the page address's query: first, last,
// frame, every, fps and keys (for example ?last=600&keys=1:3,2:w+,40:w-). They are
// read by the rules scripts/record.sh's options are read by (recording_options.h), with the same
// key script (key_script.h). An address has no order of options to make a later one win, so an
// option given twice is refused, as is one the recorder does not know, but for the tracking
// parameters that sites and mail add to links (utm_*, fbclid, gclid, mc_cid, mc_eid), which are
// ignored. An empty value is a bad one, never the default.

#include <string>
#include <utility>
#include <vector>

#include "key_script.h"
#include "recording_options.h"

struct RecordingOptions {
    RecordingFrames frames;
    std::vector<ScriptEvent> script;
};

// The page address's query: each option's name and value, in the address's order.
using Query = std::vector<std::pair<std::string, std::string>>;

// Whether the query asks for a frame-exact run at all: it gives any option but a tracking one.
bool wantsRecording(const Query& query);

// Reads the options for `program` (emberloom, plainloom or emberfield). On the first bad option
// returns false and says why in *error, in one line.
bool readRecordingOptions(const std::string& program, const Query& query, RecordingOptions* options,
                          std::string* error);
