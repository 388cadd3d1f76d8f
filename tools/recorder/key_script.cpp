/*
 * Turns key script text into events ordered by frame. The text is cut at commas and each entry at
 * its first colon; the action part is then tried as a pointer move, a key, and a key with a
 * trailing sign. The small parsers only return false on bad input, and parseKeyScript makes the
 * message, because it still has the whole entry to show. Reading a script from a file is a
 * separate step that yields plain text and parses nothing.
 */
#include "key_script.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "shown_text.h"

namespace {

struct KeyName {
    const char* name;
    unsigned char key;
};

// Keys that cannot stand for themselves in a script: parseKey takes single characters only from
// the printable ones above space, and a comma ends an entry.
constexpr KeyName kKeyNames[] = {
    {"esc", 27},   {"space", ' '},   {"comma", ','},  {"enter", 13},
    {"tab", '\t'}, {"backspace", 8}, {"delete", 127},
};

// Far beyond any recording, small enough that no sum over a script overflows an int.
constexpr long kMaxFrame = 1000000000L;
constexpr long kMaxMove = 100000L;

// Accepts whole numbers from -limit to limit. The characters are checked first because strtol
// would skip leading spaces.
bool parseInteger(const std::string& text, bool allowSign, long limit, long* value) {
    if (text.empty() || (!allowSign && (text[0] == '-' || text[0] == '+'))) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool sign = i == 0 && (text[i] == '-' || text[i] == '+');
        if (!sign && (text[i] < '0' || text[i] > '9')) {
            return false;
        }
    }
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // A lone sign gets past the loop, but strtol then converts nothing and leaves end on the sign,
    // so it is refused here. errno, cleared before the call, catches numbers too big for a long.
    if (errno != 0 || *end != '\0' || v > limit || v < -limit) {
        return false;
    }
    *value = v;
    return true;
}

bool parseKey(const std::string& text, unsigned char* key) {
    if (text.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        if (c > ' ' && c < 127 && c != ',') {
            *key = c;
            return true;
        }
        return false;
    }
    for (const KeyName& k : kKeyNames) {
        if (text == k.name) {
            *key = k.key;
            return true;
        }
    }
    return false;
}

bool parseMove(const std::string& text, ScriptEvent* event) {
    const size_t slash = text.find('/');
    long dx = 0;
    long dy = 0;
    // "-12/30" gives dx -12 and dy 30, while "5" and "/5" fail. The test for a missing slash has
    // to come first, as npos + 1 would wrap to 0.
    if (slash == std::string::npos || !parseInteger(text.substr(0, slash), true, kMaxMove, &dx) ||
        !parseInteger(text.substr(slash + 1), true, kMaxMove, &dy)) {
        return false;
    }
    event->kind = ScriptEvent::Kind::Move;
    event->dx = static_cast<int>(dx);
    event->dy = static_cast<int>(dy);
    return true;
}

bool parseAction(const std::string& text, ScriptEvent* event) {
    static const std::string kMouse = "mouse=";
    // Text with this prefix is settled here: a bad move is an error and is not tried as a key.
    if (text.compare(0, kMouse.size(), kMouse) == 0) {
        return parseMove(text.substr(kMouse.size()), event);
    }
    if (parseKey(text, &event->key)) {
        event->kind = ScriptEvent::Kind::Tap;
        return true;
    }
    // "K+" and "K-": a lone "+" or "-" was taken as a key above.
    const char last = text.empty() ? '\0' : text.back();
    // "a+" holds a, "++" holds the plus key and "+-" releases it. Empty text has '\0' as its last
    // character, so the size is not lowered below 0.
    if ((last == '+' || last == '-') && parseKey(text.substr(0, text.size() - 1), &event->key)) {
        event->kind = last == '+' ? ScriptEvent::Kind::Hold : ScriptEvent::Kind::Release;
        return true;
    }
    return false;
}

}  // namespace

// On failure *events still holds the entries before the bad one, unsorted, so it must not be used
// then.
bool parseKeyScript(const std::string& text, std::vector<ScriptEvent>* events, std::string* error) {
    events->clear();
    if (text.empty()) {
        return true;
    }
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For the last entry comma is npos, and npos - start still covers all that is left.
        const std::string entry = text.substr(start, comma - start);
        const size_t colon = entry.find(':');
        ScriptEvent event;
        // Only the first colon splits, so "5::" taps the colon key in frame 5. A trailing comma
        // leaves an empty entry, which is refused here.
        if (colon == std::string::npos ||
            !parseInteger(entry.substr(0, colon), false, kMaxFrame, &event.frame) ||
            event.frame < 1) {
            *error = "key script entry '" + shownText(entry) +
                     "' does not start with a frame number (from 1)";
            return false;
        }
        if (!parseAction(entry.substr(colon + 1), &event)) {
            *error = "key script entry '" + shownText(entry) +
                     "': expected a key, KEY+, KEY- or mouse=DX/DY after the frame";
            return false;
        }
        events->push_back(event);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // "9:a,3:b,9:c" becomes b, a, c; a plain sort could swap the two entries of frame 9.
    std::stable_sort(events->begin(), events->end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

bool readKeyScriptFile(const std::string& path, std::string* text, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    // The file is tested, not contents: copying an empty file sets the failure bit of contents,
    // yet an empty script is valid.
    if (!file) {
        *error = "cannot read the key script file " + shownText(path) + ": " + std::strerror(errno);
        return false;
    }
    *text = contents.str();
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) {
        text->pop_back();
    }
    return true;
}
