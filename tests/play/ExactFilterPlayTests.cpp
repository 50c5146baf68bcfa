// The renderer's shortcuts must not change a single byte of any picture the
// game shows: nearest texels where a draw puts texels onto pixels one to one,
// and no blending for opaque pictures at full opacity. Every scene is played a
// little at random, and at several moments the same state is drawn with the
// shortcut and without it; the two frames must be identical.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "../../engine/tests/TestPictures.h"
#include "GameSession.h"
#include "RandomPlayer.h"
#include "SdlRenderer.h"
#include "app/SceneRegistry.h"
#include "engine/Director.h"

namespace play {
namespace {

constexpr int kMoments = 6;
constexpr int kEventsBetween = 30;

using eng::test::differingBytes;

struct Shortcut {
    const char* name;
    void (eng::SdlRenderer::*set)(bool on);
};
// Names the shortcut in gtest's messages instead of its bytes.
[[maybe_unused]] void PrintTo(const Shortcut& s, std::ostream* os) {
    *os << s.name;
}
const Shortcut kShortcuts[] = {
    {"NearestWhereExact", &eng::SdlRenderer::setNearestWhereExact},
    {"UnblendedWhereOpaque", &eng::SdlRenderer::setUnblendedWhereOpaque},
};

class ExactFilterPlay : public ::testing::TestWithParam<std::tuple<Shortcut, std::string>> {
protected:
    void SetUp() override { installCrashReporter(); }
};

TEST_P(ExactFilterPlay, EveryFrameIsTheSameWithoutTheShortcut) {
    const auto& [shortcut, scene] = GetParam();
    runner::GameSession session;
    runner::GameSession::Setup setup;
    setup.headless = true;
    setup.seed = seedFor(scene);
    setup.firstScene = scene;
    std::string error;
    ASSERT_TRUE(session.start(setup, error)) << error;
    auto& director = eng::Director::getInstance();
    auto* renderer = dynamic_cast<eng::SdlRenderer*>(director.getRenderer());
    ASSERT_NE(renderer, nullptr);

    // The state as it is, drawn again (a step of no time) with or without the choice.
    auto drawn = [&](bool on) {
        (renderer->*shortcut.set)(on);
        const unsigned begun = renderer->framesBegun();
        director.mainLoop(0.f);
        // Unchanged frames are skipped; this one must be drawn anew.
        director.redrawFrame();
        // A frame left undrawn would compare a picture with itself.
        EXPECT_EQ(renderer->framesBegun(), begun + 1) << "the frame was not drawn again";
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->readFrame(rgba, w, h));
        return rgba;
    };
    director.mainLoop(1.f / 60.f);
    int compared = 0;
    for (int moment = 0; moment < kMoments; ++moment) {
        if (moment > 0) {
            PlayPlan plan;
            plan.seed = seedFor(scene) + uint32_t(moment);
            plan.events = kEventsBetween;
            plan.drawEvery = 1 << 20;
            plan.untilSceneLeft = false;
            RandomPlayer player(plan);
            const std::string problem = player.play();
            ASSERT_EQ(problem, "");
        }
        const auto before = drawn(true);
        const auto without = drawn(false);
        const auto after = drawn(true);
        // A moment that moves on by itself under steps of no time compares nothing.
        if (differingBytes(before, after) != 0) continue;
        ++compared;
        EXPECT_EQ(differingBytes(before, without), 0u)
            << "moment " << moment << " in " << runningScene();
    }
    (renderer->*shortcut.set)(true);
    EXPECT_GT(compared, 0) << "no moment held still";
    RecordProperty("moments", std::to_string(compared));
    std::cout << shortcut.name << ", " << scene << ": " << compared << " of " << kMoments
              << " moments compared\n";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ExactFilterPlay,
                         ::testing::Combine(::testing::ValuesIn(kShortcuts),
                                            ::testing::ValuesIn(sceneNames())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param);
                         });

}  // namespace
}  // namespace play
