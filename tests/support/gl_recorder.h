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

// A place in the log (its current length): since(mark) gives the calls logged after it, and
// throws std::out_of_range when the log was reset in between.
std::size_t mark();
std::vector<Call> since(std::size_t mark);

// Searches of a list of calls, a part of the log such as since() gives; the versions without a
// list search the whole log.

// Calls of the given name, in order, and their number.
std::vector<Call> named(const std::vector<Call>& calls, const char* name);
std::vector<Call> named(const char* name);
int count(const std::vector<Call>& calls, const char* name);
int count(const char* name);

// Names of the calls, in order; handy for checking a sequence.
std::vector<std::string> names(const std::vector<Call>& calls);
std::vector<std::string> names();

// Index of the first call at or after `from` with this name (and, for findWith, this first
// argument: a glBegin's primitive, a glEnable's capability); calls.size() when there is none.
std::size_t find(const std::vector<Call>& calls, const char* name, std::size_t from = 0);
std::size_t findWith(const std::vector<Call>& calls, const char* name, double first,
                     std::size_t from = 0);
// Index of the last call with this name; calls.size() when there is none.
std::size_t findLast(const std::vector<Call>& calls, const char* name);

// Reads a list of calls front to back by name: next(name) is the first call of that name after
// the one it returned before. Checks then name the calls they look at, and still hold when a call
// is added elsewhere. A missing call throws std::out_of_range, which fails the test.
class CallReader {
public:
    explicit CallReader(const std::vector<Call>& calls) : calls_(calls) {}
    CallReader(std::vector<Call>&&) = delete;  // it keeps a reference to the list

    const Call& next(const char* name);

private:
    const std::vector<Call>& calls_;
    std::size_t next_ = 0;  // where the next search starts
};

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
