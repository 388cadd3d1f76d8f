/*
 * Checks what the number and movement keys do to the fires, their wind and the camera. The tests
 * press keys through FieldApp and then compare emitter slots by position and rate. New fires take
 * the next free slots, while keys 4 and 6 address fixed ones, so the order of the presses decides
 * which fires are faded or moved. Several tests pin down the results of such orders, and of a
 * collection that runs full at 16.
 */
#include <cmath>
#include <string>

#include "app_fixture.h"

namespace {

using namespace emberfield;

struct Point {
    float x;
    float y;
    float z;
};

// firePositions at start.
const Point kEntries[9] = {
    {-2.0f, 10.0f, 0.0f},  {-3.0f, 12.0f, -2.0f}, {-5.0f, 9.0f, 3.0f},
    {-1.0f, 11.0f, -1.0f}, {-1.5f, 12.2f, -3.0f}, {-3.6f, 9.6f, 3.7f},
    {0.0f, 10.9f, 1.4f},   {-4.0f, 11.0f, -1.8f}, {-0.6f, 9.9f, 3.1f},
};

// Entry i after `drifts` presses of key 6.
Point drifted(int i, int drifts) {
    const Point& p = kEntries[i];
    return {p.x + 0.027f * static_cast<float>(drifts), p.y - 0.07f * static_cast<float>(drifts),
            p.z};
}

class FieldKeys : public FieldApp {
protected:
    // The ASSERT keeps emitter() from reading a slot that is not in use. It leaves only this
    // helper, not the calling test.
    static void expectAt(int slot, Point p) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        ASSERT_LT(slot, MyEmtH->numEmt);
        EXPECT_NEAR(emitter(slot).pos[0], p.x, 1e-5f);
        EXPECT_NEAR(emitter(slot).pos[1], p.y, 1e-5f);
        EXPECT_NEAR(emitter(slot).pos[2], p.z, 1e-5f);
    }

    // Takes one rate for each slot in use, in slot order, so a missing or extra fire fails as
    // well.
    static void expectRates(std::initializer_list<int> rates) {
        ASSERT_EQ(MyEmtH->numEmt, static_cast<int>(rates.size()));
        int slot = 0;
        for (int rate : rates) {
            EXPECT_EQ(emitter(slot).rate, rate) << "slot " << slot;
            ++slot;
        }
    }
};

TEST_F(FieldKeys, Key3LightsTheBigFireOnce) {
    press("3");
    expectRates({8000, 600, 4000, 1500, 1500});
    expectAt(2, {2.0f, 0.0f, 0.0f});
    expectAt(3, {1.9f, 0.0f, 0.0f});
    expectAt(4, {2.1f, 0.0f, 0.0f});
    EXPECT_TRUE(bigFireLit);

    press("3");
    expectRates({8000, 600, 4000, 1500, 1500});
    // Key 4 takes slots 2 to 4 down to rate 0, and key 3 does not light them again because it
    // works only once.
    press("43");
    expectRates({8000, 600, 0, 0, 0});
}

TEST_F(FieldKeys, Key4BeforeAnyFireInSlot2DoesNothing) {
    press("4");
    expectRates({8000, 600});
}

TEST_F(FieldKeys, Key6DriftsTheNineFiresOfKey5) {
    press("35");
    // Key 5 also puts out the two starting fires in slots 0 and 1, and leaves the big fire in
    // slots 2 to 4 burning.
    expectRates({0, 0, 4000, 1500, 1500, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000});
    for (int i = 0; i < 9; ++i) {
        expectAt(5 + i, kEntries[i]);
    }
    // The drift adds up: after three presses entry 0 is at x = -2 + 0.081 = -1.919 and y = 10 -
    // 0.21 = 9.79.
    for (int drifts = 1; drifts <= 3; ++drifts) {
        SCOPED_TRACE("presses of 6: " + std::to_string(drifts));
        press("6");
        for (int i = 0; i < 9; ++i) {
            expectAt(5 + i, drifted(i, drifts));
        }
        expectAt(2, {2.0f, 0.0f, 0.0f});
    }
}

TEST_F(FieldKeys, Key5BeforeKey3FillsSlots2To10) {
    press("5");
    ASSERT_EQ(MyEmtH->numEmt, 11);
    for (int i = 0; i < 9; ++i) {
        expectAt(2 + i, kEntries[i]);
    }
    // Key 6 addresses slots 5 to 13: here entries 3 to 8 move to where entries 0 to 5 went.
    press("6");
    for (int i = 0; i < 3; ++i) {
        expectAt(2 + i, kEntries[i]);
    }
    // Key 6 sets positions from the table instead of shifting each fire: slot 5 held entry 3 at
    // (-1, 11, -1) and is now at (-1.973, 9.93, 0), which is entry 0 drifted once.
    for (int i = 0; i < 6; ++i) {
        expectAt(5 + i, drifted(i, 1));
    }
    // The big fire lands in slots 11 to 13, which key 6 moves too, and key 4 fades key 5's fires.
    press("3");
    expectAt(11, {2.0f, 0.0f, 0.0f});
    press("6");
    for (int i = 6; i < 9; ++i) {
        expectAt(5 + i, drifted(i, 2));
    }
    press("4");
    // Key 4 fades slots 2 to 4 whatever they hold, so the big fire in slots 11 to 13 keeps its
    // rates.
    expectRates({0, 0, 0, 0, 0, 6000, 6000, 6000, 6000, 6000, 6000, 4000, 1500, 1500});
}

TEST_F(FieldKeys, Key5TwiceAfterKey3FillsTheLastTwoSlots) {
    // 2 + 3 + 9 = 14 slots are taken after "35", which leaves room for two of the second nine.
    press("355");
    ASSERT_EQ(MyEmtH->numEmt, 16);
    expectAt(14, kEntries[0]);
    expectAt(15, kEntries[1]);
}

TEST_F(FieldKeys, Key5TwiceWithoutKey3FillsSlots11To15) {
    // 2 + 9 = 11 slots are taken after the first press, so five of the second nine fit.
    press("55");
    ASSERT_EQ(MyEmtH->numEmt, 16);
    for (int i = 0; i < 5; ++i) {
        expectAt(11 + i, kEntries[i]);
    }
    // The collection is full: key 3 adds nothing but is used up.
    press("3");
    EXPECT_EQ(MyEmtH->numEmt, 16);
    EXPECT_TRUE(bigFireLit);
}

TEST_F(FieldKeys, Key6WithoutKey5FiresOnlyMovesThePositions) {
    press("6");
    expectRates({8000, 600});
    expectAt(0, {0.0f, 0.0f, 0.0f});
    expectAt(1, {1.0f, 0.0f, 0.0f});
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(firePositions[i][0], drifted(i, 1).x, 1e-6f);
        EXPECT_NEAR(firePositions[i][1], drifted(i, 1).y, 1e-6f);
        EXPECT_EQ(firePositions[i][2], kEntries[i].z);
    }
    // Later fires start where the positions went.
    press("5");
    for (int i = 0; i < 9; ++i) {
        expectAt(2 + i, drifted(i, 1));
    }
}

TEST_F(FieldKeys, Keys1And2MoveTheFirstFire) {
    press("1");
    EXPECT_FLOAT_EQ(fireX, -0.1f);
    expectAt(0, {-0.1f, 0.0f, 0.0f});
    // One step is 0.1, so three steps right from -0.1 end at 0.2.
    press("222");
    expectAt(0, {0.2f, 0.0f, 0.0f});
    expectAt(1, {1.0f, 0.0f, 0.0f});
    // Live particles stay where they were born.
    for (int f = 0; f < 5; ++f) {
        drawFrame();
    }
    const float bornAt = emitter(0).flames[0].pos[0];
    ASSERT_TRUE(emitter(0).flames[0].alive);
    press("1111");
    EXPECT_EQ(emitter(0).flames[0].pos[0], bornAt);
}

TEST_F(FieldKeys, Key0TogglesTheWindOfEveryFire) {
    press("0");
    EXPECT_TRUE(emitter(0).wind);
    EXPECT_TRUE(emitter(1).wind);
    // Key 3 adds three fires without wind, and key 0 then flips each fire by itself: the first two
    // go off and the new ones on.
    press("30");
    EXPECT_FALSE(emitter(0).wind);
    EXPECT_FALSE(emitter(1).wind);
    EXPECT_TRUE(emitter(2).wind);
    EXPECT_TRUE(emitter(4).wind);
}

TEST_F(FieldKeys, TheCameraSeesEveryKeyFirst) {
    keyboard('W', 0, 0);
    keyboard('d', 0, 0);
    EXPECT_TRUE(MyCamera->moveForward);
    EXPECT_TRUE(MyCamera->moveRight);
    // Pressed as 'W' and released as 'w', as happens when Shift is let go first: the release must
    // still be matched.
    keyboardUp('w', 0, 0);
    EXPECT_FALSE(MyCamera->moveForward);
    EXPECT_TRUE(MyCamera->moveRight);
    // Number keys leave the camera alone, and movement keys the fires.
    press("0123456");
    EXPECT_TRUE(MyCamera->moveRight);
    EXPECT_FALSE(MyCamera->moveForward || MyCamera->moveBack || MyCamera->moveLeft);
    const int emitters = MyEmtH->numEmt;
    press("wasdWASD");
    EXPECT_EQ(MyEmtH->numEmt, emitters);
}

TEST_F(FieldKeys, NoKeySequenceBreaksTheScene) {
    // Every key but Esc, many times over in a scrambled order, with frames and ticks between.
    // The call log would only grow: what matters here is that nothing breaks.
    glrec::setRecording(false);
    for (int n = 0; n < 3000; ++n) {
        // 73 and 256 have no common factor, so any 256 steps in a row reach each key code once,
        // and 3000 steps go round more than eleven times.
        const int key = (n * 73 + 11) % 256;
        if (key == 27) {
            continue;
        }
        keyboard(static_cast<unsigned char>(key), 5, 5);
        // Two keys in three get no release here, so movement keys also stay held across ticks.
        if (n % 3 == 0) {
            keyboardUp(static_cast<unsigned char>(key), 5, 5);
        }
        if (n % 10 == 0) {
            timer(0);
            drawFrame();
        }
    }
    EXPECT_LE(MyEmtH->numEmt, 16);
    EXPECT_TRUE(std::isfinite(eyePos.x) && std::isfinite(eyePos.y) && std::isfinite(eyePos.z));
}

}  // namespace
