#pragma once

// The key script of a recording: "FRAME:ACTION,FRAME:ACTION,...", each action delivered at the
// start of that frame (frame 1 is the first one drawn), entries of one frame in the order given.
//   K         press and release key K (keyboard callback, then key-up callback)
//   K+        press K and hold it          K-   release a held K (key-up callback)
//   mouse=DX/DY   move the pointer by DX, DY window pixels (y downward)
// K is one printable character other than a comma, or a name: esc, space, comma, enter, tab,
// backspace, delete.

#include <string>
#include <vector>

struct ScriptEvent {
    enum class Kind { Tap, Hold, Release, Move };
    long frame = 0;         // frame at whose start it happens, from 1
    Kind kind = Kind::Tap;  // what happens
    unsigned char key = 0;  // the key, for Tap, Hold and Release
    int dx = 0;             // pointer movement for Move, window pixels
    int dy = 0;
};

// Parses a whole script into events sorted by frame (entries of one frame keep their order).
// On the first bad entry returns false and says why in *error; an empty script has no events.
bool parseKeyScript(const std::string& text, std::vector<ScriptEvent>* events, std::string* error);

// Reads a script from the file at `path`, without its trailing line ends (a file written by an
// editor ends in one). Returns false and says why in *error when the file cannot be read.
bool readKeyScriptFile(const std::string& path, std::string* text, std::string* error);
