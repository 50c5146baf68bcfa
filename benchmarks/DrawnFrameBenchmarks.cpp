// How many frames a second the director really draws, with unchanged frames
// skipped as a window runs them, for every scene left alone after it starts:
// `drawn_per_s` once it has settled (3 s in, over the next 10 s; goal 0 for a
// screen where nothing moves) and `first_3s_per_s` while it starts. Before
// frames were skipped every one of the 60 a second was drawn. Counted, not timed.
#include <benchmark/benchmark.h>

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

void drawnFramesPerSecond(benchmark::State& state, const std::string& sceneName) {
    bench::gameSession();
    auto& director = eng::Director::getInstance();
    director.reset();
    director.setDrawsEveryFrame(true);
    director.setSkipsUnchangedFrames(true);
    director.runWithScene(makeSceneByName(sceneName));
    constexpr int kStart = 180, kCounted = 600;
    const int starting = drawnFrames(kStart);
    int settled = 0;
    for (auto _ : state) settled = drawnFrames(kCounted);
    state.counters["first_3s_per_s"] = starting / (kStart * double(kFrame));
    state.counters["drawn_per_s"] = settled / (kCounted * double(kFrame));
    director.reset();
    // The other benchmarks time drawing: they draw every frame.
    director.setDrawsEveryFrame(false);
    director.setSkipsUnchangedFrames(false);
}

// One benchmark per scene of the table, so scenes added later are counted too.
const bool kRegistered = [] {
    for (const std::string& name : sceneNames()) {
        benchmark::RegisterBenchmark(("BM_DrawnFramesPerSecond/" + name).c_str(),
                                     [name](benchmark::State& s) { drawnFramesPerSecond(s, name); })
            ->Iterations(1);
    }
    return true;
}();

}  // namespace
