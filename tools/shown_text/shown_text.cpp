#include "shown_text.h"

#include <cstdio>

namespace {

std::string escaped(unsigned char c) {
    switch (c) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            break;
    }
    if (c < 0x20 || c == 0x7f) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        return hex;
    }
    return std::string(1, static_cast<char>(c));
}

bool continuesCharacter(unsigned char c) {
    return (c & 0xc0) == 0x80;
}

}  // namespace

std::string shownText(const std::string& text) {
    static const std::string kCut = "...";
    const size_t room = kShownLength - kCut.size();
    std::string shown;
    // Whole pieces only: an escape, or a byte with the UTF-8 continuation bytes after it.
    for (size_t i = 0; i < text.size();) {
        std::string piece = escaped(static_cast<unsigned char>(text[i]));
        size_t next = i + 1;
        while (static_cast<unsigned char>(text[i]) >= 0x80 && next < text.size() &&
               continuesCharacter(static_cast<unsigned char>(text[next]))) {
            piece += text[next++];
        }
        if (shown.size() + piece.size() > room) {
            // The rest fits whole only when it is this last piece and fits the cut's room too.
            std::string rest = shown + piece;
            for (size_t j = next; j < text.size() && rest.size() <= kShownLength; ++j) {
                rest += escaped(static_cast<unsigned char>(text[j]));
            }
            return rest.size() <= kShownLength ? rest : shown + kCut;
        }
        shown += piece;
        i = next;
    }
    return shown;
}
