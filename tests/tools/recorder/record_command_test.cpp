// record.sh's whole command line as recording_plan reads it: the program, the output's format,
// every path from the caller's folder (links written through, devices and folders refused, no file
// in two roles), `--keys @FILE`, and the first fault named in the script's own words.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "record_command.h"

namespace fs = std::filesystem;

namespace {

// A caller's folder with a file of each kind, as the test's working folder.
class RecordCommandTest : public testing::Test {
protected:
    void SetUp() override {
        here_ = fs::current_path();
        // The temporary folder may itself be reached through a link. Its canonical path is taken
        // because the expected paths are compared as text with ones whose links have been
        // followed. The process number keeps test processes that run at the same time apart.
        folder_ = fs::canonical(fs::temp_directory_path()) /
                  ("record_command_test." + std::to_string(::getpid()));
        fs::create_directories(folder_ / "dir");
        std::ofstream(folder_ / "file.png") << "earlier";
        std::ofstream(folder_ / "keys") << "1:s\n";
        std::ofstream(folder_ / "replay") << "a replay";
        ASSERT_EQ(::mkfifo((folder_ / "fifo.png").c_str(), 0600), 0);
        fs::create_symlink("file.png", folder_ / "link.png");
        fs::create_symlink("keys", folder_ / "keys.link");
        // The link's target lies in a folder that does not exist, so following it ends at a place
        // where no file can be made.
        fs::create_symlink("missing/x.png", folder_ / "dangling.png");
        fs::create_symlink("dir", folder_ / "folder.png");
        fs::create_symlink("dir", folder_ / "build link");
        // A second name for the same file, with no link to follow: comparing resolved paths cannot
        // show that the two are one.
        fs::create_hard_link(folder_ / "file.png", folder_ / "hard.digests");
        // Comes last, once the files are there. From here on, the relative names in the tests'
        // arguments are looked up in this folder.
        fs::current_path(folder_);
    }
    // Goes back to the earlier working folder first, so that the process does not stand in a
    // folder that is being removed.
    void TearDown() override {
        fs::current_path(here_);
        fs::remove_all(folder_);
    }

    // The absolute path as text, with no link followed: in("link.png") would still name the link,
    // so expectations name the target.
    std::string in(const std::string& name) const { return (folder_ / name).string(); }

    fs::path here_;
    fs::path folder_;
};

// The outcome of one command line. The command means something when ok is true; on a refusal the
// tests look at the error alone.
struct Read {
    bool ok;
    RecordCommand command;
    std::string error;
};

Read read(const std::vector<std::string>& arguments) {
    Read r;
    r.ok = readRecordCommand(arguments, &r.command, &r.error);
    return r;
}

TEST_F(RecordCommandTest, RefusesTheFirstFaultInTheScriptsWords) {
    // Messages are compared whole. Where a line has two faults the expected text shows which is
    // found first: --speed is refused before the empty --digests after it, and the folder given to
    // --digests before the empty --last in front of it. Line breaks and escape characters from the
    // caller come back as visible \n and \x1b, so a message stays on one line. An .obj output also
    // claims the .mtl of the same name, which is why out.mtl clashes with out.obj.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"plainloom"},
         "usage: scripts/record.sh PROGRAM OUTPUT.{mp4,gif,png} [options] (see the script's "
         "header)"},
        {{"fire\nfield", "out.png"},
         "unknown program 'fire\\nfield': choose emberloom, plainloom or emberfield"},
        {{"plainloom", "out.avi"}, "output 'out.avi' must end in .mp4, .gif, .png or .obj"},
        {{"plainloom", "folder.png"}, "output 'folder.png' is a folder"},
        {{"plainloom", "missing/out.png"}, "no folder 'missing' for the output"},
        // A link is followed to its target, whose folder must be there.
        {{"plainloom", "dangling.png"}, "no folder '.' for the output"},
        {{"plainloom", "fifo.png"},
         "output 'fifo.png' is a device, FIFO or socket, not a file: write to a file instead"},
        {{"plainloom", "out.png", "--frame", "3", "--last"}, "option --last needs a value"},
        {{"plainloom", "out.png", "--format", "png"}, "unknown option '--format'"},
        {{"plainloom", "out.png", "--keys-file", "keys"}, "unknown option '--keys-file'"},
        {{"plainloom", "out.png", "--speed", "2", "--digests", ""}, "unknown option '--speed'"},
        {{"plainloom", "out.png", "--keys", "@"}, "no key script file ''"},
        {{"plainloom", "out.png", "--keys", "@dir"}, "no key script file 'dir'"},
        {{"plainloom", "out.png", "--replay", "missing"}, "no replay file 'missing'"},
        {{"plainloom", "out.png", "--digests", ""}, "digests file needs a file, not ''"},
        {{"plainloom", "out.png", "--digests", "dir/\x1b[2J/d"},
         "no folder 'dir/\\x1b[2J' for the digests file"},
        {{"plainloom", "out.png", "--build-dir", ""}, "no build folder ''"},
        {{"plainloom", "out.png", "--build-dir", "file.png"}, "no build folder 'file.png'"},
        // One file in two roles, under one name or two.
        {{"plainloom", "link.png", "--digests", "file.png"},
         "the output and the digests file are the same file '" + in("file.png") + "'"},
        {{"plainloom", "file.png", "--digests", "hard.digests"},
         "the output and the digests file are the same file '" + in("hard.digests") + "'"},
        {{"plainloom", "out.obj", "--digests", "out.mtl"},
         "the output and the digests file are the same file '" + in("out.mtl") + "'"},
        {{"plainloom", "out.png", "--keys", "@keys.link", "--digests", "keys"},
         "the key script file '" + in("keys") + "' is also a file the recording writes"},
        {{"plainloom", "file.png", "--keys", "@link.png"},
         "the key script file '" + in("file.png") + "' is also a file the recording writes"},
        {{"plainloom", "out.obj", "--replay", "replay", "--digests", "replay"},
         "the replay file '" + in("replay") + "' is also a file the recording writes"},
        // The frames, clock and key script come after the paths.
        {{"plainloom", "out.png", "--last", "", "--digests", "dir"},
         "digests file 'dir' is a folder"},
        {{"plainloom", "out.png", "--last", ""}, "--last needs a whole number from 1, not ''"},
        {{"plainloom", "out.png", "--keys", ""}, "--keys needs a key script, not ''"},
        {{"plainloom", "out.mp4", "--width", "101"}, "an .mp4 needs an even --width"},
    };
    for (const auto& [arguments, error] : cases) {
        const Read r = read(arguments);
        // Prints the expected message on failure, which tells which case of the table it was.
        EXPECT_FALSE(r.ok) << error;
        EXPECT_EQ(r.error, error);
    }
}

TEST_F(RecordCommandTest, RefusesAFolderThatCannotBeWrittenTo) {
    // Permission bits do not hold root back, so under root the folder would be writable and the
    // refusal would never come.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes in any folder; record_full_disk checks a read-only mount";
    }
    fs::create_directory(folder_ / "closed");
    // Read and search are left and write is taken away, so the folder is found and what fails is
    // writing in it.
    fs::permissions(folder_ / "closed", fs::perms::owner_read | fs::perms::owner_exec);
    const Read r = read({"plainloom", "out.png", "--digests", "closed/d"});
    fs::permissions(folder_ / "closed", fs::perms::owner_all);
    EXPECT_EQ(r.error, "cannot write in the folder '" + in("closed") + "' of the digests file");
}

TEST_F(RecordCommandTest, TakesTheFormatFromTheExtensionAndAModelsLibraryBesideIt) {
    for (const char* format : {"mp4", "gif", "png", "obj"}) {
        const Read r = read({"emberloom", std::string("out.") + format, "--frame", "4"});
        ASSERT_TRUE(r.ok) << r.error;
        // The format is a std::string and the loop variable a C string, so this compares the text
        // and not two pointers.
        EXPECT_EQ(r.command.format, format);
        EXPECT_EQ(r.command.output, in(std::string("out.") + format));
        // An .obj refers to its materials in a second file, named here after the output: out.obj
        // gives out.mtl. The other formats leave the field empty.
        EXPECT_EQ(r.command.materialLibrary, format == std::string("obj") ? in("out.mtl") : "");
    }
}

TEST_F(RecordCommandTest, WritesThroughLinksAndReadsKeyFilesFromTheCallersFolder) {
    // Links are followed to the file they name: link.png becomes file.png and keys.link becomes
    // keys. In dir/../d the detour is taken out, and d need not exist yet, as it is a file to be
    // written.
    const Read linked = read({"plainloom", "link.png", "--frame", "3", "--width", "64", "--keys",
                              "@keys.link", "--digests", "dir/../d"});
    ASSERT_TRUE(linked.ok) << linked.error;
    EXPECT_EQ(linked.command.output, in("file.png"));
    EXPECT_EQ(linked.command.keysFile, in("keys"));
    // A key script is held either as text or as the path of a file. The one not in use is empty,
    // and the later --keys below clears the path the earlier one had set.
    EXPECT_EQ(linked.command.keys, "");
    EXPECT_EQ(linked.command.digests, in("d"));
    EXPECT_EQ(linked.command.plan.width, 64);
    EXPECT_EQ(linked.command.plan.frames.first, 3);

    // The later --keys counts, whether a file or a script.
    const Read later = read({"plainloom", "out.png", "--keys", "@keys", "--keys", "2:w"});
    ASSERT_TRUE(later.ok) << later.error;
    EXPECT_EQ(later.command.keys, "2:w");
    EXPECT_EQ(later.command.keysFile, "");
}

TEST_F(RecordCommandTest, KeepsTheBuildFoldersLinkAsTheCallerNamesIt) {
    // The caller stands in the folder through a link, as its $PWD says; LD_PRELOAD later sees the
    // path with its space and the script must be able to tell.
    const std::string caller = (folder_.parent_path() / ("caller." + std::to_string(::getpid())));
    fs::create_symlink(folder_, caller);
    const char* pwd = std::getenv("PWD");
    // Copied before PWD is changed, because the pointer from getenv may no longer hold the old
    // value after setenv.
    const std::string saved = pwd != nullptr ? pwd : "";
    ::setenv("PWD", caller.c_str(), 1);
    const Read r = read({"plainloom", "out.png", "--build-dir", "build link/"});
    ::setenv("PWD", saved.c_str(), 1);
    // This link lies beside the test's folder, where TearDown does not reach. It is removed before
    // the ASSERT, which would leave the test early on a failure.
    fs::remove(caller);
    ASSERT_TRUE(r.ok) << r.error;
    // Neither the caller's link nor the one called "build link" is followed, unlike the links of
    // the output and key files. The slash at the end is dropped.
    EXPECT_EQ(r.command.buildDir, caller + "/build link");
}

}  // namespace
