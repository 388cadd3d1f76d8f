#include "emberfield_app.h"

int main(int argc, char** argv) {
    return emberfield::emberfieldMain(argc, argv);
}
