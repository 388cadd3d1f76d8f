#pragma once

// Error messages quote what a file holds (a name, a chunk's tag); a hostile file's bytes must not
// turn one message into several lines or terminal commands.

#include <string>

namespace models {

// The text with every control character (and DEL) replaced by '?'.
inline std::string printableText(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = '?';
        }
    }
    return text;
}

}  // namespace models
