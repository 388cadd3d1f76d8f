#pragma once

// A guard in front of stb_image's JPEG decoder. Debian's stb_image (2.27) builds each Huffman
// table without checking that its code counts add up to at most 256, and writes past the table
// when they do (later versions refuse such a table). The loader checks every table first.

#include <cstddef>

namespace models {

// False when the bytes are a JPEG with a Huffman table of more than 256 codes; true otherwise
// (also for what is no JPEG, or a JPEG cut short, which the decoder itself refuses).
bool jpegHuffmanTablesFit(const unsigned char* bytes, std::size_t size);

}  // namespace models
