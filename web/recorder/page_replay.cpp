#include "page_replay.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "frame_pixels_web.h"
#include "real_functions.h"
#include "replay_encoder.h"
#include "replay_format.h"
#include "replay_geometry.h"
#include "replay_player.h"

// The program's pointer layer, where it has one (apps/emberfield/pointer.h): the movement it
// counts for an event is the difference of its reads around the event. The cloth programs have
// none, and no pointer event either.
void pointerRead(int* x, int* y) __attribute__((weak));

namespace page_replay {
namespace {

// The page's side (replay_pre.js).
// clang-format off
EM_JS(int, pageReplayGiven, (), { return emberReplayGiven ? (emberReplayGiven.error ? 2 : 1) : 0; });
EM_JS(char*, pageReplayText, (), {
    return allocateUTF8(emberReplayGiven.error || emberReplayGiven.text);
});
EM_JS(void, pageReplayRefused, (const char* message),
      { emberReplayRefused(UTF8ToString(message)); });
EM_JS(void, pageReplayStart, (long frames), { emberReplayStart(frames); });
EM_JS(void, pageReplayLive, (long frame), { emberReplayLive(frame); });
EM_JS(void, pageReplayFailed, (const char* message), { emberReplayFailed(UTF8ToString(message)); });
EM_JS(int, pageWantsDigest, (long frame), { return emberFrameDigestWanted(frame); });
EM_JS(void, pageFrameDigest, (long frame, const unsigned char* rgb, int width, int height), {
    emberFrameDigestAdd(frame, HEAPU8.subarray(rgb, rgb + width * height * 3));
});
// clang-format on

constexpr GLenum kGeometryQueries[] = {GLUT_WINDOW_X,      GLUT_WINDOW_Y,     GLUT_WINDOW_WIDTH,
                                       GLUT_WINDOW_HEIGHT, GLUT_SCREEN_WIDTH, GLUT_SCREEN_HEIGHT};

// An html5.h callback of the program's, handed to the browser through one of ours.
template <typename Callback>
struct EventSlot {
    Callback callback = nullptr;
    void* data = nullptr;
};

struct PendingTimer {
    long id;
    unsigned int delayMs;
    StateFn callback;
    int value;
};

struct Session {
    std::string text;  // the header and every whole frame's line
    ReplayEncoder encoder;
    long frames = 0;
    bool full = false;  // the text reached the format's limit: nothing more is kept
    std::unique_ptr<ReplayPlayer> player;
    bool failed = false;
    int lastReading = 0;
    int clockOffset = 0;  // live readings: GLUT's plus this, so the clock goes on after a replay
    bool geometryNoted = false;

    void (*display)() = nullptr;
    KeyFn keyboard = nullptr;
    KeyFn keyboardUp = nullptr;
    SpecialFn special = nullptr;
    SpecialFn specialUp = nullptr;
    MotionFn passiveMotion = nullptr;
    MotionFn motion = nullptr;
    StateFn windowStatus = nullptr;
    std::vector<int> keysDown;         // pressed and not yet released, as the program got them
    std::vector<int> specialsDown;     // the same for special keys
    std::vector<PendingTimer> timers;  // by registration
    long timersAdded = 0;
    // GLUT's, taken where the program asks for a timer: a program without timers links none.
    void (*realTimerFunc)(unsigned int, StateFn, int) = nullptr;

    EventSlot<em_mouse_callback_func> mouseMove;
    EventSlot<em_touch_callback_func> touch[4];  // start, end, move, cancel
    int pointerX = 0;                            // the sum of the movement noted
    int pointerY = 0;
    bool played = false;      // the motion under way comes from the replay
    bool playedDrag = false;  // and is a drag there
    int playedX = 0;          // where the replay last put the pointer
    int playedY = 0;
    // What the browser is asked for once live play takes over.
    std::vector<std::function<void()>> atHandover;
};

Session* session = nullptr;

bool replaying() {
    return session->player != nullptr;
}

void noteDown(std::vector<int>& down, int key) {
    if (std::find(down.begin(), down.end(), key) == down.end()) {
        down.push_back(key);
    }
}
void noteUp(std::vector<int>& down, int key) {
    down.erase(std::remove(down.begin(), down.end(), key), down.end());
}

void capturedKeyboard(unsigned char key, int x, int y) {
    session->encoder.key('k', key, x, y);
    noteDown(session->keysDown, key);
    session->keyboard(key, x, y);
}
void capturedKeyboardUp(unsigned char key, int x, int y) {
    session->encoder.key('u', key, x, y);
    noteUp(session->keysDown, key);
    session->keyboardUp(key, x, y);
}
void capturedSpecial(int key, int x, int y) {
    session->encoder.key('s', key, x, y);
    noteDown(session->specialsDown, key);
    session->special(key, x, y);
}
void capturedSpecialUp(int key, int x, int y) {
    session->encoder.key('S', key, x, y);
    noteUp(session->specialsDown, key);
    session->specialUp(key, x, y);
}
void capturedPassiveMotion(int x, int y) {
    session->encoder.pointer(false, x, y);
    session->passiveMotion(x, y);
}
void capturedMotion(int x, int y) {
    session->encoder.pointer(true, x, y);
    session->motion(x, y);
}
void capturedWindowStatus(int state) {
    session->encoder.status(state);
    session->windowStatus(state);
}

void capturedTimer(int id) {
    std::vector<PendingTimer>& timers = session->timers;
    for (size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].id == id) {
            const PendingTimer timer = timers[i];
            timers.erase(timers.begin() + static_cast<long>(i));
            session->encoder.timer(static_cast<int>(i));
            timer.callback(timer.value);
            return;
        }
    }
}

// The pointer layer's movement for one event: what its reads show before and after it.
template <typename Event, typename Callback>
EM_BOOL counted(int type, const Event* event, const EventSlot<Callback>& slot, bool dragged) {
    int beforeX = 0;
    int beforeY = 0;
    int afterX = 0;
    int afterY = 0;
    if (pointerRead != nullptr) {
        pointerRead(&beforeX, &beforeY);
    }
    const EM_BOOL result = slot.callback(type, event, slot.data);
    if (pointerRead != nullptr) {
        pointerRead(&afterX, &afterY);
    }
    if (afterX != beforeX || afterY != beforeY) {
        Session& s = *session;
        s.pointerX += afterX - beforeX;
        s.pointerY += afterY - beforeY;
        s.encoder.pointer(s.played ? s.playedDrag : dragged, s.pointerX, s.pointerY);
    }
    return result;
}

EM_BOOL capturedMouseMove(int type, const EmscriptenMouseEvent* event, void* /*data*/) {
    constexpr unsigned short kPrimaryButton = 1;
    return counted(type, event, session->mouseMove, (event->buttons & kPrimaryButton) != 0);
}

int touchSlot(int type) {
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            return 0;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            return 1;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            return 2;
        default:
            return 3;
    }
}

EM_BOOL capturedTouch(int type, const EmscriptenTouchEvent* event, void* /*data*/) {
    return counted(type, event, session->touch[touchSlot(type)], true);
}

// The replay's pointer reaches the pointer layer as the browser's would: a drag by the movement
// (the layer counts a drag without Pointer Lock).
void playedPointer(bool dragged, int x, int y) {
    Session& s = *session;
    if (s.mouseMove.callback == nullptr) {
        return;
    }
    EmscriptenMouseEvent event{};
    event.movementX = x - s.playedX;
    event.movementY = y - s.playedY;
    event.buttons = 1;
    s.playedX = x;
    s.playedY = y;
    s.played = true;
    s.playedDrag = dragged;
    capturedMouseMove(EMSCRIPTEN_EVENT_MOUSEMOVE, &event, nullptr);
    s.played = false;
}
void playedPassiveMotion(int x, int y) {
    playedPointer(false, x, y);
}
void playedMotion(int x, int y) {
    playedPointer(true, x, y);
}

// The page ends the program; the player stays, as its frame may still be on the stack.
void fail(const std::string& message) {
    if (!session->failed) {
        session->failed = true;
        pageReplayFailed(message.c_str());
    }
}

// Live play takes over from the replay: the browser's inputs and GLUT's timers reach the program
// from here on, and the clock goes on from the replay's last reading. The keys the replay holds
// down are let go first, as nobody holds them here (and they are kept so).
void handOver() {
    Session& s = *session;
    s.player.reset();
    for (const int key : std::vector<int>(s.keysDown)) {
        if (s.keyboardUp != nullptr) {
            capturedKeyboardUp(static_cast<unsigned char>(key), 0, 0);
        }
    }
    for (const int key : std::vector<int>(s.specialsDown)) {
        if (s.specialUp != nullptr) {
            capturedSpecialUp(key, 0, 0);
        }
    }
    s.clockOffset = s.lastReading - __real_glutGet(GLUT_ELAPSED_TIME);
    for (const PendingTimer& timer : s.timers) {
        s.realTimerFunc(timer.delayMs, capturedTimer, static_cast<int>(timer.id));
    }
    for (const auto& ask : s.atHandover) {
        ask();
    }
    s.atHandover.clear();
    pageReplayLive(s.frames);
}

void noteGeometry() {
    for (size_t which = 0; which < std::size(kGeometryQueries); ++which) {
        session->encoder.geometry(static_cast<int>(which), __real_glutGet(kGeometryQueries[which]));
    }
}

// Registers `wrapped` (or nothing, for a null callback) with GLUT now, or once live play takes
// over.
template <typename Fn>
void registerLive(void (*real)(Fn), Fn callback, Fn wrapped) {
    Fn given = callback != nullptr ? wrapped : nullptr;
    if (replaying()) {
        session->atHandover.push_back([real, given] { real(given); });
    } else {
        real(given);
    }
}

}  // namespace

bool replayGiven() {
    return pageReplayGiven() != 0;
}

void start(const std::string& program) {
    session = new Session;  // never freed: callbacks may come until the page goes
    session->text = ReplayEncoder::header(program, kReplayFromPage);
    const int given = pageReplayGiven();
    if (given == 0) {
        return;
    }
    char* text = pageReplayText();
    const std::string replayText(text);
    std::free(text);
    Replay replay;
    std::string error;
    if (given == 2) {
        error = replayText;
    } else if (!parseReplay(replayText, program, &replay, &error)) {
        // parseReplay says why in one line.
    } else {
        const bool foreign = replay.origin != kReplayFromPage;
        session->player = std::make_unique<ReplayPlayer>(std::move(replay), foreign);
        ReplayPlayer& p = *session->player;
        p.passiveMotion = playedPassiveMotion;
        p.motion = playedMotion;
        pageReplayStart(p.frames());
        return;
    }
    session->failed = true;
    pageReplayRefused(error.c_str());
}

void beforeDisplay() {
    Session& s = *session;
    if (s.failed) {
        return;
    }
    if (!s.geometryNoted) {
        s.geometryNoted = true;
        noteGeometry();
    }
    std::string error;
    if (replaying() && !s.player->startFrame(s.frames + 1, &error)) {
        fail(error);
    }
}

void afterDisplay() {
    Session& s = *session;
    if (s.failed) {
        return;
    }
    std::string error;
    if (replaying() && !s.player->endFrame(&error)) {
        fail(error);
        return;
    }
    s.encoder.endLine();
    if (!s.full && s.text.size() + s.encoder.line().size() + 32 > kReplayMaxText) {
        s.full = true;
    }
    if (!s.full) {
        s.text += s.encoder.line();
    }
    s.encoder.clearLine();
    ++s.frames;
    if (pageWantsDigest(s.frames) != 0) {
        int width = 0;
        int height = 0;
        const std::vector<unsigned char> rgb = readFramePixels(&width, &height);
        pageFrameDigest(s.frames, rgb.data(), width, height);
    }
    if (replaying() && s.frames == s.player->frames()) {
        handOver();
    }
}

void keyboardFunc(KeyFn callback) {
    session->keyboard = callback;
    if (replaying()) {
        session->player->keyboard = callback != nullptr ? capturedKeyboard : nullptr;
    }
    registerLive(__real_glutKeyboardFunc, callback, capturedKeyboard);
}
void keyboardUpFunc(KeyFn callback) {
    session->keyboardUp = callback;
    if (replaying()) {
        session->player->keyboardUp = callback != nullptr ? capturedKeyboardUp : nullptr;
    }
    registerLive(__real_glutKeyboardUpFunc, callback, capturedKeyboardUp);
}
void specialFunc(SpecialFn callback) {
    session->special = callback;
    if (replaying()) {
        session->player->special = callback != nullptr ? capturedSpecial : nullptr;
    }
    registerLive(__real_glutSpecialFunc, callback, capturedSpecial);
}
void specialUpFunc(SpecialFn callback) {
    session->specialUp = callback;
    if (replaying()) {
        session->player->specialUp = callback != nullptr ? capturedSpecialUp : nullptr;
    }
    registerLive(__real_glutSpecialUpFunc, callback, capturedSpecialUp);
}
// A program that follows GLUT's motion gets the replay's there, as on the desktop; otherwise the
// pointer layer gets it (playedPointer).
void passiveMotionFunc(MotionFn callback) {
    session->passiveMotion = callback;
    if (replaying()) {
        session->player->passiveMotion =
            callback != nullptr ? capturedPassiveMotion : playedPassiveMotion;
    }
    registerLive(__real_glutPassiveMotionFunc, callback, capturedPassiveMotion);
}
void motionFunc(MotionFn callback) {
    session->motion = callback;
    if (replaying()) {
        session->player->motion = callback != nullptr ? capturedMotion : playedMotion;
    }
    registerLive(__real_glutMotionFunc, callback, capturedMotion);
}
void windowStatusFunc(StateFn callback) {
    session->windowStatus = callback;
    if (replaying()) {
        session->player->windowStatus = callback != nullptr ? capturedWindowStatus : nullptr;
    }
    registerLive(__real_glutWindowStatusFunc, callback, capturedWindowStatus);
}

void timerFunc(unsigned int delayMs, StateFn callback, int value) {
    Session& s = *session;
    const long id = s.timersAdded++;
    s.timers.push_back({id, delayMs, callback, value});
    s.realTimerFunc = __real_glutTimerFunc;
    if (replaying()) {
        s.player->addTimer(capturedTimer, static_cast<int>(id));
    } else {
        s.realTimerFunc(delayMs, capturedTimer, static_cast<int>(id));
    }
}

int get(GLenum query) {
    Session& s = *session;
    const int which = replayGeometryOf(query);
    if (query != GLUT_ELAPSED_TIME && which < 0) {
        return __real_glutGet(query);
    }
    int value = 0;
    std::string error;
    if (s.failed) {
        return s.lastReading;
    }
    if (replaying()) {
        const bool read = query == GLUT_ELAPSED_TIME ? s.player->clock(&value, &error)
                                                     : s.player->geometry(which, &value, &error);
        if (!read) {
            fail(error);
            return s.lastReading;
        }
    } else {
        value = __real_glutGet(query);
        if (query == GLUT_ELAPSED_TIME) {
            // Wraps as GLUT's own int does, after 24.8 days.
            value = static_cast<int>(static_cast<unsigned int>(value) +
                                     static_cast<unsigned int>(s.clockOffset));
        }
    }
    if (query == GLUT_ELAPSED_TIME) {
        s.lastReading = value;
        s.encoder.clock(value);
    } else {
        s.encoder.geometry(which, value);
    }
    return value;
}

EMSCRIPTEN_RESULT mouseCallback(int eventType, const char* target, void* data, EM_BOOL capture,
                                em_mouse_callback_func callback, pthread_t thread) {
    auto real = eventType == EMSCRIPTEN_EVENT_MOUSEMOVE
                    ? __real_emscripten_set_mousemove_callback_on_thread
                    : __real_emscripten_set_click_callback_on_thread;
    em_mouse_callback_func given = callback;
    if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        session->mouseMove = {callback, data};
        given = callback != nullptr ? capturedMouseMove : nullptr;
    }
    if (!replaying()) {
        return real(target, data, capture, given, thread);
    }
    session->atHandover.push_back([=] { real(target, data, capture, given, thread); });
    return EMSCRIPTEN_RESULT_SUCCESS;
}

EMSCRIPTEN_RESULT touchCallback(int eventType, const char* target, void* data, EM_BOOL capture,
                                em_touch_callback_func callback, pthread_t thread) {
    using Register =
        EMSCRIPTEN_RESULT (*)(const char*, void*, EM_BOOL, em_touch_callback_func, pthread_t);
    static const Register reals[] = {__real_emscripten_set_touchstart_callback_on_thread,
                                     __real_emscripten_set_touchend_callback_on_thread,
                                     __real_emscripten_set_touchmove_callback_on_thread,
                                     __real_emscripten_set_touchcancel_callback_on_thread};
    const int slot = touchSlot(eventType);
    session->touch[slot] = {callback, data};
    const Register real = reals[slot];
    em_touch_callback_func given = callback != nullptr ? capturedTouch : nullptr;
    if (!replaying()) {
        return real(target, data, capture, given, thread);
    }
    session->atHandover.push_back([=] { real(target, data, capture, given, thread); });
    return EMSCRIPTEN_RESULT_SUCCESS;
}

EMSCRIPTEN_RESULT focusCallback(int eventType, const char* target, void* data, EM_BOOL capture,
                                em_focus_callback_func callback, pthread_t thread) {
    auto real = eventType == EMSCRIPTEN_EVENT_FOCUS ? __real_emscripten_set_focus_callback_on_thread
                                                    : __real_emscripten_set_blur_callback_on_thread;
    if (!replaying()) {
        return real(target, data, capture, callback, thread);
    }
    session->atHandover.push_back([=] { real(target, data, capture, callback, thread); });
    return EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace page_replay

// The run so far, as a replay's text, for replay_pre.js: nullptr before the first frame, and once
// the run is longer than a replay may be (emberReplayFull).
extern "C" EMSCRIPTEN_KEEPALIVE int emberReplayFull() {
    return page_replay::session != nullptr && page_replay::session->full ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* emberReplaySnapshot() {
    using page_replay::session;
    static std::string snapshot;
    if (session == nullptr || session->full || session->frames == 0) {
        return nullptr;
    }
    snapshot = session->text + "end " + std::to_string(session->frames) + "\n";
    return snapshot.c_str();
}
