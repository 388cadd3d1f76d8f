// The keyboard commands: what each key changes, keeps and replaces, and that the scene stays
// sound (frames run on the new objects; the sanitizer build watches the old ones).

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include "loom_test_support.h"
#include "program_keys.h"

namespace {

const std::vector<std::string> kOnlyRedisplay = {"glutPostRedisplay"};

void press(unsigned char key) {
    keyboard(key, 0, 0);
}

void pressAll(const std::string& keys) {
    for (char k : keys) {
        press(static_cast<unsigned char>(k));
    }
}

// Emitters the cloth did not make, so that a test can see whether a collection was replaced.
void addStrayEmitters(int n) {
    float where[3] = {0.5f, -0.5f, 0.0f};
    for (int i = 0; i < n; ++i) {
        MyEmtH->r_emtH_create(where, 50);
    }
}

std::vector<int> burningPoints() {
    std::vector<int> out;
    for (int i = 0; i < Cloth::kPoints; ++i) {
        if (MyCloth->points[i].burning) {
            out.push_back(i);
        }
    }
    return out;
}

int countBurnt() {
    int n = 0;
    for (const clothPoint& p : MyCloth->points) {
        n += p.burnt ? 1 : 0;
    }
    return n;
}

// The scene after a reset with the fire position `firePos` on a fresh collection: the cloth
// points at the current collection, which holds the ignition's emitter in emberloom only.
void expectFreshFire(int firePos) {
    EXPECT_EQ(MyCloth->emitters, MyEmtH);
    EXPECT_EQ(MyEmtH->maxEmt, 1000);
#if LOOM_PLAIN_VARIANT
    (void)firePos;
    EXPECT_EQ(MyEmtH->numEmt, 0);
    EXPECT_EQ(burningPoints(), std::vector<int>{});
    EXPECT_EQ(MyCloth->lastEmitterIndex, -1);
#else
    ASSERT_EQ(MyEmtH->numEmt, 1);
    EXPECT_EQ(burningPoints(), std::vector<int>{firePos});
    EXPECT_EQ(MyCloth->points[firePos].emitterIndex, 0);
    EXPECT_EQ(MyCloth->lastEmitterIndex, 0);
    EXPECT_EQ(MyEmtH->emtList[0]->rate, 20);
#endif
}

TEST_F(LoomScene, SwitchKeysInvertTheirSwitchInEitherCase) {
    struct Case {
        unsigned char key;
        bool Cloth::*flag;
        bool Cloth::*other;
    };
    const Case cases[] = {{'S', &Cloth::showSprings, &Cloth::wind},
                          {'s', &Cloth::showSprings, &Cloth::wind},
                          {'W', &Cloth::wind, &Cloth::showSprings},
                          {'w', &Cloth::wind, &Cloth::showSprings}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)));
        freshScene();
        Cloth* const cloth = MyCloth;
        r_emtHandler* const emitters = MyEmtH;
        runFrames(5);
        const std::vector<double> before = sceneState(*MyCloth, *MyEmtH);

        press(c.key);
        EXPECT_TRUE(MyCloth->*c.flag);
        EXPECT_FALSE(MyCloth->*c.other);
        EXPECT_EQ(glrec::names(), kOnlyRedisplay);
        press(c.key);
        EXPECT_FALSE(MyCloth->*c.flag);

        // Nothing else moves or is replaced.
        EXPECT_EQ(MyCloth, cloth);
        EXPECT_EQ(MyEmtH, emitters);
        EXPECT_EQ(MyCloth->firePos, 19);
        EXPECT_EQ(sceneState(*MyCloth, *MyEmtH), before);
    }
}

TEST_F(LoomScene, FireKeysOnlyStoreTheNextFirePosition) {
    const std::vector<double> before = sceneState(*MyCloth, *MyEmtH);
    press('f');
    EXPECT_EQ(MyCloth->firePos, 190);
    EXPECT_EQ(glrec::names(), kOnlyRedisplay);
    EXPECT_EQ(sceneState(*MyCloth, *MyEmtH), before);
    press('g');
    EXPECT_EQ(MyCloth->firePos, 19);
    EXPECT_EQ(sceneState(*MyCloth, *MyEmtH), before);
}

TEST_F(LoomScene, LayoutKeysReplaceTheEmittersAndResetTheKeptCloth) {
    struct Case {
        unsigned char key;
        int pinned;  // points that the layout pins
        int holes;   // points that it cuts out
        float gravity;
        float ground;
    };
    const Case cases[] = {
        {'1', 20, 0, 9.81f, 25.0f},  {'2', 3, 0, 9.81f, 25.0f},   {'3', 2, 0, 9.81f, 25.0f},
        {'4', 1, 0, 9.81f, 25.0f},   {'5', 20, 20, 9.81f, 25.0f}, {'6', 20, 24, 9.81f, 25.0f},
        {'7', 20, 40, 9.81f, 25.0f}, {'8', 20, 0, 3.0f, 35.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)));
        freshScene();
        pressAll("swf");
        runFrames(20);
        addStrayEmitters(5);
        Cloth* const cloth = MyCloth;
        glrec::reset();

        press(c.key);
        EXPECT_EQ(glrec::names(), kOnlyRedisplay);
        EXPECT_EQ(MyCloth, cloth);
        // Kept: the springs view and the fire position; the reset turns the wind off.
        EXPECT_TRUE(MyCloth->showSprings);
        EXPECT_FALSE(MyCloth->wind);
        EXPECT_EQ(MyCloth->firePos, 190);
        expectFreshFire(190);
        EXPECT_EQ(countPinned(*MyCloth), c.pinned);
        EXPECT_EQ(countBurnt(), c.holes);
        EXPECT_EQ(MyCloth->gravity, c.gravity);
        EXPECT_EQ(MyCloth->ground, c.ground);

        // The scene goes on with the new collection.
        runFrames(20);
        EXPECT_EQ(MyCloth->emitters, MyEmtH);
    }
}

// The keys' texts (programs.json) have one row of layout keys, "1 to N", with one key for each of
// the cloth's layouts.
TEST(LoomKeysText, TheLayoutRowNamesEveryLayoutAndNoMore) {
    std::string layouts;
    for (int layout = 1; layout <= Cloth::kLayouts; ++layout) {
        layouts += static_cast<char>('0' + layout);
    }
    std::vector<std::string> digitRows;
    for (const program_keys::Row& row : program_keys::kCloth) {
        const std::string characters = row.characters;
        if (!characters.empty() && std::all_of(characters.begin(), characters.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            })) {
            digitRows.push_back(characters);
            EXPECT_EQ(std::string(row.keys), "1 to " + std::to_string(Cloth::kLayouts));
        }
    }
    EXPECT_EQ(digitRows, std::vector<std::string>{layouts});
}

TEST_F(LoomScene, RebuildKeyReplacesBothObjectsInEitherCase) {
    for (unsigned char key : {'R', 'r'}) {
        SCOPED_TRACE(std::string(1, static_cast<char>(key)));
        freshScene();
        pressAll("swf8");
        runFrames(20);
        addStrayEmitters(5);
        glrec::reset();

        press(key);
        EXPECT_EQ(glrec::names(), kOnlyRedisplay);
        // A new cloth from its constructor: nothing of the old one's switches survives.
        EXPECT_FALSE(MyCloth->showSprings);
        EXPECT_FALSE(MyCloth->wind);
        EXPECT_EQ(MyCloth->firePos, 19);
        EXPECT_EQ(countPinned(*MyCloth), 20);
        EXPECT_EQ(MyCloth->gravity, 9.81f);
        expectFreshFire(19);

        runFrames(20);
        EXPECT_EQ(MyCloth->emitters, MyEmtH);
    }
}

TEST_F(LoomScene, TheFirePositionTakesEffectAtTheNextLayoutKeyOnly) {
    struct Case {
        const char* keys;
        int firePos;  // the point that burns afterwards in emberloom
    };
    const Case cases[] = {
        {"f1", 190}, {"fR", 19}, {"fg1", 19}, {"gf3", 190}, {"f2R4", 19}, {"f5g", 190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        freshScene();
        pressAll(c.keys);
        expectFreshFire(c.firePos);
    }
}

TEST_F(LoomScene, KeysWithoutACommandOnlyRedisplay) {
    runFrames(5);
    Cloth* const cloth = MyCloth;
    r_emtHandler* const emitters = MyEmtH;
    const std::vector<double> before = sceneState(*MyCloth, *MyEmtH);
    const char pastTheLayouts = static_cast<char>('1' + Cloth::kLayouts);
    for (unsigned char key : {'F', 'G', '0', pastTheLayouts, 'x', 'q', ' ', '\r', '\x7f', '\xff'}) {
        SCOPED_TRACE(int(key));
        glrec::reset();
        press(key);
        EXPECT_EQ(glrec::names(), kOnlyRedisplay);
        EXPECT_EQ(MyCloth, cloth);
        EXPECT_EQ(MyEmtH, emitters);
        EXPECT_FALSE(MyCloth->showSprings);
        EXPECT_FALSE(MyCloth->wind);
        EXPECT_EQ(MyCloth->firePos, 19);
        EXPECT_EQ(sceneState(*MyCloth, *MyEmtH), before);
    }
}

#if LOOM_PLAIN_VARIANT
TEST_F(LoomScene, NothingEverBurnsWhateverTheKeys) {
    for (const char* keys : {"", "f1", "g", "fR", "w5", "f7", "8", "r"}) {
        SCOPED_TRACE(keys);
        pressAll(keys);
        runFrames(400);
        EXPECT_EQ(MyEmtH->numEmt, 0);
        EXPECT_EQ(burningPoints(), std::vector<int>{});
    }
}
#else
TEST_F(LoomScene, ALayoutKeyPutsOutEveryFlameAndLightsTheFirePositionAgain) {
    // Let the fire spread and burn through somewhere first.
    int frames = 0;
    while (countBurnt() == 0 && frames < 5000) {
        runFrames(10);
        frames += 10;
    }
    ASSERT_GT(countBurnt(), 0);
    ASSERT_GT(MyEmtH->numEmt, 2);

    press('4');
    EXPECT_EQ(countBurnt(), 0);
    expectFreshFire(19);
    runFrames(20);
}
#endif

TEST_F(LoomScene, EscapeEndsTheProgramWithStatusZero) {
    EXPECT_EXIT(press(27), ::testing::ExitedWithCode(0), "");
}

}  // namespace
