/*
 * Passes the command line to loomMain, whose result becomes the exit status.
 */
#include "loom_app.h"

int main(int argc, char** argv) {
    return loomMain(argc, argv);
}
