// LD_PRELOAD library that plays a replay (replay_format.h) into an unchanged GLUT program, for
// scripts/record.sh --replay. It is preloaded before the frame recorder (recorder_hooks.cpp):
// the program's input callbacks, timers, warps and its clock and geometry readings stop here and
// are fed from the replay (replay_player.h); its display callback is wrapped and passed on, so
// that the recorder still counts, reads back and ends the frames.
//
// Settings, from the environment:
//   RECORDER_REPLAY           the replay's file
//   RECORDER_REPLAY_PROGRAM   the program it must be of

#include <GL/freeglut.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "replay_format.h"
#include "replay_geometry.h"
#include "replay_player.h"
#include "recorder_preload.h"

namespace {

ReplayPlayer* player = nullptr;
void (*programDisplay)() = nullptr;
long framesStarted = 0;

using recorder_preload::fail;
using recorder_preload::real;

__attribute__((constructor)) void loadReplay() {
    const char* path = std::getenv("RECORDER_REPLAY");
    const char* program = std::getenv("RECORDER_REPLAY_PROGRAM");
    if (path == nullptr || program == nullptr) {
        fail("RECORDER_REPLAY and RECORDER_REPLAY_PROGRAM must be set");
    }
    Replay replay;
    std::string error;
    if (!readReplayFile(path, program, &replay, &error)) {
        fail(error);
    }
    // Never freed: callbacks may still come while the process exits. A replay the page kept holds
    // its platform layers' readings, not this one's.
    const bool foreign = replay.origin == kReplayFromPage;
    player = new ReplayPlayer(std::move(replay), foreign);
}

void playedDisplay() {
    std::string error;
    if (!player->startFrame(++framesStarted, &error)) {
        fail(error);
    }
    programDisplay();
    if (!player->endFrame(&error)) {
        fail(error);
    }
}

}  // namespace

extern "C" {

void glutDisplayFunc(void (*callback)()) {
    programDisplay = callback;
    real<void (*)(void (*)())>("glutDisplayFunc")(callback != nullptr ? playedDisplay : nullptr);
}

void glutKeyboardFunc(ReplayPlayer::KeyFn callback) {
    player->keyboard = callback;
}
void glutKeyboardUpFunc(ReplayPlayer::KeyFn callback) {
    player->keyboardUp = callback;
}
void glutSpecialFunc(ReplayPlayer::SpecialFn callback) {
    player->special = callback;
}
void glutSpecialUpFunc(ReplayPlayer::SpecialFn callback) {
    player->specialUp = callback;
}
void glutPassiveMotionFunc(ReplayPlayer::PointFn callback) {
    player->passiveMotion = callback;
}
void glutMotionFunc(ReplayPlayer::PointFn callback) {
    player->motion = callback;
}
void glutEntryFunc(ReplayPlayer::StateFn callback) {
    player->entry = callback;
}
void glutWindowStatusFunc(ReplayPlayer::StateFn callback) {
    player->windowStatus = callback;
}
void glutTimerFunc(unsigned int /*delayMs*/, ReplayPlayer::StateFn callback, int value) {
    player->addTimer(callback, value);
}
void glutWarpPointer(int x, int y) {
    player->warpPointer(x, y);
}

int glutGet(GLenum query) {
    std::string error;
    int value = 0;
    if (query == GLUT_ELAPSED_TIME) {
        if (!player->clock(&value, &error)) {
            fail(error);
        }
        return value;
    }
    if (const int which = replayGeometryOf(query); which >= 0) {
        if (!player->geometry(which, &value, &error)) {
            fail(error);
        }
        return value;
    }
    static const auto realGet = real<int (*)(GLenum)>("glutGet");
    return realGet(query);
}

}  // extern "C"
