#pragma once

// How a message names what it was given: on one line and briefly, whatever the input holds. A
// hostile or careless value (megabytes of key script, a terminal's escape sequence, a line break
// or a NUL from a key file) must not reach the terminal as it is nor cut the message short.

#include <cstddef>
#include <string>

// The longest text shown for a value, "..." included.
constexpr std::size_t kShownLength = 80;

// `text` with its control characters escaped (\n, \r, \t, \xHH) and, when that is longer than
// kShownLength, cut to it with "..." at the end (never inside an escape or a UTF-8 character).
std::string shownText(const std::string& text);
