#pragma once
// One frame of the game as a step each host calls its own way: the desktop in
// its own loop (step, then wait), the browser from its per-frame callback.

#include <cstdint>

namespace runner {

class GameSession;

class GameLoop {
public:
    explicit GameLoop(GameSession& session);

    // One frame: polls the platform's events (quit, background/foreground,
    // input), advances the director by the real time since the last step
    // (clamped), presents when a frame was drawn. False once the game is over.
    bool step();
    // How long the host should wait before the next step (0 when the step
    // already waited on vsync). Never negative.
    double secondsUntilNextStep() const { return wait_; }

    // Counts since the loop was made (for the frame-rate report).
    unsigned steps() const { return steps_; }
    unsigned framesPresented() const { return presented_; }
    // Seconds since the loop was made.
    double secondsRunning() const;

private:
    double now() const;
    // Learns from the first presents whether presenting waits on the display.
    void probeVsync(double presentEnd);

    GameSession& session_;
    double start_ = 0.0;
    double lastStep_ = 0.0;
    double nextBoundary_ = 0.0;
    double wait_ = 0.0;
    bool over_ = false;
    unsigned steps_ = 0;
    unsigned presented_ = 0;
    // Vsync: unknown until probed, then whether a present blocks until the display's refresh.
    enum class Vsync { Probing, Blocks, DoesNotBlock } vsync_ = Vsync::Probing;
    int probePresents_ = 0;
    bool lastStepPresented_ = false;
    double probeStart_ = 0.0;
};

}  // namespace runner
