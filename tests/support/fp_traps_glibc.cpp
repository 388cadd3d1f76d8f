// Floating-point traps through glibc's feenableexcept.

#include "fp_traps.h"

#include <cfenv>

namespace {
constexpr int kTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
}

void fpTrapsOn() {
    feenableexcept(kTraps);
}

void fpTrapsOff() {
    fedisableexcept(kTraps);
    feclearexcept(FE_ALL_EXCEPT);
}

FpTrapsOff::FpTrapsOff() : saved_(static_cast<unsigned int>(fegetexcept())) {
    fedisableexcept(kTraps);
    feclearexcept(FE_ALL_EXCEPT);
}

FpTrapsOff::~FpTrapsOff() {
    // Cleared before the traps return, since a flag left by the guarded code could otherwise trap
    // at a later floating-point instruction.
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(static_cast<int>(saved_));
}
