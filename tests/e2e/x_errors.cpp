/*
 * Replaces Xlib's error handler with one that counts errors, and hands out and clears that count.
 */
#include "x_errors.h"

#include <X11/Xlib.h>

namespace e2e {

namespace {

int errorCount = 0;

int countError(Display*, XErrorEvent*) {
    ++errorCount;
    return 0;
}

}  // namespace

void countXErrors() {
    XSetErrorHandler(countError);
}

int takeXErrors() {
    int count = errorCount;
    errorCount = 0;
    return count;
}

}  // namespace e2e
