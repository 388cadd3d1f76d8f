/*
 * Standard streams are prepared before the scene starts; its result becomes the exit status.
 */
#include "emberfield_app.h"
#include "standard_streams.h"

int main(int argc, char** argv) {
    prepareStandardStreams();
    return emberfield::emberfieldMain(argc, argv);
}
