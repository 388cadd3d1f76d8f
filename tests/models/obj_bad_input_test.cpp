// A model file that is missing, empty, cut short or hostile gives one error and no model.

#include <gtest/gtest.h>

#include <filesystem>

#include "fp_traps.h"
#include "model_fixtures.h"
#include "obj_reader.h"
#include "obj_writer.h"

namespace {

using model_fixtures::ScratchFolder;

// One bad model: its name for the failure trace, the whole text of the OBJ file, and the words its
// error must contain.
struct BadFile {
    const char* what;
    std::string obj;
    const char* errorPart;  // a part of the error that names the fault
};

// Three positions and no face, so the valid indices are 1 to 3, or -3 to -1 counted from the end.
// The cases add their fault to it.
const char kTriangle[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

TEST(ObjBadInput, EachGivesOneErrorAndNoModel) {
    // Far more library lines than the 16 the reader accepts, so the case also shows that a huge
    // list ends in one error.
    std::string libraries;
    for (int i = 0; i < 100000; ++i) {
        libraries += "mtllib lib" + std::to_string(i) + ".mtl\n";
    }
    // Most cases have a single fault, so the expected words show that this fault was found and not
    // another. Index -4, for example, steps one before the first of three positions.
    const BadFile cases[] = {
        {"empty", "", "empty"},
        {"index past the end", std::string(kTriangle) + "f 1 2 4\n", "out of"},
        {"index before the start", std::string(kTriangle) + "f 1 2 -4\n", "out of range"},
        {"index zero", std::string(kTriangle) + "f 0 1 2\n", "zero"},
        {"normal index past the end", std::string(kTriangle) + "vn 0 0 1\nf 1//1 2//2 3//1\n",
         "out of"},
        {"texture index past the end", std::string(kTriangle) + "vt 0 0\nf 1/1 2/2 3/1\n",
         "out of"},
        {"quad index past the end", std::string(kTriangle) + "f 1 2 3 9\n", "out of"},
        {"one-corner face", std::string(kTriangle) + "f 1\n", "Degenerated"},
        {"two-corner face cut short", std::string(kTriangle) + "f 1 2", "Degenerated"},
        {"NaN coordinate", "v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n",
         "line 2: 'nan' is not a number"},
        {"NaN written out", "v 0 0 0\nv 1 -NaN 0\nv 0 1 0\nf 1 2 3\n", "not a number"},
        {"NaN normal", std::string(kTriangle) + "vn 0 nan 1\nf 1//1 2//1 3//1\n", "not a number"},
        {"word for a texture coordinate", std::string(kTriangle) + "vt 0 x\n", "'x' is not"},
        {"overflowing coordinate", "v 0 0 0\nv 1e999 0 0\nv 0 1 0\nf 1 2 3\n", "finite"},
        {"missing material library", std::string("mtllib none.mtl\n") + kTriangle + "f 1 2 3\n",
         "cannot open material library 'none.mtl'"},
        {"material library outside the folder",
         std::string("mtllib ../../../etc/passwd\n") + kTriangle, "outside"},
        {"absolute material library", std::string("mtllib /etc/passwd\n") + kTriangle, "outside"},
        {"100,000 material libraries", libraries + kTriangle + "f 1 2 3\n",
         "more than 16 material libraries"},
        {"unknown material", std::string(kTriangle) + "usemtl nothing\nf 1 2 3\n", "not found"},
    };
    ScratchFolder folder;
    // Writes lib0 to lib16, 17 files, one more than the limit. The libraries up to and including
    // the one over the limit exist, so the error has to be about their number and not about a file
    // that cannot be opened.
    for (int i = 0; i <= 16; ++i) {
        folder.write("lib" + std::to_string(i) + ".mtl", "newmtl m" + std::to_string(i) + "\n");
    }
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is overwritten for each case, so the cases share one path and one folder
        // of libraries.
        const std::string path = folder.write("bad.obj", c.obj);
        // tinyobj makes an infinity of a number too large for a float; the reader refuses it.
        std::optional<FpTrapsOff> overflowAllowed;
        // Only the overflowing case turns the traps off. The optional lives inside the loop, so
        // the other cases run with them as they were.
        if (c.obj.find("e999") != std::string::npos) {
            overflowAllowed.emplace();
        }
        std::string error;
        EXPECT_FALSE(models::readModel(path, &error));
        // rfind from position 0 can match only at the start, so this asks that the error begin
        // with the file's path and a colon.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The OBJ text is sound here and the fault lies in the library it names, so the reader must pass
// on what goes wrong there. The picture outside the folder is not created: the error must speak of
// its place, not of failing to open it.
TEST(ObjBadInput, MaterialProblemsAreErrors) {
    ScratchFolder folder;
    const struct {
        const char* what;
        const char* mtl;
        const char* errorPart;
    } cases[] = {
        {"NaN colour", "newmtl m\nKd nan 0 0\n", "line 2: 'nan' is not a number"},
        {"texture outside the folder", "newmtl m\nmap_Kd ../secret.png\n", "outside"},
        {"absolute texture", "newmtl m\nmap_Kd /etc/passwd\n", "outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("m.mtl", c.mtl);
        const std::string path = folder.write(
            "m.obj", std::string("mtllib m.mtl\n") + kTriangle + "usemtl m\nf 1 2 3\n");
        std::string error;
        EXPECT_FALSE(models::readModel(path, &error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// A material library that names another is read once; the one it names is not followed.
TEST(ObjBadInput, AMaterialLibraryChainIsNotFollowed) {
    ScratchFolder folder;
    // No b.mtl is written, so an attempt to follow the name would find nothing. The read must
    // still succeed with the one material of a.mtl.
    folder.write("a.mtl", "mtllib b.mtl\nnewmtl a\nKd 1 0 0\n");
    const std::string path =
        folder.write("m.obj", std::string("mtllib a.mtl\n") + kTriangle + "usemtl a\nf 1 2 3\n");
    std::string error;
    const std::optional<models::Model> model = models::readModel(path, &error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->materials.size(), 1u);
}

TEST(ObjBadInput, MissingFilesAndFoldersAreErrors) {
    ScratchFolder folder;
    std::string error;
    EXPECT_FALSE(models::readModel(folder.file("none.obj"), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // A folder with a model's name exists but cannot be read as a file. Only the name in the error
    // is checked, not the wording after it.
    std::filesystem::create_directories(folder.file("dir.obj"));
    EXPECT_FALSE(models::readModel(folder.file("dir.obj"), &error));
    EXPECT_NE(error.find("dir.obj: "), std::string::npos) << error;
    // Text passed directly is held to the same rule as a file: empty text is an error, even though
    // the folder exists.
    EXPECT_FALSE(models::readModelText("", folder.path(), &error));
}

TEST(ObjBadInput, NamesInsideTheFolder) {
    EXPECT_TRUE(models::isNameInsideFolder("a.mtl"));
    // Two dots within a longer name are not a step to the parent folder, so a plain search for
    // ".." would wrongly refuse this one.
    EXPECT_TRUE(models::isNameInsideFolder("sub/a..b.mtl"));
    EXPECT_FALSE(models::isNameInsideFolder(""));
    EXPECT_FALSE(models::isNameInsideFolder("/a.mtl"));
    // Drive letters and backslashes are refused on every platform, including those where they are
    // ordinary characters in a file name.
    EXPECT_FALSE(models::isNameInsideFolder("C:\\a.mtl"));
    // Goes down one folder and up two, ending above the start, so looking at the first part of the
    // name is not enough.
    EXPECT_FALSE(models::isNameInsideFolder("sub/../../a.mtl"));
    EXPECT_FALSE(models::isNameInsideFolder(".."));
    EXPECT_FALSE(models::isNameInsideFolder("sub\\..\\a.mtl"));
}

}  // namespace
