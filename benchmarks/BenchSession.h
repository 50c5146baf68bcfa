#pragma once
// What the frame benchmarks share: one headless game session for the whole
// run, and a way to wait until a target's drawing is really done (software
// OpenGL draws on worker threads, so a flush alone times nothing).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "GameSession.h"
#include "engine/Texture.h"

namespace bench {

// Started on first use with `firstScene` (the title screen when empty); ended
// before the engine's singletons go at exit. Aborts when no renderer can be made.
runner::GameSession& gameSession();

// The SDL renderer under the director's renderer.
SDL_Renderer* sdlRenderer();

// Reads one pixel of `target` (nullptr: the renderer's current target), which
// waits for every draw queued into it. Leaves `target` bound.
void waitForTarget(SDL_Texture* target);

// A round brush with a soft rim, premultiplied, like the game's stamps.
std::shared_ptr<eng::Texture> softBrush(int size, eng::Color3B colour);

// Times the engine's way and its floor in turns, each iteration one of each,
// and reports their medians (frame_ms, floor_ms) and ratio as counters. The
// iteration time is the engine's (use with UseManualTime).
class TurnTimer {
public:
    template <class Engine, class Floor>
    void turn(benchmark::State& state, Engine&& engine, Floor&& floor) {
        auto t0 = Clock::now();
        engine();
        const double e = millisSince(t0);
        t0 = Clock::now();
        floor();
        floorMs_.push_back(millisSince(t0));
        engineMs_.push_back(e);
        state.SetIterationTime(e / 1000.0);
    }
    void report(benchmark::State& state) const;

private:
    using Clock = std::chrono::steady_clock;
    static double millisSince(Clock::time_point t0) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    std::vector<double> engineMs_;
    std::vector<double> floorMs_;
};

}  // namespace bench
