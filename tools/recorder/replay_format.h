#pragma once

// A replay: what a live program received from outside, besides its drawing, frame by frame, so
// that the frame recorder can give it all back in the same order (docs/replay.md describes it).
// The file is text, usually gzip-compressed (a reader takes either):
//
//   emberreplay 1 PROGRAM [page] the format's name and version, the program that was run, and
//                                "page" where its page kept it (platform layers read otherwise)
//   LINE 0 ... LINE N-1          line i: what came after frame i was drawn (for line 0: from
//                                the start), up to the end of frame i + 1's display callback
//   end N                        N whole frames
//
// A line holds tokens separated by single spaces, in the order the program received them:
//   D        a number: a clock reading (GLUT's elapsed time), as the difference from the
//            reading before it (the first from 0)
//   kC uC    key C (0 to 255) pressed, released     sC SC   special key C pressed, released
//            either may end in @X,Y: the pointer's place that came with it, where that is not
//            the place the pointer's own events left it at
//   mDX,DY   the pointer moved by DX, DY (no button held)     dDX,DY   the same, a button held
//   w        the pointer moved to where the program last warped it
//   e0 e1    the pointer left, entered the window
//   vS       window status S (GLUT_HIDDEN 0 to GLUT_FULLY_COVERED 3)
//   t tI     the pending timer registered I-th earliest (0 when left out) ran
//   gQ=V     the window's geometry as glutGet gives it became V, for Q: x, y (its place), w, h
//            (its size), W, H (the screen's size)

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kReplayVersion = 1;
inline constexpr const char* kReplayMagic = "emberreplay";
// A file's text may be this long at most, once uncompressed.
inline constexpr size_t kReplayMaxText = size_t{256} << 20;
// The largest pointer coordinate, geometry and special key a replay may hold.
inline constexpr long kReplayMaxCoordinate = 1000000;

struct ReplayToken {
    enum class Kind : uint8_t {
        Clock,         // a = the reading itself (not the difference)
        KeyDown,       // a = key; x, y = the pointer's place that came with it, when placed
        KeyUp,         // the same
        SpecialDown,   // the same
        SpecialUp,     // the same
        Move,          // x, y = how far the pointer moved
        Drag,          // the same
        Warped,        // the pointer went where the program last warped it
        Entry,         // a = GLUT_LEFT 0 or GLUT_ENTERED 1
        WindowStatus,  // a = window status
        Timer,         // a = index among the pending timers, by registration
        Geometry,      // a = which (ReplayGeometry), x = the value
    };
    Kind kind = Kind::Clock;
    bool placed = false;
    int a = 0;
    int x = 0;
    int y = 0;
};

enum class ReplayGeometry {
    WindowX,
    WindowY,
    WindowWidth,
    WindowHeight,
    ScreenWidth,
    ScreenHeight
};
inline constexpr const char* kReplayGeometryNames = "xywhWH";

// Where a replay was kept: its platform layers' readings are that platform's.
inline constexpr const char* kReplayFromPage = "page";

struct Replay {
    std::string program;
    std::string origin;  // "" for the desktop's capture library, kReplayFromPage for the page
    std::vector<ReplayToken> tokens;
    // Line i's tokens are tokens[lineStarts[i]] up to tokens[lineStarts[i + 1]]; frames() lines.
    std::vector<size_t> lineStarts{0};
    long frames() const { return static_cast<long>(lineStarts.size()) - 1; }
};

// Reads a replay's text for `program`. A text of another program or version, a truncated or
// malformed one, or a number out of range gives false and one line saying why in *error.
bool parseReplay(const std::string& text, const std::string& program, Replay* replay,
                 std::string* error);

// Reads the file at `path` (gzip-compressed or plain) and parses it as parseReplay does.
bool readReplayFile(const std::string& path, const std::string& program, Replay* replay,
                    std::string* error);
