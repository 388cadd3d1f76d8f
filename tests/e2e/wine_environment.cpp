// Linked into the tests of the Windows programs only: every test skips unless the environment
// says where the programs are and wine is installed. Each test skips in its own SetUp, so that
// GoogleTest and ctest report it as skipped.

#include "e2e_test.h"
#include "wine_programs.h"

#include <string>

namespace e2e {
namespace {

std::string wineMissing() {
    if (windowsProgram("emberloom").empty()) {
        return "EMBER_WINE_PROGRAMS is not set: it names the folder of the Windows programs "
               "(scripts/test-windows.sh sets it)";
    }
    if (wineExecutable().empty()) {
        return "wine is not installed (Debian packages wine and wine64)";
    }
    return "";
}

[[maybe_unused]] const bool registered = (requireForEveryTest(wineMissing), true);

}  // namespace

bool drivesProgramsUnderWine() {
    return true;
}
}  // namespace e2e
