/*
 * Drives a Camera through key handlers, a fake mouse and update(), then checks the position,
 * direction and pointer warps that result. Input travels in a fixed order: a FakeMouse move queues
 * an event, deliver() hands it over, and update() turns it into a change of direction and moves
 * the eye for held keys. The camera writes through pointers into vectors the fixture owns, so
 * tests set and read pos and dir directly. The recorded GL calls and the pointer state live
 * outside the camera, so they are reset before a new camera is measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "camera.h"
#include "fake_mouse.h"
#include "gl_recorder.h"
#include "pointer.h"
#include "program_windows.h"

namespace {

constexpr program_windows::Size kWindow = program_windows::kEmberfield;

constexpr float kPi = 3.14159265f;

float degrees(float radians) {
    return radians * 180.0f / kPi;
}

float length(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A camera as the fire scene sets it up: its window's size, bound to the scene's three vectors,
// at (0, 2, 10) looking down -z, with the pointer resting at the park point.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both resets come before the camera is built because its constructor already warps the
        // pointer. Resetting afterwards would erase the one warp that the setup test counts.
        glrec::reset();
        pointerReset();
        camera = std::make_unique<Camera>(float(kWindow.width), float(kWindow.height));
        camera->setViewDir(&dir);
        camera->setPosition(&pos);
        camera->setUp(&up);
        camera->setMoveSpeed(0.06f);
        camera->setLookSpeed(0.8f);
        // Flushes the event from the constructor's warp, so each test starts with the pointer at
        // rest and nothing pending.
        mouse.deliver();
    }

    // The user moves the mouse, the events arrive, and the timer ticks once.
    void tickAfterMouse(int dx, int dy) {
        mouse.move(dx, dy);
        // Without delivery the tick would not see the move. The tick then warps the pointer back,
        // so the next call's dx and dy again count from the park point rather than adding up.
        mouse.deliver();
        camera->update();
    }

    // Declared before the camera so that they are destroyed after it; the camera keeps pointers to
    // these three.
    Vec3 pos{0.0f, 2.0f, 10.0f};
    Vec3 dir{0.0f, 0.0f, -1.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    FakeMouse mouse;
    std::unique_ptr<Camera> camera;
};

// The window is 1024 by 768, so 512 vertically can only come from the width; half the height would
// be 384.
TEST_F(CameraTest, SetupParksThePointerAtHalfTheWidthBothWays) {
    EXPECT_EQ(camera->getCenterX(), 512);
    EXPECT_EQ(camera->getCenterY(), 512);
    const auto warps = glrec::named("glutWarpPointer");
    ASSERT_EQ(warps.size(), 1u);
    EXPECT_EQ(warps[0][0], 512.0);
    EXPECT_EQ(warps[0][1], 512.0);

    pointerReset();
    Camera small;
    EXPECT_EQ(small.width, 100.0f);
    EXPECT_EQ(small.height, 100.0f);
    EXPECT_EQ(small.getCenterX(), 50);
    EXPECT_EQ(small.getCenterY(), 50);
    EXPECT_EQ(small.getLookSpeed(), 1.0f);
    EXPECT_EQ(small.getMoveSpeed(), 1.0f);
    EXPECT_FALSE(small.moveForward || small.moveBack || small.moveLeft || small.moveRight);
    // Unbound, it works on vectors of its own.
    EXPECT_EQ(small.getViewDir().z, -1.0f);
    EXPECT_EQ(small.getUp().y, 1.0f);
    small.setPosition(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(small.getPosition().z, 3.0f);
}

TEST_F(CameraTest, BoundVectorsAreTheCallersOwn) {
    camera->setViewDir(0.0f, 0.6f, -0.8f);
    camera->setPosition(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(dir.y, 0.6f);
    EXPECT_EQ(pos.x, 1.0f);
    EXPECT_EQ(camera->getViewDir().z, -0.8f);
    // Compares addresses, not values: the camera must hold the fixture's own vector rather than a
    // copy.
    EXPECT_EQ(&up, camera->up);
}

TEST_F(CameraTest, HeldKeysMoveTheEyeOnePerTick) {
    struct Case {
        const char* keys;
        Vec3 startDir;
        Vec3 move;  // expected change of the eye
    };
    // Sideways motion follows the cross product of direction and up, which is not normalised. For
    // (0, 0.6, -0.8) it is (0.8, 0, 0), and times the speed 0.06 that gives 0.048. Opposite keys
    // must cancel for any direction, including the non-unit (0.3, 0.1, -0.9).
    const Case cases[] = {
        {"", Vec3(0.0f, 0.0f, -1.0f), Vec3(0.0f, 0.0f, 0.0f)},
        {"w", Vec3(0.0f, 0.0f, -1.0f), Vec3(0.0f, 0.0f, -0.06f)},
        {"s", Vec3(0.0f, 0.0f, -1.0f), Vec3(0.0f, 0.0f, 0.06f)},
        {"a", Vec3(0.0f, 0.0f, -1.0f), Vec3(-0.06f, 0.0f, 0.0f)},
        {"d", Vec3(0.0f, 0.0f, -1.0f), Vec3(0.06f, 0.0f, 0.0f)},
        // Forward climbs along a tilted view; sideways stays level and shrinks with the tilt.
        {"w", Vec3(0.0f, 0.6f, -0.8f), Vec3(0.0f, 0.036f, -0.048f)},
        {"a", Vec3(0.0f, 0.6f, -0.8f), Vec3(-0.048f, 0.0f, 0.0f)},
        {"d", Vec3(0.0f, 0.6f, -0.8f), Vec3(0.048f, 0.0f, 0.0f)},
        {"ws", Vec3(0.3f, 0.1f, -0.9f), Vec3(0.0f, 0.0f, 0.0f)},
        {"ad", Vec3(0.3f, 0.1f, -0.9f), Vec3(0.0f, 0.0f, 0.0f)},
        {"wsad", Vec3(0.0f, 0.6f, -0.8f), Vec3(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("keys '") + c.keys + "', direction (" +
                     std::to_string(c.startDir.x) + ", " + std::to_string(c.startDir.y) + ", " +
                     std::to_string(c.startDir.z) + ")");
        // Position and direction are set again for each case because update() writes to both, and
        // the rows expect a move from the same start.
        pos = Vec3(0.0f, 2.0f, 10.0f);
        dir = c.startDir;
        for (const char* k = c.keys; *k != '\0'; ++k) {
            camera->keyDown(static_cast<unsigned char>(*k), 0, 0);
        }
        camera->update();
        EXPECT_NEAR(pos.x, c.move.x, 1e-6f);
        EXPECT_NEAR(pos.y, 2.0f + c.move.y, 1e-6f);
        EXPECT_NEAR(pos.z, 10.0f + c.move.z, 1e-6f);
        // One camera serves all rows, so a key left down would leak into the next row.
        for (const char* k = c.keys; *k != '\0'; ++k) {
            camera->keyUp(static_cast<unsigned char>(*k), 0, 0);
        }
    }
}

TEST_F(CameraTest, OneTickOfWReachesTheDocumentedPoints) {
    camera->keyDown('w', 0, 0);
    camera->update();
    EXPECT_EQ(pos.x, 0.0f);
    EXPECT_EQ(pos.y, 2.0f);
    EXPECT_FLOAT_EQ(pos.z, 9.94f);
    camera->update();
    EXPECT_FLOAT_EQ(pos.z, 9.88f) << "a held key moves on every tick";
}

TEST_F(CameraTest, UpperAndLowerCaseKeysActAlike) {
    struct Case {
        unsigned char key;
        // A pointer to member lets each row name the flag its key must set, so the loop can check
        // that this flag and no other changed.
        bool Camera::*flag;
    };
    const Case cases[] = {
        {'W', &Camera::moveForward}, {'w', &Camera::moveForward}, {'S', &Camera::moveBack},
        {'s', &Camera::moveBack},    {'A', &Camera::moveLeft},    {'a', &Camera::moveLeft},
        {'D', &Camera::moveRight},   {'d', &Camera::moveRight},
    };
    bool Camera::*const flags[] = {&Camera::moveForward, &Camera::moveBack, &Camera::moveLeft,
                                   &Camera::moveRight};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key ") + static_cast<char>(c.key));
        camera->keyDown(c.key, 10, 20);
        for (bool Camera::*f : flags) {
            EXPECT_EQ((*camera).*f, f == c.flag);
        }
        // The other case of the letter releases it.
        const unsigned char other = static_cast<unsigned char>(c.key ^ 0x20);
        camera->keyUp(other, 10, 20);
        for (bool Camera::*f : flags) {
            EXPECT_FALSE((*camera).*f);
        }
    }
}

TEST_F(CameraTest, IgnoredKeysChangeNothingOnPressOrRelease) {
    // Two flags start set and two clear, so a stray release that clears a flag shows up as well as
    // a stray press that sets one.
    camera->keyDown('W', 0, 0);
    camera->keyDown('a', 0, 0);
    // The counter is an int because an unsigned char would wrap at 255 and never end the loop. Key
    // 27 is skipped since it would end the test process itself.
    for (int key = 0; key < 256; ++key) {
        if (key == 27 ||
            std::string("wasdWASD").find(static_cast<char>(key)) != std::string::npos) {
            continue;
        }
        camera->keyDown(static_cast<unsigned char>(key), 0, 0);
        camera->keyUp(static_cast<unsigned char>(key), 0, 0);
    }
    EXPECT_TRUE(camera->moveForward);
    EXPECT_TRUE(camera->moveLeft);
    EXPECT_FALSE(camera->moveBack);
    EXPECT_FALSE(camera->moveRight);
}

TEST_F(CameraTest, EscapeEndsTheProcessWithStatusZero) {
    // The key press runs in a child process, so the exit does not take the remaining tests with
    // it.
    EXPECT_EXIT(camera->keyDown(27, 0, 0), ::testing::ExitedWithCode(0), "");
}

TEST_F(CameraTest, PointerAtTheParkPointOnlyRenormalises) {
    // A length of 2 makes the normalising visible, since a unit vector would look the same with or
    // without it. The single warp expected below is the constructor's.
    dir = Vec3(0.0f, 0.0f, -2.0f);
    camera->update();
    EXPECT_EQ(dir.x, 0.0f);
    EXPECT_EQ(dir.y, 0.0f);
    EXPECT_EQ(dir.z, -1.0f);
    EXPECT_EQ(mouse.warps(), 1u) << "a resting pointer is left alone";
}

TEST_F(CameraTest, HundredPixelsRightTurnsAbout4Point47DegreesOnce) {
    tickAfterMouse(100, 0);
    // fx = 100 / 1024; d = (0.078125, 0, -1) normalised.
    EXPECT_NEAR(dir.x, 0.0779, 1e-4);
    EXPECT_EQ(dir.y, 0.0f);
    EXPECT_NEAR(dir.z, -0.9970, 1e-4);
    EXPECT_NEAR(degrees(std::atan2(dir.x, -dir.z)), 4.47f, 0.01f);
    EXPECT_NEAR(length(dir), 1.0f, 1e-6f);
    // One warp from construction and one from the tick that consumed the offset.
    EXPECT_EQ(mouse.warps(), 2u);
    EXPECT_EQ(mouse.x(), 512);

    // Back at the park point: the next ticks turn no further, before and after the warp's event.
    const Vec3 turned = dir;
    // The warp's event is still pending here, so the tick must not read the old 100 pixels again.
    // The comparisons allow for rounding because each tick normalises the direction once more.
    camera->update();
    EXPECT_FLOAT_EQ(dir.x, turned.x);
    EXPECT_FLOAT_EQ(dir.z, turned.z);
    mouse.deliver();
    camera->update();
    EXPECT_FLOAT_EQ(dir.x, turned.x);
    EXPECT_FLOAT_EQ(dir.z, turned.z);
}

TEST_F(CameraTest, MotionInFlightWhenTheCameraParksTurnsTheViewOnce) {
    mouse.move(100, 0);
    mouse.deliver();
    mouse.move(60, 0);  // not yet delivered when the tick reads and warps
    // This tick may use only the 100 delivered pixels, a turn of 0.8 * 100 / 1024 = 0.078125. The
    // 60 that arrive after the warp must add their own 0.046875, neither lost nor counted together
    // with the first 100 as 160.
    camera->update();
    mouse.deliver();  // the 60 pixels, then the warp's own event
    camera->update();
    camera->update();

    // Same as one turn of 100 pixels followed by one of 60.
    Vec3 expectedPos = pos;
    Vec3 expectedDir(0.0f, 0.0f, -1.0f);
    glrec::reset();
    pointerReset();
    FakeMouse other;
    Camera reference(float(kWindow.width), float(kWindow.height));
    reference.setViewDir(&expectedDir);
    reference.setPosition(&expectedPos);
    reference.setLookSpeed(0.8f);
    other.deliver();
    other.move(100, 0);
    other.deliver();
    reference.update();
    other.move(60, 0);
    other.deliver();
    reference.update();
    // A third tick matches the three above. With the same turns and the same number of
    // normalisations, the results can be compared exactly.
    reference.update();
    EXPECT_EQ(dir.x, expectedDir.x);
    EXPECT_EQ(dir.z, expectedDir.z);
}

TEST_F(CameraTest, PointerDownTiltsTheViewDown) {
    tickAfterMouse(0, 100);
    // fy = 100 / 768: d = (0, -0.8 * fy, -1) normalised.
    const float dy = -0.8f * (100.0f / float(kWindow.height));
    EXPECT_NEAR(dir.y, dy / std::sqrt(1.0f + dy * dy), 1e-6f);
    EXPECT_LT(dir.z, 0.0f);
    EXPECT_EQ(dir.x, 0.0f);
}

TEST_F(CameraTest, OffsetsAreDividedByTheSizeAtConstruction) {
    struct Case {
        float width;
        float height;
    };
    const Case cases[] = {
        {float(kWindow.width), float(kWindow.height)}, {512.0f, 384.0f}, {2000.0f, 500.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        glrec::reset();
        pointerReset();
        FakeMouse m;
        Vec3 d(0.0f, 0.0f, -1.0f);
        Camera cam(c.width, c.height);
        cam.setViewDir(&d);
        cam.setLookSpeed(0.8f);
        m.deliver();
        m.move(40, 0);
        m.deliver();
        cam.update();
        // A level view turns by atan(s * fx).
        EXPECT_NEAR(d.x / -d.z, 0.8f * 40.0f / c.width, 1e-6f);
        m.deliver();
        // Levels the view again, since the turn just made would otherwise change d.z and spoil the
        // vertical ratio.
        d = Vec3(0.0f, 0.0f, -1.0f);
        m.move(0, -40);
        m.deliver();
        cam.update();
        EXPECT_NEAR(d.y / -d.z, 0.8f * 40.0f / c.height, 1e-6f);
    }
}

TEST_F(CameraTest, KeepsTiltingWithoutEverLookingStraightUpOrDown) {
    // The sine of 89 degrees, about 0.99985, is the largest vertical part a unit direction may
    // reach by tilting.
    const float limit = std::sin(89.0f * kPi / 180.0f);
    struct Case {
        const char* name;
        int dy;  // pixels per tick
        int dx;  // sideways on every other tick
    };
    const Case cases[] = {
        {"down", 300, 0}, {"up", -300, 0}, {"down while turning", 120, 90}, {"up slowly", -3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir = Vec3(0.0f, 0.0f, -1.0f);
        // The tilt gained per tick shrinks as the view steepens, because the offset is added
        // before normalising. The slow case adds only 0.8 * 3 / 768 = 0.003125 a tick and needs
        // many ticks to become steep.
        for (int tick = 0; tick < 3000; ++tick) {
            tickAfterMouse(tick % 2 == 0 ? c.dx : 0, c.dy);
            ASSERT_TRUE(std::isfinite(dir.x) && std::isfinite(dir.y) && std::isfinite(dir.z))
                << "tick " << tick;
            ASSERT_NEAR(length(dir), 1.0f, 1e-5f) << "tick " << tick;
            ASSERT_LE(std::fabs(dir.y), limit + 1e-6f) << "tick " << tick;
            // Some horizontal part must remain, or the view has no heading and its cross product
            // with up is zero.
            ASSERT_GT(dir.x * dir.x + dir.z * dir.z, 0.0f) << "tick " << tick;
        }
        // Steep, in the direction it was pushed; without turns, pinned at the limit.
        EXPECT_GT(std::fabs(dir.y), 0.99f);
        EXPECT_EQ(dir.y > 0.0f, c.dy < 0);
        if (c.dx == 0) {
            EXPECT_NEAR(std::fabs(dir.y), limit, 1e-5f);
            EXPECT_EQ(dir.x, 0.0f);
            EXPECT_LT(dir.z, 0.0f) << "the heading survives";
        }
        // Moving works at the limit too.
        camera->keyDown('w', 0, 0);
        camera->keyDown('a', 0, 0);
        camera->update();
        camera->keyUp('w', 0, 0);
        camera->keyUp('a', 0, 0);
        ASSERT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z));
    }
}

TEST_F(CameraTest, AViewSetStraightUpIsLeftAsItIs) {
    dir = Vec3(0.0f, 1.0f, 0.0f);
    // Tilting would add -1 to a y of 1, and the sideways part is zero because the view is parallel
    // to up. Normalising that zero vector would divide by zero, so the direction must stay exactly
    // as set.
    tickAfterMouse(50, 960);  // 0.8 * 960 / 768 would tilt it exactly to zero
    EXPECT_EQ(dir.x, 0.0f);
    EXPECT_EQ(dir.y, 1.0f);
    EXPECT_EQ(dir.z, 0.0f);
}

}  // namespace
