// Engine paths against bare SDL doing the same work, timed in turns (see
// bench::TurnTimer; counters frame_ms, floor_ms, ratio):
// - a stroke of 200 or 1000 eraser stamps into a canvas, against one bare
//   batched draw of the same quads into a target of the same size;
// - 2000 live particles of one system, stepped and drawn, against the bare draw
//   of the same quads;
// - start-up to the first drawn frame of the title screen, against decoding and
//   uploading its pictures alone (decoded_twice counts pictures decoded more
//   than once during start-up);
// - one screen-sized picture's fill by filtering and blend state.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "BenchSession.h"
#include "PictureDecodes.h"
#include "PictureFloor.h"
#include "app/SceneRegistry.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Leaves destination x (1 - source alpha) in colour and alpha alike. The brush's own colour adds
// nothing; its alpha alone decides how much goes.
SDL_BlendMode eraser() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Both sides erase the same points with the same brush texture, each into its own 640 x 960 target
// filled with the same colour. The setup stays outside the two lambdas, so the timer sees just the
// stamping and the wait for it.
void BM_CanvasStrokeVsFloor(benchmark::State& state) {
    bench::gameSession();
    SDL_Renderer* sdl = bench::sdlRenderer();
    const int stamps = int(state.range(0));
    constexpr int kBrush = 32;
    constexpr float kScale = 3.f;
    auto brushTexture = bench::softBrush(kBrush, {255, 255, 255});
    auto brush = eng::Sprite::createWithTexture(brushTexture);
    brush->setScale(kScale);
    brush->setBlendFunc(eng::BlendFunc::ERASER);
    std::vector<eng::Vec2> points;
    for (int i = 0; i < stamps; ++i) {
        // t runs from 0 to 1 inclusive, which needs at least two stamps, or the division is by
        // zero. With 200 stamps they lie about 2 apart in x, along roughly one full sine wave, so
        // the 96 wide stamps overlap heavily.
        const float t = float(i) / float(stamps - 1);
        points.push_back({120.f + 400.f * t, 480.f + 150.f * std::sin(t * 6.28f)});
    }
    auto canvas = eng::Canvas::create(640, 960);
    canvas->clear({0.9f, 0.8f, 0.6f, 1.f});
    SDL_Texture* canvasGpu = canvas->texture()->gpuTexture(sdl);

    SDL_Texture* target =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 640, 960);
    SDL_SetRenderTarget(sdl, target);
    // The canvas's clear colour in bytes: 0.9, 0.8 and 0.6 of 255 are 229.5, 204 and 153.
    SDL_SetRenderDrawColor(sdl, 230, 204, 153, 255);
    SDL_RenderClear(sdl);
    SDL_Texture* brushGpu = brushTexture->gpuTexture(sdl);
    SDL_SetTextureBlendMode(brushGpu, eraser());
    // Sized once here, so the bare stroke overwrites its arrays and allocates nothing while it is
    // timed.
    std::vector<SDL_Vertex> vertices(points.size() * 4);
    std::vector<int> indices(points.size() * 6);

    auto engineStroke = [&] {
        canvas->drawStamps(*brush, points);
        // Waits on the canvas's own texture, so the stroke's drawing is finished before the
        // engine's clock stops.
        bench::waitForTarget(canvasGpu);
    };
    auto bareStroke = [&] {
        // 32 x 3 x 0.5 = 48, half the side of the scaled stamp.
        const float half = kBrush * kScale * 0.5f;
        const SDL_Color white{255, 255, 255, 255};
        for (size_t i = 0; i < points.size(); ++i) {
            // The engine's y grows upwards and SDL's downwards, so a point at y 600 lands in row
            // 360.
            const float x = points[i].x, y = 960.f - points[i].y;
            SDL_Vertex* v = &vertices[i * 4];
            v[0] = {{x - half, y + half}, white, {0.f, 1.f}};
            v[1] = {{x + half, y + half}, white, {1.f, 1.f}};
            v[2] = {{x - half, y - half}, white, {0.f, 0.f}};
            v[3] = {{x + half, y - half}, white, {1.f, 0.f}};
            int* k = &indices[i * 6];
            const int b = int(i * 4);
            // Two triangles that share the edge between corners 1 and 2; b moves them on to this
            // stamp's four vertices.
            k[0] = b, k[1] = b + 1, k[2] = b + 2, k[3] = b + 2, k[4] = b + 1, k[5] = b + 3;
        }
        SDL_SetRenderTarget(sdl, target);
        SDL_RenderGeometry(sdl, brushGpu, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        bench::waitForTarget(target);
    };
    bench::TurnTimer timer;
    for (auto _ : state) timer.turn(state, engineStroke, bareStroke);
    timer.report(state);
    SDL_DestroyTexture(target);
    state.SetItemsProcessed(state.iterations() * stamps);
}
BENCHMARK(BM_CanvasStrokeVsFloor)
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The engine's turn steps the system and draws it, while the floor's turn replays quads recorded
// once before the timing. The floor therefore holds no stepping cost, and the ratio covers
// simulation, building the vertices and drawing together.
void BM_Particles2000VsFloor(benchmark::State& state) {
    bench::gameSession();
    auto& director = eng::Director::getInstance();
    director.reset();
    auto scene = eng::Scene::create("Bench");
    director.runWithScene(scene);
    constexpr int kCount = 2000;
    auto system = eng::ParticleSystem::createEmpty();
    system->setTotalParticles(kCount);
    system->setEmissionRate(20000.f);
    system->setDuration(-1.f);
    system->setLife(1000.f);
    system->setSpeed(40.f);
    system->setSpeedVar(30.f);
    system->setAngleVar(180.f);
    system->setStartSize(24.f);
    system->setEndSize(8.f);
    system->setEndSpin(90.f);
    system->setPosition(320.f, 480.f);
    scene->addChild(system);
    // 20000 a second for 0.2 s asks for 4000 particles, twice the limit, so one update is enough
    // to fill the system. The long life keeps them from dying and being replaced during the run.
    system->update(0.2f);
    system->update(0.5f);  // spread out
    if (system->getParticleCount() != kCount) {
        state.SkipWithError("the system did not fill up");
        return;
    }
    // The recorder takes the draw calls without drawing them, and the floor converts them into
    // geometry of its own. Later updates move the engine's particles but leave the floor's quads
    // as they are at this moment.
    bench::DrawRecorder recorder;
    system->visit(recorder, eng::Affine::identity());
    bench::PictureFloor floor(bench::sdlRenderer(), recorder.draws(), director.getWinSize());

    eng::Renderer& r = *director.getRenderer();
    auto engineFrame = [&] {
        system->update(kFrame);
        r.beginFrame();
        r.clearTarget({0.f, 0.f, 0.f, 1.f});
        system->visit(r, eng::Affine::identity());
        r.endFrame();
        bench::waitForTarget(nullptr);
    };
    auto floorFrame = [&floor] {
        floor.draw();
        // The floor draws into a target of its own, so the wait has to name it; nullptr would read
        // whichever target is current.
        bench::waitForTarget(floor.target());
    };
    bench::TurnTimer timer;
    for (auto _ : state) timer.turn(state, engineFrame, floorFrame);
    timer.report(state);
    state.SetItemsProcessed(state.iterations() * kCount);
    director.reset();
}
BENCHMARK(BM_Particles2000VsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What one screen-sized picture costs to fill, by texture filtering and blend
// state: the figures behind keeping linear filtering and dropping the blend of
// opaque pictures.
void BM_ScreenSizedPictureFill(benchmark::State& state) {
    bench::gameSession();
    SDL_Renderer* sdl = bench::sdlRenderer();
    // The two arguments come in the order of ArgNames below: filtering first, then blending.
    const bool linear = state.range(0) != 0, blended = state.range(1) != 0;
    std::vector<uint8_t> px(640 * 960 * 4);
    // Alpha is 255 throughout, so the blend below leaves nothing of the destination. Blended and
    // unblended fills give the same picture, and the difference between them is cost alone.
    for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 4 == 3) ? 255 : uint8_t(i * 7 / 3);
    SDL_Texture* picture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 640, 960);
    SDL_UpdateTexture(picture, nullptr, px.data(), 640 * 4);
    SDL_SetTextureScaleMode(picture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(
        picture, blended ? SDL_ComposeCustomBlendMode(
                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                               SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                               SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD)
                         : SDL_BLENDMODE_NONE);
    SDL_Texture* target =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 640, 960);
    for (auto _ : state) {
        SDL_SetRenderTarget(sdl, target);
        // Picture and target have the same size, so this fills every pixel of the target one to
        // one and no clear is needed before it.
        SDL_RenderCopy(sdl, picture, nullptr, nullptr);
        bench::waitForTarget(target);
    }
    SDL_DestroyTexture(target);
    SDL_DestroyTexture(picture);
}
BENCHMARK(BM_ScreenSizedPictureFill)
    ->ArgNames({"linear", "blended"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

// From nothing loaded to the title screen's first frame on the screen, against
// decoding its pictures (SDL_image) and uploading them.
void BM_StartupToTitleVsFloor(benchmark::State& state) {
    bench::gameSession();
    auto& director = eng::Director::getInstance();
    SDL_Renderer* sdl = bench::sdlRenderer();
    // The scene goes before the caches are emptied, since sprites still in use could keep their
    // textures loaded.
    auto forget = [&director] {
        director.reset();
        eng::TextureCache::getInstance().removeAll();
        eng::SpriteFrameCache::getInstance().removeAll();
    };
    std::vector<std::string> files;
    int decodedTwice = 0;
    std::vector<double> frameMs;
    // The decode counts restart here, so they describe one start-up. The clock for frameMs starts
    // after the scene is made and covers the first frame alone, whereas the timer around the whole
    // call includes making the scene too.
    auto startUp = [&] {
        eng::resetPictureDecodes();
        director.runWithScene(makeSceneByName("MenuScene"));
        const auto t0 = std::chrono::steady_clock::now();
        director.mainLoop(kFrame);
        director.drawPendingFrame();
        bench::waitForTarget(nullptr);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    };
    // Reads `files` by reference, so the list must be filled before the first timed turn. A
    // picture that cannot be loaded is skipped. Destroying the textures also falls within the
    // floor's time, because the timer measures the whole call.
    auto loadAlone = [&] {
        std::vector<SDL_Texture*> loaded;
        for (const std::string& f : files) {
            SDL_Surface* s = IMG_Load(f.c_str());
            if (!s) continue;
            loaded.push_back(SDL_CreateTextureFromSurface(sdl, s));
            SDL_FreeSurface(s);
        }
        bench::waitForTarget(nullptr);
        for (SDL_Texture* t : loaded) SDL_DestroyTexture(t);
    };
    // A rehearsal outside the timer, needed to learn which pictures a start-up decodes. Its first
    // frame still goes into frameMs as one more sample.
    forget();
    startUp();
    for (const auto& [file, count] : eng::pictureDecodes()) {
        // Each picture enters the list once, however often it was decoded. One decoded three times
        // is loaded once by the floor and adds one to decodedTwice.
        files.push_back(file);
        if (count > 1) ++decodedTwice;
    }
    bench::TurnTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        // Each turn has to begin with nothing loaded, or the start-up would find its pictures in
        // the cache. The emptying lies outside both of the turn's clocks, so it is not in the
        // reported times.
        forget();
        state.ResumeTiming();
        timer.turn(state, startUp, loadAlone);
    }
    timer.report(state);
    // Sorted for the pick below, which takes the upper middle without averaging: the third of four
    // samples.
    std::sort(frameMs.begin(), frameMs.end());
    // Of frame_ms: the first frame itself (uploads and drawing), which the floor has not.
    state.counters["first_frame_ms"] = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
    state.counters["pictures"] = double(files.size());
    state.counters["decoded_twice"] = double(decodedTwice);
    forget();
}
BENCHMARK(BM_StartupToTitleVsFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
