// Linked into the tests of the Windows programs only: every test skips unless the environment
// says where the programs are and wine is installed.

#include "wine_programs.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

class WineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (windowsProgram("emberloom").empty()) {
            GTEST_SKIP() << "EMBER_WINE_PROGRAMS is not set: it names the folder of the Windows "
                            "programs (scripts/test-windows.sh sets it)";
        }
        if (wineExecutable().empty()) {
            GTEST_SKIP() << "wine is not installed (Debian packages wine and wine64)";
        }
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WineEnvironment);

}  // namespace
}  // namespace e2e
