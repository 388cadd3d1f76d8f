// The packages as a user gets them (scripts/package.sh makes them): the Debian package unpacked
// with dpkg-deb, the Windows zip unzipped, and the programs run from there. Every test skips
// unless EMBER_PACKAGES names the folder of the packages (scripts/test-package.sh sets it).

#include "child_process.h"
#include "e2e_test.h"
#include "file_text.h"
#include "loom_scene.h"

#include <cstdlib>
#include <filesystem>
#include <regex>

#include <sys/wait.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kVersion = SHIPPED_VERSION;
const char* const kPrograms[] = {SHIPPED_PROGRAMS};  // programs.json's

// Runs a command to its end, its standard output to outputPath; true when it ends with status 0.
bool run(const std::vector<std::string>& argv, const std::string& outputPath = "/dev/null") {
    // A command still running after 60 seconds is ended and counts as failed. So does one that a
    // signal killed, as WIFEXITED is false for it.
    ChildOptions options;
    options.argv = argv;
    options.stdoutPath = outputPath;
    pid_t pid = spawnChild(options);
    int status = 0;
    if (!waitForChild(pid, std::chrono::seconds(60), &status)) {
        endChild(pid);
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Both packages unpacked into a fresh folder for the test program, removed at its end, with the
// Debian package's dependencies.
class UnpackedPackages : public ::testing::Environment {
public:
    static fs::path debRoot() { return root_ / "deb"; }
    // The zip's own top folder, named after the version, is part of this path: SetUp unpacks into
    // root_/zip, one level above.
    static fs::path zipRoot() {
        return root_ / "zip" / ("emberloom-" + kVersion + "-windows-x86_64");
    }
    static const std::string& depends() { return depends_; }

    // GoogleTest runs this once before the tests, and runs them only if it neither skipped nor
    // failed fatally, so they may rely on root_ and depends_ being filled.
    void SetUp() override {
        const char* folder = std::getenv("EMBER_PACKAGES");
        if (folder == nullptr || *folder == '\0') {
            GTEST_SKIP() << "EMBER_PACKAGES is not set: it names the folder of the packages "
                            "(scripts/test-package.sh sets it)";
        }
        // Made absolute because the zip is unpacked after a change of folder to root_/zip, from
        // where a relative path would lead elsewhere.
        const fs::path packages = fs::absolute(folder);
        const std::string deb = packages / ("emberloom_" + kVersion + "_amd64.deb");
        const std::string zip = packages / ("emberloom-" + kVersion + "-windows-x86_64.zip");
        std::string pattern = (fs::temp_directory_path() / "emberloom-shipped-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in the string's own buffer. root_ is
        // assigned only after it succeeded, so TearDown is never given a folder that was not made
        // here.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directory(root_ / "zip");

        const std::string dpkgDeb = findProgram("dpkg-deb");
        ASSERT_FALSE(dpkgDeb.empty()) << "dpkg-deb is missing (Debian package dpkg)";
        ASSERT_TRUE(run({dpkgDeb, "-x", deb, debRoot()})) << "cannot unpack " << deb;
        ASSERT_TRUE(run({dpkgDeb, "-f", deb, "Depends"}, root_ / "depends"));
        depends_ = readFile(root_ / "depends");
        // CMake's tar command reads zip files too, so no unzip program is needed. It extracts into
        // the current folder, hence the chdir.
        ASSERT_TRUE(run(
            {SHIPPED_CMAKE, "-E", "chdir", root_ / "zip", SHIPPED_CMAKE, "-E", "tar", "xf", zip}))
            << "cannot unpack " << zip;
    }

    // An empty root_ means that SetUp stopped before it made a folder, and nothing is left to
    // remove.
    void TearDown() override {
        if (!root_.empty()) {
            fs::remove_all(root_);
        }
    }

private:
    // Static, so that tests reach them through the class, without a pointer to the environment
    // object.
    static inline fs::path root_;
    static inline std::string depends_;
};

// Registered during static initialization, before main can start the tests. GoogleTest owns the
// object from then on and deletes it, so nothing here may do so.
[[maybe_unused]] ::testing::Environment* const packages =
    ::testing::AddGlobalTestEnvironment(new UnpackedPackages);

TEST(DebianPackage, DependsOnGlGluAndGlut) {
    struct Case {
        const char* library;
        const char* package;  // a pattern of the package's name in Depends
    };
    // Each pattern takes alternative package names: libglut3.12 and freeglut3 both satisfy GLUT,
    // for example.
    const Case cases[] = {
        {"OpenGL", "(libgl1|libopengl0)"},
        {"GLU", "libglu1(-mesa)?"},
        {"GLUT", "(libglut[0-9.]*|freeglut3)"},
    };
    for (const Case& c : cases) {
        // The separators around the name keep a longer one from matching: in "libgl1-mesa-dri,
        // libc6" the text libgl1 is followed by a hyphen, so it does not count as OpenGL.
        const std::regex named(std::string("(^|[ ,|])") + c.package + "( |,|$)");
        EXPECT_TRUE(std::regex_search(UnpackedPackages::depends(), named))
            << c.library << " is not among the dependencies: " << UnpackedPackages::depends();
    }
}

TEST(DebianPackage, EachProgramComesWithAMenuEntryAnIconAndAManualPage) {
    const fs::path usr = UnpackedPackages::debRoot() / "usr";
    // The validator is optional: without it the entry's text and the files are still checked, and
    // only the format check is left out.
    const std::string validator = findProgram("desktop-file-validate");
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const fs::path entry = usr / "share/applications" / (program + std::string(".desktop"));
        const std::string text = readFile(entry);
        // The newlines on both sides demand the whole line, so "Exec=emberloom --full" would not
        // pass for emberloom.
        EXPECT_NE(text.find("\nExec=" + std::string(program) + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nIcon=" + std::string(program) + "\n"), std::string::npos) << text;
        EXPECT_TRUE(fs::is_regular_file(usr / "bin" / program));
        EXPECT_TRUE(fs::is_regular_file(usr / "share/icons/hicolor/128x128/apps" /
                                        (program + std::string(".png"))));
        EXPECT_TRUE(fs::is_regular_file(usr / "share/man/man1" / (program + std::string(".1.gz"))));
        if (!validator.empty()) {
            EXPECT_TRUE(run({validator, entry})) << entry << " is not a valid desktop entry";
        }
    }
    EXPECT_TRUE(fs::is_regular_file(usr / "share/doc/emberloom/README.md"));
}

// emberloom from each package, run as a user would: it draws the cloth's fire and Escape ends it.
struct Shipped {
    const char* name;
    // A function rather than a path, because the table below is built during static
    // initialization, before SetUp has set root_. The test calls it once the packages are
    // unpacked.
    fs::path (*path)();
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// bytes.
void PrintTo(const Shipped& shipped, std::ostream* out) {
    *out << shipped.name;
}

class ShippedEmberloomTest : public E2eTest, public ::testing::WithParamInterface<Shipped> {};

TEST_P(ShippedEmberloomTest, DrawsFireAndEscapeEndsWithStatusZero) {
    const fs::path program = GetParam().path();
    // Only a path ending in .exe needs wine, so the Debian case goes on without it.
    if (isWindowsProgram(program) && wineExecutable().empty()) {
        GTEST_SKIP() << "wine is not installed (Debian packages wine and wine64)";
    }
    ASSERT_TRUE(fs::is_regular_file(program)) << program << " is not in the package";
    AppSession& s = start(program, "emberloom");
    ASSERT_TRUE(s.waitFor(fireAtCorner)) << s.report("fire");
    expectEscapeEndsWithStatusZero(s);
}

const Shipped kShipped[] = {
    {"Debian", [] { return UnpackedPackages::debRoot() / "usr/bin/emberloom"; }},
    {"Windows", [] { return UnpackedPackages::zipRoot() / "emberloom.exe"; }},
};

INSTANTIATE_TEST_SUITE_P(Packages, ShippedEmberloomTest, ::testing::ValuesIn(kShipped),
                         [](const ::testing::TestParamInfo<Shipped>& info) {
                             // This becomes the end of the test's name, so each name in kShipped
                             // must be unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(WindowsZip, HoldsTheProgramsTheKeysAndTheNotices) {
    const fs::path zip = UnpackedPackages::zipRoot();
    for (const char* program : kPrograms) {
        EXPECT_TRUE(fs::is_regular_file(zip / (program + std::string(".exe")))) << program;
    }
    // The version is part of the text looked for, so a keys.txt that names another release fails.
    EXPECT_NE(readFile(zip / "keys.txt").find("emberloom " + kVersion), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(zip / "licenses/freeglut.txt"));
}

}  // namespace
}  // namespace e2e
