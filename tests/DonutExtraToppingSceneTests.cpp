// The decoration panel: each decoration jumps onto the donut and replaces the
// one before; the first landing completes the scene.

#include <gtest/gtest.h>

#include "DonutLineTestKit.h"
#include "donut/DonutExtraToppingScene.h"
#include "engine/ParticleSystem.h"

using eng::Vec2;

namespace {

constexpr const char* kLandedSound = "sounds/task complete task.mp3";
// The length of a decoration's flight from its icon to the donut. The tests wait 0.05 s longer
// than this, so that the landing has passed whichever frame it falls on.
constexpr float kFlight = 0.7f;

// Both selections are static members that outlive the scene, so the base fixture sets them to 1
// before and after each test. scene_ does not own the panel: it is good only while that scene
// runs, and startPanel() points it at the new one.
class DonutExtraToppingSceneTest : public donuttest::DonutSceneTest {
protected:
    DonutExtraToppingScene& startPanel() {
        scene_ = &start<DonutExtraToppingScene>(DonutExtraToppingScene::scene());
        return *scene_;
    }
    DonutExtraToppingScene& panel() { return *scene_; }
    // Tags count from 1 and icons from 0, so tapIcon(3) touches icon(2).
    void tapIcon(int tag) { tap(worldOf(panel().icon(tag - 1))); }
    // A completion can play a different one of three sounds, so their counts are added up: the sum
    // is the number of completions whichever was played.
    int completions() const {
        int n = 0;
        for (const char* s : {"sounds/Activity Complete_1.mp3", "sounds/Activity Complete_2.mp3",
                              "sounds/Activity Complete_3.mp3"})
            n += events.count("sound", s);
        return n;
    }

    DonutExtraToppingScene* scene_ = nullptr;
};

TEST_F(DonutExtraToppingSceneTest, TheGlazeIsTheOneTheMachineMade) {
    // Values 1 to 4 have a glaze of their own; 0 and 7 lie outside that range and fall back to the
    // kiwi of 1.
    const std::pair<int, const char*> cases[] = {
        {1, "donutdoughmakingscene/donuttopping/donut topping_kiwi.png"},
        {2, "donutdoughmakingscene/donuttopping/donut topping_strawberry.png"},
        {3, "donutdoughmakingscene/donuttopping/donut topping_grapes.png"},
        {4, "donutdoughmakingscene/donuttopping/donut topping_watermelon.png"},
        {0, "donutdoughmakingscene/donuttopping/donut topping_kiwi.png"},
        {7, "donutdoughmakingscene/donuttopping/donut topping_kiwi.png"},
    };
    for (const auto& [topping, picture] : cases) {
        SCOPED_TRACE(topping);
        DonutExtraToppingScene::toppingSelected = topping;
        startPanel();
        EXPECT_EQ(panel().glaze().getPicture(), picture);
        EXPECT_FALSE(panel().decorationOnDonut().isVisible());
    }
}

TEST_F(DonutExtraToppingSceneTest, ADecorationJumpsOntoTheDonutAndTheFirstLandingCompletes) {
    startPanel();
    EXPECT_TRUE(panel().frame().hand()->isVisible());
    tapIcon(3);
    EXPECT_EQ(DonutExtraToppingScene::decorationSelected, 3);
    EXPECT_TRUE(panel().flyingDecoration().isVisible());
    wait(kFlight + 0.05f);
    EXPECT_FALSE(panel().flyingDecoration().isVisible());
    EXPECT_TRUE(panel().decorationOnDonut().isVisible());
    EXPECT_EQ(panel().decorationOnDonut().getPicture(),
              DonutExtraToppingScene::decorationPicture(3));
    EXPECT_TRUE(panel().sparkle().isActive());
    EXPECT_FALSE(panel().frame().hand()->isVisible());
    EXPECT_EQ(events.count("sound", kLandedSound), 1);
    // At 0.75 s after the tap the decoration has landed, but the completion is still to come; it
    // falls within the next second.
    EXPECT_EQ(completions(), 0);
    wait(1.f);
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(panel().frame().nextButton()->isVisible());

    // Later ones replace it; the scene does not complete again.
    tapIcon(5);
    // The flight and 1.1 s more, long enough for a second completion to have been heard.
    wait(kFlight + 1.1f);
    EXPECT_EQ(panel().decorationOnDonut().getPicture(),
              DonutExtraToppingScene::decorationPicture(5));
    EXPECT_EQ(DonutExtraToppingScene::decorationSelected, 5);
    EXPECT_EQ(completions(), 1);
}

TEST_F(DonutExtraToppingSceneTest, ASecondIconMidFlightStartsTheFlightOverWithItsDecoration) {
    startPanel();
    tapIcon(1);
    wait(0.4f);
    tapIcon(4);
    EXPECT_EQ(DonutExtraToppingScene::decorationSelected, 4);
    EXPECT_EQ(panel().flyingDecoration().getPicture(),
              DonutExtraToppingScene::decorationPicture(4));
    // Back at the new icon, small again.
    EXPECT_LT(panel().flyingDecoration().getScale(), 0.45f);
    // About 0.8 s after the first tap, past its 0.7 s, but only 0.4 s into the second flight.
    wait(0.4f);
    // The first flight would have landed by now; this one has not.
    EXPECT_FALSE(panel().decorationOnDonut().isVisible());
    wait(0.35f);
    EXPECT_EQ(panel().decorationOnDonut().getPicture(),
              DonutExtraToppingScene::decorationPicture(4));
    EXPECT_EQ(events.count("sound", kLandedSound), 1);
}

TEST_F(DonutExtraToppingSceneTest, TwoLandingsBeforeTheNextButtonBothComplete) {
    startPanel();
    tapIcon(2);
    wait(kFlight + 0.05f);
    tapIcon(1);
    wait(kFlight + 0.05f);
    wait(1.f);
    // The second landing came before the first one's completion was due, so each brings its own.
    // Once a completion has happened, a further landing adds none.
    EXPECT_EQ(completions(), 2);
}

TEST_F(DonutExtraToppingSceneTest, TapsBesideTheIconsChooseNothing) {
    startPanel();
    for (Vec2 p : {Vec2{320.f, 300.f}, worldOf(panel().panel()) + Vec2{0.f, 75.f}}) tap(p);
    wait(1.f);
    EXPECT_FALSE(panel().flyingDecoration().isVisible());
    EXPECT_FALSE(panel().decorationOnDonut().isVisible());
    // A tap on the first icon would store 1 as well, so this value alone would not tell; the
    // hidden flight and the silent pick sound do.
    EXPECT_EQ(DonutExtraToppingScene::decorationSelected, 1);
    EXPECT_EQ(events.count("sound", "sounds/birthday_candle pick up.mp3"), 0);
}

}  // namespace
