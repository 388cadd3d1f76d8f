#pragma once

// scripts/record.sh's whole command line, PROGRAM OUTPUT [options] as the user typed it, read in
// the caller's folder (the command `recording_plan record`, recording_plan_main.cpp), so that the
// script itself only runs processes and moves files. Checks, in this order: the program, the
// output's format (its extension), the output and, for an .obj, its material library beside it
// (files in writable folders, see below), each option as it comes (`--keys @FILE` and --replay
// must name files, --digests is written as the output is, --build-dir must be a folder), then that
// no file takes two roles, then the frames, clock, width, key script and replay (recording_plan.h).
// A file written may be a symbolic link, which is written through to its final target; the target
// must be a file or nothing yet, in a folder that may be written to. Where an option is given
// twice, the later one counts.

#include <string>
#include <vector>

#include "recording_plan.h"

struct RecordCommand {
    std::string program;
    std::string format;           // mp4, gif, png or obj
    std::string output;           // absolute, a link's final target
    std::string materialLibrary;  // an .obj's .mtl beside it, absolute; "" for a picture
    std::string digests;          // absolute, or "" without --digests
    std::string keys;             // the key script written on the command line, or ""
    std::string keysFile;         // the file of `--keys @FILE`, absolute, or ""
    std::string replay;           // absolute, or ""
    std::string buildDir;         // absolute with its links kept (`cd DIR && pwd`), or ""
    RecordingPlan plan;
};

// On the first fault returns false and says why in *error, in one line, as record.sh says it.
bool readRecordCommand(const std::vector<std::string>& arguments, RecordCommand* command,
                       std::string* error);
