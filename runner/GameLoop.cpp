#include "GameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "GameSession.h"
#include "engine/Director.h"

namespace runner {

namespace {

// A long stall (a dragged window, a debugger) must not make the game jump.
constexpr double kLongestStep = 0.1;
// In the background only the way back needs noticing.
constexpr double kBackgroundWait = 0.05;

double performanceSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

}  // namespace

GameLoop::GameLoop(GameSession& session, Clock clock)
    : session_(session), clock_(clock ? std::move(clock) : Clock(performanceSeconds)) {
    start_ = now();
    lastStep_ = start_;
}

double GameLoop::now() const {
    return clock_();
}

double GameLoop::secondsRunning() const {
    return now() - start_;
}

bool GameLoop::step() {
    auto& director = eng::Director::getInstance();
    if (over_ || director.hasEnded()) {
        over_ = true;
        wait_ = 0.0;
        return false;
    }
    // Start-up ends a step after the first frame: that step has shown it.
    if (presented_ > 0 && !firstFrameReported_) {
        firstFrameReported_ = true;
        session_.firstFrameShown();
    }
    const eng::PlatformEvents events = session_.platform().pollEvents();
    if (events.quit) {
        over_ = true;
        wait_ = 0.0;
        return false;
    }
    if (events.toBackground) session_.app().applicationDidEnterBackground();
    if (events.toForeground) session_.app().applicationWillEnterForeground();

    const bool animating = director.isAnimating();
    const double t0 = now();
    pacer_.setInterval(director.getAnimationInterval());
    if (!animating || !pacer_.stepNow(t0)) {
        if (animating && events.exposed) {
            // The window lost its picture between steps: show the last one again.
            director.redrawFrame();
            session_.platform().present();
            ++presented_;
        }
        wait_ = animating ? pacer_.secondsUntilDue(now()) : kBackgroundWait;
        return true;
    }
    const double dt = std::min(t0 - lastStep_, kLongestStep);
    lastStep_ = t0;
    ++steps_;

    bool drawn = director.mainLoop(float(dt));
    if (!drawn && events.exposed) {
        // The window lost its picture (uncovered): nothing changed, but it must be shown again.
        director.redrawFrame();
        drawn = true;
    }
    if (drawn) {
        session_.platform().present();
        ++presented_;
    }
    // A present that waited for the display leaves less (or nothing) to wait.
    wait_ = pacer_.secondsUntilDue(now());
    if (director.hasEnded()) over_ = true;
    return !over_;
}

}  // namespace runner
