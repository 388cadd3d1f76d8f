// What the writer writes reads back to the same model, and what the reader reads from a file
// written by hand is what the file says.

#include <gtest/gtest.h>

#include "model_fixtures.h"
#include "obj_reader.h"
#include "obj_writer.h"

namespace {

using model_fixtures::ScratchFolder;
using models::Model;

// Pairs a fixture builder with the name its test instance gets. Holding a function pointer rather
// than a finished Model means the model is built inside the test body, not while googletest
// registers its parameters.
struct NamedModel {
    const char* name;
    Model (*make)();
};

class RoundTrip : public testing::TestWithParam<NamedModel> {};

TEST_P(RoundTrip, ReadsBackTheModelItWrote) {
    const Model model = GetParam().make();
    ScratchFolder folder;
    const std::string path = folder.file("model.obj");
    std::string error;
    ASSERT_TRUE(models::writeModel(model, path, &error)) << error;
    const std::optional<Model> back = models::readModel(path, &error);
    // A fatal check, because the next lines dereference the optional and that is undefined when
    // the read failed.
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == model);
    EXPECT_EQ(back->triangleCount(), model.triangleCount());
}

INSTANTIATE_TEST_SUITE_P(Models, RoundTrip,
                         testing::Values(NamedModel{"triangle", model_fixtures::triangle},
                                         NamedModel{"quad", model_fixtures::quad},
                                         NamedModel{"cloth", model_fixtures::cloth},
                                         NamedModel{"two_materials", model_fixtures::twoMaterials}),
                         [](const testing::TestParamInfo<NamedModel>& info) {
                             // googletest appends this to the test's name and accepts only
                             // letters, digits and underscores, each name once in the suite. A new
                             // entry above must keep to that, as "two_materials" does.
                             return std::string(info.param.name);
                         });

TEST(ObjWriter, WritesTheMaterialLibraryBesideTheModel) {
    ScratchFolder folder;
    ASSERT_TRUE(models::writeModel(model_fixtures::twoMaterials(), folder.file("a.obj")));
    // Only the extension changes; the folder and the stem stay, so a.obj gets a.mtl next to it.
    EXPECT_EQ(models::mtlPathFor(folder.file("a.obj")), folder.file("a.mtl"));
    EXPECT_TRUE(models::readModel(folder.file("a.obj")));
    std::string error;
    // OBJ keeps material definitions in the .mtl file, so finding two of them shows that the
    // reader followed the reference to the library.
    EXPECT_TRUE(models::readModel(folder.file("a.obj"), &error)->materials.size() == 2) << error;
}

TEST(ObjWriter, AnEmptyModelReadsBackEmpty) {
    ScratchFolder folder;
    // No positions, groups or materials is a valid model, not an error: the writer must accept it
    // and the reader must return a model rather than nullopt.
    ASSERT_TRUE(models::writeModel(Model{}, folder.file("empty.obj")));
    const std::optional<Model> back = models::readModel(folder.file("empty.obj"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->triangleCount(), 0u);
}

TEST(ObjWriter, RefusesWhatCannotReadBackTheSame) {
    // Each case starts from a model that the tests above write successfully and changes one thing,
    // so a refusal can only come from that change. The lambdas passed in capture nothing, which
    // lets them convert to the plain function pointer.
    const auto broken = [](void (*change)(Model&)) {
        Model m = model_fixtures::twoMaterials();
        change(m);
        return m;
    };
    // The fixture has two materials, so index 2 is one past the end. A triangle must have a
    // material, so -1 is refused there, although in a corner it stands for an absent normal or
    // texture coordinate. A NaN compares unequal even to itself, so a model holding one could not
    // equal its copy.
    const Model cases[] = {
        broken([](Model& m) { m.positions[1][2] = std::numeric_limits<float>::quiet_NaN(); }),
        broken([](Model& m) { m.groups[0].triangles[0].corners[1].position = 5; }),
        broken([](Model& m) { m.groups[0].triangles[0].corners[1].normal = 2; }),
        broken([](Model& m) { m.groups[1].triangles[0].material = -1; }),
        broken([](Model& m) { m.groups[1].triangles[0].material = 2; }),
        broken([](Model& m) { m.materials[0].name = "two words"; }),
        broken([](Model& m) { m.materials[0].diffuseMap = "../outside.png"; }),
        broken([](Model& m) { m.materials[1].dissolve = std::numeric_limits<float>::infinity(); }),
    };
    ScratchFolder folder;
    for (const Model& m : cases) {
        std::string error;
        // An empty string means the model can be written; otherwise the text is the reason. The
        // same model is then given to writeModel, which must fail and put the file's name and a
        // colon in its message.
        EXPECT_FALSE(models::whyNotWritable(m).empty());
        EXPECT_FALSE(models::writeModel(m, folder.file("bad.obj"), &error));
        EXPECT_NE(error.find("bad.obj: "), std::string::npos) << error;
    }
}

TEST(ObjReader, ReadsEveryKindOfLineEnd) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        std::string text;
        for (const char* line :
             {"v 0 0 0", "v 1 0 0", "v 0 1 -1.5", "vn 0 0 1", "f 1//1 2//1 3//1"}) {
            // The last line gets its ending too, so the face line is also followed by each kind of
            // ending.
            text += std::string(line) + end;
        }
        std::string error;
        const std::optional<Model> model = models::readModelText(text, "", &error);
        ASSERT_TRUE(model) << error;
        EXPECT_EQ(model->triangleCount(), 1u);
        // The -1.5 stands right before the line end, so a carriage return taken as part of the
        // number would show here. The value is exact in binary, which makes plain equality enough.
        EXPECT_EQ(model->positions[2], (models::Vec3{0, 1, -1.5f}));
    }
}

// Quads and larger faces become triangles; groups, materials and their values come through.
TEST(ObjReader, ReadsFacesGroupsAndMaterials) {
    ScratchFolder folder;
    // The library sits in a subfolder, so the mtllib path has to be resolved from the folder of
    // the .obj. The second material sets only Kd, and its other values are left to their defaults.
    folder.write("lib/look.mtl",
                 "newmtl red\nKa 0.1 0 0\nKd 0.9 0.1 0.1\nKs 0.5 0.5 0.5\nNs 20\nd 0.5\n"
                 "map_Kd red.png\n"
                 "newmtl plain\nKd 1 1 1\n");
    // The faces cover three ways of writing a corner: position/texture/normal, position alone, and
    // negative indices that count back from the latest vertex. With five vertices, -1 is the fifth
    // (index 4) and -5 the first (index 0). The group "back" has no usemtl line, so it carries on
    // with "plain".
    const std::string path = folder.write("shape.obj",
                                          "# two groups\n"
                                          "mtllib lib/look.mtl\n"
                                          "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 1.5 0\n"
                                          "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n"
                                          "g front\nusemtl red\nf 1/1/1 2/2/1 3/3/1 4/3/1\n"
                                          "usemtl plain\nf 4 3 5\n"
                                          "g back\nf -1 -2 -3 -4 -5\n");
    std::string error;
    const std::optional<Model> model = models::readModel(path, &error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->groups.size(), 2u);
    EXPECT_EQ(model->groups[0].name, "front");
    EXPECT_EQ(model->groups[1].name, "back");
    // A face of n corners gives n - 2 triangles: 2 for the quad plus 1 here, and 3 for the
    // pentagon below.
    ASSERT_EQ(model->groups[0].triangles.size(), 3u);  // the quad and the triangle
    EXPECT_EQ(model->groups[1].triangles.size(), 3u);  // the pentagon, in the last material
    EXPECT_EQ(model->groups[0].triangles[0].material, 0);
    EXPECT_EQ(model->groups[0].triangles[2].material, 1);
    EXPECT_EQ(model->groups[1].triangles[0].material, 1);
    // The file's 2/2/1 counts from 1 and lists position, texture, normal. Corner counts from 0 and
    // lists position, normal, texture, which gives {1, 0, 1}.
    EXPECT_EQ(model->groups[0].triangles[0].corners[1], (models::Corner{1, 0, 1}));
    // Triangles 0 and 1 come from the quad, so 2 is "f 4 3 5". Its last corner is position index
    // 4, with -1 for the normal and texture coordinate the file leaves out.
    EXPECT_EQ(model->groups[0].triangles[2].corners[2], (models::Corner{4, -1, -1}));
    ASSERT_EQ(model->materials.size(), 2u);
    const models::Material& red = model->materials[0];
    EXPECT_EQ(red.name, "red");
    // Exact equality holds only if the reader rounds "0.1" to the same float as the literal 0.1f.
    EXPECT_EQ(red.ambient, (models::Vec3{0.1f, 0, 0}));
    EXPECT_EQ(red.diffuse, (models::Vec3{0.9f, 0.1f, 0.1f}));
    EXPECT_EQ(red.specular, (models::Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(red.shininess, 20.0f);
    EXPECT_EQ(red.dissolve, 0.5f);
    // The name is kept as the library writes it, without the "lib/" in front.
    EXPECT_EQ(red.diffuseMap, "red.png");
    // Splitting faces adds no vertices: the counts are those of the v, vt and vn lines.
    EXPECT_EQ(model->positions.size(), 5u);
    EXPECT_EQ(model->texCoords.size(), 3u);
    EXPECT_EQ(model->normals.size(), 1u);
}

}  // namespace
