/*
 * Copies a file's whole stream buffer into a string without parsing any whitespace.
 */
#include "file_text.h"

#include <fstream>
#include <sstream>

namespace e2e {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace e2e
