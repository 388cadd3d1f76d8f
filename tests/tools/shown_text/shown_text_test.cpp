/*
 * Runs a table of texts through shownText, comparing each result with the exact text expected and
 * its size with kShownLength.
 */
#include "shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownText, EscapesControlCharactersAndCutsLongTextTo80) {
    using namespace std::string_literals;
    const std::string long81(81, 'a');
    // The limit applies to the escaped text. 76 letters, an escaped newline and b come to 79
    // characters and stay whole; with bcd they come to 81, and as a cut at 77 would split the
    // escape, it falls back to 76.
    const std::pair<std::string, std::string> cases[] = {
        {"3:w+", "3:w+"},
        {"", ""},
        {std::string(80, 'a'), std::string(80, 'a')},
        {long81, std::string(77, 'a') + "..."},
        {std::string(10000000, 'k'), std::string(77, 'k') + "..."},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {"1:\x1b[2Jx", "1:\\x1b[2Jx"},
        {"cut\0off"s, "cut\\x00off"},
        {"\x7f", "\\x7f"},
        // Never half an escape, nor half a character.
        {std::string(76, 'a') + "\n" + "b", std::string(76, 'a') + "\\nb"},
        {std::string(76, 'a') + "\n" + "bcd", std::string(76, 'a') + "..."},
        {std::string(76, 'a') + "\xc3\xa9" + std::string(10, 'b'), std::string(76, 'a') + "..."},
        {"fr\xc3\xa9quence", "fr\xc3\xa9quence"},
    };
    for (const auto& [text, shown] : cases) {
        const std::string got = shownText(text);
        EXPECT_EQ(got, shown) << text.substr(0, 100);
        EXPECT_LE(got.size(), kShownLength);
    }
}

}  // namespace
