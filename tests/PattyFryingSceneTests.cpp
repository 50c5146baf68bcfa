// The patty on the stove: the knob once, the pan, the oil (not while it
// fades), the raw patty in, the flip only on a tap inside the window, the
// take-out on the second side, the burn that brings a fresh patty, and the
// cooked patty dropped on the plate.

#include <gtest/gtest.h>

#include "BurgerTestKit.h"
#include "app/MenuScene.h"
#include "burger/PattyFryingScene.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using eng::Vec2;

namespace {

constexpr Vec2 kKnob{158.f, 309.7f};
constexpr Vec2 kPanTool{170.f, 755.49304f};
constexpr Vec2 kBottle{100.f, 755.49304f};
constexpr Vec2 kPlateCentre{157.f, 767.3241f};
constexpr const char* kSizzle = "sounds/Frying Sound.mp3";

class PattyFryingTest : public burgertest::BurgerTest {
protected:
    PattyFryingScene& open() {
        stove_ = &start<PattyFryingScene>(PattyFryingScene::scene());
        return *stove_;
    }
    Vec2 panOnScreen() const {
        return stove_->stove().convertToWorldSpace(stove_->stovePan().getPosition());
    }
    Vec2 pattyOnScreen() const {
        return stove_->stovePan().convertToWorldSpace(stove_->panPatty().getPosition());
    }
    // Knob, pan and oil: the plate with the raw patty is in.
    PattyFryingScene& oiled() {
        open();
        tap(kKnob);
        wait(2.f);
        dragTo(kPanTool, panOnScreen() + Vec2{60.f, -80.f}, 5);
        up(panOnScreen() + Vec2{60.f, -80.f});
        wait(1.7f);
        dragTo(kBottle, panOnScreen() + Vec2{60.f, -60.f}, 5);
        up(panOnScreen() + Vec2{60.f, -60.f});
        wait(4.f);
        return *stove_;
    }
    // The raw patty carried into the pan: the first side fries.
    PattyFryingScene& frying() {
        oiled();
        dragTo(kPlateCentre, pattyOnScreen() + Vec2{60.f, -60.f}, 5);
        up(pattyOnScreen() + Vec2{60.f, -60.f});
        wait(0.4f);
        events_.clear();
        return *stove_;
    }
    float markerX() const { return stove_->indicator().getPositionX(); }
    // Waits until the marker is inside the window (x 347 to 446).
    void untilInWindow() {
        while (markerX() <= 360.f) frames(1);
    }

    PattyFryingScene* stove_ = nullptr;
};

TEST_F(PattyFryingTest, TheKnobLightsTheStoveOnce) {
    auto& stove = open();
    tap(kKnob);
    EXPECT_FALSE(stove.isStoveOff());
    EXPECT_FALSE(stove.knobHand().isVisible());
    tap(kKnob);
    EXPECT_EQ(events_.count("sound", "sounds/btnsound.mp3"), 1);
    wait(2.f);
    EXPECT_EQ(stove.panTool().getPosition(), kPanTool);
    EXPECT_EQ(events_.count("sound", "sounds/tool_comes in-1.mp3"), 1);
}

TEST_F(PattyFryingTest, TheBottleCannotBeTakenWhileItFades) {
    auto& stove = open();
    tap(kKnob);
    wait(2.f);
    dragTo(kPanTool, panOnScreen() + Vec2{60.f, -80.f}, 5);
    up(panOnScreen() + Vec2{60.f, -80.f});
    wait(1.7f);
    dragTo(kBottle, panOnScreen() + Vec2{60.f, -60.f}, 5);
    up(panOnScreen() + Vec2{60.f, -60.f});
    EXPECT_EQ(events_.count("sound", "sounds/pouring_sound.mp3"), 1);
    wait(1.6f);  // poured; fading
    const uint8_t opacity = stove.oilBottle().getOpacity();
    ASSERT_GT(opacity, 0);
    ASSERT_LT(opacity, 255);
    down(stove.oilBottle().getPosition());
    EXPECT_NE(stove.oilBottle().getTag(), 1);
    up(stove.oilBottle().getPosition());
    wait(2.5f);
    EXPECT_EQ(stove.oilInPan().getOpacity(), 255);
    EXPECT_EQ(stove.plate().getPosition(), kPlateCentre);
}

TEST_F(PattyFryingTest, TwoTapsInTheWindowOnTheFirstSideTurnThePattyAndDoNotTakeItOut) {
    auto& stove = frying();
    untilInWindow();
    tap({600.f, 600.f});   // off the patty: arms the flip
    tap(pattyOnScreen());  // on it: turns it, not out half done
    EXPECT_FALSE(stove.isSecondSideDone());
    EXPECT_FALSE(stove.cookedPlatePatty().isVisible());
    wait(0.45f);
    EXPECT_LT(markerX(), 160.f) << "the second side fries";
    untilInWindow();
    down(pattyOnScreen());
    EXPECT_TRUE(stove.isSecondSideDone());
    EXPECT_TRUE(stove.cookedPlatePatty().isVisible());
}

TEST_F(PattyFryingTest, ThePattyFliesOnlyOnATapInsideTheWindow) {
    auto& stove = frying();
    EXPECT_TRUE(stove.panPatty().isVisible());
    EXPECT_TRUE(stove.cookingBar().isVisible());
    // Too early: no flip, and the window is not armed.
    tap(pattyOnScreen());
    EXPECT_FALSE(stove.isFlipArmed());
    EXPECT_EQ(stove.zoneTaps(), 0);
    EXPECT_FLOAT_EQ(stove.panPatty().getRotation(), 0.f);
    untilInWindow();
    tap(pattyOnScreen());
    EXPECT_FALSE(stove.isFlipArmed()) << "used by the flip";
    EXPECT_EQ(stove.zoneTaps(), 1);
    EXPECT_EQ(events_.count("sound-stop-all", ""), 1);
    wait(0.45f);
    EXPECT_FLOAT_EQ(stove.panPatty().getRotation(), 0.f);
    // The second side: the marker starts again.
    EXPECT_LT(markerX(), 160.f);
    EXPECT_EQ(events_.count("sound-loop", kSizzle), 1);
}

TEST_F(PattyFryingTest, ATapInTheWindowSilencesTheSizzleEvenOffThePatty) {
    auto& stove = frying();
    untilInWindow();
    tap({600.f, 600.f});
    EXPECT_EQ(events_.count("sound-stop-all", ""), 1);
    EXPECT_TRUE(stove.isFlipArmed());
    // A later tap outside the window disarms it.
    wait(2.5f);
    ASSERT_GE(markerX(), 446.f);
    tap({600.f, 600.f});
    EXPECT_FALSE(stove.isFlipArmed());
}

TEST_F(PattyFryingTest, ABurnBringsAFreshPattyAndTheWindowCountsFromScratch) {
    auto& stove = frying();
    untilInWindow();
    tap(pattyOnScreen());  // turned
    wait(0.45f);
    untilInWindow();
    tap({600.f, 600.f});  // in the window but off the patty: done, yet not taken
    ASSERT_TRUE(stove.isSecondSideDone());
    wait(8.f);  // burnt at 8 s, greyed for 2 s, restarted
    EXPECT_EQ(events_.count("sound", "sounds/bird-crash.mp3"), 1);
    EXPECT_EQ(stove.zoneTaps(), 0);
    EXPECT_FALSE(stove.isSecondSideDone()) << "a fresh patty is not done";
    EXPECT_FALSE(stove.isFlipArmed());
    EXPECT_FALSE(stove.panPatty().isVisible());
    EXPECT_FALSE(stove.cookingBar().isVisible());
    EXPECT_TRUE(stove.rawPlatePatty().isVisible());
    EXPECT_EQ(stove.cookedOverlay().getOpacity(), 0);
    wait(0.4f);
    EXPECT_EQ(stove.plate().getPosition(), kPlateCentre);
    // The fresh patty cannot be served raw: a tap on the pan takes nothing.
    dragTo(kPlateCentre, pattyOnScreen() + Vec2{60.f, -60.f}, 5);
    up(pattyOnScreen() + Vec2{60.f, -60.f});
    wait(0.4f);
    tap(pattyOnScreen());
    EXPECT_FALSE(stove.cookedPlatePatty().isVisible());
}

TEST_F(PattyFryingTest, TheCookedPattyGoesOntoThePlateAndStaysWhereDroppedOtherwise) {
    auto& stove = frying();
    untilInWindow();
    tap(pattyOnScreen());  // flip
    wait(0.45f);
    untilInWindow();
    down(pattyOnScreen());  // take it out
    EXPECT_TRUE(stove.cookedPlatePatty().isVisible());
    EXPECT_FALSE(stove.cookingBar().isVisible());
    EXPECT_EQ(stove.cookedPlatePatty().getTag(), 1);
    // Dropped away from the plate: it stays there, and can be taken again.
    const Vec2 away{450.f, 300.f};
    moveTo(away);
    up(away);
    const Vec2 dropped = stove.cookedPlatePatty().getPosition();
    wait(0.5f);
    EXPECT_EQ(stove.cookedPlatePatty().getPosition(), dropped);
    const Vec2 grip = stove.plate().convertToWorldSpace(stove.cookedPlatePatty().getPosition());
    dragTo(grip, kPlateCentre + Vec2{60.f, -60.f}, 5);
    up(kPlateCentre + Vec2{60.f, -60.f});
    wait(0.4f);
    EXPECT_TRUE(stove.frame().nextButton()->isVisible());
    wait(1.5f);
    EXPECT_EQ(stove.plate().getPositionX(), -157.f) << "carried off";
}

// Yes while the patty is on the move (its drop into the pan, its flip), by a
// tap on yes or a finger slid onto it: the loops end as the scene is left,
// and the move ending during the slide starts no frying over the menu.
TEST_F(PattyFryingTest, QuittingWhileThePattyMovesLeavesTheMenuSilent) {
    enum class Moment { Drop, Flip };
    struct Case {
        const char* how;
        Moment moment;
        bool slideOntoYes;
    };
    const Case cases[] = {
        {"tap on yes during the drop", Moment::Drop, false},
        {"slide onto yes during the drop", Moment::Drop, true},
        {"tap on yes during the flip", Moment::Flip, false},
        {"slide onto yes during the flip", Moment::Flip, true},
    };
    auto& audio = eng::AudioEngine::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.moment == Moment::Drop) {
            oiled();
            dragTo(kPlateCentre, pattyOnScreen() + Vec2{60.f, -60.f}, 5);
            up(pattyOnScreen() + Vec2{60.f, -60.f});  // the 0.3 s drop begins
            back();
            wait(0.1f);
        } else {
            frying();
            ASSERT_FALSE(audio.liveLoops().empty());
            untilInWindow();
            tap(pattyOnScreen());  // the 0.4 s flip begins
            ASSERT_EQ(stove_->zoneTaps(), 1);
            // The open panel covers the pan: it opens once the flip is under way.
            back();
            wait(0.2f);
        }
        const auto& frame = stove_->frame();
        const Vec2 yes = frame.quitPanel()->convertToWorldSpace(frame.yesButton()->getPosition());
        events_.clear();
        down(c.slideOntoYes ? yes + Vec2{0.f, 120.f} : yes);
        if (c.slideOntoYes) moveTo(yes);
        up(yes);
        EXPECT_TRUE(audio.liveLoops().empty());
        wait(2.f);
        EXPECT_NE(runningLayer<MenuScene>(), nullptr);
        EXPECT_TRUE(audio.liveLoops().empty());
        EXPECT_EQ(events_.countKind("sound-loop"), 0);
        EXPECT_EQ(events_.count("sound", "sounds/tool_comes in-1.mp3"), 0);
    }
}

}  // namespace
