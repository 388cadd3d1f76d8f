#pragma once

// Paths as a shell script's tests take them, for the checks of record.sh's command line
// (record_command.h): relative ones from the process's folder, which is the caller's.

#include <string>

// The folder part of `path`, as dirname(1) gives it ("." for a bare name).
std::string folderOf(const std::string& path);

// `path`, absolute, with every symbolic link followed to its final target, as `readlink -f` gives
// it: all of it but its last part must exist. False when that is not so, or the links loop.
bool followedPath(const std::string& path, std::string* followed);

// The absolute path of the folder `path` as `cd PATH && pwd` gives it: its links kept, and "." and
// ".." taken as written, from the caller's $PWD. False when `path` is no folder.
bool absoluteFolder(const std::string& path, std::string* absolute);

bool isFolder(const std::string& path);      // test -d: a folder, or a link to one
bool isFile(const std::string& path);        // test -f: a regular file, or a link to one
bool exists(const std::string& path);        // test -e
bool canWriteIn(const std::string& folder);  // test -w

// `a` and `b` name one file: the same path, or two names of one existing file (test -ef).
bool sameFile(const std::string& a, const std::string& b);
