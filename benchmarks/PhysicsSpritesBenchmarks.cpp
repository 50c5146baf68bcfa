// The physics scenes' per-frame step: the largest spawn run (nine fruit pieces
// into the milk bowl), while the pieces fall and tumble, and once they rest.
#include <benchmark/benchmark.h>

#include "app/PhysicsSprites.h"
#include "engine/Layer.h"
#include "engine/Texture.h"

namespace {

constexpr const char* kPiece = "donutdoughmakingscene/donuttopping/kiwi piece.png";
constexpr int kPieces = 9;
constexpr int kFramesPerSpawn = 20;  // 0.333 s at 60 frames a second

constexpr PhysicsContainerEdge kMilkBowl[] = {
    {.bodyPosition = {321.f, 330.f}, .from = {-2.7f, 0.f}, .to = {2.7f, 0.f}},
    {.bodyPosition = {391.f, 310.f}, .from = {3.f, 3.f}, .to = {0.2f, 0.f}},
    {.bodyPosition = {151.f, 310.f}, .from = {0.2f, 3.f}, .to = {3.f, 0.f}},
};

struct Bowl {
    Bowl() {
        eng::FileUtils::getInstance().setSearchRoots({OVF_GENERATED_RESOURCES_DIR});
        layer = eng::Layer::create();
        physics.CreatePhysics(*layer, kMilkBowl, 1);
        physics.setSelectedFruit(2);  // the larger circle
    }
    // One piece every 20 frames, as the scene spawns them; returns the frames run.
    int spawnAll() {
        int frames = 0;
        for (int i = 0; i < kPieces; ++i) {
            physics.AddPhysicsSprite(kPiece, {300.f + float(i % 4) * 7.5f, 552.9575f});
            for (int f = 0; f < kFramesPerSpawn; ++f, ++frames) physics.step();
        }
        return frames;
    }
    std::shared_ptr<eng::Layer> layer;
    PhysicsSprites physics;
};

// The three seconds of a spawn run: pieces falling, landing, piling up.
void BM_PhysicsStepWhilePiecesFall(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bowl bowl;
        state.ResumeTiming();
        frames += bowl.spawnAll();
    }
    state.SetItemsProcessed(frames);  // items = frames
}
BENCHMARK(BM_PhysicsStepWhilePiecesFall)->Unit(benchmark::kMicrosecond);

// Every later frame of the scene: nine pieces resting (asleep) in the bowl.
void BM_PhysicsStepAtRest(benchmark::State& state) {
    Bowl bowl;
    bowl.spawnAll();
    for (int f = 0; f < 1200; ++f) bowl.physics.step();
    for (auto _ : state) bowl.physics.step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepAtRest);

}  // namespace
