#include "standard_streams.h"

// Nothing to do on Windows: there is no SIGPIPE (a write to a closed pipe fails with an error),
// and the window system's handles are not drawn from the C runtime's descriptors 0 to 2, so a
// closed standard stream cannot capture anything the toolkit opens.
void prepareStandardStreams() {}
