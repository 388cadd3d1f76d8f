#pragma once

// The fixture of every end-to-end test: skips when Xvfb or another prerequisite is missing, and
// starts a program in a session of its own that ends with the test.

#include "app_session.h"
#include "wine_programs.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace e2e {

// Adds a prerequisite of every test in the executable, checked in each test's SetUp: the check
// returns why the tests cannot run here (each then skips with that reason), or "" when they can.
void requireForEveryTest(std::string (*check)());

// Whether the tests drive the Windows programs under wine (the wine_ executables) rather than the
// Linux ones: a few checks of what wine itself does differently skip there, with the reason.
bool drivesProgramsUnderWine();

class E2eTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Starts the program and waits for its window and its first drawn frame. Sessions of one test
    // are numbered, so each has its own logs and screenshots.
    AppSession& start(const std::string& programPath, const std::string& title,
                      StdoutTo stdoutTo = StdoutTo::File);

    // Sends Escape and checks that the program ends with exit status 0.
    void expectEscapeEndsWithStatusZero(AppSession& session);

private:
    std::vector<std::unique_ptr<AppSession>> sessions_;
};

}  // namespace e2e
