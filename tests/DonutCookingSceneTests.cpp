// Frying the donut against the gauge, on the clock: the take-out window,
// too early and too late, the burn, the burst and the fresh start.

#include <gtest/gtest.h>

#include "DonutLineTestKit.h"
#include "app/MenuScene.h"
#include "donut/DonutCookingScene.h"
#include "engine/Audio.h"
#include "engine/ParticleSystem.h"

using eng::Vec2;

namespace {

constexpr const char* kBurstSound = "sounds/bird-crash.mp3";
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kClockSound = "sounds/clock_running.mp3";
constexpr const char* kFryingSound = "sounds/Frying Sound.mp3";
constexpr const char* kCookedPicture = "donutdoughmakingscene/donutcooking/donut_cooked.png";

class DonutCookingSceneTest : public donuttest::DonutSceneTest {
protected:
    DonutCookingScene& startFrying() {
        scene_ = &start<DonutCookingScene>(DonutCookingScene::scene());
        return *scene_;
    }
    DonutCookingScene& frying() { return *scene_; }

    Vec2 rawDonutAt() const {
        return scene_->tray().convertToWorldSpace(scene_->rawDonut().getPosition());
    }
    Vec2 trayHome() const {
        return scene_->tray().convertToWorldSpace(DonutCookingScene::kTrayHome);
    }
    // Carries the raw donut into the oil and lets go.
    void dropIn() {
        drag(rawDonutAt(), frying().dropPoint(), 6);
        release();
        ASSERT_FALSE(frying().canDrop());
        events.clear();
    }
    float markerX() const { return scene_->gauge().marker()->getPositionX(); }
    // The frying donut is out and the raw one, cooked, is in the player's hand.
    bool isTakenOut() const {
        return scene_->rawDonut().isVisible() && !scene_->fryingDonut().isVisible();
    }

    DonutCookingScene* scene_ = nullptr;
};

TEST_F(DonutCookingSceneTest, TheDonutComesOutOnlyWhileTheMarkerIsInTheCookedZone) {
    struct Case {
        float after;  // seconds after the drop
        bool out;
    };
    const Case cases[] = {
        {1.f, false},   // raw
        {5.f, false},   // brown, but the marker (x 324) is short of the zone
        {6.f, true},    // x 364
        {7.9f, true},   // x 439
        {8.2f, false},  // x 451: past the zone, burning
        {9.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        startFrying();
        dropIn();
        wait(c.after);
        tap(frying().dropPoint());
        EXPECT_EQ(isTakenOut(), c.out) << "marker at " << markerX();
        if (c.out) {
            // Taken out in the zone: the gauge stops there, nothing burns, no restart.
            const float stoppedAt = markerX();
            EXPECT_EQ(frying().rawDonut().getPicture(), kCookedPicture);
            wait(8.f);
            EXPECT_EQ(markerX(), stoppedAt);
            EXPECT_EQ(events.count("sound", kBurstSound), 0);
            EXPECT_EQ(kit::runningLayer<DonutCookingScene>(), scene_);
        }
    }
}

TEST_F(DonutCookingSceneTest, LeftInTheOilItBurnsBurstsAtTenSecondsAndStartsOverAtTwelve) {
    startFrying();
    dropIn();
    wait(7.9f);
    EXPECT_EQ(frying().burntOverlay().getOpacity(), 0);
    wait(2.f);  // 9.9 s
    EXPECT_GT(frying().burntOverlay().getOpacity(), 200);
    EXPECT_EQ(events.count("sound", kBurstSound), 0);
    EXPECT_FALSE(frying().tapHand().isVisible());

    wait(0.2f);  // 10.1 s: the burst
    EXPECT_EQ(events.count("sound", kBurstSound), 1);
    EXPECT_FALSE(frying().fryingDonut().isVisible());
    EXPECT_FALSE(frying().bubbles().isActive());
    wait(1.8f);  // 11.9 s
    EXPECT_EQ(kit::runningLayer<DonutCookingScene>(), scene_);

    wait(0.2f);  // 12.1 s: a fresh scene, playable from the start
    auto* fresh = kit::runningLayer<DonutCookingScene>();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, scene_);
    scene_ = fresh;
    EXPECT_TRUE(frying().canDrop());
    EXPECT_TRUE(frying().frame().hand()->isVisible());
    EXPECT_EQ(markerX(), 126.f);
    dropIn();
    wait(6.f);
    tap(frying().dropPoint());
    EXPECT_TRUE(isTakenOut());
}

TEST_F(DonutCookingSceneTest, AnyTouchInTheZoneSilencesTheFryingButOnlyTheDonutComesOut) {
    startFrying();
    dropIn();
    wait(5.f);
    tap({600.f, 700.f});
    EXPECT_EQ(events.count("sound-stop-all", ""), 0);
    wait(1.f);
    tap({600.f, 700.f});
    EXPECT_EQ(events.count("sound-stop-all", ""), 1);
    EXPECT_FALSE(isTakenOut());
    // Missed: it goes on frying and bursts.
    wait(4.2f);
    EXPECT_EQ(events.count("sound", kBurstSound), 1);
}

TEST_F(DonutCookingSceneTest, ARawDonutLetGoShortOfTheOilGoesHomeAndTheHandShowsAgain) {
    startFrying();
    drag(rawDonutAt(), rawDonutAt() + Vec2{0.f, 120.f}, 3);
    EXPECT_FALSE(frying().frame().hand()->isVisible());
    EXPECT_EQ(frying().fryingDonut().getOpacity(), 125);
    release();
    wait(0.4f);
    EXPECT_EQ(frying().rawDonut().getPosition(), DonutCookingScene::kTrayHome);
    EXPECT_FLOAT_EQ(frying().rawDonut().getScale(), 1.f);
    EXPECT_EQ(frying().fryingDonut().getOpacity(), 0);
    EXPECT_TRUE(frying().frame().hand()->isVisible());
    EXPECT_TRUE(frying().canDrop());
    // A tap on the waiting oil before any drop takes nothing out.
    tap(frying().dropPoint());
    EXPECT_FALSE(frying().rawDonut().getTag() == 1);
}

TEST_F(DonutCookingSceneTest, TheCookedDonutStaysWhereItIsLetGoUntilItReachesTheTray) {
    startFrying();
    dropIn();
    wait(6.f);
    const Vec2 friedAt = frying().dropPoint();
    press(friedAt);
    ASSERT_TRUE(isTakenOut());
    move(friedAt + Vec2{-150.f, -60.f});
    release();
    const Vec2 letGo = rawDonutAt();
    wait(1.f);
    EXPECT_EQ(rawDonutAt(), letGo);

    // Where it fried is only oil now: a tap there does not snatch it back.
    events.clear();
    tap(friedAt);
    EXPECT_EQ(rawDonutAt(), letGo);
    EXPECT_EQ(events.count("sound", kPickSound), 0);

    drag(letGo, trayHome(), 6);
    EXPECT_TRUE(frying().isOnTray());
    release();
    EXPECT_FALSE(frying().frame().nextButton()->isVisible());
    forceRandom({0.f});
    wait(0.6f);
    EXPECT_EQ(events.count("sound", "sounds/Activity Complete_1.mp3"), 1);
    EXPECT_TRUE(frying().frame().nextButton()->isVisible());
}

// Yes counts where the finger lifts (wherever it landed): leaving ends the
// sizzle and the clock at once; a finger that only passes over yes ends nothing.
TEST_F(DonutCookingSceneTest, TheFryingLoopsEndExactlyWhenTheSceneIsLeft) {
    struct Case {
        const char* how;
        Vec2 downBy;  // from yes
        Vec2 upBy;
        bool leaves;
    };
    const Case cases[] = {
        {"tap on yes", {0.f, 0.f}, {0.f, 0.f}, true},
        {"landing beside yes and sliding onto it", {0.f, 150.f}, {0.f, 0.f}, true},
        {"pressing yes and sliding off", {0.f, 0.f}, {0.f, 150.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        startFrying();
        dropIn();
        wait(2.f);  // frying, the marker short of the cooked zone
        ASSERT_EQ(eng::AudioEngine::getInstance().liveLoops().size(), 2u);
        back();
        wait(0.3f);
        events.clear();
        const Vec2 yes = frying().frame().quitPanel()->convertToWorldSpace(
            frying().frame().yesButton()->getPosition());
        press(yes + c.downBy);
        move(yes + c.upBy);
        release();
        EXPECT_EQ(events.count("sound-stop-all", ""), 0);
        if (!c.leaves) {
            EXPECT_EQ(eng::AudioEngine::getInstance().liveLoops().size(), 2u);
            EXPECT_EQ(events.count("sound-stop", kClockSound), 0);
            continue;
        }
        EXPECT_EQ(events.count("sound-stop", kClockSound), 1);
        EXPECT_EQ(events.count("sound-stop", kFryingSound), 1);
        EXPECT_TRUE(eng::AudioEngine::getInstance().liveLoops().empty());
        const int soundsAtLeave = events.count("sound-loop", kClockSound);
        wait(3.f);
        EXPECT_NE(kit::runningLayer<MenuScene>(), nullptr);
        EXPECT_EQ(events.count("sound-loop", kClockSound), soundsAtLeave);
        EXPECT_TRUE(eng::AudioEngine::getInstance().liveLoops().empty());
    }
}

TEST_F(DonutCookingSceneTest, YesWhileTheFreshStartIsDueStillLeavesForTheMenu) {
    startFrying();
    dropIn();
    wait(11.5f);
    quitThroughYes(frying().frame());
    wait(2.f);
    EXPECT_NE(kit::runningLayer<MenuScene>(), nullptr);
    EXPECT_EQ(events.count("scene", "DonutCookingScene"), 0);
}

}  // namespace
