// The sauce scene: the cheese pot as a switch, the spoon painting while held,
// moving on with a trimmed pizza and quitting without one.

#include <gtest/gtest.h>

#include <cmath>

#include "PizzaSceneTestKit.h"
#include "engine/Director.h"
#include "pizza/Pizza.h"
#include "pizza/PizzaSauceScene.h"

using namespace pizzatest;

namespace {

// Drives the sauce scene with touches at design coordinates and checks what follows in three
// places: the scene's pot and spoon nodes, the shared Pizza model with its canvases, and the
// sounds and log lines in events_. Each test starts the scene first and then reaches the model
// through Pizza::getinstance(). The fixture destroys the pizza before and after each test, so no
// cheese or mode carries over.
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kSpreadSound = "sounds/Rolling Pin_on Dough.mp3";
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kGrey{166, 166, 166};
constexpr Vec2 kCheesePotAt{533.f, 776.6198f};
constexpr Vec2 kOnPizza{320.f, 480.f};
constexpr Vec2 kNextAt{573.99927f, 156.82153f};

class PizzaSauceSceneTest : public PizzaTest {
protected:
    PizzaSauceScene& startScene() { return start<PizzaSauceScene>(PizzaSauceScene::scene()); }
    // The spoon's position is relative to its pot, so it goes through the pot's space to give a
    // point that can be touched.
    static Vec2 spoonInPotAt(const PizzaSauceScene& s) {
        return s.saucePot()->convertToWorldSpace(s.spoonInPot()->getPosition());
    }
    static size_t cheesePieces() { return Pizza::getinstance()->getCheesePieces().size(); }
};

TEST_F(PizzaSauceSceneTest, TheCheesePotSwitchesCheeseOnAndOffAndStaysGrey) {
    PizzaSauceScene& s = startScene();
    Pizza& pizza = *Pizza::getinstance();
    ASSERT_EQ(pizza.getParent(), &s);
    EXPECT_EQ(s.cheesePot()->getColor(), kWhite);

    tap(kCheesePotAt);
    EXPECT_TRUE(pizza.cheeseMode);
    EXPECT_EQ(s.cheesePot()->getColor(), kGrey);
    EXPECT_EQ(s.saucePot()->getColor(), kWhite);
    EXPECT_EQ(events_.count("sound", kPickSound), 1);
    tap(kOnPizza);
    EXPECT_EQ(cheesePieces(), 1u);

    // Grey marks the pot tapped last, not the mode: the second tap turns cheese off and leaves the
    // colour, and the count below stays at 1.
    tap(kCheesePotAt);
    EXPECT_FALSE(pizza.cheeseMode);
    EXPECT_EQ(s.cheesePot()->getColor(), kGrey);
    EXPECT_EQ(s.saucePot()->getColor(), kWhite);
    tap(kOnPizza);
    EXPECT_EQ(cheesePieces(), 1u);
}

TEST_F(PizzaSauceSceneTest, TheSpoonPaintsWhileHeldAndGoesBackToThePotOnRelease) {
    PizzaSauceScene& s = startScene();
    Pizza& pizza = *Pizza::getinstance();
    // Cheese goes on first, otherwise the check that lifting the spoon turns it off would pass on
    // its own. Clearing the events then drops this tap's pick sound from the list compared below.
    tap(kCheesePotAt);
    ASSERT_TRUE(pizza.cheeseMode);
    events_.clear();

    const Vec2 spoonAt = spoonInPotAt(s);
    down(spoonAt);
    EXPECT_FALSE(s.spoonInPot()->isVisible());
    EXPECT_TRUE(s.heldSpoon()->isVisible());
    EXPECT_EQ(s.heldSpoon()->getTag(), 1);
    EXPECT_FALSE(pizza.cheeseMode);
    EXPECT_EQ(s.saucePot()->getColor(), kGrey);
    EXPECT_EQ(s.cheesePot()->getColor(), kWhite);
    EXPECT_EQ(events_.sounds(), (std::vector<std::string>{kPickSound, kSpreadSound}));
    EXPECT_EQ(events_.count("sound-loop", kSpreadSound), 1);
    wait(0.25f);
    EXPECT_FLOAT_EQ(s.heldSpoon()->getScale(), 1.f);

    // Across the pizza: the spoon rides 60 up-left of the finger, the sauce
    // lands 110 up-left of it.
    moveTo({300.f, 400.f});
    moveTo({420.f, 400.f});
    EXPECT_EQ(s.heldSpoon()->getPosition().x, 360.f);
    EXPECT_EQ(s.heldSpoon()->getPosition().y, 460.f);
    eng::Canvas& cover = *pizza.getSauceCoverCanvas();
    // The finger went from x 300 to 420, so the sauce ran from (190, 510) to (310, 510). Alpha 0
    // at x 250 shows the cover cleared between the two touch points as well; the midpoint of the
    // finger's own path, (360, 400), keeps its cover.
    EXPECT_EQ(canvasPixel(cover, {250.f, 510.f}).a, 0);
    EXPECT_EQ(canvasPixel(cover, {360.f, 400.f}).a, 255);

    up({420.f, 400.f});
    EXPECT_EQ(s.heldSpoon()->getTag(), 0);
    EXPECT_FALSE(s.heldSpoon()->isVisible());
    EXPECT_TRUE(s.spoonInPot()->isVisible());
    EXPECT_EQ(events_.countKind("sound-stop-all"), 1);

    // Cheese went off with the spoon: the pizza takes no piece now.
    tap(kOnPizza);
    EXPECT_EQ(cheesePieces(), 0u);
    // Released, the spoon paints no more.
    const auto coverBefore = canvasPixels(cover);
    // A spoon still held would clear the cover from (190, 460) to (340, 460).
    dragTo({300.f, 350.f}, {450.f, 350.f}, 5);
    up({450.f, 350.f});
    EXPECT_EQ(canvasPixels(cover), coverBefore);
}

// A fast display's moves reach the scene one a frame: the sauce still follows
// the whole path, each frame's stroke from the point the last one ended on.
TEST_F(PizzaSauceSceneTest, SauceFollowsTheFingerWhateverTheTouchRate) {
    // Twice round a circle in a second, sampled at `perFrame` events a frame.
    const auto paint = [&](int perFrame) {
        PizzaSauceScene& s = startScene();
        const auto at = [](int i, int per) {
            const float a = float(i) / float(30 * per) * 6.2831853f;
            return kOnPizza + Vec2{std::cos(a) * 90.f, std::sin(a) * 90.f};
        };
        down(spoonInPotAt(s));
        moveTo(at(0, perFrame));
        for (int frame = 1; frame <= 60; ++frame) {
            for (int e = 1; e <= perFrame; ++e)
                eng::Director::getInstance().queueTouchMoved(
                    1, view(at((frame - 1) * perFrame + e, perFrame)));
            frames(1);
        }
        auto px = canvasPixels(*Pizza::getinstance()->getSauceCoverCanvas());
        up(at(0, perFrame));
        Pizza::destroyView();
        return px;
    };
    const auto atSixty = paint(1);
    const auto atTwoForty = paint(4);
    EXPECT_EQ(atTwoForty, atSixty);
    // The circle's points, where the sauce lands (110 up-left of the finger), are all painted.
    for (int i = 0; i < 30; ++i) {
        const float a = float(i) / 30.f * 6.2831853f;
        const Vec2 sauce = kOnPizza + Vec2{std::cos(a) * 90.f - 110.f, std::sin(a) * 90.f + 110.f};
        const size_t w = 640, row = size_t(959 - int(sauce.y)), col = size_t(sauce.x);
        EXPECT_EQ(atTwoForty.at((row * w + col) * 4 + 3), 0) << "not painted at angle " << i * 12;
    }
}

TEST_F(PizzaSauceSceneTest, ATouchOnThePizzaDropsOnePieceOfCheeseHoweverItDrags) {
    startScene();
    tap(kCheesePotAt);
    dragTo(kOnPizza, {420.f, 560.f}, 8);
    up({420.f, 560.f});
    EXPECT_EQ(cheesePieces(), 1u);
}

TEST_F(PizzaSauceSceneTest, NextLeadsOnAtOnceWithThePizzaTrimmedToItsDough) {
    startScene();
    Pizza& pizza = *Pizza::getinstance();
    // Before: the cover holds the board around the dough.
    ASSERT_EQ(canvasPixel(*pizza.getSauceCoverCanvas(), {30.f, 400.f}), kBoardColour);

    tap(kNextAt);
    EXPECT_EQ(pizza.getParent(), nullptr);
    ASSERT_TRUE(Pizza::exists());
    // This point lies outside the dough's ellipse, (30 - 323.6) / 257 squared being about 1.3, so
    // trimming clears it while the centre keeps its colour.
    EXPECT_EQ(canvasPixel(*pizza.getSauceCoverCanvas(), {30.f, 400.f}).a, 0);
    EXPECT_EQ(canvasPixel(*pizza.getSauceCoverCanvas(), kDoughCentre), kDoughColour);
    EXPECT_EQ(runningSceneName(), "FruitsMiniGame");
}

TEST_F(PizzaSauceSceneTest, QuittingDestroysThePizzaSoTheNextOneStartsFresh) {
    PizzaSauceScene& s = startScene();
    tap(kCheesePotAt);
    tap(kOnPizza);
    ASSERT_EQ(cheesePieces(), 1u);

    quitThroughYes(s.frame());
    EXPECT_EQ(Pizza::getinstance()->getParent(), nullptr);
    wait(1.2f);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_FALSE(Pizza::exists());
    EXPECT_EQ(events_.count("log", "*** destroying pizza instance ****"), 1);

    // No fixture set-up runs between the two starts, so the empty pizza here comes from quitting
    // alone.
    startScene();
    EXPECT_EQ(cheesePieces(), 0u);
    EXPECT_FALSE(Pizza::getinstance()->cheeseMode);
}

}  // namespace
