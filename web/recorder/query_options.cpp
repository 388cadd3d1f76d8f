/*
 * Turns a page's query, a list of name and value pairs, into the frames and key script of a
 * recording. Names are checked first, then the frame options are gathered into one request and
 * resolved to frames, and the key script is parsed last. The first failure returns false, and the
 * caller's options are written only once every step has succeeded.
 */
#include "query_options.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "shown_text.h"

namespace {

// A query has no order: frame, read after first and last, sets both.
const char* const kFrameOptions[] = {"first", "last", "frame", "every", "fps"};

bool known(const std::string& name) {
    return name == "keys" || std::find(std::begin(kFrameOptions), std::end(kFrameOptions), name) !=
                                 std::end(kFrameOptions);
}

// What sites and mail add to the links they pass on, to count the visits they bring.
bool tracking(const std::string& name) {
    static const char* const kTrackingNames[] = {"fbclid", "gclid", "mc_cid", "mc_eid"};
    // A name shorter than four characters, even an empty one, just compares unequal here.
    return name.compare(0, 4, "utm_") == 0 ||
           std::find(std::begin(kTrackingNames), std::end(kTrackingNames), name) !=
               std::end(kTrackingNames);
}

// Every option known and given once; else the first one that is not.
bool checkNames(const Query& query, std::string* error) {
    for (auto given = query.begin(); given != query.end(); ++given) {
        const std::string& name = given->first;
        if (tracking(name)) {
            continue;
        }
        if (!known(name)) {
            *error = "unknown option '" + shownText(name) +
                     "' (the options are first, last, frame, every, fps and keys)";
            return false;
        }
        // Only earlier options are searched, so in first=1&first=2 the second is refused. Tracking
        // names, skipped above, may repeat.
        if (std::any_of(query.begin(), given, [&name](const auto& o) { return o.first == name; })) {
            *error = "option '" + shownText(name) + "' is given twice";
            return false;
        }
    }
    return true;
}

// No value means the option is absent; an empty string means it was given without one.
std::optional<std::string> valueOf(const Query& query, const std::string& name) {
    for (const auto& [given, value] : query) {
        if (given == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

// An unknown name counts too, and readRecordingOptions then refuses it.
bool wantsRecording(const Query& query) {
    return std::any_of(query.begin(), query.end(),
                       [](const auto& option) { return !tracking(option.first); });
}

bool readRecordingOptions(const std::string& program, const Query& query, RecordingOptions* options,
                          std::string* error) {
    if (!checkNames(query, error)) {
        return false;
    }
    RecordingRequest request;
    for (const char* name : kFrameOptions) {
        const std::optional<std::string> value = valueOf(query, name);
        if (value && !readRecordingOption(name, *value, "", &request, error)) {
            return false;
        }
    }
    RecordingFrames frames;
    if (!chooseFrames(program, request, &frames, error) || !setFrameClock(&frames, "", error)) {
        return false;
    }
    const std::optional<std::string> keys = valueOf(query, "keys");
    // An empty keys is refused here because value_or below would make it look the same as an
    // absent one.
    if (keys && keys->empty()) {
        *error = "keys needs a key script, not ''";
        return false;
    }
    std::vector<ScriptEvent> script;
    if (!parseKeyScript(keys.value_or(""), &script, error)) {
        return false;
    }
    options->frames = frames;
    options->script = std::move(script);
    return true;
}
