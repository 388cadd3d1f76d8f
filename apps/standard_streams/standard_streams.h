#pragma once

// Start-up of the standard streams, called first thing in main(), before the toolkit opens
// anything. Each platform has its own source file, chosen by the build.

// Opens each of standard input, output and error that the parent left closed (on the null
// device), and makes a write to an output whose reader has gone fail instead of ending the
// process.
void prepareStandardStreams();
