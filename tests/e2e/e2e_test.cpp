#include "e2e_test.h"

#include <algorithm>

#include <sys/wait.h>

namespace e2e {

namespace {

std::vector<std::string (*)()>& prerequisites() {
    static std::vector<std::string (*)()> checks;
    return checks;
}

// Suite.Test, made safe for a file name (parameterised tests carry a '/').
std::string currentTestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace

void requireForEveryTest(std::string (*check)()) {
    prerequisites().push_back(check);
}

void E2eTest::SetUp() {
    if (XServer::findExecutable().empty()) {
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); end-to-end tests need it";
    }
    for (auto check : prerequisites()) {
        const std::string missing = check();
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
    }
}

AppSession& E2eTest::start(const std::string& programPath, const std::string& title,
                           StdoutTo stdoutTo) {
    std::string name = currentTestName();
    if (!sessions_.empty()) {
        name += "-" + std::to_string(sessions_.size() + 1);
    }
    // Wine's desktop process serves the X display of the program that started it, and the next
    // program has to wait for it to go (see wine_desktop.h): the test's earlier Windows programs
    // end first. Their sessions stay, with their last frames for a report.
    if (isWindowsProgram(programPath)) {
        for (auto& earlier : sessions_) {
            earlier->app().end();
        }
    }
    sessions_.push_back(std::make_unique<AppSession>(programPath, title, name, stdoutTo));
    AppSession& session = *sessions_.back();
    // A window that has not drawn yet reads black, like a black frame.
    bool drawn =
        session.waitFor([](const Image& frame) { return measure(frame, isLit).count > 0; });
    if (!drawn) {
        ADD_FAILURE() << "the window stays black; " << session.report("first-frame");
    }
    return session;
}

void E2eTest::expectEscapeEndsWithStatusZero(AppSession& session) {
    session.tap("\x1b");
    int status = 0;
    ASSERT_TRUE(session.app().waitForExit(kWaitTimeout, &status)) << session.report("escape");
    ASSERT_TRUE(WIFEXITED(status)) << "program " << session.app().exitDescription();
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace e2e
