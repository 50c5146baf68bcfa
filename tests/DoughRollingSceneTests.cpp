// The pizza dough rolled out: brisk strokes on the dough grow it, the
// completion comes during the stroke that brings it to full size.

#include <gtest/gtest.h>

#include <algorithm>

#include "DoughScenesTestKit.h"
#include "app/SceneRegistry.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "pizza/DoughRollingScene.h"

using eng::Vec2;

namespace {

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kRollingSound = "sounds/Rolling Pin_on Dough.mp3";
constexpr const char* kCompleteSound = "sounds/Activity Complete_2.mp3";  // for r = 0.015
constexpr Vec2 kPinRest{320.32904f, 737.2235f};
// One counted move adds this much, so going from scale 0.4 to 1 takes 0.6 / 0.003 = 200 moves; the
// stroke counts in the tests rest on that.
constexpr float kGrowth = 0.003f;

class DoughRollingSceneTest : public doughtest::DoughSceneTest {
protected:
    // Runs a new scene on each call, so a loop can begin every case from an unrolled dough. The
    // recorder is cleared last, which keeps sounds from the scene's opening out of the counts.
    DoughRollingScene& start() {
        run(DoughRollingScene::scene());
        frames(1);
        scene_ = kit::runningLayer<DoughRollingScene>();
        EXPECT_NE(scene_, nullptr);
        recorder.clear();
        return *scene_;
    }
    DoughRollingScene& rolling() { return *scene_; }

    void pickPin() { press(rolling().rollingPin().getPosition()); }
    // The finger point that puts the pin's marker at `offset` from the middle
    // of the rolling area.
    Vec2 onDough(Vec2 offset = {}) {
        // The rolling area's position is in the dough's own space, so it goes through the dough's
        // scale. That scale changes while rolling, so a point has to be asked for again after
        // growth.
        const Vec2 centre =
            rolling().dough().convertToWorldSpace(rolling().rollingArea().getPosition());
        const eng::Size pin = rolling().rollingPin().getContentSize();
        const Vec2 markerFromCentre =
            rolling().pinMarker().getPosition() - Vec2{pin.width / 2.f, pin.height / 2.f};
        // Works back from marker to finger: the held pin's middle is taken to lie 60 left of and
        // 60 above the finger, so the finger goes 60 right of and 60 below where that middle has
        // to be.
        return centre + offset - markerFromCentre - Vec2{-60.f, 60.f};
    }
    float scale() { return rolling().dough().getScale(); }
    float progress() { return rolling().frame().progressFill()->getPercentage(); }

    DoughRollingScene* scene_ = nullptr;
};

struct StrokeCase {
    const char* what;
    Vec2 stroke;
    Vec2 offset;  // of the pin's marker from the middle of the dough
    bool grows;
};

TEST_F(DoughRollingSceneTest, OnlyBriskStrokesOnTheDoughGrowIt) {
    // Briskness goes by each axis alone and not by length: {7, -7} is about 9.9 long and does not
    // count, while 8 along one axis does. The last case is fast enough but lies 150 from the
    // middle, so only the place can rule it out.
    const StrokeCase cases[] = {
        {"8 points across", {8.f, 0.f}, {}, true},
        {"8 points down", {0.f, -8.f}, {}, true},
        {"8 points back and up", {-8.f, 8.f}, {}, true},
        {"7 points across", {7.f, 0.f}, {}, false},
        {"7 points both ways", {7.f, -7.f}, {}, false},
        {"brisk, off the dough", {20.f, 0.f}, {150.f, 0.f}, false},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        EXPECT_FLOAT_EQ(scale(), 0.4f);
        EXPECT_TRUE(rolling().frame().progressBar()->isVisible());
        pickPin();
        move(onDough(c.offset));
        // Read after the pin has arrived, because the long move onto the dough can itself count as
        // a stroke.
        const float before = scale();
        strokes(c.stroke, 20);
        if (c.grows) {
            EXPECT_NEAR(scale(), before + 20 * kGrowth, 1e-5f);
        } else {
            EXPECT_EQ(scale(), before);
        }
        // The bar maps scale 0.4 to 0 and scale 1 to 100. After the arriving move and 20 strokes
        // the scale is 0.4 + 21 * 0.003 = 0.463, which gives 10.5.
        EXPECT_NEAR(progress(), (scale() - 0.4f) / 0.6f * 100.f, 1e-3f);
        release();
    }
}

TEST_F(DoughRollingSceneTest, TheAreaThatCountsGrowsWithTheDough) {
    start();
    pickPin();
    // 100 points right of the middle: off the small dough, on the larger one.
    const Vec2 edge{100.f, 0.f};
    move(onDough(edge));
    strokes({10.f, 0.f}, 10);
    EXPECT_FLOAT_EQ(scale(), 0.4f);

    move(onDough());
    strokes({10.f, 0.f}, 80);
    ASSERT_GT(scale(), 0.62f);
    move(onDough(edge));
    const float before = scale();
    strokes({10.f, 0.f}, 10);
    EXPECT_GT(scale(), before);
    release();
}

TEST_F(DoughRollingSceneTest, TwoHundredBriskMovesCompleteItDuringTheStroke) {
    start();
    pickPin();
    move(onDough());  // the first brisk move
    // With the arriving move this makes 199, and 0.4 + 199 * 0.003 = 0.997 is still short of full
    // size.
    strokes({10.f, 0.f}, 198);
    EXPECT_LT(scale(), 1.f);
    EXPECT_TRUE(rolling().isRollingOpen());
    EXPECT_FALSE(rolling().frame().nextButton()->isVisible());

    forceRandom({0.015f});
    strokes({10.f, 0.f}, 1);  // the 200th
    // The finger is still down here, so the completion cannot have come from a release.
    EXPECT_GE(scale(), 1.f);
    EXPECT_FALSE(rolling().isRollingOpen());
    EXPECT_EQ(recorder.count("sound", kCompleteSound), 1);
    EXPECT_TRUE(rolling().frame().starBurst()->isActive());
    EXPECT_FLOAT_EQ(progress(), 100.f);
    // The next button pops in from nothing.
    eng::Sprite& next = *rolling().frame().nextButton();
    EXPECT_TRUE(next.isVisible());
    EXPECT_LT(next.getScale(), 0.2f);
    wait(0.1f);
    EXPECT_NEAR(next.getScale(), 0.5f, 0.15f);

    // More strokes change nothing; releasing only returns the pin.
    strokes({10.f, 0.f}, 10);
    const float done = scale();
    release();
    wait(0.25f);
    EXPECT_EQ(scale(), done);
    EXPECT_EQ(rolling().rollingPin().getPosition(), kPinRest);
    EXPECT_EQ(recorder.count("sound", kCompleteSound), 1);

    // The pin cannot be picked up again.
    recorder.clear();
    pickPin();
    EXPECT_EQ(recorder.count("sound", kPickSound), 0);
    EXPECT_EQ(rolling().rollingPin().getTag(), 0);
    release();
}

// 600 points a second is a brisk stroke on a 60 Hz phone (10 points a move)
// and would be none at 120 events a second (5 points) if every event counted.
TEST_F(DoughRollingSceneTest, TheSameStrokeRollsAsFarAtEveryTouchAndDisplayRate) {
    std::vector<float> rolled;
    for (const Rates& r : kRates) {
        SCOPED_TRACE(std::to_string(r.eventsPerSecond) + " events a second at " +
                     std::to_string(r.displayHz) + " Hz");
        start();
        pickPin();
        move(onDough({-40.f, 0.f}));
        const float before = scale();
        playStroke(backAndForth(last_, 600.f, 80.f), 1.5, r.eventsPerSecond, r.displayHz);
        rolled.push_back(scale() - before);
        release();
        // Most of the 90 steps were brisk: only the turns are not.
        EXPECT_GT(rolled.back(), 80 * kGrowth);
        EXPECT_FLOAT_EQ(rolled.back(), rolled.front());
    }
}

TEST_F(DoughRollingSceneTest, LiftingTheFingerStopsTheRollingSoundAndProgressCarriesOver) {
    start();
    pickPin();
    EXPECT_EQ(rolling().rollingPin().getTag(), 1);
    EXPECT_EQ(recorder.count("sound", kPickSound), 1);
    EXPECT_EQ(recorder.count("sound-loop", kRollingSound), 1);
    move(onDough());
    strokes({10.f, 0.f}, 10);
    release();
    // The stop is recorded without a sound name, hence the empty string.
    EXPECT_EQ(recorder.count("sound-stop-all", ""), 1);
    EXPECT_EQ(rolling().rollingPin().getTag(), 0);
    wait(0.25f);
    EXPECT_EQ(rolling().rollingPin().getPosition(), kPinRest);

    pickPin();
    EXPECT_EQ(recorder.count("sound-loop", kRollingSound), 2);
    move(onDough());
    strokes({10.f, 0.f}, 10);
    // Each of the two holds adds one arriving move and 10 strokes: 2 * 11 = 22 moves, which makes
    // 0.466.
    EXPECT_NEAR(scale(), 0.4f + 22 * kGrowth, 1e-5f);
    release();
}

TEST_F(DoughRollingSceneTest, TheNextButtonFadesIntoTheSauceScene) {
    start();
    pickPin();
    move(onDough());
    // The arriving move and 199 strokes make the 200 that complete the dough and bring in the next
    // button.
    strokes({10.f, 0.f}, 199);
    release();
    wait(0.3f);
    const auto names = sceneNames();
    const bool sauceExists =
        std::find(names.begin(), names.end(), "PizzaSauceScene") != names.end();
    tap(rolling().frame().nextButton()->getPosition());
    if (!sauceExists) {
        // Until that scene is part of the game the rolling stays.
        EXPECT_EQ(runningSceneName(), "DoughRollingScene");
        return;
    }
    EXPECT_TRUE(eng::Director::getInstance().isInTransition());
    wait(1.1f);
    EXPECT_FALSE(eng::Director::getInstance().isInTransition());
    EXPECT_EQ(runningSceneName(), "PizzaSauceScene");
}

}  // namespace
