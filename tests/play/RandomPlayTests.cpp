// Random play of every scene in the scene table, one test per scene, in
// rounds: a round starts the scene (the first as --scene does, later ones from
// the title screen), plays random events until its share is used or the scene
// has been left (quit, or moved on), and ends by driving the way back to the
// title screen from wherever the play got to. Each round has its own seed.
// Crashes and sanitizer reports fail the test's process; the breadcrumb on
// stderr names the seed and event.
//
// The short form runs in the test command. Longer runs (README.md here):
//   OVF_RANDOM_PLAY=long            50000 events per scene
//   OVF_RANDOM_PLAY_EVENTS=N        events per scene
//   OVF_RANDOM_PLAY_ROUND=N         most events in one round
//   OVF_RANDOM_PLAY_SEED=S          first round's seed (default: fixed per scene)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameSession.h"
#include "RandomPlayer.h"
#include "app/SceneRegistry.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace play {
namespace {

struct Settings {
    long events = 2000;
    int roundEvents = 400;
    std::optional<uint32_t> seed;
};

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return (end && *end == '\0' && n >= 0) ? n : fallback;
}

Settings settings() {
    Settings s;
    if (const char* form = std::getenv("OVF_RANDOM_PLAY"); form && std::string(form) == "long") {
        s.events = 50000;
        s.roundEvents = 1000;
    }
    s.events = envNumber("OVF_RANDOM_PLAY_EVENTS", s.events);
    s.roundEvents = std::max(1, int(envNumber("OVF_RANDOM_PLAY_ROUND", s.roundEvents)));
    if (const long seed = envNumber("OVF_RANDOM_PLAY_SEED", -1); seed >= 0) s.seed = uint32_t(seed);
    return s;
}

// Seconds of the title screen, untouched, played after each round's way back.
constexpr int kQuietMenuFrames = 3 * 60;

std::string join(const std::vector<std::string>& paths) {
    std::string text;
    for (const auto& p : paths) text += (text.empty() ? "" : ", ") + p;
    return text;
}

// The sounds of `heard` that `allowed` does not account for, each allowed
// sound covering one hearing.
std::vector<std::string> beyond(std::vector<std::string> heard, std::vector<std::string> allowed) {
    std::vector<std::string> extra;
    for (const auto& h : heard) {
        auto it = std::find(allowed.begin(), allowed.end(), h);
        if (it == allowed.end()) {
            extra.push_back(h);
        } else {
            allowed.erase(it);
        }
    }
    return extra;
}

std::string describe(const PlayCounts& c) {
    std::string text = std::to_string(c.events()) + " events (";
    for (int k = 0; k < kEventKinds; ++k)
        text += std::string(k ? ", " : "") + kindName(EventKind(k)) + " " +
                std::to_string(c.byKind[size_t(k)]);
    text += "), " + std::to_string(c.frames) + " frames, " + std::to_string(c.framesRead) +
            " read back; by scene:";
    for (const auto& [scene, n] : c.byScene) text += " " + scene + " " + std::to_string(n);
    text += "; rounds ended:";
    for (const auto& [scene, n] : c.roundsLeftTo)
        text += " " + (scene.empty() ? std::string("in the scene") : "in " + scene) + " " +
                std::to_string(n);
    return text;
}

class RandomPlay : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { installCrashReporter(); }
    void TearDown() override { setBreadcrumb("random play: after the test"); }
};

TEST_P(RandomPlay, EveryRoundLeavesAWayBackToTheMenu) {
    const std::string scene = GetParam();
    const Settings s = settings();
    const uint32_t firstSeed = s.seed.value_or(seedFor(scene));

    runner::GameSession session;
    runner::GameSession::Setup setup;
    setup.headless = true;
    setup.seed = firstSeed;
    setup.firstScene = scene;
    setup.hostOut = nullptr;
    std::string error;
    ASSERT_TRUE(session.start(setup, error)) << error;

    // What each round heard on the title screen, checked at the end.
    std::vector<std::pair<std::string, std::vector<std::string>>> hearings;
    PlayCounts total;
    int round = 0;
    for (; total.events() < s.events; ++round) {
        const uint32_t seed = firstSeed + uint32_t(round);
        if (round > 0) {
            eng::Director::getInstance().replaceScene(makeSceneByName(scene));
            eng::Director::getInstance().mainLoop(1.f / 60.f);
        }
        ASSERT_EQ(runningScene(), scene) << "round " << round << " did not start in its scene";
        PlayPlan plan;
        plan.seed = seed;
        plan.events = int(std::min<long>(s.roundEvents, s.events - total.events()));
        RandomPlayer player(plan);
        const std::string problem = player.play();
        total.add(player.counts());
        ASSERT_EQ(problem, "") << scene << ", round " << round << ", seed " << seed;
        MenuEarshot earshot;
        const std::string stuck = findWayToMenu();
        ASSERT_EQ(stuck, "") << scene << ", round " << round << ", seed " << seed << "\n"
                             << player.recentEvents();
        // The title screen is all the child hears now: no loop of the scene
        // left, and nothing of it starting later.
        EXPECT_EQ(join(eng::AudioEngine::getInstance().liveLoops()), "")
            << "loops playing on the title screen; " << scene << ", round " << round << ", seed "
            << seed << "\n"
            << player.recentEvents();
        playFrames(kQuietMenuFrames);
        hearings.emplace_back("round " + std::to_string(round) + ", seed " + std::to_string(seed) +
                                  "\n" + player.recentEvents(),
                              earshot.heard());
        if (HasFailure()) break;
    }
    // What the title screen plays by itself as it comes in; anything more
    // heard there after a round came from the scene left.
    // Played longer than any round's stay there (the splash's way is a 4 s wait).
    const std::vector<std::string> menuSounds = menuOwnSounds(kQuietMenuFrames + 5 * 60);
    for (const auto& [where, heard] : hearings)
        EXPECT_EQ(join(beyond(heard, menuSounds)), "")
            << "sounds of another scene on the title screen; " << scene << ", " << where;
    std::cout << "random play " << scene << ": " << round << " rounds, seeds " << firstSeed
              << " to " << firstSeed + uint32_t(round) - 1 << ": " << describe(total) << '\n';
    RecordProperty("events", std::to_string(total.events()));
}

INSTANTIATE_TEST_SUITE_P(EveryScene, RandomPlay, ::testing::ValuesIn(sceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The check itself: a scene whose back key opens nothing is reported, named.
class DeadEndLayer : public eng::Layer {
public:
    bool init() override {
        setKeypadEnabled(true);
        return true;
    }
};

TEST(WayToMenu, IsReportedMissingInASceneWithoutAQuitDialogue) {
    runner::GameSession session;
    runner::GameSession::Setup setup;
    setup.headless = true;
    setup.seed = 1;
    setup.firstScene = "MenuScene";
    setup.hostOut = nullptr;
    std::string error;
    ASSERT_TRUE(session.start(setup, error)) << error;
    eng::Director::getInstance().replaceScene(eng::Scene::withLayer<DeadEndLayer>("DeadEndScene"));
    eng::Director::getInstance().mainLoop(1.f / 60.f);

    const std::string stuck = findWayToMenu();
    EXPECT_NE(stuck.find("no way back to MenuScene"), std::string::npos) << stuck;
    EXPECT_NE(stuck.find("DeadEndScene: back showed no yes button"), std::string::npos) << stuck;
}

}  // namespace
}  // namespace play
