/*
 * Turns the address's query into a checked frame range, clock step and key script. Names are
 * checked before any value is read, so later lookups can take the first match. Values then pass
 * through strict text checks, gaps are filled from the program's defaults, and last is rounded to
 * a frame that is really chosen before the clock is checked against it. The first failure ends the
 * reading.
 */
#include "recording_options.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace {

// A new option has to be added here, to the message in checkNames and to the reading below.
const char* const kOptionNames[] = {"first", "last", "frame", "every", "fps", "keys"};

// Every option known and given once; else the first one that is not.
bool checkNames(const Query& query, std::string* error) {
    for (auto given = query.begin(); given != query.end(); ++given) {
        const std::string& name = given->first;
        if (std::find(std::begin(kOptionNames), std::end(kOptionNames), name) ==
            std::end(kOptionNames)) {
            *error = "unknown option '" + name +
                     "' (the options are first, last, frame, every, fps and keys)";
            return false;
        }
        // Only the options before this one are searched, so an option never counts as its own
        // double; of two equal names the second is reported.
        if (std::any_of(query.begin(), given, [&name](const auto& o) { return o.first == name; })) {
            *error = "option '" + name + "' is given twice";
            return false;
        }
    }
    return true;
}

// The range and step used where the query gives none.
struct Defaults {
    long first;
    long last;
    long every;
};

// A recording of the program's own: what record.sh records without frame options.
Defaults programDefaults(const std::string& program) {
    // Each default range chooses 300 frames: here (4785 - 1) / 16 + 1, and for emberfield 1, 3,
    // ... 599.
    if (program == "emberloom") {
        return {1, 4785, 16};  // the cloth burning through
    }
    if (program == "emberfield") {
        return {1, 600, 2};
    }
    return {1, 300, 1};
}

// Checks the half-open range from..to; an empty range is refused, which the callers rely on.
bool digits(const std::string& text, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return from < to;
}

// 1 to 999999999, plainly written, as record.sh takes frame numbers.
bool wholeNumber(const std::string& text, long* value) {
    // Nine digits fit a 32-bit long, so strtol cannot overflow. Refusing a leading zero refuses 0
    // itself, which leaves 0 free to mean "not given" below.
    if (text.empty() || text.size() > 9 || text[0] == '0' || !digits(text, 0, text.size())) {
        return false;
    }
    *value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

// Up to four digits, and up to three after a point, as record.sh takes a rate.
bool rateText(const std::string& text) {
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        return text.size() <= 4 && digits(text, 0, text.size());
    }
    // Both sides of the point need a digit: 29.97 passes, while "30." and ".5" do not. Zero passes
    // here and is refused by the caller.
    return point <= 4 && digits(text, 0, point) && text.size() - point - 1 <= 3 &&
           digits(text, point + 1, text.size());
}

}  // namespace

// Unknown names count too, so a mistyped option is reported by checkNames rather than ignored.
bool wantsRecording(const Query& query) {
    return !query.empty();
}

bool readRecordingOptions(const std::string& program, const Query& query, RecordingOptions* options,
                          std::string* error) {
    if (!checkNames(query, error)) {
        return false;
    }
    // An absent option gives nullopt and an empty one gives empty text, so "first=" is refused and
    // not defaulted.
    const auto option = [&query](const char* name) -> std::optional<std::string> {
        for (const auto& [given, value] : query) {
            if (given == name) {
                return value;
            }
        }
        return std::nullopt;
    };
    long first = 0;
    long last = 0;
    long every = 0;
    // "frame" sets both ends and stands after first and last in the table, so it wins over them
    // wherever it is in the address: last=9&frame=5 records frame 5 alone.
    const struct {
        const char* name;
        long* first;
        long* second;
    } frameOptions[] = {
        {"first", &first, nullptr},
        {"last", &last, nullptr},
        {"frame", &first, &last},
        {"every", &every, nullptr},
    };
    for (const auto& f : frameOptions) {
        const std::optional<std::string> text = option(f.name);
        if (!text) {
            continue;
        }
        long value = 0;
        if (!wholeNumber(*text, &value)) {
            *error = std::string(f.name) + " needs a whole number from 1, not '" + *text + "'";
            return false;
        }
        *f.first = value;
        if (f.second != nullptr) {
            *f.second = value;
        }
    }

    double fps = 30.0;
    if (const std::optional<std::string> text = option("fps")) {
        if (!rateText(*text) || !(std::strtod(text->c_str(), nullptr) > 0.0)) {
            *error = "fps needs a positive number of frames per second, not '" + *text + "'";
            return false;
        }
        fps = std::strtod(text->c_str(), nullptr);
    }

    const Defaults defaults = programDefaults(program);
    // The program's own step holds only when no frame option is given; fps and keys do not count.
    // For emberloom, last=100 alone records every frame from 1 to 100, not every sixteenth.
    if (first == 0 && last == 0 && every == 0) {
        every = defaults.every;
    }
    every = every != 0 ? every : 1;
    first = first != 0 ? first : defaults.first;
    last = last != 0 ? last : defaults.last;
    // Compared after the defaults are in, so for emberfield first=700 alone is refused against
    // 600. From here last - first is not negative, and the rounding below cannot take last under
    // first: 1 to 600 by 2 ends at 599.
    if (last < first) {
        *error = "the last frame (" + std::to_string(last) + ") comes before the first (" +
                 std::to_string(first) + ")";
        return false;
    }
    // The last chosen frame ends the run.
    last = first + (last - first) / every * every;

    // The clock's step as record.sh hands it to the desktop recorder: printed to nine significant
    // digits and read back, so that both clocks read the same milliseconds at every frame.
    char ms[32];
    // fps counts chosen frames, so the step of one program frame is also divided by every: 30 fps
    // with every 16 gives 1000 / 480, or 2.08333333 ms.
    std::snprintf(ms, sizeof ms, "%.9g", 1000.0 / (fps * static_cast<double>(every)));
    const double msPerFrame = std::strtod(ms, nullptr);
    // The program reads its elapsed time as an int. At 30 fps and every 1, frame 64424509 still
    // fits and the next does not.
    if (msPerFrame * static_cast<double>(last) > static_cast<double>(INT_MAX)) {
        *error = "frame " + std::to_string(last) +
                 " would come after 2^31 ms (24.8 days) on the program's clock, which advances "
                 "1000 / (fps x every) ms a frame: raise fps or every, or lower last";
        return false;
    }

    std::vector<ScriptEvent> script;
    if (!parseKeyScript(option("keys").value_or(""), &script, error)) {
        return false;
    }
    // Written only once everything has passed, so a failed read leaves *options as it was.
    options->first = first;
    options->last = last;
    options->every = every;
    options->msPerFrame = msPerFrame;
    options->script = std::move(script);
    return true;
}
