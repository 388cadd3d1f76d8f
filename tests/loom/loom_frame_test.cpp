// One frame: what display hands to GL, in which order, and how it steps the scene.

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "loom_test_support.h"

namespace {

using glrec::Call;
using glrec::find;
using glrec::findLast;
using glrec::findWith;

// A busy emitter away from the eye's axes, so that the frame draws turned particles in both
// variants (plainloom's cloth makes no emitter of its own).
void addBusyEmitter(r_emtHandler& emitters) {
    float where[3] = {0.3f, -0.2f, 0.1f};
    emitters.r_emtH_create(where, 8000);
}

TEST_F(LoomScene, FrameRunsCountClearStepsTurnClothScaleParticlesPopSwap) {
    addBusyEmitter(*MyEmtH);
    runFrames(10);

    glrec::reset();
    display();
    const std::vector<Call> log = glrec::calls();
    ASSERT_GE(log.size(), 8u);

    // The frame-rate counter reads the clock first, then the frame is cleared; the two steps
    // draw nothing while the springs view is off, so the push follows at once.
    EXPECT_TRUE(log[0].is("glutGet"));
    EXPECT_EQ(log[0][0], GLUT_ELAPSED_TIME);
    EXPECT_TRUE(log[1].is("glClear"));
    EXPECT_EQ(log[1][0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_TRUE(log[2].is("glPushMatrix"));

    const std::size_t triangles = findWith(log, "glBegin", GL_TRIANGLES);
    ASSERT_LT(triangles, log.size());
#if LOOM_PLAIN_VARIANT
    // The turn comes right after the push and before the cloth.
    EXPECT_TRUE(log[3].is("glRotatef"));
    EXPECT_EQ((std::vector<double>{log[3][0], log[3][1], log[3][2], log[3][3]}),
              (std::vector<double>{60, 0, 1, 0}));
    EXPECT_LT(3u, triangles);
#else
    EXPECT_EQ(find(log, "glRotatef"), find(log, "glRotatef", triangles));
#endif

    // The cloth's batch, then the scale that puts emitter space back on the cloth, then the
    // particles' additive bracket with depth writes off.
    const std::size_t clothEnd = find(log, "glEnd", triangles);
    const std::size_t scale = find(log, "glScalef");
    ASSERT_LT(clothEnd, scale);
    ASSERT_LT(scale + 2, log.size());
    EXPECT_EQ(glrec::count("glScalef"), 1);
    EXPECT_EQ((std::vector<double>{log[scale][0], log[scale][1], log[scale][2]}),
              (std::vector<double>{15, 15, 15}));
    EXPECT_TRUE(log[scale + 1].is("glBlendFunc"));
    EXPECT_EQ(log[scale + 1][0], GL_SRC_ALPHA);
    EXPECT_EQ(log[scale + 1][1], GL_ONE);
    EXPECT_TRUE(log[scale + 2].is("glDepthMask"));
    EXPECT_EQ(log[scale + 2][0], GL_FALSE);
    EXPECT_LT(findWith(log, "glBegin", GL_TRIANGLE_FAN, scale), log.size());

    // Depth writes back on, the view restored, the frame shown.
    const std::size_t n = log.size();
    EXPECT_TRUE(log[n - 3].is("glDepthMask"));
    EXPECT_EQ(log[n - 3][0], GL_TRUE);
    EXPECT_TRUE(log[n - 2].is("glPopMatrix"));
    EXPECT_TRUE(log[n - 1].is("glutSwapBuffers"));
    EXPECT_EQ(glrec::count("glPushMatrix"), glrec::count("glPopMatrix"));
    EXPECT_EQ(glrec::count("glClear"), 1);
    EXPECT_EQ(glrec::count("glutSwapBuffers"), 1);
    EXPECT_EQ(glrec::count("glutGet"), 1);
}

TEST_F(LoomScene, ParticlesAreTurnedTowardsTheUnscaledEye) {
    addBusyEmitter(*MyEmtH);
    runFrames(10);

    glrec::reset();
    display();
    const std::vector<Call> frame = glrec::calls();
    const std::size_t from = find(frame, "glBlendFunc", find(frame, "glScalef"));
    const std::size_t to = findLast(frame, "glPopMatrix");
    ASSERT_LT(from, to);

    // Drawing is read-only, so the same collection drawn again replays the frame's calls.
    auto drawFrom = [](float x, float y, float z) {
        glrec::reset();
        MyEmtH->r_emtH_draw(x, y, z);
        return glrec::calls();
    };
    const std::vector<Call> atEye = drawFrom(9.5f, -10.0f, 50.0f);
    ASSERT_EQ(atEye.size(), to - from);
    ASSERT_GT(glrec::count("glRotatef"), 0);
    for (std::size_t i = 0; i < atEye.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(frame[from + i].is(atEye[i].name));
        EXPECT_EQ(frame[from + i].args, atEye[i].args);
    }

    // The check can tell: an eye divided by the scale turns the particles differently.
    const std::vector<Call> atScaledEye = drawFrom(9.5f / 15.0f, -10.0f / 15.0f, 50.0f / 15.0f);
    bool differs = false;
    for (std::size_t i = 0; i < atScaledEye.size(); ++i) {
        differs = differs || frame[from + i].args != atScaledEye[i].args;
    }
    EXPECT_TRUE(differs);
}

TEST_F(LoomScene, SpringsAreDrawnAfterTheClearAndBeforeTheTurn) {
    MyCloth->showSprings = true;
    display();
    const std::vector<Call> log = glrec::calls();

    const std::size_t clear = find(log, "glClear");
    const std::size_t push = find(log, "glPushMatrix");
    const std::size_t firstLine = findWith(log, "glBegin", GL_LINES);
    std::size_t lastLine = firstLine;
    for (std::size_t i = firstLine; i < log.size(); i = findWith(log, "glBegin", GL_LINES, i + 1)) {
        lastLine = i;
    }
    ASSERT_LT(firstLine, log.size());
    EXPECT_LT(clear, firstLine);
    EXPECT_LT(find(log, "glEnd", lastLine), push);
#if LOOM_PLAIN_VARIANT
    // The lines keep the view that init set: the turn applies to the surface only.
    EXPECT_EQ(find(log, "glRotatef"), push + 1);
#else
    EXPECT_EQ(find(log, "glRotatef"), log.size());
#endif
    // The springs view draws no surface.
    EXPECT_GT(find(log, "glVertex3f", push), find(log, "glScalef"));
}

// The frame's two steps, as a scene of its own stepped by hand: wind on and a busy emitter,
// so that the cloth and the emitters both draw random numbers every frame and the order in
// which they run decides what each of them gets.
std::vector<double> steppedByHand(int frames, bool clothFirst) {
    randomRestart();
    auto emitters = std::make_unique<r_emtHandler>(Cloth::kEmitterSlots);
    auto cloth = std::make_unique<Cloth>(emitters.get());
    addBusyEmitter(*emitters);
    cloth->wind = true;
    glrec::setRecording(false);
    for (int i = 0; i < frames; ++i) {
        if (clothFirst) {
            cloth->update(Cloth::kFrameStep);
            emitters->r_emtH_update(Cloth::kEmitterFrameStep);
        } else {
            emitters->r_emtH_update(Cloth::kEmitterFrameStep);
            cloth->update(Cloth::kFrameStep);
        }
    }
    glrec::setRecording(true);
    return sceneState(*cloth, *emitters);
}

TEST_F(LoomScene, EachFrameStepsTheClothThenTheEmittersByFixedSteps) {
    constexpr int kFrames = 60;
    addBusyEmitter(*MyEmtH);
    MyCloth->wind = true;
    runFrames(kFrames);
    const std::vector<double> byDisplay = sceneState(*MyCloth, *MyEmtH);

    const std::vector<double> expected = steppedByHand(kFrames, true);
    EXPECT_EQ(byDisplay, expected);
    // The comparison can see the order.
    EXPECT_NE(steppedByHand(kFrames, false), expected);
}

}  // namespace
