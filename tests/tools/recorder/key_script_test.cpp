/*
 * Checks how the text of a key script becomes a list of events, and which texts are refused. One
 * test reads a script with taps, holds, releases and pointer moves and compares the sorted result
 * field by field. The others cover the empty script, which is valid, and a table of malformed
 * ones, whose error has to speak of the key script entry.
 */
#include "key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = ScriptEvent::Kind;

TEST(KeyScript, ReadsEveryKindOfEntry) {
    std::vector<ScriptEvent> events;
    std::string error;
    // A + or - after a key means hold or release, yet both are keys too: 5:+ taps +, 5:-+ holds -
    // and 6:-- releases it. The entry for frame 30 stands before those for 4, which shows the
    // sorting.
    ASSERT_TRUE(parseKeyScript("1:3,2:w+,2:mouse=-15/20,30:w-,4:esc,4:comma,5:+,5:-+,6:--", &events,
                               &error))
        << error;
    struct Expected {
        long frame;
        Kind kind;
        unsigned char key;
        int dx;
        int dy;
    };
    // Sorted by frame; entries of one frame keep the script's order.
    const Expected expected[] = {
        {1, Kind::Tap, '3', 0, 0},  {2, Kind::Hold, 'w', 0, 0},    {2, Kind::Move, 0, -15, 20},
        {4, Kind::Tap, 27, 0, 0},   {4, Kind::Tap, ',', 0, 0},     {5, Kind::Tap, '+', 0, 0},
        {5, Kind::Hold, '-', 0, 0}, {6, Kind::Release, '-', 0, 0}, {30, Kind::Release, 'w', 0, 0},
    };
    // Stops the test on a wrong count, since the loop below indexes both lists by the size of one.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].frame, expected[i].frame);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        // A move is compared by its offsets and the other kinds by their key; the fields a kind
        // does not use are left unchecked.
        if (expected[i].kind == Kind::Move) {
            EXPECT_EQ(events[i].dx, expected[i].dx);
            EXPECT_EQ(events[i].dy, expected[i].dy);
        } else {
            EXPECT_EQ(events[i].key, expected[i].key);
        }
    }
}

TEST(KeyScript, EmptyScriptHasNoEvents) {
    // Starts with one event in the list, so the test also shows that parsing empties what the
    // caller passes in.
    std::vector<ScriptEvent> events(1);
    std::string error;
    EXPECT_TRUE(parseKeyScript("", &events, &error));
    EXPECT_TRUE(events.empty());
}

TEST(KeyScript, RejectsBadEntriesWithTheEntryNamed) {
    // Among these are frames below 1, with a sign or too large for the parser, empty entries at
    // the start, middle and end, and offsets that are incomplete or too big. A space and a control
    // character are refused as keys as well.
    const char* bad[] = {
        "s",
        "0:s",
        "-1:s",
        "+3:s",
        "x:s",
        "3:",
        "3:nokey",
        "3:ss",
        "3:s*",
        "1:s,",
        ",1:s",
        "1:s,,2:s",
        "3:mouse=1",
        "3:mouse=1/",
        "3:mouse=a/1",
        "3:mouse=1/2/3",
        "3:mouse=200000/0",
        "99999999999:s",
        "3: ",
        "3:\x01",
    };
    for (const char* script : bad) {
        SCOPED_TRACE(script);
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(parseKeyScript(script, &events, &error));
        EXPECT_NE(error.find("key script entry"), std::string::npos) << error;
    }
}

}  // namespace
