#pragma once

// A whole file as text, bytes as they are; empty when it cannot be read.

#include <string>

namespace e2e {

std::string readFile(const std::string& path);

}  // namespace e2e
