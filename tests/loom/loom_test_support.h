#pragma once

// Shared by the cloth scene's tests: a fresh scene per test, a snapshot of the simulation state
// for exact comparisons, the count of pinned points, and standard output captured into a string.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "gl_recorder.h"
#include "loom_app.h"
#include "random_source.h"
#include "random_source_testing.h"

constexpr bool kPlain = LOOM_PLAIN_VARIANT != 0;

// Deletes the scene objects of the application, if any, so that no test leaks them, and puts
// the rest of its state back to its start.
inline void freeScene() {
    delete MyCloth;
    delete MyEmtH;
    loomState = LoomState{};
}

// The scene as the program starts it, on a restarted random stream, with an empty call log.
inline void freshScene() {
    freeScene();
    randomRestart();
    glrec::reset();
    init();
    glrec::reset();
}

// Every test starts on a fresh scene and frees it at the end.
class LoomScene : public ::testing::Test {
protected:
    void SetUp() override { freshScene(); }
    void TearDown() override { freeScene(); }
};

// Frames drawn with the call log off: long runs would otherwise log millions of calls.
inline void runFrames(int n) {
    glrec::setRecording(false);
    for (int i = 0; i < n; ++i) {
        display();
    }
    glrec::setRecording(true);
}

// Number of the cloth's points that its layout pins.
inline int countPinned(const Cloth& cloth) {
    int n = 0;
    for (const clothPoint& p : cloth.points) {
        n += p.pinned ? 1 : 0;
    }
    return n;
}

// Everything the simulation moves or decides, in a flat list, so that two runs can be compared
// exactly: every point's position, velocity and burn state, then every emitter's position,
// clock, ring and live particles.
inline std::vector<double> sceneState(const Cloth& cloth, const r_emtHandler& emitters) {
    std::vector<double> s;
    for (const clothPoint& p : cloth.points) {
        s.insert(s.end(), {p.pos[0], p.pos[1], p.pos[2], p.vel[0], p.vel[1], p.vel[2]});
        s.insert(s.end(),
                 {double(p.burning), double(p.burnt), double(p.burnTime), double(p.emitterIndex)});
    }
    s.push_back(emitters.numEmt);
    for (int i = 0; i < emitters.numEmt; ++i) {
        const r_emt& e = *emitters.emtList[static_cast<std::size_t>(i)];
        s.insert(s.end(), {e.pos[0], e.pos[1], e.pos[2], double(e.rate), double(e.tick),
                           double(e.lastSpawn), double(e.nextFlame)});
        for (int f = 0; f < e.numFlames; ++f) {
            const r_emt::r_flame& p = e.flames[f];
            s.push_back(p.alive);
            if (p.alive) {
                s.insert(s.end(), {p.pos[0], p.pos[1], p.pos[2], p.vel[0], p.vel[1], p.vel[2]});
            }
        }
    }
    return s;
}

// Standard output redirected into a string while the object lives. Each flush records the text
// written up to that moment, so a test can see that a line was flushed once it was complete.
class CoutCapture {
public:
    CoutCapture() : saved_(std::cout.rdbuf(&buf_)) {}
    ~CoutCapture() { std::cout.rdbuf(saved_); }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;

    std::string text() const { return buf_.str(); }
    const std::vector<std::string>& flushes() const { return buf_.flushes; }

private:
    struct FlushRecordingBuf : std::stringbuf {
        std::vector<std::string> flushes;
        int sync() override {
            flushes.push_back(str());
            return 0;
        }
    };
    FlushRecordingBuf buf_;
    std::streambuf* saved_;
};
