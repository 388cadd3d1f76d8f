#include <gtest/gtest.h>

#include "fp_traps.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    fpTrapsOn();
    return RUN_ALL_TESTS();
}
