#pragma once

// The test runner traps invalid operations, division by zero and overflow, so a NaN or an
// infinity stops a test at the line that made it. A test that checks a deliberate NaN holds one
// of these for the duration. Each platform's way of switching traps is in its own file.

// Turns the traps on for the tests (the test main does, once), and off again once they have run.
void fpTrapsOn();
void fpTrapsOff();

class FpTrapsOff {
public:
    FpTrapsOff();
    ~FpTrapsOff();
    FpTrapsOff(const FpTrapsOff&) = delete;
    FpTrapsOff& operator=(const FpTrapsOff&) = delete;

private:
    unsigned int saved_;  // the platform's record of the traps that were on
};
