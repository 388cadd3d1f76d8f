// Floating-point traps on Windows (x86-64), where every float operation runs on SSE: the
// exception masks of MXCSR. A masked exception is ignored; an unmasked one raises a structured
// exception that ends the test.

#include "fp_traps.h"

#include <xmmintrin.h>

namespace {
constexpr unsigned int kTraps = _MM_MASK_INVALID | _MM_MASK_DIV_ZERO | _MM_MASK_OVERFLOW;
}

void fpTrapsOn() {
    _MM_SET_EXCEPTION_STATE(0);
    _MM_SET_EXCEPTION_MASK(_MM_GET_EXCEPTION_MASK() & ~kTraps);
}

void fpTrapsOff() {
    _MM_SET_EXCEPTION_MASK(_MM_GET_EXCEPTION_MASK() | kTraps);
    _MM_SET_EXCEPTION_STATE(0);
}

FpTrapsOff::FpTrapsOff() : saved_(_MM_GET_EXCEPTION_MASK()) {
    _MM_SET_EXCEPTION_MASK(saved_ | kTraps);
    _MM_SET_EXCEPTION_STATE(0);
}

FpTrapsOff::~FpTrapsOff() {
    _MM_SET_EXCEPTION_STATE(0);
    _MM_SET_EXCEPTION_MASK(saved_);
}
