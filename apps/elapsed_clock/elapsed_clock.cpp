#include "elapsed_clock.h"

int msBetween(int earlier, int later) {
    // Unsigned arithmetic wraps as the clock does; the difference then fits an int again.
    return static_cast<int>(static_cast<unsigned int>(later) - static_cast<unsigned int>(earlier));
}

long long ElapsedClock::advance(int reading) {
    ms += msBetween(lastReading, reading);
    lastReading = reading;
    return ms;
}
