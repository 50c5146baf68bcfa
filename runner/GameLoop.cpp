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
// Back-to-back presents timed before trusting (or not) the display to pace them.
constexpr int kProbeSamples = 4;

}  // namespace

GameLoop::GameLoop(GameSession& session) : session_(session) {
    start_ = now();
    lastStep_ = start_;
    nextBoundary_ = start_;
}

double GameLoop::now() const {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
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
    const eng::PlatformEvents events = session_.platform().pollEvents();
    if (events.quit) {
        over_ = true;
        wait_ = 0.0;
        return false;
    }
    if (events.toBackground) session_.app().applicationDidEnterBackground();
    if (events.toForeground) session_.app().applicationWillEnterForeground();

    const double t0 = now();
    const double dt = std::min(t0 - lastStep_, kLongestStep);
    lastStep_ = t0;
    ++steps_;
    const double interval = director.getAnimationInterval();
    // Frame boundaries keep their rhythm; after a stall they start again from now.
    if (nextBoundary_ < t0 - interval) nextBoundary_ = t0;
    nextBoundary_ += interval;

    const bool animating = director.isAnimating();
    bool presented = false;
    if (animating && director.mainLoop(float(dt))) {
        session_.platform().present();
        ++presented_;
        presented = true;
        session_.firstFrameShown();
    }
    const double end = now();
    if (presented && vsync_ == Vsync::Probing) probeVsync(end);
    lastStepPresented_ = presented;
    if (!animating) {
        wait_ = kBackgroundWait;
    } else if (presented && vsync_ != Vsync::DoesNotBlock) {
        // The present waited for the display: the next frame may start at once.
        wait_ = 0.0;
        nextBoundary_ = end;
    } else {
        wait_ = std::max(0.0, nextBoundary_ - end);
    }
    if (director.hasEnded()) over_ = true;
    return !over_;
}

void GameLoop::probeVsync(double presentEnd) {
    // Only presents that follow one another with no wait between them count:
    // their spacing is the display's period when presenting blocks, else the
    // cost of a frame.
    const bool chained = probePresents_ > 0 && lastStepPresented_ && wait_ == 0.0;
    if (!chained) {
        probePresents_ = 1;
        probeStart_ = presentEnd;
        return;
    }
    if (++probePresents_ <= kProbeSamples) return;
    const double spacing = (presentEnd - probeStart_) / double(probePresents_ - 1);
    vsync_ =
        spacing >= 0.5 * session_.platform().refreshSeconds() ? Vsync::Blocks : Vsync::DoesNotBlock;
}

}  // namespace runner
