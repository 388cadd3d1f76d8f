#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "emberfield_app.h"
#include "fake_mouse.h"
#include "fake_window_focus.h"
#include "gl_recorder.h"
#include "pointer_glut_testing.h"
#include "random_source.h"
#include "random_source_testing.h"

// The fire scene started as its main() starts it, against the GL stand-in (whose main loop
// returns at once). The program keeps its state in one value and frees nothing, so the fixture
// puts that value back to its start and frees the previous test's objects.
class FieldApp : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace emberfield;
        glrec::reset();
        randomRestart();
        pointerReset();
        setFakeWindowFocus(true);
        fieldState = FieldState{};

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
