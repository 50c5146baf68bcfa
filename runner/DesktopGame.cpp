#include "DesktopGame.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "GameLoop.h"
#include "GameSession.h"

namespace runner {

namespace {

// SDL_Delay sleeps whole milliseconds; rounding down keeps frames on time
// (the next step's own wait takes up the rest).
void waitSeconds(double seconds) {
    const auto ms = Uint32(std::floor(seconds * 1000.0));
    if (ms > 0) SDL_Delay(ms);
}

// With OVF_FRAME_STATS set, the window reports on standard error for the
// benchmarks: "first frame MS" once (from OVF_LAUNCH_NS, CLOCK_REALTIME
// nanoseconds when the launcher started the program, else from here), then
// "frames PRESENTED STEPS SECONDS" every second and at the end.
class FrameStats {
public:
    FrameStats() : on_(std::getenv("OVF_FRAME_STATS") != nullptr), startedAt_(monotonic()) {}

    void afterStep(const GameLoop& loop) {
        if (!on_) return;
        if (!firstShown_ && loop.framesPresented() > 0) {
            firstShown_ = true;
            std::fprintf(stderr, "first frame %.1f\n", msSinceLaunch());
        }
        const double t = loop.secondsRunning();
        if (t - lastReport_ >= 1.0) {
            lastReport_ = t;
            report(loop);
        }
    }
    void report(const GameLoop& loop) const {
        if (on_)
            std::fprintf(stderr, "frames %u %u %.3f\n", loop.framesPresented(), loop.steps(),
                         loop.secondsRunning());
    }

private:
    static double monotonic() {
        return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    }
    double msSinceLaunch() const {
        if (const char* launch = std::getenv("OVF_LAUNCH_NS")) {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            const double nowNs = double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
            return (nowNs - std::strtod(launch, nullptr)) / 1e6;
        }
        return (monotonic() - startedAt_) * 1000.0;
    }

    bool on_;
    double startedAt_;
    bool firstShown_ = false;
    double lastReport_ = 0.0;
};

}  // namespace

int DesktopGame::run(const Options& options) {
    if (!GameSession::checkFirstScene(options, std::cerr)) return 2;
    // The host's lines show up at once, also when standard output is a file.
    std::cout << std::unitbuf;
    FrameStats stats;

    GameSession session;
    GameSession::Setup setup = GameSession::fromOptions(options);
    setup.hostOut = &std::cout;
    std::string error;
    if (!session.start(setup, error)) {
        std::cerr << "ovenfrolic: " << error << '\n';
        return 1;
    }

    GameLoop loop(session);
    while (loop.step()) {
        stats.afterStep(loop);
        waitSeconds(loop.secondsUntilNextStep());
    }
    stats.report(loop);
    return 0;
}

}  // namespace runner
