#include "query_options.h"

namespace {

// A query has no order: frame, read after first and last, sets both.
const char* const kFrameOptions[] = {"first", "last", "frame", "every", "fps"};

}  // namespace

bool wantsRecording(const OptionLookup& option) {
    for (const char* name : kFrameOptions) {
        if (option(name)) {
            return true;
        }
    }
    return static_cast<bool>(option("keys"));
}

bool readRecordingOptions(const std::string& program, const OptionLookup& option,
                          RecordingOptions* options, std::string* error) {
    RecordingRequest request;
    for (const char* name : kFrameOptions) {
        const std::optional<std::string> value = option(name);
        if (value && !readRecordingOption(name, *value, "", &request, error)) {
            return false;
        }
    }
    RecordingFrames frames;
    if (!chooseFrames(program, request, &frames, error) || !setFrameClock(&frames, "", error)) {
        return false;
    }
    std::vector<ScriptEvent> script;
    if (!parseKeyScript(option("keys").value_or(""), &script, error)) {
        return false;
    }
    options->frames = frames;
    options->script = std::move(script);
    return true;
}
