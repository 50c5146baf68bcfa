// How many frames a second the director really draws, with unchanged frames
// skipped as a window runs them, for every scene left alone after it starts:
// `drawn_per_s` once it has settled (3 s in, over the next 10 s; goal 0 for a
// screen where nothing moves) and `first_3s_per_s` while it starts, with
// `cpu_ms_per_s`, the process's CPU time (software OpenGL's threads included)
// for a second of those settled frames, headless (no present). The `/every`
// forms draw every frame, as the game did before.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "BenchSession.h"
#include "app/SceneRegistry.h"
#include "engine/Director.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

int drawnFrames(int frames) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) drawn += eng::Director::getInstance().mainLoop(kFrame) ? 1 : 0;
    return drawn;
}

void drawnFramesPerSecond(benchmark::State& state, const std::string& sceneName, bool skips) {
    bench::gameSession();
    auto& director = eng::Director::getInstance();
    director.reset();
    director.setDrawsEveryFrame(true);
    director.setSkipsUnchangedFrames(skips);
    director.runWithScene(makeSceneByName(sceneName));
    constexpr int kStart = 180, kCounted = 600;
    const int starting = drawnFrames(kStart);
    bench::waitForTarget(nullptr);
    int settled = 0;
    double cpuMs = 0.0;
    for (auto _ : state) {
        const std::clock_t c0 = std::clock();
        settled = drawnFrames(kCounted);
        bench::waitForTarget(nullptr);
        cpuMs = double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC;
    }
    const double seconds = kCounted * double(kFrame);
    state.counters["first_3s_per_s"] = starting / (kStart * double(kFrame));
    state.counters["drawn_per_s"] = settled / seconds;
    state.counters["cpu_ms_per_s"] = cpuMs / seconds;
    director.reset();
    // The other benchmarks time drawing: they draw every frame.
    director.setDrawsEveryFrame(false);
    director.setSkipsUnchangedFrames(false);
}

// One benchmark per scene of the table, so scenes added later are counted too.
const bool kRegistered = [] {
    for (const std::string& name : sceneNames()) {
        for (const bool skips : {true, false}) {
            const std::string title =
                "BM_DrawnFramesPerSecond/" + name + (skips ? std::string() : "/every");
            benchmark::RegisterBenchmark(title.c_str(), [name, skips](benchmark::State& s) {
                drawnFramesPerSecond(s, name, skips);
            })->Iterations(1);
        }
    }
    return true;
}();

}  // namespace
