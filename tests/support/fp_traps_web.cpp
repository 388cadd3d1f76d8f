// WebAssembly has no floating-point traps: its arithmetic never raises an exception, so a NaN or
// an infinity runs on. The digest tests, which are what the browser build runs, compare every
// bit of the state instead.

#include "fp_traps.h"

void fpTrapsOn() {}

void fpTrapsOff() {}

// There is nothing to save or restore.
FpTrapsOff::FpTrapsOff() : saved_(0) {}

FpTrapsOff::~FpTrapsOff() {
    static_cast<void>(saved_);
}
