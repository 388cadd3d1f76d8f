#pragma once

#include <cfenv>

// The test runner traps invalid operations, division by zero and overflow, so a NaN or an
// infinity stops a test at the line that made it. A test that checks a deliberate NaN holds one
// of these for the duration.
class FpTrapsOff {
public:
    FpTrapsOff();
    ~FpTrapsOff();
    FpTrapsOff(const FpTrapsOff&) = delete;
    FpTrapsOff& operator=(const FpTrapsOff&) = delete;

private:
    int saved_;
};
