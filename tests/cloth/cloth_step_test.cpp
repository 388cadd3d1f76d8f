// The time step: normals, springs, gravity, the ground, the wind and the springs view.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cloth_scene.h"
#include "gl_recorder.h"
#include "r_emt.h"
#include "random_source.h"
#include "random_source_testing.h"

namespace {

float expectedFlatNormalZ(int r, int c) {
    const bool top = r == 0, bottom = r == 19, left = c == 0, right = c == 19;
    if (top && right) {
        return 0.5f;
    }
    if ((top && left) || (bottom && right)) {
        return 0.75f;
    }
    if (top || right) {
        return 0.875f;
    }
    return 1.0f;
}

}  // namespace

TEST(ClothStep, FlatGridNormalsAreRunningAveragesOfTheTrianglesAround) {
    ClothScene scene;
    scene.flatten();
    scene.step();
    for (int i = 0; i < Cloth::kPoints; ++i) {
        SCOPED_TRACE(i);
        const clothPoint& p = scene.point(i);
        EXPECT_EQ(p.normal[0], 0.0f);
        EXPECT_EQ(p.normal[1], 0.0f);
        EXPECT_EQ(p.normal[2], expectedFlatNormalZ(i / 20, i % 20));
    }
}

struct SpringCase {
    springType type;
    int j;       // the other end, from point 0 of a fresh grid (away from the raised column)
    float rest;  // rest length
    float stiffness;
};

const SpringCase kSpringCases[] = {
    {structural, 1, 1.0f, 0.75f},
    {shear, 21, static_cast<float>(std::sqrt(2.0)), 0.75f},
    {bend, 2, 2.0f, 0.5f},
    {bendDiagonal, 42, static_cast<float>(2.0 * std::sqrt(2.0)), 0.5f},
};

TEST(ClothStep, SpringAtRestAddsNothingAndStretchedPullsBack) {
    for (const SpringCase& sc : kSpringCases) {
        SCOPED_TRACE(sc.type);
        ClothScene scene;
        clothPoint& p = scene.point(0);

        // The grid's own spacing is each kind's rest length, to the last bit.
        scene.cloth->dUpdateForce(0, sc.j, sc.type);
        EXPECT_EQ(p.force[0], 0.0f);
        EXPECT_EQ(p.force[1], 0.0f);
        EXPECT_EQ(p.force[2], 0.0f);

        // Along x, one unit longer than at rest: a pull of k towards the other end.
        clothPoint& q = scene.point(sc.j);
        q.pos[0] = sc.rest + 1.0f;
        q.pos[1] = 0.0f;
        q.pos[2] = 0.0f;
        scene.cloth->dUpdateForce(0, sc.j, sc.type);
        EXPECT_NEAR(p.force[0], sc.stiffness, 1e-6);
        EXPECT_EQ(p.force[1], 0.0f);
        EXPECT_EQ(p.force[2], 0.0f);

        // Half a unit shorter than at rest: a push of k / 2 away from it.
        for (float& f : p.force) {
            f = 0.0f;
        }
        q.pos[0] = sc.rest - 0.5f;
        scene.cloth->dUpdateForce(0, sc.j, sc.type);
        EXPECT_NEAR(p.force[0], -sc.stiffness / 2.0f, 1e-6);

        // Only the point whose turn it is feels the spring.
        EXPECT_EQ(q.force[0], 0.0f);
    }
}

TEST(ClothStep, StructuralSpringStretchedToTwoPullsWithThreeQuarters) {
    ClothScene scene;
    scene.point(20).pos[0] = 0.0f;
    scene.point(20).pos[1] = 2.0f;
    scene.cloth->dUpdateForce(0, 20, structural);
    EXPECT_EQ(scene.point(0).force[0], 0.0f);
    EXPECT_EQ(scene.point(0).force[1], 0.75f);
    EXPECT_EQ(scene.point(0).force[2], 0.0f);
}

TEST(ClothStep, SpringToABurntPointIsNeitherFeltNorDrawn) {
    ClothScene scene;
    scene.cloth->showSprings = true;
    scene.point(1).burnt = true;
    scene.point(1).pos[0] = 5.0f;
    glrec::reset();
    scene.cloth->dUpdateForce(0, 1, structural);
    EXPECT_EQ(scene.point(0).force[0], 0.0f);
    EXPECT_TRUE(glrec::calls().empty());
}

// Two points on top of each other (or so close that the squared distance underflows) give the
// spring no direction: it adds nothing, makes no NaN, and is still drawn.
TEST(ClothStep, SpringBetweenCoincidentPointsAddsNoForce) {
    for (float gap : {0.0f, 1e-24f}) {
        SCOPED_TRACE(gap);
        ClothScene scene;
        scene.cloth->showSprings = true;
        scene.point(1).pos[0] = gap;
        glrec::reset();
        scene.cloth->dUpdateForce(0, 1, structural);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(scene.point(0).force[k], 0.0f);
        }
        EXPECT_EQ(glrec::count("glVertex3f"), 2);
    }
}

TEST(ClothStep, CrossOfAFlatTriangleAndOfDegenerateOnes) {
    ClothScene scene;
    scene.flatten();
    const auto n = scene.cloth->cross(21, 1, 22);
    EXPECT_EQ(n[0], 0.0f);
    EXPECT_EQ(n[1], 0.0f);
    EXPECT_EQ(n[2], 1.0f);
    // The other winding faces the other way.
    EXPECT_EQ(scene.cloth->cross(21, 22, 1)[2], -1.0f);

    struct Degenerate {
        const char* what;
        float a[3];
        float b[3];
    };
    const Degenerate cases[] = {
        {"collinear", {1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}},
        {"coincident", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        // The product is a nonzero denormal whose squared length underflows to zero.
        {"vanishing", {1e-20f, 0.0f, 0.0f}, {0.0f, 1e-20f, 0.0f}},
    };
    for (const Degenerate& d : cases) {
        SCOPED_TRACE(d.what);
        for (int k = 0; k < 3; ++k) {
            scene.point(0).pos[k] = 0.0f;
            scene.point(1).pos[k] = d.a[k];
            scene.point(2).pos[k] = d.b[k];
        }
        const auto v = scene.cloth->cross(0, 1, 2);
        EXPECT_EQ(v[0], 0.0f);
        EXPECT_EQ(v[1], 0.0f);
        EXPECT_EQ(v[2], 0.0f);
    }
}

// Point 20 is the first in the sweep with gravity and a free place: every spring it has reaches
// points that have not moved yet, all at rest, so its first velocity is gravity's share alone.
// Row 0 is pinned, and feels gravity in its velocity but never moves.
TEST(ClothStep, FirstStepGivesGravitysShareAndRowZeroStays) {
    ClothScene scene;
    scene.step();
    EXPECT_NEAR(scene.point(20).vel[1], 0.27468f, 1e-6);
    EXPECT_EQ(scene.point(20).vel[0], 0.0f);
    EXPECT_EQ(scene.point(20).vel[2], 0.0f);
    EXPECT_NEAR(scene.point(20).pos[1], 1.0f + 0.27468f * Cloth::kFrameStep, 1e-6);
    for (int c = 0; c < 20; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(scene.point(c).pos[1], 0.0f);
        EXPECT_EQ(scene.point(c).pos[0], static_cast<float>(c));
        // The raised column's springs add a little of their own near column 10.
        EXPECT_NEAR(scene.point(c).vel[1], 0.27468f, c >= 8 && c <= 12 ? 1e-3 : 1e-6);
    }
    for (int i = 20; i < Cloth::kPoints; ++i) {
        EXPECT_GT(scene.point(i).vel[1], 0.0f) << i;
    }

    ClothScene weightless;
    weightless.cloth->gravity = 0.0f;
    weightless.step();
    EXPECT_EQ(weightless.point(20).vel[1], 0.0f);

    // A burnt point has left the cloth: no gravity, and here no spring either.
    ClothScene cut;
    cut.point(20).burnt = true;
    cut.step();
    EXPECT_EQ(cut.point(20).vel[1], 0.0f);
}

// The ground holds the point at its height without touching its velocity; the point's flame is
// moved from where the integration put it, before the clamp. A pinned point is held up too, but
// neither moves nor moves its flame.
TEST(ClothStep, GroundClampsPositionOnly) {
    struct Case {
        bool pinned;
        float y;
    };
    for (const Case& cs : {Case{false, 24.9f}, Case{true, 30.0f}}) {
        SCOPED_TRACE(cs.pinned);
        ClothScene scene;
        const int i = 205;
        const int e = scene.lightWithEmitter(i);
        float start[3] = {7.0f, 8.0f, 9.0f};
        scene.emitters->r_emtH_setPos(e, start);
        clothPoint& p = scene.point(i);
        p.pinned = cs.pinned;
        p.pos[1] = cs.y;
        p.vel[0] = 1.0f;
        p.vel[1] = 10.0f;
        p.vel[2] = 2.0f;
        scene.cloth->dUpdatePosition(i, Cloth::kFrameStep);

        EXPECT_EQ(p.pos[1], 25.0f);
        EXPECT_EQ(p.vel[0], 1.0f);
        EXPECT_EQ(p.vel[1], 10.0f);
        EXPECT_EQ(p.vel[2], 2.0f);
        const r_emt* flame = scene.emitters->emtList[e];
        if (cs.pinned) {
            EXPECT_EQ(p.pos[0], 5.0f);
            EXPECT_EQ(flame->pos[0], 7.0f);
            EXPECT_EQ(flame->pos[1], 8.0f);
            EXPECT_EQ(flame->pos[2], 9.0f);
        } else {
            const float x = 5.0f + 1.0f * Cloth::kFrameStep;
            const float y = 24.9f + 10.0f * Cloth::kFrameStep;
            const float z = 0.0f + 2.0f * Cloth::kFrameStep;
            EXPECT_EQ(p.pos[0], x);
            EXPECT_EQ(p.pos[2], z);
            EXPECT_EQ(flame->pos[0], x / 15.0f);
            EXPECT_EQ(flame->pos[1], y / -15.0f);
            EXPECT_EQ(flame->pos[2], z / 15.0f + 0.03f);
        }
    }
}

TEST(ClothStep, VelocityKeepsIntegratingForPinnedAndBurntPoints) {
    ClothScene scene;
    for (int i : {0, 21}) {
        clothPoint& p = scene.point(i);
        p.pinned = i == 0;
        p.burnt = i == 21;
        p.force[1] = 0.1f;
        p.vel[1] = 2.0f;
        scene.cloth->dUpdateVelocity(i, Cloth::kFrameStep);
        EXPECT_EQ(p.vel[1], 2.0f + Cloth::kFrameStep * (0.1f - 0.08f * 2.0f) / 0.008f) << i;
    }
}

// The wind draws once per point per step and pushes along -z by U * 0.5 * normal.z. On a flat
// grid held in place the springs have nothing along z, so each force.z is the push alone.
TEST(ClothStep, WindDrawsOncePerPointOnlyWhileOn) {
    ClothScene scene;
    scene.douse();
    scene.flatten();
    for (clothPoint& p : scene.cloth->points) {
        p.pinned = true;
    }
    randomRestart();
    scene.step(3);
    EXPECT_EQ(randomDrawCount(), 0u);

    scene.cloth->wind = true;
    randomRestart();
    scene.step();
    EXPECT_EQ(randomDrawCount(), 400u);

    StreamCopy stream;
    for (int i = 0; i < Cloth::kPoints; ++i) {
        const float u = static_cast<float>(stream.next()) / 32767.0f;
        const clothPoint& p = scene.point(i);
        EXPECT_EQ(p.force[2], 0.0f - u * 0.5f * p.normal[2]) << i;
    }
}

TEST(ClothStep, SpringsViewDrawsEverySpringFromBothEnds) {
    ClothScene scene;
    scene.cloth->showSprings = true;
    glrec::reset();
    scene.step();

    EXPECT_EQ(glrec::count("glBegin"), 5700);
    EXPECT_EQ(glrec::count("glEnd"), 5700);
    EXPECT_EQ(glrec::count("glVertex3f"), 11400);
    for (const glrec::Call& m : glrec::named("glMaterialfv")) {
        ASSERT_EQ(m[0], GL_FRONT_AND_BACK);
        ASSERT_EQ(m[1], GL_AMBIENT_AND_DIFFUSE);
        ASSERT_FLOAT_EQ(m[2], 0.8f);
        ASSERT_EQ(m[3], 0.0);
        ASSERT_EQ(m[4], 0.0);
        ASSERT_EQ(m[5], 1.0);
    }
    for (const glrec::Call& b : glrec::named("glBegin")) {
        ASSERT_EQ(b[0], GL_LINES);
    }
    // The first line: point 0 to the one below it, drawn with y up.
    const auto& log = glrec::calls();
    ASSERT_GE(log.size(), 5u);
    EXPECT_TRUE(log[0].is("glBegin"));
    EXPECT_TRUE(log[1].is("glMaterialfv"));
    EXPECT_TRUE(log[2].is("glVertex3f"));
    EXPECT_TRUE(log[3].is("glVertex3f"));
    EXPECT_TRUE(log[4].is("glEnd"));
    EXPECT_EQ(log[2][1], 0.0);
    EXPECT_EQ(log[3][0], 0.0);
    EXPECT_EQ(log[3][1], -1.0);
}

// A burnt point cuts its springs: none from it, none to it, none across it.
TEST(ClothStep, SpringsViewLeavesOutTheSpringsOfABurntPoint) {
    ClothScene scene;
    scene.douse();
    scene.cloth->showSprings = true;
    scene.point(210).burnt = true;
    glrec::reset();
    scene.step();
    // Gone: its own structural and shear springs (8; it still draws its bend springs), every
    // spring of the others to it (16), and the 4 bend springs across it, from both ends (8).
    EXPECT_EQ(glrec::count("glBegin"), 5700 - 8 - 16 - 8);
}

TEST(ClothStep, LayoutSevenFallsInTwo) {
    ClothScene scene(7);
    scene.douse();
    scene.step(2000);
    ASSERT_TRUE(allFinite(*scene.cloth));
    float upperLowest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        upperLowest = std::max(upperLowest, scene.point(i).pos[1]);
    }
    // The lower half lies in a heap on the ground, far below what still hangs.
    int onGround = 0;
    for (int i = 240; i < Cloth::kPoints; ++i) {
        EXPECT_GT(scene.point(i).pos[1], upperLowest + 10.0f) << i;
        onGround += scene.point(i).pos[1] == 25.0f ? 1 : 0;
    }
    EXPECT_LT(upperLowest, 12.0f);
    EXPECT_GE(onGround, 40);
}

// With nothing pinned the whole cloth comes down and lies in a heap on the ground.
TEST(ClothStep, UnpinnedLayoutsFallToTheGround) {
    for (int layout : {0, Cloth::kLayouts + 1, -1}) {
        SCOPED_TRACE(layout);
        ClothScene scene(layout);
        scene.douse();
        scene.step(2000);
        ASSERT_TRUE(allFinite(*scene.cloth));
        int onGround = 0;
        for (int i = 0; i < Cloth::kPoints; ++i) {
            EXPECT_GT(scene.point(i).pos[1], 23.0f) << i;
            onGround += scene.point(i).pos[1] == 25.0f ? 1 : 0;
        }
        EXPECT_GE(onGround, 100);
    }
}
