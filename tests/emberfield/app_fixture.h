#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "emberfield_app.h"
#include "fake_mouse.h"
#include "fake_window_focus.h"
#include "gl_recorder.h"
#include "pointer_glut.h"
#include "random_source.h"

// The fire scene started as its main() starts it, against the GL stand-in (whose main loop
// returns at once). The program keeps its state in globals and frees nothing, so the fixture puts
// every global back to its start value and frees the previous test's objects.
class FieldApp : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace emberfield;
        glrec::reset();
        randomRestart();
        pointerReset();
        setFakeWindowFocus(true);
        windowWidth = 1024;
        windowHeight = 768;
        timerInterval = 1;
        camLookSpeed = 0.8f;
        camMoveSpeed = 0.06f;
        eyePos = Vec3(0.0f, 2.0f, 10.0f);
        eyeDir = Vec3(0.0f, 0.0f, -1.0f);
        eyeUp = Vec3(0.0f, 1.0f, 0.0f);
        const float start[9][3] = {
            {-2.0f, 10.0f, 0.0f},  {-3.0f, 12.0f, -2.0f}, {-5.0f, 9.0f, 3.0f},
            {-1.0f, 11.0f, -1.0f}, {-1.5f, 12.2f, -3.0f}, {-3.6f, 9.6f, 3.7f},
            {0.0f, 10.9f, 1.4f},   {-4.0f, 11.0f, -1.8f}, {-0.6f, 9.9f, 3.1f},
        };
        std::memcpy(firePositions, start, sizeof start);
        fireX = 0.0f;
        bigFireLit = false;
        frame = 0.0f;
        emberfield::time = 0.0f;
        timebase = 0.0f;
        std::memset(s, 0, sizeof s);

        char name[] = "emberfield";
        char* argv[] = {name, nullptr};
        mainResult = emberfieldMain(1, argv);
    }

    void TearDown() override {
        delete emberfield::MyEmtH;
        emberfield::MyEmtH = nullptr;
        delete emberfield::MyCamera;
        emberfield::MyCamera = nullptr;
    }

    // Presses and releases each key in turn, as the toolkit reports them.
    static void press(const char* keys) {
        for (const char* k = keys; *k != '\0'; ++k) {
            emberfield::keyboard(static_cast<unsigned char>(*k), 0, 0);
            emberfield::keyboardUp(static_cast<unsigned char>(*k), 0, 0);
        }
    }

    // The calls of one drawn frame.
    static std::vector<glrec::Call> drawFrame() {
        const std::size_t from = glrec::mark();
        emberfield::display();
        return glrec::since(from);
    }

    static r_emt& emitter(int slot) {
        return *emberfield::MyEmtH->emtList[static_cast<size_t>(slot)];
    }

    int mainResult = -1;
    FakeMouse mouse;
};
