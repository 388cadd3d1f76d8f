// Soak run of one program on a private X server: for the given minutes, a seeded random stream
// of what a desktop can do to it (every key it answers, tapped, held and in bursts faster than
// frames; pointer motion of every size for emberfield; resizes from 1 x 1 to 4000 x 4000; unmap
// and map). Frames are counted at the buffer swap by the preloaded swap counter.
//
//   soak_driver PROGRAM MINUTES [--seed N] [--preload LIBSWAP_COUNTER] [--logs DIR]
//               [--malloc-defaults] [--check]
//
// MINUTES runs from 0.05 (3 s) up to a week: the swap counter counts the frames of whole seconds
// from the program's first frame, which may come a second after its window, and a shorter run
// would see none. --check only checks the arguments: status 0, or status 2 and the fault alone in
// one line (scripts/soak.sh checks its own arguments so).
//
// Each resize makes the GL driver free its framebuffers and allocate new ones, and glibc keeps
// much of what is freed: resident memory then grows with the number of resizes without anything
// being leaked. So that the memory figure shows what the program still holds, the program runs
// with MALLOC_MMAP_THRESHOLD_=4194304 unless --malloc-defaults is given: blocks of 4 MB and more,
// the framebuffers of all but small windows, go back to the system when freed. (A threshold of
// 64 kB holds memory as flat but costs four fifths of the frames.)
//
// Prints per minute the frames drawn, the resident memory and whether the program still draws
// (it answers a probe key, or its pixels change), and at the end whether Escape ends it with
// status 0. Exits with status 1 when the program dies, stops drawing, does not end with status 0,
// or its resident memory grows by more than 10 % after the first minute.

#include "app_process.h"
#include "image.h"
#include "program_keys.h"
#include "shown_text.h"
#include "x_server.h"
#include "x_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A program slowed by the sanitizers and a 4000 x 4000 window draws a frame in seconds.
constexpr milliseconds kWindowTimeout{60000};
constexpr milliseconds kProbeTimeout{30000};
constexpr double kLargestGrowth = 1.10;
constexpr int kLargestSide = 4000;
constexpr double kShortestMinutes = 0.05;
constexpr int kLongestMinutes = 7 * 24 * 60;
constexpr const char* kMmapThreshold = "MALLOC_MMAP_THRESHOLD_=4194304";

struct Options {
    std::string program;
    double minutes = 10;
    unsigned seed = 1;
    std::string preload;
    std::string logDir = std::filesystem::temp_directory_path().string();
    bool mallocDefaults = false;
};

// What the program answers, by its window's title.
struct Profile {
    std::string keys;
    bool pointer = false;
    char probeKey = 0;  // a key that always changes the picture, or 0 when it always moves
};

// The springs view switches the whole picture of the cloth between surface and lines.
constexpr char kSpringsKey = 's';

Profile profileFor(const std::string& title) {
    for (const program_keys::Program& program : program_keys::kPrograms) {
        if (title == program.name) {
            // A program that holds the pointer draws fires, which never rest.
            return {program.characters, program.holdsPointer,
                    program.holdsPointer ? '\0' : kSpringsKey};
        }
    }
    throw std::runtime_error("no program named " + title + " in programs.json");
}

bool checkOnly = false;

[[noreturn]] void usage(const std::string& why) {
    if (checkOnly) {
        std::cerr << why << "\n";
        std::exit(2);
    }
    std::cerr << "soak_driver: " << why
              << " (usage: soak_driver PROGRAM MINUTES [--seed N] [--preload LIB] [--logs DIR] "
                 "[--malloc-defaults] [--check])\n";
    std::exit(2);
}

// Digits, then at most one point with digits after it; no sign, exponent, "inf" or "nan".
bool isDecimal(const std::string& text) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "1" : text.substr(point + 1);
    auto digits = [](const std::string& part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(whole) && digits(fraction);
}

double parseMinutes(const std::string& text) {
    const double minutes = isDecimal(text) ? std::strtod(text.c_str(), nullptr) : 0.0;
    if (!(minutes >= kShortestMinutes && minutes <= kLongestMinutes)) {
        char shortest[16];
        std::snprintf(shortest, sizeof shortest, "%g", kShortestMinutes);
        usage(std::string("minutes must be a number from ") + shortest + " (" +
              std::to_string(static_cast<int>(kShortestMinutes * 60)) +
              " s, to count whole seconds of frames) up to " + std::to_string(kLongestMinutes) +
              ", not '" + shownText(text) + "'");
    }
    return minutes;
}

unsigned parseSeed(const std::string& text) {
    const bool digits = !text.empty() && text.size() <= 10 && isDecimal(text) &&
                        text.find('.') == std::string::npos;
    const unsigned long long seed = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    if (!digits || seed > 0xFFFFFFFFull) {
        usage("the seed must be a whole number from 0 to 4294967295, not '" + shownText(text) +
              "'");
    }
    return static_cast<unsigned>(seed);
}

Options parse(int argc, char** argv) {
    Options options;
    checkOnly = std::find(argv + 1, argv + argc, std::string("--check")) != argv + argc;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage("no value after " + arg);
            }
            return argv[++i];
        };
        if (arg == "--seed") {
            options.seed = parseSeed(value());
        } else if (arg == "--preload") {
            options.preload = value();
        } else if (arg == "--logs") {
            options.logDir = value();
        } else if (arg == "--malloc-defaults") {
            options.mallocDefaults = true;
        } else if (arg == "--check") {
            // Seen before the loop.
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        usage("a program and a number of minutes are needed");
    }
    options.program = positional[0];
    options.minutes = parseMinutes(positional[1]);
    return options;
}

// Resident memory of pid in MB, from /proc; 0 when it cannot be read.
double residentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

// The swap counter appends one line per second of frames; this sums the lines not read yet.
class FrameCount {
public:
    explicit FrameCount(std::string path) : path_(std::move(path)) {}

    long takeNew() {
        std::ifstream in(path_);
        long total = 0;
        long value = 0;
        size_t line = 0;
        while (in >> value) {
            if (line++ >= linesRead_) {
                total += value;
            }
        }
        linesRead_ = std::max(linesRead_, line);
        return total;
    }

private:
    std::string path_;
    size_t linesRead_ = 0;
};

class Soak {
public:
    Soak(const Options& options, const std::string& title)
        : options_(options),
          profile_(profileFor(title)),
          logBase_(options.logDir + "/soak-" + title),
          counterPath_(logBase_ + ".frames"),
          server_(e2e::XServer::findExecutable(), logBase_ + ".xvfb.log"),
          app_(options.program, server_.display(), logBase_, e2e::StdoutTo::File,
               programEnvironment(options, counterPath_)),
          x_(server_.display()),
          frames_(counterPath_),
          random_(options.seed) {
        window_ = x_.waitForWindow(title, kWindowTimeout, [this] { return app_.running(); });
        if (window_ == 0) {
            throw std::runtime_error("no window titled " + title + "; program " +
                                     app_.exitDescription() + "\n" + app_.errors());
        }
        e2e::WindowGeometry start = x_.geometry(window_);
        startWidth_ = start.width;
        startHeight_ = start.height;
    }

    // The whole run; true when the program passed.
    bool run() {
        bool passed = true;
        bool grew = false;
        double firstRss = 0;
        int minutes = static_cast<int>(std::ceil(options_.minutes));
        for (int minute = 1; minute <= minutes; ++minute) {
            double share = std::min(1.0, options_.minutes - (minute - 1));
            auto end = Clock::now() + milliseconds(static_cast<long>(share * 60000));
            while (Clock::now() < end) {
                if (!app_.running()) {
                    return died();
                }
                step();
            }
            bool drawing = probe();
            long frames = frames_.takeNew();
            double rss = residentMb(app_.pid());
            if (minute == 1) {
                firstRss = rss;
            }
            std::printf(
                "minute %d: %ld frames, RSS %.1f MB, drawing %s  (keys %ld, pointer %ld, "
                "resizes %ld, unmaps %ld)\n",
                minute, frames, rss, drawing ? "yes" : "no", keys_, pointerMoves_, resizes_,
                unmaps_);
            std::fflush(stdout);
            if (!app_.running()) {
                return died();
            }
            if (!drawing || frames == 0) {
                std::printf("FAIL: the program stopped drawing in minute %d\n", minute);
                passed = false;
            }
            if (minute > 1 && rss > firstRss * kLargestGrowth && !grew) {
                grew = true;
                std::printf("FAIL: resident memory grew from %.1f to %.1f MB after minute 1\n",
                            firstRss, rss);
                passed = false;
            }
        }
        return quit() && passed;
    }

private:
    static std::vector<std::string> programEnvironment(const Options& options,
                                                       const std::string& counterPath) {
        std::filesystem::remove(counterPath);
        std::vector<std::string> environment;
        if (!options.preload.empty()) {
            environment.push_back("LD_PRELOAD=" + options.preload);
            environment.push_back("SWAP_COUNTER_OUT=" + counterPath);
        }
        if (!options.mallocDefaults) {
            environment.push_back(kMmapThreshold);
        }
        return environment;
    }

    int uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    char randomKey() {
        return profile_.keys[uniform(0, static_cast<int>(profile_.keys.size()) - 1)];
    }

    // A size from 1 to kLargestSide, as likely between 1 and 10 as between 400 and 4000.
    int randomSide() {
        if (chance(0.1)) {
            return chance(0.5) ? 1 : kLargestSide;
        }
        double exponent =
            std::uniform_real_distribution<double>(0.0, std::log(kLargestSide))(random_);
        return std::clamp(static_cast<int>(std::exp(exponent)), 1, kLargestSide);
    }

    void focus() {
        // An unmapped window cannot take the focus; the keys then go wherever the server sends
        // them, as on a desktop.
        if (mapped_) {
            x_.focus(window_);
        }
    }

    void tap(char key) {
        x_.tapChar(key);
        ++keys_;
    }

    // One random thing the environment does, then a short random pause.
    void step() {
        auto now = Clock::now();
        for (auto held = held_.begin(); held != held_.end();) {
            if (now >= held->second) {
                x_.releaseChar(held->first);
                held = held_.erase(held);
            } else {
                ++held;
            }
        }
        if (!mapped_ && now >= remapAt_) {
            x_.map(window_);
            mapped_ = true;
        }

        int roll = uniform(0, 999);
        if (roll < 500) {
            focus();
            tap(randomKey());
        } else if (roll < 530) {
            // A burst: far more keys than frames in the same time.
            focus();
            for (int n = uniform(20, 300); n > 0; --n) {
                tap(randomKey());
            }
        } else if (roll < 600) {
            char key = randomKey();
            bool alreadyHeld = std::any_of(held_.begin(), held_.end(),
                                           [&](const auto& held) { return held.first == key; });
            if (!alreadyHeld && held_.size() < 3) {
                focus();
                x_.pressChar(key);
                ++keys_;
                held_.emplace_back(key, now + milliseconds(uniform(100, 3000)));
            }
        } else if (roll < 900) {
            if (profile_.pointer) {
                // Every size of movement, from a pixel to several screens.
                static const int kLargest[] = {1, 9, 99, 999, 4000};
                int largest = kLargest[uniform(0, 4)];
                x_.movePointerBy(uniform(-largest, largest), uniform(-largest, largest));
                ++pointerMoves_;
            }
        } else if (roll < 915) {
            x_.resize(window_, randomSide(), randomSide());
            ++resizes_;
        } else if (roll < 920 && mapped_) {
            x_.unmap(window_);
            mapped_ = false;
            remapAt_ = now + milliseconds(uniform(100, 1500));
            ++unmaps_;
        }
        std::this_thread::sleep_for(milliseconds(uniform(0, 30)));
    }

    // Brings the window back to its start size on the screen and checks that the picture still
    // changes: after the probe key where there is one, by itself otherwise.
    bool probe() {
        if (!mapped_) {
            x_.map(window_);
            mapped_ = true;
        }
        x_.resize(window_, startWidth_, startHeight_);
        auto deadline = Clock::now() + kProbeTimeout;
        e2e::Image before;
        while (!x_.grab(window_, &before)) {
            if (Clock::now() >= deadline || !app_.running()) {
                return false;
            }
            std::this_thread::sleep_for(milliseconds(50));
        }
        if (profile_.probeKey != 0) {
            focus();
            tap(profile_.probeKey);
        }
        e2e::Image now;
        while (Clock::now() < deadline && app_.running()) {
            if (x_.grab(window_, &now) && now.width == before.width &&
                now.height == before.height && now.rgb != before.rgb) {
                return true;
            }
            std::this_thread::sleep_for(milliseconds(50));
        }
        return false;
    }

    bool quit() {
        for (const auto& held : held_) {
            x_.releaseChar(held.first);
        }
        held_.clear();
        if (!mapped_) {
            x_.map(window_);
            mapped_ = true;
        }
        focus();
        x_.tapChar('\x1b');
        int status = 0;
        bool ended = app_.waitForExit(kWindowTimeout, &status);
        std::printf("Escape: program %s\n", app_.exitDescription().c_str());
        if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            return true;
        }
        std::printf("FAIL: Escape did not end the program with status 0\n%s", tail().c_str());
        return false;
    }

    bool died() {
        std::printf("FAIL: the program %s\n%s", app_.exitDescription().c_str(), tail().c_str());
        return false;
    }

    std::string tail() {
        std::string errors = app_.errors();
        if (errors.size() > 4000) {
            errors = "..." + errors.substr(errors.size() - 4000);
        }
        return errors.empty() ? "" : "stderr:\n" + errors + "\n";
    }

    Options options_;
    Profile profile_;
    std::string logBase_;
    std::string counterPath_;
    e2e::XServer server_;
    e2e::AppProcess app_;
    e2e::XClient x_;
    FrameCount frames_;
    std::mt19937 random_;
    e2e::WindowId window_ = 0;
    int startWidth_ = 0;
    int startHeight_ = 0;
    bool mapped_ = true;
    Clock::time_point remapAt_;
    std::vector<std::pair<char, Clock::time_point>> held_;
    long keys_ = 0;
    long pointerMoves_ = 0;
    long resizes_ = 0;
    long unmaps_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    if (checkOnly) {
        return 0;
    }
    std::string title = std::filesystem::path(options.program).filename().string();
    if (e2e::XServer::findExecutable().empty()) {
        std::cerr << "soak_driver: Xvfb is not installed (Debian package xvfb)\n";
        return 2;
    }
    try {
        std::printf("%s: %.3g minutes, seed %u, %s\n", title.c_str(), options.minutes, options.seed,
                    options.mallocDefaults ? "glibc's malloc defaults" : kMmapThreshold);
        std::fflush(stdout);
        Soak soak(options, title);
        bool passed = soak.run();
        std::printf("%s: %s\n", title.c_str(), passed ? "passed" : "FAILED");
        return passed ? 0 : 1;
    } catch (const std::exception& error) {
        std::printf("FAIL: %s\n", error.what());
        return 1;
    }
}
