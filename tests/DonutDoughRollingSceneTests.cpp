// Rolling the donut dough out with brisk strokes, then stamping it with the
// cutter over its ghost.

#include <gtest/gtest.h>

#include "DonutLineTestKit.h"
#include "donut/DonutDoughRollingScene.h"
#include "engine/ProgressTimer.h"

using eng::Vec2;

namespace {

constexpr float kGrowth = 0.003f;
constexpr const char* kCutSound = "sounds/single_brace_placement_sound.mp3";

class DonutDoughRollingSceneTest : public donuttest::DonutSceneTest {
protected:
    DonutDoughRollingScene& startRolling() {
        scene_ = &start<DonutDoughRollingScene>(DonutDoughRollingScene::scene());
        return *scene_;
    }
    DonutDoughRollingScene& rolling() { return *scene_; }
    // The finger point that puts the pin's marker `offset` from the middle of
    // the rolling area (the pin is held by its middle).
    Vec2 onDough(Vec2 offset = {}) {
        const Vec2 centre =
            rolling().dough().convertToWorldSpace(rolling().rollingArea().getPosition());
        const eng::Size pin = rolling().rollingPin().getContentSize();
        return centre + offset -
               (rolling().pinMarker().getPosition() - Vec2{pin.width / 2.f, pin.height / 2.f});
    }
    float scale() { return rolling().dough().getScale(); }
    void rollOut() {
        press(rolling().rollingPin().getPosition());
        move(onDough());
        strokes({10.f, 0.f}, 199);
        release();
    }

    DonutDoughRollingScene* scene_ = nullptr;
};

TEST_F(DonutDoughRollingSceneTest, OnlyBriskStrokesWithThePinOnTheDoughRollIt) {
    struct Case {
        const char* what;
        Vec2 stroke;
        Vec2 offset;
        bool grows;
    };
    const Case cases[] = {
        {"8 across", {8.f, 0.f}, {}, true},
        {"8 down", {0.f, -8.f}, {}, true},
        {"7 across", {7.f, 0.f}, {}, false},
        {"7 both ways", {7.f, 7.f}, {}, false},
        {"brisk, off the small dough", {20.f, 0.f}, {120.f, 0.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startRolling();
        press(rolling().rollingPin().getPosition());
        move(onDough(c.offset));
        const float before = scale();
        strokes(c.stroke, 20);
        EXPECT_NEAR(scale(), c.grows ? before + 20 * kGrowth : before, 1e-5f);
        EXPECT_NEAR(rolling().frame().progressFill()->getPercentage(),
                    (scale() - 0.4f) / 0.6f * 100.f, 1e-3f);
        release();
        // Let go half way: the dough keeps its size, the pin goes home.
        wait(0.3f);
        EXPECT_NEAR(scale(), c.grows ? before + 20 * kGrowth : before, 1e-5f);
        EXPECT_EQ(rolling().rollingPin().getPosition(), (Vec2{320.32904f, 737.2235f}));
    }
}

TEST_F(DonutDoughRollingSceneTest, TheCutterComesOnlyOnceTheDoughIsRolledOut) {
    startRolling();
    // Waiting off screen, its right edge on the screen's left edge: a finger
    // there, even on the very edge, takes nothing and cuts nothing.
    EXPECT_LE(rolling().cutter().boundingBox().getMaxX(), 0.f);
    for (const Vec2 edge : {Vec2{1.f, 720.f}, Vec2{0.f, 720.f}, Vec2{0.f, 630.f}}) {
        SCOPED_TRACE(edge.x);
        drag(edge, rolling().cutterGhost().getPosition(), 6);
        EXPECT_NE(rolling().cutter().getTag(), 1);
        EXPECT_FALSE(rolling().isCutDone());
        EXPECT_TRUE(rolling().dough().isVisible());
        release();
    }
    rollOut();
    EXPECT_GE(scale(), 1.f);
    EXPECT_FALSE(rolling().frame().progressBar()->isVisible());
    EXPECT_FALSE(rolling().areToolsEnabled());
    wait(0.3f);
    // Still sliding in: not to be taken yet.
    press(rolling().cutter().getPosition());
    EXPECT_NE(rolling().cutter().getTag(), 1);
    release();
    wait(0.6f);
    EXPECT_EQ(rolling().cutter().getPosition(), rolling().cutterRestPosition());
    EXPECT_TRUE(rolling().areToolsEnabled());
}

TEST_F(DonutDoughRollingSceneTest, TheCutterLetGoAwayFromTheDoughGoesBackAndItsGhostFades) {
    startRolling();
    rollOut();
    wait(1.f);
    drag(rolling().cutter().getPosition(), {200.f, 250.f}, 4);
    EXPECT_EQ(rolling().cutterGhost().getOpacity(), 125);
    release();
    wait(0.3f);
    EXPECT_EQ(rolling().cutterGhost().getOpacity(), 0);
    EXPECT_EQ(rolling().cutter().getPosition(), rolling().cutterRestPosition());
    EXPECT_FALSE(rolling().isCutDone());
}

TEST_F(DonutDoughRollingSceneTest, TheCutOnTheGhostStampsTheDonutsAndCompletesLater) {
    startRolling();
    rollOut();
    wait(1.f);
    drag(rolling().cutter().getPosition(), rolling().cutterGhost().getPosition(), 6);
    ASSERT_TRUE(rolling().isCutDone());
    EXPECT_EQ(events.count("sound", kCutSound), 1);
    EXPECT_FALSE(rolling().dough().isVisible());
    EXPECT_TRUE(rolling().cutDough().isVisible());
    EXPECT_EQ(rolling().cutter().getPosition(), rolling().cutterGhost().getPosition());
    // Moving on with the finger still down cuts nothing more.
    move({500.f, 300.f});
    release();
    EXPECT_EQ(events.count("sound", kCutSound), 1);
    wait(1.8f);
    EXPECT_FALSE(rolling().frame().nextButton()->isVisible());
    forceRandom({0.f});
    wait(0.15f);
    EXPECT_EQ(events.count("sound", "sounds/Activity Complete_1.mp3"), 1);
    EXPECT_TRUE(rolling().frame().nextButton()->isVisible());
}

}  // namespace
