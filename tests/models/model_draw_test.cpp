// Models and textures as handed to GL: materials, texture binding, and each corner's normal,
// texture coordinate and position.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "gl_recorder.h"
#include "model_draw.h"
#include "model_fixtures.h"
#include "model_textures.h"
#include "test_images.h"

namespace {

using glrec::Call;
using models::Model;

// Compares only the leading arguments: the call may have recorded more than the list holds, and
// those go unchecked. The ASSERT keeps the loop from indexing past argCount; it leaves this helper
// alone, so the calling test carries on after the failure.
void expectValues(const Call& call, std::vector<double> values) {
    ASSERT_GE(call.argCount, int(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        // EXPECT_FLOAT_EQ takes both sides as floats and allows a few units in the last place, so
        // 0.1f widened to double in the list still matches. GL enums are small enough to pass
        // through a float exactly.
        EXPECT_FLOAT_EQ(call[int(i)], values[i]) << call.name << " argument " << i;
    }
}

// The material calls at the reader's place: ambient, diffuse, specular (each with alpha) and
// shininess, of both faces.
void expectMaterial(glrec::CallReader& reader, const models::Vec3& ambient,
                    const models::Vec3& diffuse, const models::Vec3& specular, float alpha,
                    float shininess) {
    const GLenum both = GL_FRONT_AND_BACK;
    // The four calls are taken in this fixed order, so a drawer that sets the same properties in
    // another order fails here. Each next() moves the reader forward, leaving it just after the
    // shininess call for the caller to go on from.
    expectValues(reader.next("glMaterialfv"),
                 {both, GL_AMBIENT, ambient[0], ambient[1], ambient[2], alpha});
    expectValues(reader.next("glMaterialfv"),
                 {both, GL_DIFFUSE, diffuse[0], diffuse[1], diffuse[2], alpha});
    expectValues(reader.next("glMaterialfv"),
                 {both, GL_SPECULAR, specular[0], specular[1], specular[2], alpha});
    expectValues(reader.next("glMaterialfv"), {both, GL_SHININESS, shininess});
}

// Checks one drawing twice: first the whole sequence of call names, which fails on any extra,
// missing or reordered call, then the arguments of chosen calls, read front to back.
TEST(ModelDraw, EachMaterialRunWithItsMaterialAndTexture) {
    const Model model = model_fixtures::twoMaterials();
    glrec::reset();
    // The list runs parallel to the model's materials: wood (index 0) gets texture 7, and glass
    // (index 1) gets 0, which means no texture.
    models::drawModel(model, {7, 0});
    // The triangles' materials run 0, 1, 0, so there are three glBegin/glEnd runs, and wood's
    // material is set again after glass. The closing glDisable leaves texturing off for whatever
    // is drawn next.
    const std::vector<std::string> expected = {
        // wood, textured: the first triangle of "top"
        "glMaterialfv", "glMaterialfv", "glMaterialfv", "glMaterialfv", "glEnable", "glBindTexture",
        "glBegin", "glNormal3f", "glTexCoord2f", "glVertex3f", "glNormal3f", "glTexCoord2f",
        "glVertex3f", "glNormal3f", "glTexCoord2f", "glVertex3f", "glEnd",
        // glass, untextured, no texture coordinates
        "glMaterialfv", "glMaterialfv", "glMaterialfv", "glMaterialfv", "glDisable", "glBegin",
        "glNormal3f", "glVertex3f", "glNormal3f", "glVertex3f", "glNormal3f", "glVertex3f", "glEnd",
        // wood again for "side", whose corners have no normals
        "glMaterialfv", "glMaterialfv", "glMaterialfv", "glMaterialfv", "glEnable", "glBindTexture",
        "glBegin", "glNormal3f", "glVertex3f", "glNormal3f", "glVertex3f", "glNormal3f",
        "glVertex3f", "glEnd", "glDisable"};
    EXPECT_EQ(glrec::names(), expected);

    const auto& log = glrec::calls();
    glrec::CallReader reader(log);
    // The last two numbers are wood's dissolve of 1, used as the alpha of all three colours, and
    // its shininess of 32.
    expectMaterial(reader, {0.1f, 0.1f, 0.1f}, {0.6f, 0.4f, 0.2f}, {0.5f, 0.5f, 0.5f}, 1, 32);
    expectValues(reader.next("glEnable"), {GL_TEXTURE_2D});
    expectValues(reader.next("glBindTexture"), {GL_TEXTURE_2D, 7});
    expectValues(reader.next("glBegin"), {GL_TRIANGLES});
    expectValues(reader.next("glNormal3f"), {0, 0, 1});
    expectValues(reader.next("glTexCoord2f"), {0, 0});
    expectValues(reader.next("glVertex3f"), {0, 0, 0});
    reader.next("glNormal3f");
    // Corner{1, 0, 1} takes texCoords[1], which is (2, 0). Coordinates beyond 1 must reach GL
    // unchanged, since the repeat wrapping tiles the image.
    expectValues(reader.next("glTexCoord2f"), {2, 0});
    expectValues(reader.next("glVertex3f"), {1, 0, 0});
    reader.next("glNormal3f");
    expectValues(reader.next("glTexCoord2f"), {2, 2});
    expectValues(reader.next("glVertex3f"), {1, 1, 0});
    // Glass has a dissolve of 0.25, and that becomes the alpha of its ambient, diffuse and
    // specular colours alike.
    expectMaterial(reader, {0, 0, 0}, {0.2f, 0.3f, 0.9f}, {1, 1, 1}, 0.25f, 96);
    expectValues(reader.next("glDisable"), {GL_TEXTURE_2D});
    // The reader passes over calls with other names, here glBegin. Glass's corners name normal 1,
    // which is (1, 0, 0), and positions 0, 2 and 3, which are the three vertices below.
    expectValues(reader.next("glNormal3f"), {1, 0, 0});
    expectValues(reader.next("glVertex3f"), {0, 0, 0});
    expectValues(reader.next("glVertex3f"), {1, 1, 0});
    expectValues(reader.next("glVertex3f"), {0, 1, 0});
    // Moves the reader past the end of the glass run and the repeated wood material, so that the
    // next normal read is the first one of "side". Wood's texture is bound there even though these
    // corners have no texture coordinates.
    reader.next("glBindTexture");
    // (0,0,0), (1,0,0), (0,0,1): the face's own normal, counter-clockwise
    expectValues(reader.next("glNormal3f"), {0, -1, 0});
    expectValues(reader.next("glVertex3f"), {0, 0, 0});
    // The edges (1,0,0) and (0,0,1) have the cross product (0,-1,0). It is sent again for each
    // corner, not once for the face.
    expectValues(reader.next("glNormal3f"), {0, -1, 0});
    expectValues(log.back(), {GL_TEXTURE_2D});
}

// The triangle's material index is -1 and no texture list is passed, so the drawer has to supply
// the material itself: ambient 0.2, diffuse 0.8, no specular and shininess 0, as GL starts with.
TEST(ModelDraw, WithoutTexturesNoTextureCallAndGlsDefaultMaterial) {
    glrec::reset();
    models::drawModel(model_fixtures::triangle());
    // Counts cannot be negative, so a sum of zero means that none of the four calls was made.
    EXPECT_EQ(glrec::count("glEnable") + glrec::count("glDisable") + glrec::count("glBindTexture") +
                  glrec::count("glTexCoord2f"),
              0);
    glrec::CallReader reader(glrec::calls());
    expectMaterial(reader, {0.2f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.8f}, {0, 0, 0}, 1, 0);
    EXPECT_EQ(glrec::count("glBegin"), 1);
    EXPECT_EQ(glrec::count("glVertex3f"), 3);
    // The fixture has no normals, so this one comes from the corners: (1,0,0) x (0,1,0) = (0,0,1).
    expectValues(glrec::named("glNormal3f")[0], {0, 0, 1});
}

// GL accepts a shininess from 0 to 128 and raises an error for others, keeping the old value. Here
// 900 must become 128 and -3 must become 0.
TEST(ModelDraw, ShininessClampedToGlsRange) {
    Model model = model_fixtures::twoMaterials();
    model.materials[0].shininess = 900;
    model.materials[1].shininess = -3;
    glrec::reset();
    models::drawModel(model);
    std::vector<double> shininess;
    for (const Call& c : glrec::named("glMaterialfv")) {
        // Argument 1 is the property's name and argument 2 its first value, so the colours set by
        // the same function are left out.
        if (c[1] == GL_SHININESS) {
            shininess.push_back(c[2]);
        }
    }
    // Three values for two materials, because wood is set again for the third run: 900, -3, 900
    // become 128, 0, 128.
    EXPECT_EQ(shininess, (std::vector<double>{128, 0, 128}));
    // Clamping must not drop geometry: three runs of one triangle each still give 3 x 3 = 9
    // vertices.
    EXPECT_EQ(glrec::count("glBegin"), 3);
    EXPECT_EQ(glrec::count("glVertex3f"), 9);
}

TEST(ModelTextures, UploadedMipmappedForLinearMipmapLinear) {
    // Three pixels wide and two high at four bytes each: 24 bytes, all 9. The single 200 set below
    // marks which byte is handed over first.
    models::Image image{3, 2, std::vector<unsigned char>(3 * 2 * 4, 9)};
    image.rgba[0] = 200;  // the bottom-left pixel, GL's first
    glrec::reset();
    const GLuint texture = models::uploadTexture(image);
    EXPECT_NE(texture, 0u);
    glrec::CallReader reader(glrec::calls());
    expectValues(reader.next("glBindTexture"), {GL_TEXTURE_2D, double(texture)});
    const std::vector<Call> parameters = glrec::named("glTexParameterf");
    // Looks a setting up by name, so the order in which the parameters are set does not matter.
    // One that was not set gives -1, which equals no GL constant and so fails the comparison.
    const auto parameter = [&](GLenum name) {
        for (const Call& c : parameters) {
            if (c[1] == name) {
                return c[2];
            }
        }
        return -1.0;
    };
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    // The reader is already past glBindTexture, so this also checks that the upload comes after
    // the bind. The last four values are the first pixel's bytes, 200 followed by three 9s.
    expectValues(reader.next("gluBuild2DMipmaps"),
                 {GL_TEXTURE_2D, GL_RGBA, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE, 200, 9, 9, 9});
}

// The returned list has one entry per material, in the same order, with 0 for a material that
// names no image. That is the form drawModel takes.
TEST(ModelTextures, OneTexturePerMaterialThatNamesAnImage) {
    model_fixtures::ScratchFolder folder;
    folder.write("textures/wood.png", test_images::encode("png", 2, 3));
    glrec::reset();
    std::string error;
    std::vector<GLuint> textures =
        models::loadMaterialTextures(model_fixtures::twoMaterials(), folder.path(), &error);
    ASSERT_EQ(textures.size(), 2u) << error;
    EXPECT_NE(textures[0], 0u);
    EXPECT_EQ(textures[1], 0u);
    ASSERT_EQ(glrec::count("gluBuild2DMipmaps"), 1);
    // The picture is 2 wide and 3 high, and row 2 is its lowest. Finding that pixel first in the
    // upload shows that the rows were turned over for GL, which starts at the bottom. The 255 is
    // the alpha given to an opaque image.
    const test_images::Rgb bottomLeft = test_images::pixel(0, 2);
    expectValues(glrec::named("gluBuild2DMipmaps")[0],
                 {GL_TEXTURE_2D, GL_RGBA, 2, 3, GL_RGBA, GL_UNSIGNED_BYTE, double(bottomLeft.r),
                  double(bottomLeft.g), double(bottomLeft.b), 255});
    // Kept aside because deleteTextures empties the list, and the name is needed afterwards to
    // check what was deleted.
    const GLuint first = textures[0];
    models::deleteTextures(textures);
    EXPECT_TRUE(textures.empty());
    expectValues(glrec::named("glDeleteTextures").at(0), {1, double(first)});
}

// Wood loads first and gets a texture; then the second image fails. The result must be empty with
// that one texture deleted, because the caller receives no names with which to delete it.
TEST(ModelTextures, AMissingImageDeletesTheTexturesMadeAndSaysWhich) {
    model_fixtures::ScratchFolder folder;
    folder.write("textures/wood.png", test_images::encode("png", 2, 2));
    Model model = model_fixtures::twoMaterials();
    model.materials[1].diffuseMap = "missing.png";
    glrec::reset();
    std::string error;
    EXPECT_TRUE(models::loadMaterialTextures(model, folder.path(), &error).empty());
    EXPECT_NE(error.find("missing.png: cannot open"), std::string::npos) << error;
    // Only one name is generated, so the missing file is noticed before a texture is made for it.
    ASSERT_EQ(glrec::count("glGenTextures"), 1);
    EXPECT_EQ(glrec::count("glDeleteTextures"), 1);
}

}  // namespace
