#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "program_windows.h"

namespace {

constexpr program_windows::Size kWindow = program_windows::kEmberfield;

using namespace emberfield;

using Names = std::vector<std::string>;

// Counts living particles over the emitters in use, as the number to expect of the glBegin calls
// in a frame.
int liveParticles() {
    int n = 0;
    for (int i = 0; i < MyEmtH->numEmt; ++i) {
        const r_emt& e = *MyEmtH->emtList[static_cast<size_t>(i)];
        n += static_cast<int>(std::count_if(e.flames, e.flames + e.numFlames,
                                            [](const r_emt::r_flame& f) { return f.alive; }));
    }
    return n;
}

TEST_F(FieldApp, MainOpensTheWindowThenStartsTheLoop) {
    const Names expected = {
        "glutInit", "glutInitDisplayMode", "glutInitWindowSize", "glutCreateWindow",
        "glutSetCursor",
        // init()
        "glClearColor", "glDepthFunc", "glCullFace", "glDrawBuffer", "glEnable", "glEnable",
        "glShadeModel", "glEnable", "glTexParameterf", "glTexParameterf", "glTexParameterf",
        "glTexParameterf", "glTexEnvf", "glLightModeli", "glEnable", "glEnable", "glLightfv",
        "glLightf", "glLightf",
        // the camera parks the pointer where the window shows
        "glutGet", "glutGet", "glutGet", "glutGet", "glutGet", "glutGet", "glutWarpPointer",
        "glutGet",
        // callbacks, the program's own first, then the pointer layer's
        "glutDisplayFunc", "glutReshapeFunc", "glutIdleFunc", "glutTimerFunc", "glutKeyboardFunc",
        "glutKeyboardUpFunc", "glutSpecialFunc", "glutWindowStatusFunc", "glutPassiveMotionFunc",
        "glutMotionFunc", "glutEntryFunc", "glutMainLoop"};
    // The whole list is compared, so one added, dropped or swapped call at start-up fails the
    // test.
    EXPECT_EQ(glrec::names(), expected);
    EXPECT_EQ(mainResult, 0);

    EXPECT_EQ(glrec::named("glutInitDisplayMode")[0][0], 18.0);
    const glrec::Call size = glrec::named("glutInitWindowSize")[0];
    EXPECT_EQ(size[0], kWindow.width);
    EXPECT_EQ(size[1], kWindow.height);
    EXPECT_EQ(glrec::named("glutCreateWindow")[0].text, "emberfield");
    EXPECT_EQ(glrec::named("glutSetCursor")[0][0], double(GLUT_CURSOR_NONE));
    const glrec::Call warp = glrec::named("glutWarpPointer")[0];
    EXPECT_EQ(warp[0], 512.0);
    EXPECT_EQ(warp[1], 512.0);
    const glrec::Call timerCall = glrec::named("glutTimerFunc")[0];
    EXPECT_EQ(timerCall[0], 1.0);
    EXPECT_EQ(timerCall[1], 0.0);

    const glrec::Callbacks& cb = glrec::callbacks();
    EXPECT_EQ(cb.display, &display);
    EXPECT_EQ(cb.reshape, &reshape);
    EXPECT_EQ(cb.idle, &idle);
    EXPECT_EQ(cb.timer, &timer);
    EXPECT_EQ(cb.keyboard, &keyboard);
    EXPECT_EQ(cb.keyboardUp, &keyboardUp);
    EXPECT_EQ(cb.special, &special);
    EXPECT_EQ(cb.windowStatus, &windowStatus);
    // GLUT reports motion with and without a pressed button through two callbacks. Both lead to
    // the same function, so a held button does not stop the view from turning.
    EXPECT_EQ(cb.passiveMotion, &pointerMotion);
    EXPECT_EQ(cb.motion, &pointerMotion);
    EXPECT_EQ(cb.entry, &pointerEntry);
}

TEST_F(FieldApp, TheCameraIsBoundToTheScenesVectors) {
    ASSERT_NE(MyCamera, nullptr);
    // Addresses are compared, not values: the camera works on the scene's own vectors, which is
    // why other tests can read its moves from eyePos and eyeDir.
    EXPECT_EQ(MyCamera->viewDir, &eyeDir);
    EXPECT_EQ(MyCamera->position, &eyePos);
    EXPECT_EQ(MyCamera->up, &eyeUp);
    EXPECT_EQ(MyCamera->getMoveSpeed(), 0.06f);
    EXPECT_EQ(MyCamera->getLookSpeed(), 0.8f);
    EXPECT_EQ(MyCamera->width, float(kWindow.width));
    EXPECT_EQ(MyCamera->height, float(kWindow.height));
}

TEST_F(FieldApp, InitSetsTheLightAndLightsTwoFires) {
    const auto enables = glrec::named("glEnable");
    const std::vector<double> caps = {GL_DEPTH_TEST, GL_CULL_FACE, GL_TEXTURE_2D, GL_LIGHTING,
                                      GL_LIGHT0};
    // The size is asserted first because the loop indexes enables by the length of caps.
    ASSERT_EQ(enables.size(), caps.size());
    for (size_t i = 0; i < caps.size(); ++i) {
        EXPECT_EQ(enables[i][0], caps[i]) << i;
    }
    const glrec::Call clear = glrec::named("glClearColor")[0];
    EXPECT_EQ(clear[0] + clear[1] + clear[2], 0.0);
    EXPECT_EQ(clear[3], 1.0);
    EXPECT_EQ(glrec::named("glDepthFunc")[0][0], double(GL_LEQUAL));
    EXPECT_EQ(glrec::named("glCullFace")[0][0], double(GL_BACK));
    EXPECT_EQ(glrec::named("glDrawBuffer")[0][0], double(GL_BACK));
    EXPECT_EQ(glrec::named("glShadeModel")[0][0], double(GL_SMOOTH));
    const auto tex = glrec::named("glTexParameterf");
    const double texExpected[4][2] = {{GL_TEXTURE_WRAP_S, GL_REPEAT},
                                      {GL_TEXTURE_WRAP_T, GL_REPEAT},
                                      {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
                                      {GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR}};
    // Each recorded call holds the target, the parameter and the value, in the order of the GL
    // arguments.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tex[i][0], double(GL_TEXTURE_2D));
        EXPECT_EQ(tex[i][1], texExpected[i][0]);
        EXPECT_EQ(tex[i][2], texExpected[i][1]);
    }
    const glrec::Call env = glrec::named("glTexEnvf")[0];
    EXPECT_EQ(env[1], double(GL_TEXTURE_ENV_MODE));
    EXPECT_EQ(env[2], double(GL_MODULATE));
    const glrec::Call model = glrec::named("glLightModeli")[0];
    EXPECT_EQ(model[0], double(GL_LIGHT_MODEL_LOCAL_VIEWER));
    EXPECT_EQ(model[1], double(GL_TRUE));

    // The recorder appends the vector's elements after the light and the parameter name, so the
    // direction starts at index 2.
    const glrec::Call spot = glrec::named("glLightfv")[0];
    EXPECT_EQ(spot[0], double(GL_LIGHT0));
    EXPECT_EQ(spot[1], double(GL_SPOT_DIRECTION));
    EXPECT_EQ(spot[2], 0.0);
    EXPECT_EQ(spot[3], 0.0);
    EXPECT_EQ(spot[4], -1.0);
    const auto lightf = glrec::named("glLightf");
    EXPECT_EQ(lightf[0][1], double(GL_SPOT_EXPONENT));
    EXPECT_EQ(lightf[0][2], 20.0);
    EXPECT_EQ(lightf[1][1], double(GL_SPOT_CUTOFF));
    // A cutoff of 180 is OpenGL's special value for a light that shines in all directions.
    EXPECT_EQ(lightf[1][2], 180.0);

    ASSERT_NE(MyEmtH, nullptr);
    // The tests with many keys rely on these two numbers: 16 slots in all, two of them taken at
    // the start.
    EXPECT_EQ(MyEmtH->maxEmt, 16);
    ASSERT_EQ(MyEmtH->numEmt, 2);
    EXPECT_EQ(emitter(0).rate, 8000);
    EXPECT_EQ(emitter(0).pos[0], 0.0f);
    EXPECT_EQ(emitter(1).rate, 600);
    EXPECT_EQ(emitter(1).pos[0], 1.0f);
    EXPECT_EQ(emitter(1).pos[1] + emitter(1).pos[2], 0.0f);
    EXPECT_EQ(emitter(0).tick, 0) << "nothing is simulated before the first frame";
}

TEST_F(FieldApp, OneFrameInOrder) {
    // Spent fires draw no particle, which keeps the frame's calls fixed.
    MyEmtH->r_emtH_fade(0);
    MyEmtH->r_emtH_fade(1);
    // Eye and direction are picked so that the components of the look-at target can be told apart:
    // (1, 2, 3) + (0.6, 0, -0.8) = (1.6, 2, 2.2).
    eyePos = Vec3(1.0f, 2.0f, 3.0f);
    eyeDir = Vec3(0.6f, 0.0f, -0.8f);

    const std::vector<glrec::Call> frameCalls = drawFrame();
    const Names expected = {
        "glClear", "glViewport", "glMatrixMode", "glLoadIdentity", "gluPerspective", "glMatrixMode",
        "glLoadIdentity", "glLightfv", "gluLookAt",
        // printFPS
        "glDisable", "glMaterialfv", "glutGet", "glMatrixMode", "glPushMatrix", "glLoadIdentity",
        "glMatrixMode", "glPushMatrix", "glLoadIdentity", "gluOrtho2D", "glScalef", "glTranslatef",
        "glMatrixMode", "glRasterPos2f", "glMatrixMode", "glPopMatrix", "glMatrixMode",
        "glPopMatrix",
        // the particles' bracket around the emitters' drawing
        "glDisable", "glBlendFunc", "glPushMatrix", "glEnable", "glNormal3f", "glBlendFunc",
        "glDepthMask", "glutPostRedisplay", "glutPostRedisplay", "glMaterialfv", "glDepthMask",
        "glDisable", "glPopMatrix", "glEnable", "glutSwapBuffers"};
    // Asserted because the reader below depends on this order to find its calls.
    ASSERT_EQ(glrec::names(frameCalls), expected);

    // Each next() goes on from the call read before it and skips those between, so the calls have
    // to be asked for in frame order.
    glrec::CallReader read(frameCalls);
    EXPECT_EQ(read.next("glClear")[0], double(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    const glrec::Call& viewport = read.next("glViewport");
    EXPECT_EQ(viewport[0] + viewport[1], 0.0);
    EXPECT_EQ(viewport[2], kWindow.width);
    EXPECT_EQ(viewport[3], kWindow.height);
    EXPECT_EQ(read.next("glMatrixMode")[0], double(GL_PROJECTION));
    const glrec::Call& perspective = read.next("gluPerspective");
    EXPECT_EQ(perspective[0], 65.0);
    // Leaves room for a ratio held in a float: 4/3 is then 1.33333337, about 4e-8 off.
    EXPECT_NEAR(perspective[1], 4.0 / 3.0, 1e-7);
    EXPECT_EQ(perspective[2], 1.0);
    EXPECT_EQ(perspective[3], 4000.0);
    EXPECT_EQ(read.next("glMatrixMode")[0], double(GL_MODELVIEW));
    // The light is placed under the identity, so it travels with the eye.
    const glrec::Call& light = read.next("glLightfv");
    EXPECT_EQ(light[0], double(GL_LIGHT0));
    EXPECT_EQ(light[1], double(GL_POSITION));
    EXPECT_EQ(light[2], 0.0);
    EXPECT_EQ(light[3], 0.0);
    EXPECT_EQ(light[4], 10.0);
    EXPECT_EQ(light[5], 1.0);
    const glrec::Call& look = read.next("gluLookAt");
    const double lookExpected[9] = {1, 2, 3, 1.6, 2, 2.2, 0, 1, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(look[i], lookExpected[i], 1e-6) << "gluLookAt argument " << i;
    }

    // The frame-rate text ends by restoring both matrices; the particles' bracket follows.
    read.next("glPopMatrix");
    read.next("glPopMatrix");
    // Culling goes off first and comes back on last, with blending switched on and off in between,
    // so neither change leaks into the next frame.
    EXPECT_EQ(read.next("glDisable")[0], double(GL_CULL_FACE));
    const glrec::Call& additive = read.next("glBlendFunc");
    // Adds each particle's colour, weighted by its alpha, to what is already there, so overlapping
    // particles grow brighter.
    EXPECT_EQ(additive[0], double(GL_SRC_ALPHA));
    EXPECT_EQ(additive[1], double(GL_ONE));
    EXPECT_EQ(read.next("glEnable")[0], double(GL_BLEND));
    EXPECT_EQ(read.next("glNormal3f")[2], 1.0);
    EXPECT_EQ(read.next("glDisable")[0], double(GL_BLEND));
    EXPECT_EQ(read.next("glEnable")[0], double(GL_CULL_FACE));
}

TEST_F(FieldApp, TheEmittersAdvanceBeforeTheFrameIsDrawn) {
    int framesWithParticles = 0;
    for (int f = 1; f <= 20; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const std::vector<glrec::Call> frameCalls = drawFrame();
        // Each drawn frame advances each of the two emitters by exactly one step.
        EXPECT_EQ(emitter(0).tick, f);
        EXPECT_EQ(emitter(1).tick, f);
        // Every particle alive after this frame's step, including one born in it, is drawn.
        EXPECT_EQ(glrec::count(frameCalls, "glBegin"), liveParticles());
        framesWithParticles += liveParticles() > 0 ? 1 : 0;
        EXPECT_EQ(glrec::find(frameCalls, "glClear"), 0u) << "the frame begins with the clear";
    }
    // Keeps the comparison above from passing on nothing but frames with zero particles.
    EXPECT_GT(framesWithParticles, 0);
}

TEST_F(FieldApp, NoFrameRateTextForTheFirstSecond) {
    // A new figure needs more than 1000 ms since timebase, so even the frame at exactly 1000 ms
    // shows none.
    const int times[] = {0, 400, 999, 1000};
    for (int t : times) {
        glrec::setElapsedTime(t);
        const std::vector<glrec::Call> frameCalls = drawFrame();
        EXPECT_EQ(glrec::count(frameCalls, "glutBitmapCharacter"), 0) << t;
    }
    EXPECT_STREQ(s, "");
    // All four frames stay counted, because only a new figure resets the count and moves timebase.
    EXPECT_EQ(frame, 4.0f);
    EXPECT_EQ(timebase, 0.0f);
    EXPECT_EQ(emberfield::time, 1000.0f);

    // The first figure counts every frame since start, this one included.
    glrec::setElapsedTime(1001);
    const std::vector<glrec::Call> frameCalls = drawFrame();
    // Five frames in 1001 ms make 5 * 1000 / 1001 = 4.995005, which rounds to 5.00.
    EXPECT_STREQ(s, "FPS:5.00");
    EXPECT_EQ(frame, 0.0f);
    EXPECT_EQ(timebase, 1001.0f);
    const std::vector<glrec::Call> chars = glrec::named(frameCalls, "glutBitmapCharacter");
    const std::string text = "FPS:5.00";
    ASSERT_EQ(chars.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(chars[i][0], 8.0) << "the 8 x 13 font";
        EXPECT_EQ(chars[i][1], double(text[i]));
    }

    // Later frames keep showing the figure until the next one.
    glrec::setElapsedTime(1500);
    EXPECT_EQ(glrec::count(drawFrame(), "glutBitmapCharacter"), 8);
}

TEST_F(FieldApp, TheTextIsPlacedFromTheTopLeftUnderAFlippedOrtho) {
    // Far enough from 0 for the first call to show a figure: one frame in 2000 ms is 0.50. Without
    // it the list below would have no characters.
    glrec::setElapsedTime(2000);
    const std::size_t from = glrec::mark();
    printFPS(20.0f, 20.0f);
    const std::vector<glrec::Call> calls = glrec::since(from);
    // The eight glutBitmapCharacter entries are the eight characters of "FPS:0.50".
    const Names expected = {"glDisable",
                            "glMaterialfv",
                            "glutGet",
                            "glMatrixMode",
                            "glPushMatrix",
                            "glLoadIdentity",
                            "glMatrixMode",
                            "glPushMatrix",
                            "glLoadIdentity",
                            "gluOrtho2D",
                            "glScalef",
                            "glTranslatef",
                            "glMatrixMode",
                            "glRasterPos2f",
                            "glutBitmapCharacter",
                            "glutBitmapCharacter",
                            "glutBitmapCharacter",
                            "glutBitmapCharacter",
                            "glutBitmapCharacter",
                            "glutBitmapCharacter",
                            "glutBitmapCharacter",
                            "glutBitmapCharacter",
                            "glMatrixMode",
                            "glPopMatrix",
                            "glMatrixMode",
                            "glPopMatrix"};
    ASSERT_EQ(glrec::names(calls), expected);
    EXPECT_STREQ(s, "FPS:0.50");
    glrec::CallReader read(calls);
    EXPECT_EQ(read.next("glDisable")[0], double(GL_BLEND));
    const glrec::Call& material = read.next("glMaterialfv");
    // Written as 0.3f on purpose: the recorded value is a float widened to double, and the double
    // 0.3 would not be equal to it.
    const double grey[6] = {GL_FRONT, GL_AMBIENT_AND_DIFFUSE, 0.3f, 0.3f, 0.3f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(material[i], grey[i]);
    }
    EXPECT_EQ(read.next("glutGet")[0], double(GLUT_ELAPSED_TIME));
    EXPECT_EQ(read.next("glMatrixMode")[0], double(GL_MODELVIEW));
    EXPECT_EQ(read.next("glMatrixMode")[0], double(GL_PROJECTION));
    const glrec::Call& ortho = read.next("gluOrtho2D");
    const double orthoExpected[4] = {0, double(kWindow.width), 0, double(kWindow.height)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ortho[i], orthoExpected[i]);
    }
    // The translation is applied to a point before the flip, as GL multiplies matrices on the
    // right: y = 20 becomes -(20 - height) = height - 20, which is 20 pixels below the top edge.
    const glrec::Call& flip = read.next("glScalef");
    EXPECT_EQ(flip[0], 1.0);
    EXPECT_EQ(flip[1], -1.0);
    EXPECT_EQ(flip[2], 1.0);
    const glrec::Call& down = read.next("glTranslatef");
    EXPECT_EQ(down[0], 0.0);
    EXPECT_EQ(down[1], -kWindow.height);
    EXPECT_EQ(down[2], 0.0);
    EXPECT_EQ(read.next("glMatrixMode")[0], double(GL_MODELVIEW));
    const glrec::Call& raster = read.next("glRasterPos2f");
    EXPECT_EQ(raster[0], 20.0);
    EXPECT_EQ(raster[1], 20.0);
    EXPECT_EQ(read.next("glMatrixMode")[0], double(GL_PROJECTION));
    EXPECT_EQ(read.next("glMatrixMode")[0], double(GL_MODELVIEW));
}

TEST_F(FieldApp, FrameRateFigures) {
    struct Case {
        float framesBefore;  // counted before this call, which adds one
        float timebaseMs;
        int nowMs;
        const char* text;  // "" when no new figure is due
    };
    // The call adds its own frame first: (59 + 1) * 1000 / (2000 - 999) = 59.94, then 1 * 1000 /
    // 5000 = 0.20, and 1000 * 1000 / 1001 = 999.00.
    const Case cases[] = {
        {59.0f, 999.0f, 2000, "FPS:59.94"},
        {0.0f, 0.0f, 5000, "FPS:0.20"},
        {999.0f, 3000.0f, 4001, "FPS:999.00"},
        {10.0f, 3000.0f, 4000, ""},  // exactly 1000 ms is not more than a second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nowMs));
        // Clears the text of the case before, which would otherwise stay when no new figure is
        // due.
        std::memset(s, 0, sizeof s);
        frame = c.framesBefore;
        timebase = c.timebaseMs;
        glrec::setElapsedTime(c.nowMs);
        printFPS(20.0f, 20.0f);
        EXPECT_STREQ(s, c.text);
    }
}

// Nothing is drawn while the window is hidden: the first figure after it shows again counts from
// the first frame drawn then, and until that figure the one from before stays on screen.
TEST_F(FieldApp, AfterAHiddenWindowTheFrameRateCountsFromTheFirstFrameDrawn) {
    auto frameAt = [](int ms) {
        glrec::setElapsedTime(ms);
        printFPS(20.0f, 20.0f);
    };
    for (int status : {GLUT_HIDDEN, GLUT_FULLY_COVERED}) {
        SCOPED_TRACE(status);
        // Both rounds start from the same counters and clock, as if the program had just begun.
        frame = 0.0f;
        timebase = 0.0f;
        fieldState.clock = ElapsedClock{};
        // 100 frames a second: a figure at 1010 ms, then 49 frames more before the window hides.
        for (int ms = 10; ms <= 1500; ms += 10) {
            frameAt(ms);
        }
        // The calls from 10 to 1010 ms are 101 frames, and 101 * 1000 / 1010 = 100.00. The call at
        // 1000 ms is still too early for a figure.
        EXPECT_STREQ(s, "FPS:100.00");
        windowStatus(status);
        // This late frame must not become the start of the next count, or the ten hidden seconds
        // would pull the figure down.
        frameAt(1510);  // a redisplay asked for before the window hid
        windowStatus(GLUT_FULLY_RETAINED);
        // Ten seconds later, 50 frames a second from the first frame drawn.
        for (int ms = 11500; ms <= 12500; ms += 20) {
            frameAt(ms);
        }
        // 12500 is exactly 1000 ms after the first frame shown again, so the old figure still
        // stands.
        EXPECT_STREQ(s, "FPS:100.00");
        frameAt(12520);
        EXPECT_STREQ(s, "FPS:50.00");  // 51 frames in 1020 ms
    }
}

// GLUT's clock is an int of milliseconds: after 24.8 days it wraps from 2^31 - 1 to -2^31. The
// figures go on across the wrap, about once a second.
TEST_F(FieldApp, FrameRateFiguresGoOnAcrossTheWrapOfGlutsClock) {
    // Starts 500 ms before the largest int: the fifth step of 100 lands on it and the sixth wraps.
    int clock = std::numeric_limits<int>::max() - 500;
    glrec::setElapsedTime(clock);
    printFPS(20.0f, 20.0f);
    // Ten frames a second for three seconds; the clock wraps in the first.
    for (int i = 0; i < 30; ++i) {
        // The sum is made in unsigned arithmetic, which wraps by definition, while overflow of a
        // signed int is undefined.
        clock = static_cast<int>(static_cast<unsigned int>(clock) + 100u);
        glrec::setElapsedTime(clock);
        printFPS(20.0f, 20.0f);
    }
    // Makes sure that the loop really crossed the wrap, since the checks below would mean little
    // without it.
    ASSERT_LT(clock, 0);
    EXPECT_LE(frame, 11.0f) << "no figure since the wrap";
    // Times past 2^31 ms are floats in steps of 256 ms: the intervals are 1024 ms or so.
    const float shown = std::strtof(s + 4, nullptr);
    EXPECT_GT(shown, 8.0f) << s;
    EXPECT_LT(shown, 12.0f) << s;
}

TEST_F(FieldApp, AnAbsurdFigureIsCutToTheTextBuffer) {
    // Adding one frame does not change a float this large, and 1e30 * 1000 / 1001 is a number of
    // 30 digits before the point, starting with 9990.
    frame = 1e30f;
    glrec::setElapsedTime(1001);
    printFPS(20.0f, 20.0f);
    // A full buffer less one character shows that the text was cut and still ends in its null.
    EXPECT_EQ(std::strlen(s), sizeof s - 1);
    EXPECT_EQ(std::string(s).rfind("FPS:9990", 0), 0u) << s;
}

TEST_F(FieldApp, EachEmitterRequestsARedisplayPerFrame) {
    struct Case {
        const char* keys;
        int emitters;
    };
    // Two fires at the start, three more for key 3 and up to nine for key 5, ending at the limit
    // of 16. Key 4 adds none.
    const Case cases[] = {{"", 2}, {"3", 5}, {"35", 14}, {"355", 16}, {"4", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("keys ") + c.keys);
        // Restarts the program for each case. TearDown has to come first, since it frees the
        // objects that SetUp would otherwise replace and lose.
        TearDown();
        SetUp();
        press(c.keys);
        ASSERT_EQ(MyEmtH->numEmt, c.emitters);
        EXPECT_EQ(glrec::count(drawFrame(), "glutPostRedisplay"), c.emitters);
    }
}

TEST_F(FieldApp, IdleAsksForTheNextFrame) {
    const std::size_t from = glrec::mark();
    idle();
    EXPECT_EQ(glrec::names(glrec::since(from)), Names{"glutPostRedisplay"});
}

TEST_F(FieldApp, ReshapeAndSpecialKeysChangeNothing) {
    const std::size_t from = glrec::mark();
    // A size that differs from the starting one, so the checks below would notice if the program
    // took it over.
    reshape(640, 480);
    special(GLUT_KEY_LEFT, 3, 4);
    EXPECT_TRUE(glrec::since(from).empty());
    EXPECT_EQ(windowWidth, kWindow.width);
    EXPECT_EQ(windowHeight, kWindow.height);
    const std::vector<glrec::Call> frameCalls = drawFrame();
    glrec::CallReader read(frameCalls);
    const glrec::Call& viewport = read.next("glViewport");
    EXPECT_EQ(viewport[2], kWindow.width);
    EXPECT_EQ(viewport[3], kWindow.height);
    EXPECT_NEAR(read.next("gluPerspective")[1], double(kWindow.width) / kWindow.height, 1e-7);
}

TEST_F(FieldApp, TheTimerDrivesTheCameraAndRearms) {
    keyboard('W', 0, 0);
    const std::size_t from = glrec::mark();
    // Goes through the registered callback instead of calling timer directly, so the registration
    // is tested too.
    glrec::callbacks().timer(0);
    // One tick moves the eye by the move speed along its view, which points down the z axis: 10 -
    // 0.06 = 9.94.
    EXPECT_FLOAT_EQ(eyePos.z, 9.94f);
    const std::vector<glrec::Call> tick = glrec::since(from);
    ASSERT_FALSE(tick.empty());
    // The new timer has to be the tick's last call. GLUT timers fire once, so without it the
    // camera would stop after one step.
    const glrec::Call& rearm = tick.back();
    ASSERT_TRUE(rearm.is("glutTimerFunc"));
    EXPECT_EQ(rearm[0], 1.0);
    EXPECT_EQ(rearm[1], 0.0);
    EXPECT_EQ(glrec::callbacks().timer, &timer);

    keyboardUp('w', 0, 0);
    timer(0);
    EXPECT_FLOAT_EQ(eyePos.z, 9.94f);
}

// A key released while another window has the keyboard, or while the window is hidden, is never
// reported: the movement keys are let go as soon as the program sees either.
TEST_F(FieldApp, MovementKeysAreLetGoWhenTheKeyboardGoesElsewhereOrTheWindowHides) {
    struct Case {
        const char* what;
        bool focused;
        int status;  // handed to the window-status callback first; -1 for none
        bool letGo;
    };
    const Case cases[] = {
        {"the keyboard goes to another window", false, -1, true},
        {"the window is hidden", true, GLUT_HIDDEN, true},
        {"the window is fully covered", true, GLUT_FULLY_COVERED, true},
        {"the window is partly covered", true, GLUT_PARTIALLY_RETAINED, false},
        {"the window shows whole", true, GLUT_FULLY_RETAINED, false},
        {"nothing happens", true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lets go of keys that a former case left held, so that each case starts from rest at the
        // same place.
        MyCamera->releaseMovementKeys();
        eyePos = Vec3(0.0f, 2.0f, 10.0f);
        // W with S and A with D cancel out: W and D alone show whether a tick moved the eye.
        keyboard('w', 0, 0);
        keyboard('D', 0, 0);
        // The loss of focus is set as a state for the tick to find, while a window status goes
        // through its callback. Either way one tick must be enough to show the result.
        setFakeWindowFocus(c.focused);
        if (c.status >= 0) {
            glrec::callbacks().windowStatus(c.status);
        }
        timer(0);
        // Given back before the checks, so the next case does not begin without the keyboard.
        setFakeWindowFocus(true);
        EXPECT_EQ(MyCamera->moveForward, !c.letGo);
        EXPECT_EQ(MyCamera->moveRight, !c.letGo);
        if (c.letGo) {
            EXPECT_EQ(eyePos.x, 0.0f);
            EXPECT_EQ(eyePos.z, 10.0f);
        } else {
            // W moves by -0.06 along z and D by 0.06 along x, one step each for the single tick.
            EXPECT_FLOAT_EQ(eyePos.x, 0.06f);
            EXPECT_FLOAT_EQ(eyePos.z, 9.94f);
        }
    }
    // The cases above hold only W and D, so the other two movement keys are checked here.
    keyboard('a', 0, 0);
    keyboard('s', 0, 0);
    setFakeWindowFocus(false);
    timer(0);
    EXPECT_FALSE(MyCamera->moveLeft);
    EXPECT_FALSE(MyCamera->moveBack);
}

// The toolkit draws nothing in a hidden window, so the idle callback's requests and the 1 ms camera
// tick would only keep the program awake: both stop while it is hidden and start again, the
// timer once, when it shows.
TEST_F(FieldApp, AHiddenWindowNeitherAsksForFramesNorTicks) {
    // Counts only the timers armed since the given mark, which leaves out the one from start-up.
    auto timersArmed = [](std::size_t from) {
        return glrec::count(glrec::since(from), "glutTimerFunc");
    };

    // Hidden and shown again before the pending tick: that tick goes on, nothing is armed.
    std::size_t from = glrec::mark();
    windowStatus(GLUT_HIDDEN);
    // A null function switches GLUT's idle calls off.
    EXPECT_EQ(glrec::callbacks().idle, nullptr);
    windowStatus(GLUT_FULLY_RETAINED);
    EXPECT_EQ(glrec::callbacks().idle, &idle);
    // The tick armed at start-up is still pending. Arming another would leave two timers running
    // side by side, each renewing itself, and the camera would move at twice its speed.
    EXPECT_EQ(timersArmed(from), 0);

    // The tick that finds the window hidden does nothing and is not re-armed, even for a key
    // that reaches a covered window.
    windowStatus(GLUT_FULLY_COVERED);
    EXPECT_EQ(glrec::callbacks().idle, nullptr);
    keyboard('w', 0, 0);
    from = glrec::mark();
    timer(0);
    // An empty log shows both that the tick did no work and that it did not arm its successor.
    EXPECT_TRUE(glrec::since(from).empty());
    windowStatus(GLUT_HIDDEN);
    EXPECT_EQ(timersArmed(from), 0);
    // The eye has not moved although 'w' was pressed while the window was covered.
    EXPECT_EQ(eyePos.z, 10.0f);

    // Shown: idle again and one timer, however many times the window reports it shows.
    windowStatus(GLUT_PARTIALLY_RETAINED);
    windowStatus(GLUT_FULLY_RETAINED);
    EXPECT_EQ(glrec::callbacks().idle, &idle);
    const std::vector<glrec::Call> armed = glrec::named(glrec::since(from), "glutTimerFunc");
    // Two reports of a showing window came in, and only the first may arm a timer, because from
    // then on one is pending.
    ASSERT_EQ(armed.size(), 1u);
    EXPECT_EQ(armed[0][0], 1.0);
    EXPECT_EQ(glrec::callbacks().timer, &timer);
    // Pressed anew, since the keys are let go while the window is hidden.
    keyboard('w', 0, 0);
    timer(0);
    EXPECT_FLOAT_EQ(eyePos.z, 9.94f);
}

TEST_F(FieldApp, TheMouseTurnsTheViewThroughThePointerCallbacks) {
    mouse.deliver();  // the start-up warp's own event
    mouse.move(100, 0);
    mouse.deliver();
    timer(0);
    EXPECT_NEAR(eyeDir.x, 0.0779f, 1e-4f);
    mouse.deliver();
    timer(0);
    // The same value as before: a mouse movement is used up by one tick and does not go on turning
    // the view.
    EXPECT_NEAR(eyeDir.x, 0.0779f, 1e-4f);
    const std::vector<glrec::Call> frameCalls = drawFrame();
    const glrec::Call& look = glrec::CallReader(frameCalls).next("gluLookAt");
    // Arguments 3 and 5 of gluLookAt are the target's x and z, which must be the eye's position
    // plus the turned direction.
    EXPECT_NEAR(look[3], eyePos.x + eyeDir.x, 1e-6);
    EXPECT_NEAR(look[5], eyePos.z + eyeDir.z, 1e-6);
}

TEST_F(FieldApp, EscapeThroughTheKeyboardEndsWithStatusZero) {
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program. 27
    // is the ASCII code of Escape.
    EXPECT_EXIT(keyboard(27, 0, 0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
