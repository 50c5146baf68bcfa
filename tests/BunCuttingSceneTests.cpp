// The bun cut open: the knife carried onto its ghost, then sawn through by
// vertical strokes, each counted event pushing it a thirtieth of the stroke.

#include <gtest/gtest.h>

#include "BurgerTestKit.h"
#include "burger/BunCuttingScene.h"
#include "engine/Director.h"

using eng::Vec2;

namespace {

constexpr Vec2 kToolRest{72.f, 617.74677f};
constexpr Vec2 kGhost{470.f, 499.4365f};
// The carried knife hangs 60 left of and 60 above the finger.
constexpr Vec2 kOnGhost = kGhost + Vec2{60.f, -60.f};
// Whole points on the knife, so that stroke deltas come out exact.
constexpr Vec2 kGrip{470.f, 500.f};

class BunCuttingTest : public burgertest::BurgerTest {
protected:
    BunCuttingScene& open() {
        bun_ = &start<BunCuttingScene>(BunCuttingScene::scene());
        wait(1.4f);  // the knife has slid in
        return *bun_;
    }
    // The knife carried onto the bun and landed; the sawing knife held.
    BunCuttingScene& holdingTheSaw() {
        open();
        dragTo(kToolRest, kOnGhost, 5);
        up(kOnGhost);
        wait(0.6f);
        down(kGrip);
        current_ = kGrip;
        events_.clear();
        return *bun_;
    }
    void moveBy(float dy) { moveTo(current_ = current_ + Vec2{0.f, dy}); }
    float knifeX() const { return bun_->cuttingKnife().getPositionX(); }

    BunCuttingScene* bun_ = nullptr;
    Vec2 current_ = kGrip;
};

TEST_F(BunCuttingTest, TheLineStartsHere) {
    auto& bun = open();
    EXPECT_EQ(events_.count("host", "SendAnalyticsInfo BurgerMakingActivity_Start"), 1);
    EXPECT_EQ(bun.toolKnife().getPosition(), kToolRest);
    EXPECT_EQ(bun.cuttingKnife().getOpacity(), 0);
}

TEST_F(BunCuttingTest, AKnifeLetGoShortOfTheBunGoesBackAndTheGhostGoes) {
    auto& bun = open();
    dragTo(kToolRest, {250.f, 500.f}, 5);
    EXPECT_EQ(bun.cuttingKnife().getOpacity(), 125) << "the ghost shows where it belongs";
    up({250.f, 500.f});
    EXPECT_EQ(bun.cuttingKnife().getOpacity(), 0);
    wait(0.4f);
    EXPECT_EQ(bun.toolKnife().getPosition(), kToolRest);
    EXPECT_FALSE(bun.isKnifePlaced());
}

TEST_F(BunCuttingTest, TheSawingKnifeAnswersOnlyOnceTheCarriedOneHasLanded) {
    auto& bun = open();
    dragTo(kToolRest, kOnGhost, 5);
    up(kOnGhost);
    // Still jumping: not yet placed.
    down(kGhost);
    EXPECT_NE(bun.cuttingKnife().getTag(), 1);
    up(kGhost);
    wait(0.6f);
    EXPECT_FALSE(bun.toolKnife().isVisible());
    EXPECT_EQ(bun.cuttingKnife().getOpacity(), 255);
    down(kGhost);
    EXPECT_EQ(bun.cuttingKnife().getTag(), 1);
}

TEST_F(BunCuttingTest, OnlyChangedVerticalStrokesPushTheKnife) {
    struct Case {
        const char* what;
        std::vector<float> strokes;
        float pushed;  // in x, to the left
    };
    const Case cases[] = {
        // A counted stroke of 30 pushes the knife by 30 / 30 = 1.
        {"sideways only", {0.f, 0.f, 0.f}, 0.f},
        {"30 down", {-30.f}, 1.f},
        {"30 down twice: -30 is not the length 30, both count", {-30.f, -30.f}, 2.f},
        {"30 up twice: the second equals the length", {30.f, 30.f}, 1.f},
        {"up, down, up, down: the second up repeats", {30.f, -30.f, 30.f, -30.f}, 3.f},
        {"a longer stroke pushes further", {-90.f}, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        holdingTheSaw();
        const float before = knifeX();
        for (float dy : c.strokes) moveBy(dy);
        EXPECT_NEAR(before - knifeX(), c.pushed, 1e-3f);
        up(current_);
    }
}

TEST_F(BunCuttingTest, TheKnifeFollowsTheFingerUpAndDownWithinItsBand) {
    auto& bun = holdingTheSaw();
    moveBy(300.f);
    EXPECT_FLOAT_EQ(bun.cuttingKnife().getPositionY(), 549.4365f);
    moveBy(-900.f);
    EXPECT_FLOAT_EQ(bun.cuttingKnife().getPositionY(), 449.4365f);
}

TEST_F(BunCuttingTest, ALongStrokeCutsThroughAtOnce) {
    auto& bun = holdingTheSaw();
    const float topY = bun.bunTop().getPositionY();
    // A thirtieth of 10500 is 350: from 470 past 131 in one event.
    moveBy(-10500.f);
    EXPECT_LE(knifeX(), 131.f);
    EXPECT_FALSE(bun.isCuttingOpen());
    EXPECT_FALSE(bun.isKnifePlaced());
    EXPECT_FALSE(bun.crumbs().isActive());
    wait(0.6f);
    EXPECT_NEAR(bun.bunTop().getPositionY(), topY + 30.f, 0.01f);
    EXPECT_FLOAT_EQ(bun.cuttingKnife().getPositionX(), -bun.cuttingKnife().getContentSize().width);
    EXPECT_TRUE(bun.frame().nextButton()->isVisible());
    EXPECT_EQ(events_.count("sound", "sounds/tool_comes in-1.mp3"), 1);
    // Later strokes move the knife up and down only.
    up(current_);
    down(kGrip);
    current_ = kGrip;
    moveBy(-20.f);
    EXPECT_FLOAT_EQ(bun.cuttingKnife().getPositionX(), -bun.cuttingKnife().getContentSize().width);
}

TEST_F(BunCuttingTest, CrumbsFlyOnlyWhileTheStrokesAreBrisk) {
    auto& bun = holdingTheSaw();
    moveBy(-10.f);
    frames(1);
    EXPECT_TRUE(bun.crumbs().isVisible());
    // Holding still keeps the last stroke: the crumbs keep flying.
    frames(10);
    EXPECT_TRUE(bun.crumbs().isVisible());
    up(current_);
    EXPECT_FALSE(bun.crumbs().isVisible());
    down(current_);
    moveBy(2.f);
    frames(1);
    EXPECT_FALSE(bun.crumbs().isVisible()) << "a stroke below 3 points";
}

TEST_F(BunCuttingTest, NextLeadsToTheStoveAtOnce) {
    auto& bun = holdingTheSaw();
    moveBy(-10500.f);
    up(current_);
    wait(0.3f);
    tap(bun.frame().nextButton()->getPosition());
    frames(1);
    EXPECT_EQ(runningSceneName(), "PattyFryingScene");
}

}  // namespace
