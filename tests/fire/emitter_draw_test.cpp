// Drawing of particles, checked call by call through the recording GL stand-in.

#include <GL/gl.h>

#include <optional>
#include <string>
#include <vector>

#include "fire_test_support.h"
#include "fp_traps.h"

namespace {

using glrec::Call;

// An emitter at tick 50 with hand-made particles, so every drawn value is known in advance.
class Draw : public firetest::FireTest {
protected:
    // Declared before e, since members are initialised in declaration order and e is built from
    // this array.
    float at[3] = {0.0f, 0.0f, 0.0f};
    // Rate 600 gives 60 slots in one build and 24 in the other, so slots 0 to 3 used below exist
    // in both.
    r_emt e{at, 600};

    void SetUp() override {
        FireTest::SetUp();
        // Particles are born at tick 10, so tick 50 makes their age 40: still below smokeAt, and
        // well short of life.
        e.tick = 50;
    }

    // A particle of age 40 at pos, with life 700 (so smokeAt 100) and size 0.2.
    static r_emt::r_flame particle(bool smoke, float x, float y, float z) {
        r_emt::r_flame f{};
        f.pos[0] = x;
        f.pos[1] = y;
        f.pos[2] = z;
        f.mass = 0.1f;
        f.size = 0.2f;
        f.drag = 0.1f;
        f.born = 10;
        f.life = 700;
        f.smokeAt = 100;
        f.smoke = smoke;
        f.alive = true;
        return f;
    }
};

// The recorder lays the call out flat: face, parameter name, then the four components from index
// 2. The array reference accepts exactly four floats.
void expectMaterial(const Call& c, GLenum pname, const float (&rgba)[4]) {
    EXPECT_TRUE(c.is("glMaterialfv")) << c.name;
    EXPECT_EQ(c[0], GL_FRONT);
    EXPECT_EQ(c[1], pname);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(static_cast<float>(c[2 + k]), rgba[k]) << "component " << k;
    }
}

// z must be exactly 0, because the fan lies flat in its own plane and is turned only by the
// matrix.
void expectVertex(const Call& c, float x, float y) {
    EXPECT_TRUE(c.is("glVertex3f")) << c.name;
    EXPECT_FLOAT_EQ(static_cast<float>(c[0]), x);
    EXPECT_FLOAT_EQ(static_cast<float>(c[1]), y);
    EXPECT_EQ(c[2], 0.0);
}

// One fan: begin, centre materials, centre vertex, rim materials, the closed hexagonal rim, end.
TEST_F(Draw, ParticleIsOneFanWithCentreAndRimMaterials) {
    struct Case {
        const char* name;
        bool smoke;
        float centre[4];
        float centreEmission[4];
        float rim[4];
        float rimEmission[4];
    };
    // 40 / 200 = 0.2, so the flame's centre is red 0.8 and green 0.35 with emission alpha 0.55;
    // only the diffuse alpha depends on the build.
    const float flameT = 40.0f / 200.0f;           // age / (2 x smokeAt)
    // About 0.0127, which leaves the smoke's centre an alpha of about 0.107.
    const float smokeT = (40.0f / 700.0f) / 4.5f;  // (age / life) / 4.5
    const Case cases[] = {
        {"flame",
         false,
         {1.0f - flameT, 0.55f - flameT, 0.0f, firetest::kFlameCentreAlpha - flameT},
         {1.0f - flameT, 0.55f - flameT, 0.0f, 0.75f - flameT},
         {1.0f, 0.0f, 0.0f, 0.0f},
         {1.0f, 0.0f, 0.0f, 0.0f}},
        {"smoke",
         true,
         {0.5f, 0.5f, 0.5f, 0.12f - smokeT},
         {0.0f, 0.0f, 0.0f, 0.0f},
         {0.5f, 0.5f, 0.5f, 0.0f},
         {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    // For size 0.2 this gives w = 0.159, hgt = 0.18 and s = 0.092.
    const float w = 0.2f / 1.25592606f;
    const float hgt = 0.2f - 0.2f / 10.0f;
    const float s = 0.577350269f * w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glrec::reset();
        // Called directly, without r_emt_draw, so no matrix calls are logged. The position (1, 2,
        // 3) must not show up in the vertices.
        e.r_emt_renderParticle(particle(c.smoke, 1.0f, 2.0f, 3.0f));

        const std::vector<std::string> expected = {
            "glBegin",      "glMaterialfv", "glMaterialfv", "glVertex3f", "glMaterialfv",
            "glMaterialfv", "glVertex3f",   "glVertex3f",   "glVertex3f", "glVertex3f",
            "glVertex3f",   "glVertex3f",   "glVertex3f",   "glEnd"};
        // Fatal on a mismatch, because the fixed indices below rely on this layout: centre vertex
        // at 3, rim vertices at 6 to 12.
        ASSERT_EQ(glrec::names(), expected);
        const std::vector<Call>& calls = glrec::calls();
        EXPECT_EQ(calls[0][0], GL_TRIANGLE_FAN);
        expectMaterial(calls[1], GL_AMBIENT_AND_DIFFUSE, c.centre);
        expectMaterial(calls[2], GL_EMISSION, c.centreEmission);
        expectVertex(calls[3], 0.0f, 0.0f);
        expectMaterial(calls[4], GL_AMBIENT_AND_DIFFUSE, c.rim);
        expectMaterial(calls[5], GL_EMISSION, c.rimEmission);
        // The first point is repeated at the end: a triangle fan needs seven rim vertices to close
        // its six triangles.
        const float rim[7][2] = {{0.0f, hgt}, {w, s},  {w, -s},    {0.0f, -hgt},
                                 {-w, -s},    {-w, s}, {0.0f, hgt}};
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            expectVertex(calls[static_cast<std::size_t>(6 + i)], rim[i][0], rim[i][1]);
        }
    }
}

// The two turns towards the eye. The expected angles were worked out by hand, in double precision:
// acos(c1) x 180 / 3.14159 about (0, h.x, 0), then acos(c2) x 180 / 3.14 about (+-1, 0, 0).
TEST_F(Draw, ParticleTurnsTowardsTheEye) {
    struct Turn {
        float angle, x, y, z;
    };
    struct Case {
        const char* name;
        float eyeOffset[3];  // eye minus particle
        // In call order; an empty list means that no glRotatef may be made.
        std::vector<Turn> turns;
        bool zeroHorizontal;  // the eye on the particle's vertical line
    };
    // Worked through for the first row: the horizontal part (3, 0, 4) normalises to (0.6, 0, 0.8),
    // and acos(0.8) gives 36.87 degrees. The elevation has cosine 5 / sqrt(50), which gives 45
    // degrees, or 45.0228 with 3.14 as the divisor. The second axis is -1 for an eye above and +1
    // for one below.
    const Case cases[] = {
        {"above, ahead and to the right",
         {3.0f, 5.0f, 4.0f},
         {{36.869929f, 0.0f, 0.6f, 0.0f}, {45.022825f, -1.0f, 0.0f, 0.0f}},
         false},
        {"below, ahead and to the right",
         {3.0f, -5.0f, 4.0f},
         {{36.869929f, 0.0f, 0.6f, 0.0f}, {45.022825f, 1.0f, 0.0f, 0.0f}},
         false},
        {"slightly above, behind and to the left",
         {-4.0f, 1.0f, -3.0f},
         {{126.870005f, 0.0f, -0.8f, 0.0f}, {11.315669f, -1.0f, 0.0f, 0.0f}},
         false},
        {"level along +x", {2.0f, 0.0f, 0.0f}, {{90.000076f, 0.0f, 1.0f, 0.0f}}, false},
        {"above along +z", {0.0f, 3.0f, 2.0f}, {{56.338494f, -1.0f, 0.0f, 0.0f}}, false},
        {"level along +z", {0.0f, 0.0f, 2.0f}, {}, false},
        // Neither turn applies: the fan keeps facing +z, away from this eye.
        {"level along -z", {0.0f, 0.0f, -2.0f}, {}, false},
        {"straight above", {0.0f, 3.0f, 0.0f}, {}, true},
    };
    // Away from the origin, so that a draw using the eye's position instead of its offset would
    // fail. These values are exact in binary, which allows the exact comparisons of the
    // translation below.
    const float p[3] = {0.5f, 1.0f, -0.25f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glrec::reset();
        e.flames[0] = particle(false, p[0], p[1], p[2]);
        {
            // Straight above, the horizontal direction is a zero vector and normalises to NaNs.
            std::optional<FpTrapsOff> nanExpected;
            // The guard is made for this case alone and ends with the block, so the other cases
            // draw without it.
            if (c.zeroHorizontal) {
                nanExpected.emplace();
            }
            e.r_emt_draw(p[0] + c.eyeOffset[0], p[1] + c.eyeOffset[1], p[2] + c.eyeOffset[2]);
        }

        std::vector<std::string> expected = {"glPushMatrix", "glTranslatef"};
        expected.insert(expected.end(), c.turns.size(), "glRotatef");
        // With glBegin expected straight after the listed turns, an extra rotation fails the
        // comparison too.
        expected.push_back("glBegin");
        const std::vector<std::string> names = glrec::names();
        // Keeps the iterator range in the next check inside the log.
        ASSERT_GE(names.size(), expected.size());
        ASSERT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()),
                  expected);
        const Call& translate = glrec::calls()[1];
        EXPECT_EQ(translate[0], p[0]);
        EXPECT_EQ(translate[1], p[1]);
        EXPECT_EQ(translate[2], p[2]);
        const std::vector<Call> rotations = glrec::named("glRotatef");
        for (std::size_t i = 0; i < c.turns.size(); ++i) {
            SCOPED_TRACE(i);
            // The tolerance is tight enough to tell a divisor of 3.14 from 3.14159: at 45 degrees
            // they differ by about 0.023.
            EXPECT_NEAR(rotations[i][0], c.turns[i].angle, 1e-3);
            EXPECT_NEAR(rotations[i][1], c.turns[i].x, 1e-6);
            EXPECT_NEAR(rotations[i][2], c.turns[i].y, 1e-6);
            EXPECT_NEAR(rotations[i][3], c.turns[i].z, 1e-6);
        }
        EXPECT_EQ(glrec::count("glPopMatrix"), 1);
    }
}

// Live slots only, in slot order, each in its own push/pop; the fire scene's build asks for one
// redisplay per emitter draw.
TEST_F(Draw, EmitterDrawsEachLiveSlotInOrder) {
    // Slot 1 stays empty, so the loop has to go on past a dead slot. The x positions identify the
    // slots in the log.
    e.flames[0] = particle(false, 1.0f, 0.0f, 0.0f);
    e.flames[2] = particle(true, 2.0f, 0.0f, 0.0f);
    e.flames[3] = particle(false, 3.0f, 0.0f, 0.0f);
    // The rest of the record is still drawable, so only the alive flag can keep this slot out.
    e.flames[3].alive = false;
    e.r_emt_draw(0.0f, 0.0f, 10.0f);

    const std::vector<Call> translates = glrec::named("glTranslatef");
    ASSERT_EQ(translates.size(), 2u);
    EXPECT_EQ(translates[0][0], 1.0);
    EXPECT_EQ(translates[1][0], 2.0);
    EXPECT_EQ(glrec::count("glPushMatrix"), 2);
    EXPECT_EQ(glrec::count("glPopMatrix"), 2);
    EXPECT_EQ(glrec::count("glBegin"), 2);
    EXPECT_EQ(glrec::count("glEnd"), 2);
    EXPECT_EQ(glrec::names().front(), "glPushMatrix");
#if FIRE_EMBERFIELD_VARIANT
    // The redisplay request comes once, after the last particle's pop, and not once per particle.
    EXPECT_EQ(glrec::names().back(), "glutPostRedisplay");
    EXPECT_EQ(glrec::count("glutPostRedisplay"), 1);
#else
    EXPECT_EQ(glrec::names().back(), "glPopMatrix");
    EXPECT_EQ(glrec::count("glutPostRedisplay"), 0);
#endif
}

}  // namespace
