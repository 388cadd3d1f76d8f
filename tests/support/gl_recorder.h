#pragma once

// A stand-in for GL, GLU and GLUT, linked into the unit tests in place of the real libraries.
// Every call is appended to a log with its arguments, so drawing can be checked call by call;
// GLUT's callback registrations are kept so that tests can invoke them, and its clock is set by
// the test.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace glrec {

struct Call {
    const char* name;               // the function's name, e.g. "glVertex3f"
    std::array<double, 10> args{};  // numeric arguments in order (enums as their values)
    int argCount = 0;
    std::string text;  // string argument (window title), if any

    double operator[](int i) const { return args[static_cast<std::size_t>(i)]; }
    bool is(const char* other) const;
};

// The log of calls since the last reset().
const std::vector<Call>& calls();

// Clears the log, the registered callbacks and the settings below.
void reset();

// Turns the log off (benchmarks) or on again; callbacks and the clock work either way.
void setRecording(bool on);

// Calls of the given name, in order, and their number.
std::vector<Call> named(const char* name);
int count(const char* name);

// Names of the logged calls, in order; handy for checking a sequence.
std::vector<std::string> names();

// What glutGet(GLUT_ELAPSED_TIME) returns.
void setElapsedTime(int ms);

// What glutGet returns for the window's place and size and the screen's size (all 0 until set).
void setWindowGeometry(int x, int y, int width, int height);
void setScreenSize(int width, int height);

// The callbacks registered through glut*Func, null when none was registered.
struct Callbacks {
    void (*display)() = nullptr;
    void (*reshape)(int, int) = nullptr;
    void (*idle)() = nullptr;
    void (*keyboard)(unsigned char, int, int) = nullptr;
    void (*keyboardUp)(unsigned char, int, int) = nullptr;
    void (*special)(int, int, int) = nullptr;
    void (*motion)(int, int) = nullptr;
    void (*passiveMotion)(int, int) = nullptr;
    void (*entry)(int) = nullptr;
    void (*windowStatus)(int) = nullptr;
    void (*timer)(int) = nullptr;
    unsigned int timerMs = 0;
    int timerValue = 0;
};
const Callbacks& callbacks();

}  // namespace glrec
