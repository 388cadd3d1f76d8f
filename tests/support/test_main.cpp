#include <gtest/gtest.h>

#include "fp_traps.h"

namespace {
constexpr int kTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
}

FpTrapsOff::FpTrapsOff() : saved_(fegetexcept()) {
    fedisableexcept(kTraps);
    feclearexcept(FE_ALL_EXCEPT);
}

FpTrapsOff::~FpTrapsOff() {
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(saved_);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    feenableexcept(kTraps);
    return RUN_ALL_TESTS();
}
