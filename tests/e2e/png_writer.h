#pragma once

// Screenshots of failed checks, written as PNG with libpng.

#include "image.h"

#include <string>

namespace e2e {

// Writes image to path, creating missing folders. Returns false when the file cannot be written.
bool writePng(const std::string& path, const Image& image);

}  // namespace e2e
