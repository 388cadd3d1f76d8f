#pragma once

// X protocol errors in the test process. A window can vanish between two requests (the program
// exits, or is still being created) and a server may refuse shared memory; Xlib's default
// handler would end the test for either, so the test's handler only counts them and the request
// at hand fails.

namespace e2e {

// Installs the counting handler; idempotent.
void countXErrors();

// The errors counted since the last call.
int takeXErrors();

}  // namespace e2e
