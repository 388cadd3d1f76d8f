// The burning cloth's drawing, captured into a model: the same triangles, corners and colours it
// hands to GL, written and read back, and drawn again with the same vertex calls.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include "cloth_scene.h"
#include "gl_recorder.h"
#include "model_draw.h"
#include "model_fixtures.h"
#include "obj_reader.h"
#include "obj_writer.h"
#include "triangle_capture.h"

namespace {

// Hands a frame's logged calls to the capture, as a GL layer would receive them.
void feed(models::TriangleCapture& capture, const std::vector<glrec::Call>& calls) {
    for (const glrec::Call& c : calls) {
        if (c.is("glBegin")) {
            capture.begin(GLenum(c[0]));
        } else if (c.is("glEnd")) {
            capture.end();
        } else if (c.is("glMaterialfv") && c.argCount == 6) {
            const GLfloat v[4] = {GLfloat(c[2]), GLfloat(c[3]), GLfloat(c[4]), GLfloat(c[5])};
            capture.material(GLenum(c[0]), GLenum(c[1]), v);
        } else if (c.is("glNormal3f")) {
            capture.normal(GLfloat(c[0]), GLfloat(c[1]), GLfloat(c[2]));
        } else if (c.is("glTexCoord2f")) {
            capture.texCoord(GLfloat(c[0]), GLfloat(c[1]));
        } else if (c.is("glVertex3f")) {
            capture.vertex(GLfloat(c[0]), GLfloat(c[1]), GLfloat(c[2]));
        }
    }
}

// The vertex calls of a log, each as its normal, texture coordinate (when sent) and position.
std::vector<std::vector<double>> vertexCalls(const std::vector<glrec::Call>& calls) {
    std::vector<std::vector<double>> out;
    std::vector<double> current;
    for (const glrec::Call& c : calls) {
        if (c.is("glNormal3f") || c.is("glTexCoord2f")) {
            for (int i = 0; i < c.argCount; ++i) {
                current.push_back(c[i]);
            }
        } else if (c.is("glVertex3f")) {
            current.insert(current.end(), {c[0], c[1], c[2]});
            out.push_back(current);
            current.clear();
        }
    }
    return out;
}

// A cloth well into burning (frame 800): holes, burning points and standing triangles.
TEST(ClothCapture, TheModelIsTheDrawnCloth) {
    ClothScene scene;
    scene.frame(800);
    glrec::reset();
    scene.cloth->draw();
    const std::vector<glrec::Call> drawn = glrec::calls();
    models::TriangleCapture capture;
    feed(capture, drawn);
    const models::Model model = capture.model("cloth");

    const int drawnTriangles = glrec::count(drawn, "glVertex3f") / 3;
    ASSERT_GT(drawnTriangles, 0);
    ASSERT_LT(drawnTriangles, 722);  // holes burnt
    EXPECT_EQ(model.triangleCount(), std::size_t(drawnTriangles));
    EXPECT_LE(model.positions.size(), std::size_t(Cloth::kPoints));
    ASSERT_EQ(model.materials.size(), 2u);  // the cloth's colour and the burning one
    EXPECT_EQ(model.materials[0].diffuse, (models::Vec3{0.0f, 0.0f, 0.8f}));
    EXPECT_EQ(model.materials[0].dissolve, 1.0f);
    EXPECT_EQ(model.materials[1].dissolve, 0.1f);

    // Drawn again, the model sends the cloth's own vertices, normals and texture coordinates in
    // its order (the texture coordinate after the normal, where the cloth sends it before).
    glrec::reset();
    models::drawModel(model);
    const auto again = vertexCalls(glrec::calls());
    const auto original = vertexCalls(drawn);
    ASSERT_EQ(again.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        const std::vector<double>& o = original[i];  // s t nx ny nz x y z
        const std::vector<double> reordered = {o[2], o[3], o[4], o[0], o[1], o[5], o[6], o[7]};
        ASSERT_EQ(again[i], reordered) << "vertex " << i;
    }

    // Written and read back: the same model.
    model_fixtures::ScratchFolder folder;
    ASSERT_TRUE(models::writeModel(model, folder.file("cloth.obj")));
    std::string error;
    const std::optional<models::Model> back = models::readModel(folder.file("cloth.obj"), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == model);
}

TEST(ClothCapture, OnlyTrianglesAndWholeOnes) {
    models::TriangleCapture capture;
    capture.begin(GL_TRIANGLE_FAN);
    capture.vertex(0, 0, 0);
    capture.vertex(1, 0, 0);
    capture.vertex(0, 1, 0);
    capture.end();
    capture.begin(GL_TRIANGLES);
    capture.vertex(0, 0, 0);
    capture.vertex(1, 0, 0);
    capture.vertex(0, 1, 0);
    capture.vertex(5, 5, 5);  // an unfinished triangle
    capture.end();
    EXPECT_EQ(capture.triangleCount(), 1u);
    EXPECT_EQ(capture.model("g").positions.size(), 3u);
    capture.clear();
    const models::Model empty = capture.model("g");
    EXPECT_EQ(empty.triangleCount(), 0u);
    EXPECT_TRUE(empty.groups.empty());
}

// Corners of different colours: the colour two of them share.
TEST(ClothCapture, AMixedTriangleTakesTheColourOfTwoCorners) {
    const GLfloat blue[4] = {0, 0, 0.8f, 1};
    const GLfloat faint[4] = {0, 0, 0.8f, 0.1f};
    models::TriangleCapture capture;
    capture.begin(GL_TRIANGLES);
    capture.material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, faint);
    capture.vertex(0, 0, 0);
    capture.material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, blue);
    capture.vertex(1, 0, 0);
    capture.vertex(0, 1, 0);
    capture.end();
    const models::Model model = capture.model("g");
    ASSERT_EQ(model.groups.size(), 1u);
    const int material = model.groups[0].triangles[0].material;
    EXPECT_EQ(model.materials[std::size_t(material)].dissolve, 1.0f);
}

}  // namespace
