// The headless runner's costs: a whole frame of the title screen (actions,
// drawing through Mesa's software OpenGL, no read-back) and reading a frame
// back for `shot` and `pixel`.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "GameSession.h"
#include "Script.h"
#include "engine/Director.h"
#include "engine/Render.h"

namespace {

runner::GameSession& menuSession() {
    static std::optional<runner::GameSession> session;
    static bool started = [] {
        session.emplace();
        runner::GameSession::Setup setup;
        setup.headless = true;
        setup.seed = 1;
        setup.firstScene = "MenuScene";
        std::string error;
        const bool ok = session->start(setup, error);
        // Ended before the engine's singletons, made during start, are destroyed.
        std::atexit([] { session.reset(); });
        return ok;
    }();
    if (!started) std::abort();
    return *session;
}

void BM_MenuFrame(benchmark::State& state) {
    menuSession();
    auto& director = eng::Director::getInstance();
    for (auto _ : state) director.mainLoop(1.f / 60.f);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

void BM_ReadFrame(benchmark::State& state) {
    menuSession();
    auto& director = eng::Director::getInstance();
    director.mainLoop(1.f / 60.f);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    for (auto _ : state) {
        director.getRenderer()->readFrame(rgba, w, h);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_ReadFrame)->Unit(benchmark::kMillisecond);

void BM_ParseScript(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "repeat 3\n  tap-on \"mainscene/playbtn.png\" 2 -3\n  wait 0.5\nend\n";
    for (auto _ : state) {
        runner::Script script;
        std::string error;
        benchmark::DoNotOptimize(runner::Script::parse(text, script, error));
    }
}
BENCHMARK(BM_ParseScript)->Unit(benchmark::kMillisecond);

}  // namespace
