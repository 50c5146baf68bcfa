// Each scene's drawn frame against its floor: bare SDL calls drawing only what
// the picture needs (PictureFloor.h), with the same read-back. The two are timed
// in turns within one benchmark, so both see the same machine load; the
// counters are medians of those turns:
//   frame_ms  the engine's frame (a step of 0 s, the draw, one pixel read back)
//   floor_ms  the floor's frame (the same read-back)
//   ratio     frame_ms / floor_ms
//   diff_px   pixels where the two pictures differ by more than 2 in a channel
//             (the floor's honesty check: it should be 0)
//   decoded_twice  pictures decoded more than once while the scene started
// Every scene of the scene table is measured, at a fixed moment: after a short
// script (a stroke for painting scenes, bites for eating), else after 2 s.
// BM_SceneFrameNearestVsLinear times the same moments with nearest texels
// where exact (frame_ms) against every draw linear (floor_ms);
// BM_SceneFrameUnblendedVsBlended with opaque pictures and opaque middles
// drawn unblended (frame_ms) against every draw blended (floor_ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSession.h"
#include "PictureDecodes.h"
#include "PictureFloor.h"
#include "PngFile.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "SdlRenderer.h"
#include "Trace.h"
#include "app/SceneRegistry.h"
#include "engine/Director.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

// The moment each scene is measured at; scenes not listed are measured after 2 s.
const char* momentScript(const std::string& scene) {
    struct Moment {
        const char* scene;
        const char* script;
    };
    static const Moment kMoments[] = {
        {"PizzaSauceScene",
         "wait 1\ndown-on \"doughmakingscene/pizzasauce/tomato sauce_spoon.png\"\n"
         "move 300 400\nmove 380 380\nmove 460 400\nmove 380 300\nmove 260 320\nup\nwait 1\n"},
        {"PizzaEatingScene", "wait 1\ntap 220 300\ntap 400 330\nwait 1\n"},
        {"CakeEatingScene", "wait 1\ntap 450 300\ntap 200 250\nwait 1\n"},
        {"DonutEatingScene", "wait 1\ntap 260 300\ntap 380 320\nwait 1\n"},
        {"BurgerEatingScene", "wait 1\ntap 319 300\ntap 300 380\nwait 1\n"},
        {"CakeIcingScene",
         "wait 1\ndown-on \"cakebasemakingscene/cakeicingscene/cake_icing_tool.png\"\n"
         "move 400 330\nrepeat 20\nmove-by 30 0\nmove-by -30 0\nend\nup\nwait 1\n"},
        {"PizzaToppingScene",
         "wait 1\ntap-on \"pizzatoppingscnee/pepperoni pot.png\"\ntap 250 450\ntap 330 560\n"
         "tap-on \"pizzatoppingscnee/mushroom pot.png\"\ntap 400 400\nwait 1\n"},
    };
    for (const Moment& m : kMoments)
        if (scene == m.scene) return m.script;
    return "wait 2\n";
}

// Runs `name` from its start to its moment. False (with a reason) when the
// scene cannot be measured there.
bool reachMoment(const std::string& name, std::string& why) {
    auto& director = eng::Director::getInstance();
    director.reset();
    // Each scene loads its pictures afresh, so decoded_twice covers it alone.
    eng::TextureCache::getInstance().removeAll();
    eng::SpriteFrameCache::getInstance().removeAll();
    eng::resetPictureDecodes();
    srand48(1);
    auto scene = makeSceneByName(name);
    if (!scene) {
        why = "not in the scene table";
        return false;
    }
    director.runWithScene(scene);
    runner::Script script;
    if (!runner::Script::parse(momentScript(name), script, why)) return false;
    std::ostringstream sink;
    runner::Trace trace(sink);
    runner::ScriptRunner run(trace, sink);
    if (run.run(script) != 0) {
        why = "the moment's script failed: " + sink.str();
        return false;
    }
    if (director.isInTransition()) {
        why = "a transition runs at the moment";
        return false;
    }
    return true;
}

void sceneFrame(benchmark::State& state, const std::string& name) {
    bench::gameSession();
    auto& director = eng::Director::getInstance();
    std::string why;
    if (!reachMoment(name, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    SDL_Renderer* sdl = bench::sdlRenderer();
    eng::Scene* scene = director.getRunningScene();
    bench::DrawRecorder recorder;
    scene->visit(recorder, eng::Affine::identity());
    if (recorder.targetsPushed() > 0) {
        state.SkipWithError("the scene draws into a canvas while it is drawn");
        return;
    }
    const eng::Size design = director.getWinSize();
    bench::PictureFloor floor(sdl, recorder.draws(), design);

    auto engineFrame = [&director] {
        director.mainLoop(0.f);  // the same moment, drawn again
        director.drawPendingFrame();
        bench::waitForTarget(nullptr);
    };
    auto floorFrame = [&floor] {
        floor.draw();
        bench::waitForTarget(floor.target());
    };

    // The honesty check, on one frame of each.
    engineFrame();
    std::vector<uint8_t> frame;
    int w = 0, h = 0;
    director.getRenderer()->readFrame(frame, w, h);
    floorFrame();
    const std::vector<uint8_t> floorPicture = bench::readBack(sdl, floor.target(), w, h);
    const long diff = bench::differingPixels(frame, floorPicture, 2);
    if (const char* dir = std::getenv("OVF_FLOOR_SHOTS")) {
        // Both pictures, to see what a difference is.
        std::string error;
        runner::PngFile::writePremultiplied(std::string(dir) + "/" + name + "-frame.png", frame, w,
                                            h, error);
        runner::PngFile::writePremultiplied(std::string(dir) + "/" + name + "-floor.png",
                                            floorPicture, w, h, error);
    }

    bench::TurnTimer timer;
    for (auto _ : state) timer.turn(state, engineFrame, floorFrame);
    timer.report(state);
    state.counters["diff_px"] = double(diff);
    int decodedTwice = 0;
    for (const auto& [file, count] : eng::pictureDecodes()) decodedTwice += count > 1;
    state.counters["decoded_twice"] = decodedTwice;
    state.counters["draws"] = double(floor.recordedDraws());
    state.counters["floor_draws"] = double(floor.drawsKept());
    director.reset();
}

using Shortcut = void (eng::SdlRenderer::*)(bool on);

// The moment drawn with one of the renderer's shortcuts on (frame_ms) and off
// (floor_ms), in turns.
void sceneFrameShortcut(benchmark::State& state, const std::string& name, Shortcut shortcut) {
    bench::gameSession();
    auto& director = eng::Director::getInstance();
    std::string why;
    if (!reachMoment(name, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    auto* renderer = dynamic_cast<eng::SdlRenderer*>(director.getRenderer());
    auto frameWith = [&director, renderer, shortcut](bool on) {
        return [&director, renderer, shortcut, on] {
            (renderer->*shortcut)(on);
            director.mainLoop(0.f);
            director.drawPendingFrame();
            bench::waitForTarget(nullptr);
        };
    };
    auto with = frameWith(true), without = frameWith(false);
    with();
    without();
    bench::TurnTimer timer;
    for (auto _ : state) timer.turn(state, with, without);
    timer.report(state);
    (renderer->*shortcut)(true);
    director.reset();
}

// Each kind of scene benchmark: against its floor (no switch), or with one of
// the renderer's shortcuts on and off.
struct SceneBenchmark {
    const char* name;
    Shortcut shortcut;
};
constexpr SceneBenchmark kSceneBenchmarks[] = {
    {"BM_SceneFrameVsFloor", nullptr},
    {"BM_SceneFrameNearestVsLinear", &eng::SdlRenderer::setNearestWhereExact},
    {"BM_SceneFrameUnblendedVsBlended", &eng::SdlRenderer::setUnblendedWhereOpaque},
};

// One benchmark of each kind per scene of the table, so scenes added later are
// measured too.
const bool kRegistered = [] {
    for (const SceneBenchmark& kind : kSceneBenchmarks) {
        for (const std::string& name : sceneNames()) {
            benchmark::RegisterBenchmark((std::string(kind.name) + "/" + name).c_str(),
                                         [name, shortcut = kind.shortcut](benchmark::State& s) {
                                             if (shortcut)
                                                 sceneFrameShortcut(s, name, shortcut);
                                             else
                                                 sceneFrame(s, name);
                                         })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
