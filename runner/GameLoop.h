#pragma once
// One frame of the game as a step each host calls its own way: the desktop in
// its own loop (step, then wait), the browser from its per-frame callback at
// the display's rate.

#include <cstdint>
#include <functional>

#include "engine/StepPacer.h"

namespace runner {

class GameSession;

class GameLoop {
public:
    // Seconds on a steady clock; the default reads SDL's performance counter.
    using Clock = std::function<double()>;
    explicit GameLoop(GameSession& session, Clock clock = {});

    // One host frame: polls the platform's events (quit, background/foreground,
    // input), and when a game step is due (at most 60 a second, whatever the
    // rate the host calls at) advances the director by the real time since the
    // last step (clamped) and presents when a frame was drawn. Input waits in
    // the director's queue for the next step. False once the game is over.
    bool step();
    // How long the host should wait before calling step again. Never negative.
    double secondsUntilNextStep() const { return wait_; }

    // Game steps and frames presented since the loop was made.
    unsigned steps() const { return steps_; }
    unsigned framesPresented() const { return presented_; }
    // Seconds since the loop was made.
    double secondsRunning() const;

private:
    double now() const;

    GameSession& session_;
    Clock clock_;
    eng::StepPacer pacer_;
    double start_ = 0.0;
    double lastStep_ = 0.0;
    double wait_ = 0.0;
    bool over_ = false;
    bool firstFrameReported_ = false;
    unsigned steps_ = 0;
    unsigned presented_ = 0;
};

}  // namespace runner
