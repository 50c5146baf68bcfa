/*
 * Keeps one headless game session for the benchmark process and offers the tools to time drawing
 * on it. sdlRenderer() aborts unless the director already has an SDL renderer, so gameSession(),
 * or a platform of the caller's own, must come first. waitForTarget() then goes through that
 * renderer, while TurnTimer turns its collected samples into counters.
 */
#include "BenchSession.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "SdlRenderer.h"
#include "engine/Director.h"

namespace bench {

runner::GameSession& gameSession() {
    static std::optional<runner::GameSession> session;
    // A static initialiser runs once, so later calls merely look at the stored result. The exit
    // handler is registered after start() and therefore runs before the destructors of statics
    // that were constructed during the start.
    static const bool started = [] {
        session.emplace();
        runner::GameSession::Setup setup;
        setup.headless = true;
        setup.seed = 1;
        setup.firstScene = "MenuScene";
        std::string error;
        const bool ok = session->start(setup, error);
        // The frame benchmarks time drawing: each one draws, changed or not.
        eng::Director::getInstance().setSkipsUnchangedFrames(false);
        std::atexit([] { session.reset(); });
        return ok;
    }();
    if (!started) std::abort();
    return *session;
}

SDL_Renderer* sdlRenderer() {
    auto* r = dynamic_cast<eng::SdlRenderer*>(eng::Director::getInstance().getRenderer());
    if (!r) std::abort();
    return r->sdl();
}

void waitForTarget(SDL_Texture* target) {
    SDL_Renderer* r = sdlRenderer();
    if (target) SDL_SetRenderTarget(r, target);
    uint8_t px[4];
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
}

namespace {

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the middle two: 1, 2, 4, 9 gives 3.
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

std::shared_ptr<eng::Texture> softBrush(int size, eng::Color3B colour) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the centre over half the size. For size 4 the centre is 1.5: pixel (1,
            // 1) gets alpha 165, a corner lies at 1.06 and gets 0.
            const float d = std::hypot(x - c, y - c) / (size * 0.5f);
            const auto a = uint8_t(std::lround(std::clamp(1.f - d, 0.f, 1.f) * 255.f));
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = uint8_t(colour.r * a / 255);
            p[1] = uint8_t(colour.g * a / 255);
            p[2] = uint8_t(colour.b * a / 255);
            p[3] = a;
        }
    }
    return std::make_shared<eng::Texture>(size, size, std::move(px));
}

void TurnTimer::report(benchmark::State& state) const {
    const double e = median(engineMs_), f = median(floorMs_);
    state.counters["frame_ms"] = e;
    state.counters["floor_ms"] = f;
    // A ratio of the two medians, not a median of ratios; 0 stands for no floor time.
    state.counters["ratio"] = f > 0 ? e / f : 0.0;
}

}  // namespace bench
