// The engine's per-frame costs: stepping many actions, a busy particle system,
// and drawing a typical scene's node tree (through a renderer that only counts,
// and through the headless OpenGL one, waited for each time so the GPU work is
// part of the figure). Strokes and particles against their floors are in
// FloorBenchmarks.cpp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchSession.h"
#include "engine/Action.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/Platform.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The headless window's renderer: the one already in use (a game session of
// another benchmark), else a window of our own for as long as the benchmark runs.
class HeadlessRenderer {
public:
    HeadlessRenderer() {
        if (eng::Director::getInstance().getRenderer()) return;
        eng::PlatformConfig config;
        config.headless = true;
        platform_ = eng::Platform::create(config);
        if (!platform_) std::abort();
    }
    eng::Renderer& get() const { return *eng::Director::getInstance().getRenderer(); }

private:
    std::unique_ptr<eng::Platform> platform_;
};

// Counts what it is given and draws nothing: the tree walk alone.
class NullRenderer final : public eng::Renderer {
public:
    void drawTriangles(eng::Texture*, const eng::Vertex* v, int, const int*, int,
                       eng::BlendFunc) override {
        benchmark::DoNotOptimize(v);
        ++calls_;
    }
    void pushTarget(eng::Canvas&) override {}
    void popTarget() override {}
    void clearTarget(eng::Color4F) override {}
    void beginFrame() override { calls_ = 0; }
    int drawCallCount() const override { return calls_; }
    bool readFrame(std::vector<uint8_t>&, int&, int&) override { return false; }

private:
    int calls_ = 0;
};

std::shared_ptr<eng::Scene> runningScene() {
    auto& director = eng::Director::getInstance();
    director.reset();
    auto scene = eng::Scene::create("Bench");
    director.runWithScene(scene);
    return scene;
}

// 1000 nodes, each running the kind of composite the scenes use: a forever
// wobble, and a sequence of moves, fades and a callback.
void BM_StepActionsOf1000Nodes(benchmark::State& state) {
    auto scene = runningScene();
    int calls = 0;
    for (int i = 0; i < 1000; ++i) {
        auto n = eng::Node::create();
        n->setPosition(float(i % 40) * 16.f, float(i / 40) * 38.f);
        scene->addChild(n);
        n->runAction(eng::act::repeatForever(
            eng::act::seq(eng::act::rotateBy(0.5f, 10.f), eng::act::rotateBy(0.5f, -10.f))));
        n->runAction(eng::act::repeatForever(eng::act::seq(
            eng::act::moveBy(0.3f, {5.f, 0.f}), eng::act::fadeTo(0.2f, 128),
            eng::act::together(eng::act::moveBy(0.3f, {-5.f, 0.f}), eng::act::fadeIn(0.3f)),
            eng::act::callFunc([&calls] { ++calls; }))));
    }
    auto& actions = eng::Director::getInstance().getActionManager();
    for (auto _ : state) actions.update(kFrame);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 1000);
    eng::Director::getInstance().reset();
}
BENCHMARK(BM_StepActionsOf1000Nodes)->Unit(benchmark::kMicrosecond);

std::shared_ptr<eng::ParticleSystem> fullSystem(eng::Scene& scene) {
    auto system = eng::ParticleSystem::createEmpty();
    system->setTotalParticles(500);
    system->setEmissionRate(5000.f);
    system->setDuration(-1.f);
    system->setLife(1000.f);
    system->setSpeed(20.f);
    system->setSpeedVar(10.f);
    system->setAngleVar(180.f);
    system->setStartSize(24.f);
    system->setEndSize(8.f);
    system->setStartSpin(0.f);
    system->setEndSpin(90.f);
    system->setPosition(320.f, 480.f);
    scene.addChild(system);
    system->update(0.2f);  // fills up at once
    return system;
}

// 500 living particles: stepped, then drawn in one batch and flushed.
void BM_ParticlesOf500StepAndDraw(benchmark::State& state) {
    HeadlessRenderer renderer;
    auto scene = runningScene();
    auto system = fullSystem(*scene);
    if (system->getParticleCount() != 500) {
        state.SkipWithError("the system did not fill up");
        return;
    }
    eng::Renderer& r = renderer.get();
    for (auto _ : state) {
        system->update(kFrame);
        r.beginFrame();
        system->visit(r, eng::Affine::identity());
        r.endFrame();
        bench::waitForTarget(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * 500);
    eng::Director::getInstance().reset();
}
BENCHMARK(BM_ParticlesOf500StepAndDraw)->Unit(benchmark::kMicrosecond);

void BM_ParticlesOf500StepOnly(benchmark::State& state) {
    auto scene = runningScene();
    auto system = fullSystem(*scene);
    for (auto _ : state) system->update(kFrame);
    state.SetItemsProcessed(state.iterations() * 500);
    eng::Director::getInstance().reset();
}
BENCHMARK(BM_ParticlesOf500StepOnly)->Unit(benchmark::kMicrosecond);

// An activity scene's shape: a background, a shelf of 12 items with a shadow
// and a label each, a dish of 40 toppings, a canvas, 6 buttons and a hidden
// dialog of 10 pieces; about 120 nodes, some turned, scaled and faded.
std::shared_ptr<eng::Scene> typicalScene() {
    auto scene = runningScene();
    auto picture = bench::softBrush(64, {200, 120, 40});
    auto sprite = [&picture](float x, float y) {
        auto s = eng::Sprite::createWithTexture(picture);
        s->setPosition(x, y);
        return s;
    };
    auto layer = eng::Layer::create();
    scene->addChild(layer);
    auto background = sprite(320.f, 480.f);
    background->setScale(10.f);
    layer->addChild(background, -1);
    for (int i = 0; i < 12; ++i) {
        auto item = sprite(60.f + 45.f * i, 850.f);
        item->addChild(sprite(32.f, -4.f), -1);  // shadow
        item->addChild(sprite(32.f, -30.f), 1);  // label
        item->setRotation(float(i * 7 % 20) - 10.f);
        layer->addChild(item, 2);
    }
    auto dish = sprite(320.f, 400.f);
    dish->setScale(3.f);
    layer->addChild(dish, 1);
    for (int i = 0; i < 40; ++i) {
        auto topping = sprite(float(i % 8) * 8.f, float(i / 8) * 12.f);
        topping->setScale(0.2f);
        topping->setRotation(float(i * 37 % 360));
        dish->addChild(topping, i % 3);
    }
    layer->addChild(eng::Canvas::create(640, 960), 3);
    for (int i = 0; i < 6; ++i) {
        auto button = sprite(70.f + 100.f * i, 60.f);
        button->setOpacity(uint8_t(150 + i * 15));
        layer->addChild(button, 4);
    }
    auto dialog = eng::Node::create();
    dialog->setVisible(false);
    for (int i = 0; i < 10; ++i) dialog->addChild(sprite(320.f, 300.f + 30.f * i));
    layer->addChild(dialog, 9);
    return scene;
}

void BM_VisitTypicalSceneTreeOnly(benchmark::State& state) {
    auto scene = typicalScene();
    NullRenderer r;
    for (auto _ : state) {
        r.beginFrame();
        scene->visit(r, eng::Affine::identity());
    }
    state.counters["draws"] = r.drawCallCount();
    eng::Director::getInstance().reset();
}
BENCHMARK(BM_VisitTypicalSceneTreeOnly)->Unit(benchmark::kMicrosecond);

void BM_VisitTypicalSceneHeadlessGL(benchmark::State& state) {
    HeadlessRenderer renderer;
    auto scene = typicalScene();
    eng::Renderer& r = renderer.get();
    for (auto _ : state) {
        r.beginFrame();
        r.clearTarget({0.f, 0.f, 0.f, 1.f});
        scene->visit(r, eng::Affine::identity());
        r.endFrame();
        bench::waitForTarget(nullptr);
    }
    state.counters["draws"] = r.drawCallCount();
    eng::Director::getInstance().reset();
}
BENCHMARK(BM_VisitTypicalSceneHeadlessGL)->Unit(benchmark::kMicrosecond);

}  // namespace
