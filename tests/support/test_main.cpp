#include <gtest/gtest.h>

#include "fp_traps.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    fpTrapsOn();
    const int status = RUN_ALL_TESTS();
    // The traps are for the code under test. What runs after it (static destructors, the C
    // runtime's exit and, under wine, the emulated system's own) was never written for them: an
    // exception there would turn a run whose tests all passed into a failure.
    fpTrapsOff();
    return status;
}
