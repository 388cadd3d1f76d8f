// The cloth's surface as handed to GL.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "cloth_scene.h"
#include "gl_recorder.h"

namespace {

// One vertex as drawn: the material call and the three calls after it.
struct DrawnVertex {
    glrec::Call material, texCoord, normal, vertex;
};

// Checks the frame of the batch and returns its vertices.
std::vector<DrawnVertex> drawnVertices() {
    const auto& log = glrec::calls();
    std::vector<DrawnVertex> out;
    if (log.size() < 5) {
        ADD_FAILURE() << "too few calls: " << log.size();
        return out;
    }
    EXPECT_TRUE(log[0].is("glBlendFunc"));
    EXPECT_EQ(log[0][0], GL_SRC_ALPHA);
    EXPECT_EQ(log[0][1], GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(log[1].is("glBegin"));
    EXPECT_EQ(log[1][0], GL_TRIANGLES);
    EXPECT_TRUE(log[2].is("glMaterialfv"));
    EXPECT_EQ(log[2][5], 1.0);  // the cloth colour's alpha
    EXPECT_TRUE(log[log.size() - 2].is("glEnd"));
    EXPECT_TRUE(log.back().is("glDepthMask"));
    EXPECT_EQ(log.back()[0], GL_TRUE);
    const std::size_t end = log.size() - 2;
    for (std::size_t k = 3; k + 4 <= end; k += 4) {
        const bool shaped = log[k].is("glMaterialfv") && log[k + 1].is("glTexCoord2f") &&
                            log[k + 2].is("glNormal3f") && log[k + 3].is("glVertex3f");
        EXPECT_TRUE(shaped) << "at call " << k;
        out.push_back({log[k], log[k + 1], log[k + 2], log[k + 3]});
    }
    EXPECT_EQ((end - 3) % 4, 0u);
    return out;
}

bool isAt(const DrawnVertex& v, const clothPoint& p) {
    return v.vertex[0] == p.pos[0] && v.vertex[1] == -p.pos[1] && v.vertex[2] == p.pos[2];
}

}  // namespace

TEST(ClothDraw, WholeClothIsOneBatchOf722Triangles) {
    ClothScene scene;
    scene.step();
    glrec::reset();
    scene.cloth->draw();
    const std::vector<DrawnVertex> vertices = drawnVertices();
    ASSERT_EQ(vertices.size(), 2166u);
    EXPECT_EQ(glrec::count("glBegin"), 1);

    int translucent = 0;
    for (const DrawnVertex& v : vertices) {
        EXPECT_EQ(v.material[0], GL_FRONT_AND_BACK);
        EXPECT_EQ(v.material[1], GL_AMBIENT_AND_DIFFUSE);
        EXPECT_EQ(v.material[2], 0.0);
        EXPECT_EQ(v.material[3], 0.0);
        EXPECT_FLOAT_EQ(v.material[4], 0.8f);
        translucent += v.material[5] != 1.0 ? 1 : 0;
    }
    // Only the lit corner of the burning variant, which belongs to one triangle.
    EXPECT_EQ(translucent, Cloth::igniteOnReset ? 1 : 0);
}

// Cell 0 gives (0, 20, 21) and then (0, 21, 1): every vertex carries its point's texture
// coordinate, its normal as the step left it (y not negated) and its position with y negated.
TEST(ClothDraw, VerticesCarryTheirPointsData) {
    ClothScene scene;
    scene.step(30);
    scene.point(0).normal[1] = -0.25f;
    glrec::reset();
    scene.cloth->draw();
    const std::vector<DrawnVertex> vertices = drawnVertices();
    ASSERT_GE(vertices.size(), 6u);
    const int order[6] = {0, 20, 21, 0, 21, 1};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const clothPoint& p = scene.point(order[k]);
        const DrawnVertex& v = vertices[static_cast<std::size_t>(k)];
        EXPECT_EQ(v.texCoord[0], scene.cloth->texCoords[order[k]][0]);
        EXPECT_EQ(v.texCoord[1], scene.cloth->texCoords[order[k]][1]);
        EXPECT_EQ(v.normal[0], p.normal[0]);
        EXPECT_EQ(v.normal[1], p.normal[1]);
        EXPECT_EQ(v.normal[2], p.normal[2]);
        EXPECT_TRUE(isAt(v, p));
    }
    EXPECT_EQ(vertices[0].normal[1], -0.25);
}

// A burnt point takes every triangle it belongs to with it.
TEST(ClothDraw, BurntPointRemovesItsTriangles) {
    struct Case {
        int point;
        int removed;
    };
    const Case cases[] = {
        {190, 6},  // interior
        {5, 3},    // top edge
        {0, 2},    // top left
        {399, 2},  // bottom right
        {19, 1},   // top right
        {380, 1},  // bottom left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        ClothScene scene;
        scene.douse();
        scene.point(c.point).burnt = true;
        glrec::reset();
        scene.cloth->draw();
        const std::vector<DrawnVertex> vertices = drawnVertices();
        EXPECT_EQ(vertices.size(), static_cast<std::size_t>((722 - c.removed) * 3));
        for (const DrawnVertex& v : vertices) {
            ASSERT_FALSE(isAt(v, scene.point(c.point)));
        }
    }
}

TEST(ClothDraw, BurningPointIsDrawnNearlySeeThrough) {
    ClothScene scene;
    scene.douse();
    scene.point(190).burning = true;
    glrec::reset();
    scene.cloth->draw();
    int atPoint = 0;
    for (const DrawnVertex& v : drawnVertices()) {
        const bool here = isAt(v, scene.point(190));
        atPoint += here ? 1 : 0;
        EXPECT_FLOAT_EQ(v.material[5], here ? 0.1f : 1.0f);
        EXPECT_FLOAT_EQ(v.material[4], 0.8f);
    }
    EXPECT_EQ(atPoint, 6);
}

TEST(ClothDraw, SpringsViewDrawsNoSurfaceButSetsTheState) {
    ClothScene scene;
    scene.cloth->showSprings = true;
    glrec::reset();
    scene.cloth->draw();
    const std::vector<std::string> expected = {"glBlendFunc", "glBegin", "glMaterialfv", "glEnd",
                                               "glDepthMask"};
    EXPECT_EQ(glrec::names(), expected);
    drawnVertices();
}

TEST(ClothDraw, HolesOfALayoutShowFromTheFirstFrame) {
    ClothScene scene(7);
    scene.step();
    glrec::reset();
    scene.cloth->draw();
    // Rows 10 and 11 are cut: cells of rows 9, 10 and 11 touch them.
    EXPECT_EQ(drawnVertices().size(), static_cast<std::size_t>((19 - 3) * 19 * 2 * 3));
}
