#pragma once

// GLUT's elapsed time is an int of milliseconds since the toolkit started: after 2^31 - 1 ms
// (24.8 days) it wraps to -2^31 and counts up again. Times compared through these stay right
// across the wrap.

// Milliseconds from the reading `earlier` to the reading `later`, taken less than 2^31 ms apart;
// negative when `later` is the earlier one.
int msBetween(int earlier, int later);

// The clock as a count that goes on past the wrap. Each reading is taken as a step from the one
// before, so readings must follow each other less than 2^31 ms apart; until the clock wraps, the
// count equals the reading. A plain value, so that a program's state can hold and reset it.
struct ElapsedClock {
    int lastReading = 0;  // the toolkit's clock starts at 0
    long long ms = 0;

    // Takes the next reading and returns the count.
    long long advance(int reading);
};
