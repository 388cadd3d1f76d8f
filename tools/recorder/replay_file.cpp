// Reading a replay's file: gzip-compressed or plain, with zlib (the desktop's side; the page
// hands the text it has decompressed to parseReplay).

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "replay_format.h"

bool readReplayFile(const std::string& path, const std::string& program, Replay* replay,
                    std::string* error) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = "cannot read the replay " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
        if (text.size() + static_cast<size_t>(n) > kReplayMaxText) {
            gzclose(file);
            *error = "the replay " + path + " is longer than " +
                     std::to_string(kReplayMaxText >> 20) + " MiB uncompressed";
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    // A cut or damaged stream may end a read early without a negative count: its error says so.
    int code = Z_OK;
    std::string why = gzerror(file, &code);
    // zlib's message starts with the path, already in ours.
    if (why.compare(0, path.size() + 2, path + ": ") == 0) {
        why.erase(0, path.size() + 2);
    }
    gzclose(file);
    if (n < 0 || (code != Z_OK && code != Z_STREAM_END)) {
        *error = "the replay " + path + " is damaged or truncated (" + why + ")";
        return false;
    }
    return parseReplay(text, program, replay, error);
}
