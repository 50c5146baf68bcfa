// How many frames a second the director really draws, with unchanged frames
// skipped as a window runs them: on screens where nothing moves (goal: none
// once settled) and on the animated title. Counted, not timed.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSession.h"
#include "app/SceneRegistry.h"
#include "engine/Director.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

void BM_DrawnFramesPerSecond(benchmark::State& state, const std::string& sceneName) {
    bench::gameSession();
    auto& director = eng::Director::getInstance();
    director.reset();
    director.runWithScene(makeSceneByName(sceneName));
    director.setDrawsEveryFrame(true);
    director.setSkipsUnchangedFrames(true);
    // Entry animations and first steps settle in the first seconds.
    constexpr int kSettle = 180, kCounted = 600;
    for (int i = 0; i < kSettle; ++i) director.mainLoop(kFrame);
    double drawnPerSecond = 0.0;
    for (auto _ : state) {
        int drawn = 0;
        for (int i = 0; i < kCounted; ++i) drawn += director.mainLoop(kFrame) ? 1 : 0;
        drawnPerSecond = drawn / (kCounted * double(kFrame));
    }
    state.counters["drawn_per_s"] = drawnPerSecond;
    director.setDrawsEveryFrame(false);
    director.setSkipsUnchangedFrames(false);
}

BENCHMARK_CAPTURE(BM_DrawnFramesPerSecond, MenuScene, std::string("MenuScene"))->Iterations(1);
BENCHMARK_CAPTURE(BM_DrawnFramesPerSecond, CarRacingMiniGame, std::string("CarRacingMiniGame"))
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_DrawnFramesPerSecond, BurgerIngredientsScene,
                  std::string("BurgerIngredientsScene"))
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_DrawnFramesPerSecond, PizzaSauceScene, std::string("PizzaSauceScene"))
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_DrawnFramesPerSecond, DoughRollingScene, std::string("DoughRollingScene"))
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_DrawnFramesPerSecond, BunCuttingScene, std::string("BunCuttingScene"))
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_DrawnFramesPerSecond, CakeDecorationScene, std::string("CakeDecorationScene"))
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_DrawnFramesPerSecond, PizzaEatingScene, std::string("PizzaEatingScene"))
    ->Iterations(1);

}  // namespace
