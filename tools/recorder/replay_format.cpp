/*
 * Parses the whole text of a replay into one list of tokens, with the list's length noted after
 * each frame's line. parseReplay checks the header and the characters first, then gives each line
 * to a LineReader, from which readToken takes one entry at a time. The clock is a running sum
 * carried from line to line, so lines cannot be parsed on their own. Parsing stops at the first
 * fault, and a replay is accepted only if its closing line agrees with the frames read.
 */
#include "replay_format.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Reads the text of one line, token by token; every fault is said once, with the line's number.
class LineReader {
public:
    // Only a reference to the text is kept, so the text must outlive the reader. The range is
    // half-open and leaves out the line end.
    LineReader(const std::string& text, size_t from, size_t to, long line)
        : text_(text), at_(from), end_(to), line_(line) {}

    bool atEnd() const { return at_ >= end_; }
    // At the end of the range this gives '\0' and stays put. That cannot be mistaken for text,
    // since parseReplay has already refused unprintable characters.
    char next() { return at_ < end_ ? text_[at_++] : '\0'; }
    char peek() const { return at_ < end_ ? text_[at_] : '\0'; }

    // A plainly written whole number (a '-' where allowed, no leading 0) from min to max.
    // 64 bits: a clock step takes up to 33 (and long has 32 in WebAssembly and on Windows).
    bool number(int64_t min, int64_t max, int64_t* value, std::string* error) {
        const bool negative = peek() == '-';
        if (negative) {
            ++at_;
        }
        const size_t start = at_;
        int64_t v = 0;
        while (at_ < end_ && text_[at_] >= '0' && text_[at_] <= '9') {
            // An eleventh digit is refused before it is added; ten digits are far below the 64-bit
            // limit, so v cannot overflow.
            if (at_ - start >= 10) {
                return fault("a number out of range", error);
            }
            v = v * 10 + (text_[at_++] - '0');
        }
        // Refuses a missing number, a leading 0 as in "07", and "-0", while a single "0" passes.
        // Each value thus has one spelling.
        if (at_ == start || (text_[start] == '0' && at_ - start > 1) || (negative && v == 0)) {
            return fault("a malformed number", error);
        }
        v = negative ? -v : v;
        if (v < min || v > max) {
            return fault("a number out of range", error);
        }
        *value = v;
        return true;
    }
    bool pair(int64_t limit, int* x, int* y, std::string* error) {
        int64_t a = 0;
        int64_t b = 0;
        if (!number(-limit, limit, &a, error) || next() != ',' ||
            !number(-limit, limit, &b, error)) {
            // A failed number() has already left its own message, so only a missing comma needs
            // one here.
            return error->empty() ? fault("a malformed pair of numbers", error) : false;
        }
        *x = static_cast<int>(a);
        *y = static_cast<int>(b);
        return true;
    }
    bool fault(const std::string& what, std::string* error) {
        // The first message is kept, which lets callers report a general fault after a precise
        // one. It depends on *error being empty when parsing starts. Line index 0 is the file's
        // second line, after the header, hence the + 2.
        if (error->empty()) {
            *error = "line " + std::to_string(line_ + 2) + " of the replay holds " + what;
        }
        return false;
    }

private:
    const std::string& text_;
    size_t at_;
    size_t end_;
    long line_;
};

// Reads one entry and leaves the reader just after it; the caller checks the separator. *clock
// holds the sum of the steps so far and must be passed on unchanged between calls.
bool readToken(LineReader& in, int64_t* clock, ReplayToken* token, std::string* error) {
    using Kind = ReplayToken::Kind;
    const char c = in.peek();
    int64_t v = 0;
    if (c == '-' || (c >= '0' && c <= '9')) {
        // The widest step between two ints, from INT_MIN to INT_MAX, is exactly UINT_MAX. The sum
        // is held to int range after each step, so adding to it cannot overflow 64 bits.
        if (!in.number(-int64_t{UINT_MAX}, UINT_MAX, &v, error)) {
            return false;
        }
        *clock += v;
        if (*clock < INT_MIN || *clock > INT_MAX) {
            return in.fault("a clock reading out of GLUT's range", error);
        }
        token->kind = Kind::Clock;
        token->a = static_cast<int>(*clock);
        return true;
    }
    in.next();
    switch (c) {
        case 'k':
        case 'u':
        case 's':
        case 'S': {
            token->kind = c == 'k'   ? Kind::KeyDown
                          : c == 'u' ? Kind::KeyUp
                          : c == 's' ? Kind::SpecialDown
                                     : Kind::SpecialUp;
            // Ordinary keys arrive as an unsigned char, so 255 is their highest value; special
            // keys are ints and get a wider range.
            const int64_t max = c == 'k' || c == 'u' ? 255 : 65535;
            if (!in.number(0, max, &v, error)) {
                return false;
            }
            token->a = static_cast<int>(v);
            // The encoder leaves the position out when the pointer has not moved since its last
            // event, so '@' is optional and placed records that it was there.
            if (in.peek() == '@') {
                in.next();
                token->placed = true;
                return in.pair(kReplayMaxCoordinate, &token->x, &token->y, error);
            }
            return true;
        }
        case 'm':
        case 'd':
            token->kind = c == 'm' ? Kind::Move : Kind::Drag;
            // These are differences, and a move from one end of the coordinate range to the other
            // is twice the limit.
            return in.pair(2 * kReplayMaxCoordinate, &token->x, &token->y, error);
        case 'w':
            token->kind = Kind::Warped;
            return true;
        case 'e':
        case 'v':
        case 't':
            token->kind = c == 'e' ? Kind::Entry : c == 'v' ? Kind::WindowStatus : Kind::Timer;
            // The encoder writes timer 0 without a number, so the end of the line or a space may
            // follow at once.
            if (c == 't' && (in.atEnd() || in.peek() == ' ')) {
                return true;
            }
            if (!in.number(0, c == 'e' ? 1 : c == 'v' ? 3 : 999999, &v, error)) {
                return false;
            }
            token->a = static_cast<int>(v);
            return true;
        case 'g': {
            const char* which = std::strchr(kReplayGeometryNames, in.next());
            // strchr also finds the terminating '\0', which next() returns when the line ends
            // after "g"; the second test refuses that case.
            if (which == nullptr || *which == '\0' || in.next() != '=') {
                return in.fault("a malformed geometry", error);
            }
            token->kind = Kind::Geometry;
            // The letter's place in kReplayGeometryNames is the same index that
            // ReplayEncoder::geometry takes.
            token->a = static_cast<int>(which - kReplayGeometryNames);
            if (!in.number(-kReplayMaxCoordinate, kReplayMaxCoordinate, &v, error)) {
                return false;
            }
            token->x = static_cast<int>(v);
            return true;
        }
        default:
            return in.fault("an unknown entry", error);
    }
}

}  // namespace

bool parseReplay(const std::string& text, const std::string& program, Replay* replay,
                 std::string* error) {
    *replay = Replay{};
    // LineReader::fault keeps a message that is already there, so an old one from the caller must
    // be cleared first.
    error->clear();
    const std::string head = std::string(kReplayMagic) + " ";
    const size_t headEnd = text.find('\n');
    if (text.compare(0, head.size(), head) != 0 || headEnd == std::string::npos) {
        *error = "not a replay (its first line must be '" + head + "VERSION PROGRAM')";
        return false;
    }
    const std::string first = text.substr(head.size(), headEnd - head.size());
    // Without a space the version is the whole rest of the line and the name is empty.
    const size_t space = first.find(' ');
    const std::string version = first.substr(0, space);
    if (version != std::to_string(kReplayVersion)) {
        *error = "a replay of format version '" + version.substr(0, 16) + "', not " +
                 std::to_string(kReplayVersion);
        return false;
    }
    std::string name = space == std::string::npos ? "" : first.substr(space + 1);
    const std::string fromPage = std::string(" ") + kReplayFromPage;
    // The name must be longer than the suffix, so a header with nothing but the page's mark after
    // the version is not taken as a page's replay of an unnamed program.
    const bool inPage = name.size() > fromPage.size() &&
                        name.compare(name.size() - fromPage.size(), fromPage.size(), fromPage) == 0;
    if (inPage) {
        name.erase(name.size() - fromPage.size());
    }
    if (name != program) {
        *error = "a replay of '" + name.substr(0, 32) + "', not of " + program;
        return false;
    }
    replay->program = program;
    replay->origin = inPage ? kReplayFromPage : "";
    // This must come before the entries are read, because LineReader uses '\0' for the end of a
    // line. A carriage return is refused too, so a file with CRLF line ends fails here.
    for (const unsigned char c : text) {
        if ((c < ' ' && c != '\n') || c > '~') {
            *error = "the replay holds a character that is not printable ASCII";
            return false;
        }
    }
    if (text.empty() || text.back() != '\n') {
        *error = "the replay is truncated (no line end at its end)";
        return false;
    }
    int64_t clock = 0;
    size_t at = headEnd + 1;
    for (long line = 0;; ++line) {
        const size_t end = text.find('\n', at);
        // The closing line is told by "end" and a space; an entry such as "e1" also starts with
        // 'e' but does not match.
        if (text.compare(at, 4, "end ") == 0) {
            LineReader in(text, at + 4, end, line);
            int64_t frames = 0;
            // If number() failed, its own message stands; otherwise there was text after the
            // count.
            if (!in.number(0, 999999999, &frames, error) || !in.atEnd()) {
                return in.fault("a malformed end", error);
            }
            // Lines lost from the middle leave a well-formed file, and this count is what shows
            // the loss.
            if (frames != replay->frames()) {
                return in.fault("an end of " + std::to_string(frames) + " frames after " +
                                    std::to_string(replay->frames()),
                                error);
            }
            if (end + 1 != text.size()) {
                return in.fault("an end before further lines", error);
            }
            if (frames == 0) {
                *error = "the replay holds no frame";
                return false;
            }
            return true;
        }
        LineReader in(text, at, end, line);
        while (!in.atEnd()) {
            ReplayToken token;
            if (!readToken(in, &clock, &token, error)) {
                return false;
            }
            replay->tokens.push_back(token);
            // A separator must be one space with an entry after it. "k97 " fails here, while in
            // "k97  t" the second space is read as an entry and refused as unknown.
            if (!in.atEnd() && (in.next() != ' ' || in.atEnd())) {
                return in.fault("entries not separated by single spaces", error);
            }
        }
        // The token count after this line is where the next frame starts: lines of 2 and 3 tokens
        // add 2 and then 5. An empty line is a frame without inputs and repeats the previous
        // number.
        replay->lineStarts.push_back(replay->tokens.size());
        at = end + 1;
        if (at >= text.size()) {
            *error = "the replay is truncated (no 'end' line)";
            return false;
        }
    }
}
