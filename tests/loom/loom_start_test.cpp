// Start-up: the window, the GL state and camera, the scene objects and the callbacks.

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <string>
#include <vector>

#include "loom_test_support.h"
#include "program_windows.h"

namespace {

constexpr program_windows::Size kWindow = program_windows::kEmberloom;

// What init hands to GL, in order, and nothing else: no light, light model or shade model is
// set, no enable is ever undone, and the modelview is not reloaded before the view.
const std::vector<std::string> kInitCalls = {
    "glClearColor", "glClearDepth",   "glEnable",       "glEnable",     "glEnable", "glEnable",
    "glMatrixMode", "glLoadIdentity", "gluPerspective", "glMatrixMode", "gluLookAt"};

TEST(LoomStart, MainOpensTheWindowInitsInstallsTheCallbacksAndRunsTheLoop) {
    freeScene();
    randomRestart();
    glrec::reset();
    char program[] = "loom";
    char* argv[] = {program, nullptr};

    EXPECT_EQ(loomMain(1, argv), 0);

    std::vector<std::string> expected = {"glutInit", "glutInitDisplayMode", "glutInitWindowSize",
                                         "glutInitWindowPosition", "glutCreateWindow"};
    expected.insert(expected.end(), kInitCalls.begin(), kInitCalls.end());
    expected.insert(expected.end(), {"glutKeyboardFunc", "glutDisplayFunc", "glutIdleFunc",
                                     "glutWindowStatusFunc", "glutMainLoop"});
    EXPECT_EQ(glrec::names(), expected);

    EXPECT_EQ(glrec::named("glutInit")[0][0], 1.0);
    EXPECT_EQ(glrec::named("glutInitDisplayMode")[0][0], GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    const glrec::Call size = glrec::named("glutInitWindowSize")[0];
    EXPECT_EQ(size[0], kWindow.width);
    EXPECT_EQ(size[1], kWindow.height);
    const glrec::Call position = glrec::named("glutInitWindowPosition")[0];
    EXPECT_EQ(position[0], 100.0);
    EXPECT_EQ(position[1], 200.0);
    EXPECT_EQ(glrec::named("glutCreateWindow")[0].text, kPlain ? "plainloom" : "emberloom");

    const glrec::Callbacks& cb = glrec::callbacks();
    EXPECT_EQ(cb.keyboard, &keyboard);
    EXPECT_EQ(cb.display, &display);
    EXPECT_EQ(cb.idle, &idle);
    EXPECT_EQ(cb.windowStatus, &windowStatus);
    EXPECT_EQ(cb.reshape, nullptr);
    EXPECT_EQ(cb.special, nullptr);
    EXPECT_EQ(cb.keyboardUp, nullptr);
    EXPECT_EQ(cb.motion, nullptr);
    EXPECT_EQ(cb.passiveMotion, nullptr);
    EXPECT_EQ(cb.timer, nullptr);

    ASSERT_NE(MyEmtH, nullptr);
    ASSERT_NE(MyCloth, nullptr);
    freeScene();
}

TEST(LoomStart, InitSetsTheGlStateAndTheCameraOnce) {
    freeScene();
    randomRestart();
    glrec::reset();
    init();

    EXPECT_EQ(glrec::names(), kInitCalls);
    const std::vector<glrec::Call>& c = glrec::calls();
    ASSERT_EQ(c.size(), kInitCalls.size());
    EXPECT_EQ((std::vector<double>{c[0][0], c[0][1], c[0][2], c[0][3]}),
              (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(c[1][0], 1.0);
    EXPECT_EQ(c[2][0], GL_DEPTH_TEST);
    EXPECT_EQ(c[3][0], GL_BLEND);
    EXPECT_EQ(c[4][0], GL_LIGHTING);
    EXPECT_EQ(c[5][0], GL_LIGHT0);
    EXPECT_EQ(c[6][0], GL_PROJECTION);
    EXPECT_EQ((std::vector<double>{c[8][0], c[8][1], c[8][2], c[8][3]}),
              (std::vector<double>{45, 1, 0.1, 100}));
    EXPECT_EQ(c[9][0], GL_MODELVIEW);
    std::vector<double> lookAt(c[10].args.begin(), c[10].args.begin() + 9);
    EXPECT_EQ(lookAt, (std::vector<double>{9.5, -10, 50, 9.5, -10, 0, 0, 1, 0}));

    freeScene();
}

TEST_F(LoomScene, InitCreatesTheCollectionThenTheClothOnIt) {
    ASSERT_NE(MyEmtH, nullptr);
    ASSERT_NE(MyCloth, nullptr);
    EXPECT_EQ(MyCloth->emitters, MyEmtH);
    EXPECT_EQ(MyEmtH->maxEmt, 1000);

    // A new cloth: layout 1 (row 0 pinned), springs view and wind off, fire position 19.
    EXPECT_EQ(countPinned(*MyCloth), 20);
    EXPECT_FALSE(MyCloth->showSprings);
    EXPECT_FALSE(MyCloth->wind);
    EXPECT_EQ(MyCloth->firePos, 19);
#if LOOM_PLAIN_VARIANT
    EXPECT_EQ(MyEmtH->numEmt, 0);
    EXPECT_FALSE(MyCloth->points[19].burning);
#else
    EXPECT_EQ(MyEmtH->numEmt, 1);
    EXPECT_TRUE(MyCloth->points[19].burning);
    EXPECT_EQ(MyCloth->points[19].emitterIndex, 0);
#endif
}

TEST_F(LoomScene, IdleOnlyAsksForTheNextFrame) {
    const std::vector<double> before = sceneState(*MyCloth, *MyEmtH);
    idle();
    EXPECT_EQ(glrec::names(), std::vector<std::string>{"glutPostRedisplay"});
    EXPECT_EQ(sceneState(*MyCloth, *MyEmtH), before);
}

// The toolkit draws nothing in a hidden window; an idle callback asking for frames there would
// keep the program spinning. It goes while the window is hidden and comes back when it shows.
TEST_F(LoomScene, AHiddenWindowAsksForNoFrames) {
    struct Case {
        const char* what;
        int status;
        bool idles;
    };
    const Case cases[] = {
        {"unmapped or minimised", GLUT_HIDDEN, false},
        {"shown whole again", GLUT_FULLY_RETAINED, true},
        {"fully covered", GLUT_FULLY_COVERED, false},
        {"partly covered", GLUT_PARTIALLY_RETAINED, true},
    };
    const std::vector<double> before = sceneState(*MyCloth, *MyEmtH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windowStatus(c.status);
        EXPECT_EQ(glrec::callbacks().idle, c.idles ? &idle : nullptr);
    }
    EXPECT_EQ(sceneState(*MyCloth, *MyEmtH), before);
}

}  // namespace
