// The headless runner's costs: a whole frame of the title screen (actions,
// drawing through Mesa's software OpenGL, waited for by a one-pixel read),
// reading a frame back for `shot`, and the `pixel` command (against reading
// the whole frame for it, as it once did).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSession.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "Trace.h"
#include "app/SceneRegistry.h"
#include "engine/Director.h"
#include "engine/Render.h"

namespace {

// The title screen, as the shared session starts with it.
void menuSession() {
    bench::gameSession();
    auto& director = eng::Director::getInstance();
    if (director.getRunningScene() && director.getRunningScene()->getName() == "MenuScene") return;
    director.reset();
    director.runWithScene(makeSceneByName("MenuScene"));
}

void BM_MenuFrame(benchmark::State& state) {
    menuSession();
    auto& director = eng::Director::getInstance();
    // Headless frames are drawn only when read: draw each one and wait for it.
    for (auto _ : state) {
        director.mainLoop(1.f / 60.f);
        director.drawPendingFrame();
        bench::waitForTarget(nullptr);
    }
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

// The `pixel` command on a drawn frame: one pixel read from the GPU and traced.
void BM_PixelCommand(benchmark::State& state) {
    menuSession();
    auto& director = eng::Director::getInstance();
    director.mainLoop(1.f / 60.f);
    runner::Script script;
    std::string error;
    if (!runner::Script::parse("pixel 320 480\n", script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ostringstream sink;
    runner::Trace trace(sink);
    runner::ScriptRunner run(trace, sink);
    for (auto _ : state) {
        if (run.run(script) != 0) {
            state.SkipWithError("the pixel command failed");
            break;
        }
        sink.str({});
    }
}
BENCHMARK(BM_PixelCommand)->Unit(benchmark::kMicrosecond);

// What `pixel` cost before it read one pixel: the whole frame into a fresh buffer.
void BM_PixelByWholeFrame(benchmark::State& state) {
    menuSession();
    auto& director = eng::Director::getInstance();
    director.mainLoop(1.f / 60.f);
    director.drawPendingFrame();
    for (auto _ : state) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        director.getRenderer()->readFrame(rgba, w, h);
        benchmark::DoNotOptimize(rgba[(size_t(480) * size_t(w) + 320) * 4]);
    }
}
BENCHMARK(BM_PixelByWholeFrame)->Unit(benchmark::kMicrosecond);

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
