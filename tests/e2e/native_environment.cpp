// Linked into the tests of the Linux programs, where wine_environment.cpp is linked into those of
// the Windows programs.

#include "e2e_test.h"

namespace e2e {

bool drivesProgramsUnderWine() {
    return false;
}

}  // namespace e2e
