#pragma once

// Writes a replay (replay_format.h) while the program runs: the entries of the frame under way
// are gathered in memory, and each whole frame is compressed (gzip) straight into a file beside
// the final name. finish() ends the file with the frames so far and moves it in place; it uses
// only system calls and zlib on memory it already holds, so a signal handler may call it. While
// a frame is handed to the compressor, SIGINT, SIGTERM and SIGHUP wait.

#include <zlib.h>

#include <string>

#include "replay_encoder.h"

// The entries (key(), pointer(), clock() and the rest) are the encoder's.
class ReplayWriter : public ReplayEncoder {
public:
    ReplayWriter() = default;
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;
    // Gives back the compressor's memory and the file's descriptor. (The capture library never
    // destroys its writer: its exit and signal paths finish() it instead.)
    ~ReplayWriter();

    // Creates the file beside `path`; false and why in *error when it cannot be made.
    bool open(const std::string& path, const std::string& program, std::string* error);

    // The frame has been drawn: its entries go to the file.
    void endFrame();
    long frames() const { return frames_; }

    // Ends the file after the last whole frame and moves it in place. On a failure (or when no
    // frame was drawn) removes it and returns a message (a static text); nullptr when written.
    const char* finish();
    // The message's detail: errno of the failed call.
    int finishErrno() const { return errno_; }

private:
    bool compress(const char* data, size_t length, int flush);

    std::string path_;
    std::string partial_;
    int fd_ = -1;
    bool failed_ = false;
    bool finished_ = false;
    int errno_ = 0;
    long frames_ = 0;
    z_stream stream_{};
    bool compressing_ = false;  // stream_ holds the compressor's memory
    unsigned char out_[1 << 16];
};
