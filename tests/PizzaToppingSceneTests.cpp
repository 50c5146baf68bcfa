// The toppings scene: the pots as switches, placing in the same touch, redo,
// baking the pieces in when moving on, and quitting without the pizza.

#include <gtest/gtest.h>

#include <vector>

#include "PizzaSceneTestKit.h"
#include "pizza/Pizza.h"
#include "pizza/PizzaCookingScene.h"
#include "pizza/PizzaToppingScene.h"

using namespace pizzatest;
using Pot = PizzaToppingScene::Pot;

namespace {

// Checks the toppings scene by tapping pots, pizza, redo and next, then reading the model: its
// four mode flags, the tags of the placed pieces and the topping canvas. A pot tap sets the mode,
// a tap on the pizza adds a piece to the list, redo takes from the end of that list, and next
// draws the pieces into the canvas before the oven scene takes over the same Pizza.
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kButtonSound = "sounds/btnsound.mp3";
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kGrey{166, 166, 166};
constexpr Vec2 kNextAt{573.99927f, 156.82153f};

class PizzaToppingSceneTest : public PizzaTest {
protected:
    PizzaToppingScene& startScene() { return start<PizzaToppingScene>(PizzaToppingScene::scene()); }
    void tapPot(const PizzaToppingScene& s, Pot pot) { tap(s.pot(pot)->getPosition()); }
    // Placed toppings by tag, in order of placement.
    static std::vector<int> placedTags() {
        // The tags seen below are 2 for mushroom, 3 for olives and 4 for pepperoni. The order
        // matters, as redo is checked against the end of this list.
        std::vector<int> tags;
        for (const auto& t : Pizza::getinstance()->getPlacedToppings()) tags.push_back(t->getTag());
        return tags;
    }
};

TEST_F(PizzaToppingSceneTest, EachPotSwitchesItsToppingAndEveryOtherOff) {
    PizzaToppingScene& s = startScene();
    Pizza& pizza = *Pizza::getinstance();
    struct Step {
        Pot tapped;
        // oliveMode, mushroomMode, pepperoniMode, bellPepperMode after the tap
        std::vector<bool> modes;
    };
    const Step steps[] = {
        {Pot::Olives, {true, false, false, false}},
        {Pot::Mushroom, {false, true, false, false}},
        {Pot::Mushroom, {false, false, false, false}},  // a second tap: off, pot stays grey
        {Pot::Pepperoni, {false, false, true, false}},
        {Pot::BellPepper, {false, false, false, true}},
    };
    for (Pot p : {Pot::Olives, Pot::Mushroom, Pot::Pepperoni, Pot::BellPepper})
        EXPECT_EQ(s.pot(p)->getColor(), kWhite);
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("tap " + std::to_string(++n));
        tapPot(s, step.tapped);
        EXPECT_EQ((std::vector<bool>{pizza.oliveMode, pizza.mushroomMode, pizza.pepperoniMode,
                                     pizza.bellPepperMode}),
                  step.modes);
        // Grey follows the last tap and not the mode: after the second mushroom tap all four flags
        // are false, yet that pot is still grey.
        for (Pot p : {Pot::Olives, Pot::Mushroom, Pot::Pepperoni, Pot::BellPepper})
            EXPECT_EQ(s.pot(p)->getColor(), p == step.tapped ? kGrey : kWhite);
        EXPECT_EQ(events_.count("sound", kPickSound), n);
    }
    EXPECT_TRUE(placedTags().empty());
}

TEST_F(PizzaToppingSceneTest, ThePizzaTakesOnePieceOfTheChosenToppingPerTap) {
    PizzaToppingScene& s = startScene();
    tap({320.f, 480.f});
    EXPECT_TRUE(placedTags().empty());

    tapPot(s, Pot::Pepperoni);
    tap({320.f, 480.f});
    tap({420.f, 560.f});
    tap({40.f, 480.f});  // on the board, outside the pizza area
    // Three taps give two pieces, since the one at x 40 misses the pizza area.
    EXPECT_EQ(placedTags(), (std::vector<int>{4, 4}));
}

TEST_F(PizzaToppingSceneTest, ChoosingOnAPotOverThePizzaPlacesAPieceInTheSameTouch) {
    PizzaToppingScene& s = startScene();
    // The olives pot's lower left corner lies over the pizza area.
    const Vec2 both{500.f, 685.f};
    ASSERT_TRUE(s.pot(Pot::Olives)->boundingBox().containsPoint(both));
    // One touch does both jobs, so the olive mode must already be on when the pizza handles it;
    // the piece lands exactly at the touch point.
    tap(both);
    EXPECT_TRUE(Pizza::getinstance()->oliveMode);
    ASSERT_EQ(placedTags(), (std::vector<int>{3}));
    const auto& olive = Pizza::getinstance()->getPlacedToppings().front();
    EXPECT_EQ(olive->getPosition().x, both.x);
    EXPECT_EQ(olive->getPosition().y, both.y);
}

TEST_F(PizzaToppingSceneTest, RedoTakesBackTheLastPieceFirstAndSaysWhenNoneIsLeft) {
    PizzaToppingScene& s = startScene();
    const Vec2 redo = s.redoButton()->getPosition();
    // The button's picture is 100 by 100, so half of it plus a margin of 15 puts its centre at
    // (575, 895).
    EXPECT_EQ(redo.x, 640.f - 50.f - 15.f);
    EXPECT_EQ(redo.y, 960.f - 50.f - 15.f);
    tap(redo);
    EXPECT_EQ(events_.count("log", "no topping on the pizza to remove....."), 1);
    EXPECT_EQ(events_.count("sound", kButtonSound), 1);

    const std::pair<Pot, Vec2> placing[] = {{Pot::Pepperoni, {250.f, 450.f}},
                                            {Pot::Mushroom, {330.f, 450.f}},
                                            {Pot::Olives, {410.f, 450.f}}};
    for (const auto& [pot, at] : placing) {
        tapPot(s, pot);
        tap(at);
    }
    ASSERT_EQ(placedTags(), (std::vector<int>{4, 2, 3}));
    tap(redo);
    EXPECT_EQ(placedTags(), (std::vector<int>{4, 2}));
    tap(redo);
    EXPECT_EQ(placedTags(), (std::vector<int>{4}));
    tap(redo);
    EXPECT_TRUE(placedTags().empty());
    tap(redo);
    EXPECT_EQ(events_.count("log", "no topping on the pizza to remove....."), 2);
    // Five redo taps sounded the button: one before placing, three that removed a piece and one on
    // the emptied pizza. Only the first and last logged the message.
    EXPECT_EQ(events_.count("sound", kButtonSound), 5);
}

TEST_F(PizzaToppingSceneTest, NextBakesThePiecesInAndOpensTheOven) {
    PizzaToppingScene& s = startScene();
    tapPot(s, Pot::Pepperoni);
    // The random value is fixed before the tap that places the piece, so the piece comes out the
    // same on each run.
    forceRandom({0.f});
    tap({320.f, 480.f});
    Pizza& pizza = *Pizza::getinstance();
    ASSERT_EQ(pizza.getPlacedToppings().size(), 1u);
    ASSERT_EQ(canvasPixel(*pizza.getToppingCanvas(), {320.f, 480.f}).a, 0);

    tap(kNextAt);
    EXPECT_EQ(runningSceneName(), "PizzaCookingScene");
    // The baked piece stays in the list but is hidden, so it is not drawn a second time over its
    // own picture in the canvas.
    EXPECT_FALSE(pizza.getPlacedToppings().front()->isVisible());
    EXPECT_TRUE(near(canvasPixel(*pizza.getToppingCanvas(), {320.f, 480.f}), kPepperoniColour));
    // On the oven's tray now, the same model.
    auto* oven = layerOf<PizzaCookingScene>(*eng::Director::getInstance().getRunningScene());
    ASSERT_NE(oven, nullptr);
    EXPECT_EQ(pizza.getParent(), oven->tray());
    EXPECT_EQ(Pizza::getinstance(), &pizza);
}

TEST_F(PizzaToppingSceneTest, QuittingDestroysThePizza) {
    PizzaToppingScene& s = startScene();
    tapPot(s, Pot::Olives);
    tap({320.f, 480.f});
    quitThroughYes(s.frame());
    wait(1.2f);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_FALSE(Pizza::exists());
    // A count of one shows that leaving destroys the pizza a single time; the fixture's own
    // clearing comes before events_ starts to listen.
    EXPECT_EQ(events_.count("log", "*** destroying pizza instance ****"), 1);
}

}  // namespace
