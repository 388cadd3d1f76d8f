#include "jpeg_tables.h"

namespace models {

namespace {

// The tables of one DHT segment as the decoder reads them: table after table while the segment's
// length lasts, each a class byte, 16 code counts and as many symbols as they add up to. Past the
// end of the file the decoder reads zeros.
bool tablesFit(const unsigned char* bytes, std::size_t size, std::size_t at, long length) {
    while (length > 0 && at < size) {
        long codes = 0;
        for (std::size_t i = at + 1; i <= at + 16 && i < size; ++i) {
            codes += bytes[i];
        }
        if (codes > 256) {
            return false;
        }
        at += 17 + static_cast<std::size_t>(codes);
        length -= 17 + codes;
    }
    return true;
}

}  // namespace

bool jpegHuffmanTablesFit(const unsigned char* bytes, std::size_t size) {
    if (size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return true;
    }
    // Every FF C4 pair, wherever it is: a DHT marker can be nowhere else, since coded data
    // follows each FF with 00 or a restart marker. Checking more than the decoder will read is
    // safe; missing one it reads is not.
    for (std::size_t at = 2; at + 1 < size; ++at) {
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xC4) {
            const long high = at + 2 < size ? bytes[at + 2] : 0;
            const long low = at + 3 < size ? bytes[at + 3] : 0;
            const long length = (high << 8) | low;
            if (!tablesFit(bytes, size, at + 4, length - 2)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace models
