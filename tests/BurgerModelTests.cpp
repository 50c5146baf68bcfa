// The burger model: toppings picked from the scrolling list fly onto the bun
// one at a time (at most ten), done or the tenth puts the lid on, and next
// carries the very same burger to the table, where bites cut the bite mark's
// shape out of its canvas and redo restores it pixel for pixel. Quitting the
// decoration or leaving the table throws the burger away.

#include <gtest/gtest.h>

#include <vector>

#include "BurgerTestKit.h"
#include "burger/Burger.h"
#include "burger/BurgerDecorationScene.h"
#include "burger/BurgerEatingScene.h"
#include "engine/Director.h"

using eng::Vec2;

namespace {

constexpr const char* kBiteSound = "sounds/birthday_cake bite.mp3";
constexpr float kLanding = burgertest::kToppingLanding;
// Inside the bun bottom's box (x 182..456, y 244.8..344.8), below any topping.
constexpr Vec2 kOnBun{319.f, 280.f};

class BurgerModelTest : public burgertest::BurgerDecorationTest {
protected:
    // The toppings on the bun, bottom first (the bun top aside).
    std::vector<std::string> stack() {
        std::vector<std::string> out;
        for (const auto& child : burger().bunBottom().getChildren())
            if (child.get() != &burger().bunTop())
                out.push_back(static_cast<eng::Sprite*>(child.get())->getPicture());
        return out;
    }
    static std::string topping(int n) {
        return "burgermaker/burgerdecorationscene/decorations/" + std::to_string(n) + ".png";
    }
    BurgerEatingScene& toTheTable() {
        tap(burger().doneButton().getPosition());
        wait(1.2f);
        tap(burger().nextButton().getPosition());
        frames(1);
        auto* eating = runningLayer<BurgerEatingScene>();
        EXPECT_NE(eating, nullptr);
        return *eating;
    }
};

TEST_F(BurgerModelTest, AFreshBurgerIsABareBunWithTheListAndTheHint) {
    decorate();
    EXPECT_TRUE(stack().empty());
    EXPECT_EQ(burger().toppingButtons().size(), 9u);
    EXPECT_FALSE(burger().doneButton().isVisible());
    EXPECT_FALSE(burger().nextButton().isVisible());
    EXPECT_TRUE(burger().hintHand().isVisible());
    EXPECT_EQ(burger().getParent(), deco_);
}

TEST_F(BurgerModelTest, ATapFliesTheToppingOntoTheStack) {
    decorate();
    tap(button(3));
    EXPECT_TRUE(burger().flyingTopping().isVisible());
    EXPECT_EQ(burger().flyingTopping().getPicture(), topping(3));
    EXPECT_FALSE(burger().hintHand().isVisible());
    EXPECT_EQ(burger().stackedCount(), 1);
    EXPECT_FALSE(burger().doneButton().isVisible()) << "done waits for the landing";
    wait(kLanding);
    EXPECT_EQ(stack(), (std::vector<std::string>{topping(3)}));
    EXPECT_EQ(burger().bunBottom().getChildren().back()->getPosition(),
              Burger::stackingPosition(0));
    EXPECT_TRUE(burger().doneButton().isVisible());
    EXPECT_EQ(events_.count("sound", "sounds/task complete task.mp3"), 1);
}

TEST_F(BurgerModelTest, ADragOnTheListIsAScrollUnlessItMovesLessThanAThirdOfAButton) {
    struct Case {
        const char* what;
        float dragX;
        bool adds;
    };
    // A button is 260 wide: a third is 86.7 points.
    const Case cases[] = {
        {"a still tap", 0.f, true},  {"50 points", -50.f, true},    {"86 points", -86.f, true},
        {"90 points", -90.f, false}, {"200 points", -200.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Burger::destroyView();
        decorate();
        const Vec2 from = button(3);
        dragTo(from, from + Vec2{c.dragX, 0.f}, 5);
        up(from + Vec2{c.dragX, 0.f});
        EXPECT_NEAR(burger().toppingList().getContentOffset().x, c.dragX, 0.01f);
        EXPECT_EQ(burger().stackedCount(), c.adds ? 1 : 0);
    }
}

TEST_F(BurgerModelTest, TapsWhileAToppingFliesAddNothing) {
    decorate();
    tap(button(1));
    tap(button(2));
    wait(0.3f);
    tap(button(3));
    wait(kLanding);
    EXPECT_EQ(stack(), (std::vector<std::string>{topping(1)}));
}

TEST_F(BurgerModelTest, TheTenthLandingPutsTheLidOnAndTheEleventhTapAddsNothing) {
    decorate();
    for (int i = 0; i < 9; ++i) pick(1 + i % 4);
    EXPECT_TRUE(burger().isDecoratingAllowed());
    tap(button(2));
    wait(kLanding);
    EXPECT_FALSE(burger().isDecoratingAllowed());
    EXPECT_FALSE(burger().doneButton().isVisible());
    tap(button(3));
    wait(kLanding);
    EXPECT_EQ(stack().size(), 10u);
    wait(1.f);
    EXPECT_TRUE(burger().nextButton().isVisible());
    // The lid on the tenth: 17 x 10 - (lid height - topping height) + 106.478851.
    const float lid = burger().bunTop().getContentSize().height;
    const float slice = burger().flyingTopping().getContentSize().height;
    EXPECT_NEAR(burger().bunTop().getPositionY(), 170.f - (lid - slice) + 106.478851f, 0.01f);
}

TEST_F(BurgerModelTest, DoneComesBackNeverOnceTheLidIsOn) {
    decorate();
    pick(1);
    tap(button(2));  // in the air when done is pressed
    tap(burger().doneButton().getPosition());
    EXPECT_FALSE(burger().doneButton().isVisible());
    wait(kLanding);
    EXPECT_EQ(stack().size(), 2u);
    EXPECT_FALSE(burger().doneButton().isVisible());
    wait(1.f);
    EXPECT_TRUE(burger().nextButton().isVisible());
    // The lid and the completion came once.
    int completions = 0;
    for (const auto& s : events_.of("sound"))
        if (s.rfind("sounds/Activity Complete_", 0) == 0) ++completions;
    EXPECT_EQ(completions, 1);
}

TEST_F(BurgerModelTest, NextCarriesTheSameBurgerToTheTable) {
    decorate();
    pick(6);
    pick(2);
    Burger* before = &burger();
    auto& table = toTheTable();
    EXPECT_EQ(table.burger(), before);
    EXPECT_EQ(&burger(), before);
    EXPECT_EQ(burger().getParent(), &table);
    EXPECT_EQ(stack(), (std::vector<std::string>{topping(6), topping(2)}));
    EXPECT_FALSE(burger().bunBottom().isVisible()) << "now a picture in the eating canvas";
    EXPECT_TRUE(burger().tapToEat().isVisible());
}

TEST_F(BurgerModelTest, QuittingTheDecorationOrLeavingTheTableStartsTheNextBurgerBare) {
    for (bool fromTheTable : {false, true}) {
        SCOPED_TRACE(fromTheTable ? "from the table" : "from the decoration");
        decorate();
        pick(4);
        const ActivitySceneFrame* frame = &deco_->frame();
        if (fromTheTable) frame = &toTheTable().frame();
        back();
        wait(0.3f);
        tap(frame->quitPanel()->convertToWorldSpace(frame->yesButton()->getPosition()));
        wait(1.2f);
        EXPECT_EQ(runningSceneName(), "MenuScene");
        EXPECT_FALSE(Burger::exists());
        EXPECT_EQ(events_.count("log", "*** destroying burger instance ****"), 1);
        events_.clear();
        decorate();
        EXPECT_TRUE(stack().empty());
        EXPECT_TRUE(burger().isDecoratingAllowed());
        Burger::destroyView();
    }
}

TEST_F(BurgerModelTest, EveryTouchOnTheDecorationReachesTheBurgerEvenUnderTheDialogue) {
    decorate();
    back();
    wait(0.3f);
    ASSERT_TRUE(deco_->frame().isDialogueOpen());
    pick(5);
    EXPECT_EQ(stack(), (std::vector<std::string>{topping(5)}));
}

// --- eating --------------------------------------------------------------------------

TEST_F(BurgerModelTest, ABiteCutsTheMarksShapeAndRedoRestoresItExactly) {
    decorate();
    pick(1);
    auto& table = toTheTable();
    eng::Canvas& canvas = burger().eatingCanvas();
    const auto whole = canvasPixels(canvas);
    ASSERT_EQ(canvasPixel(whole, kOnBun).a, 255);

    tap(kOnBun);
    const auto bitten = canvasPixels(canvas);
    // The mark is a disc 60 across (40 at scale 1.5): inside it nothing is
    // left, outside it, even within its square, the bun is untouched.
    for (Vec2 d : {Vec2{0.f, 0.f}, Vec2{20.f, 0.f}, Vec2{0.f, -20.f}, Vec2{-14.f, 14.f}})
        EXPECT_EQ(canvasPixel(bitten, kOnBun + d).a, 0) << d.x << "," << d.y;
    for (Vec2 d : {Vec2{25.f, 25.f}, Vec2{-25.f, -25.f}, Vec2{40.f, 0.f}, Vec2{0.f, 40.f}})
        EXPECT_EQ(canvasPixel(bitten, kOnBun + d), canvasPixel(whole, kOnBun + d))
            << d.x << "," << d.y;

    tap(table.redoButton().getPosition());
    EXPECT_EQ(canvasPixels(canvas), whole);
    // Twice: the snapshot over itself changes nothing either.
    burger().resetBurger();
    EXPECT_EQ(canvasPixels(canvas), whole);
}

TEST_F(BurgerModelTest, BitesCountWhereTheBurgerIs) {
    struct Case {
        const char* what;
        Vec2 at;
        int bites;
        bool chews;  // only a topping (or the lid) makes the customer chew
    };
    // The topping sits at y 351.3 (316..386); the bun bottom's box ends at 344.8.
    const Case cases[] = {
        {"beside the burger", {600.f, 700.f}, 0, false},
        {"the bun alone", kOnBun, 1, false},
        {"the topping above the bun's box", {319.f, 370.f}, 1, true},
        {"the topping inside the bun's box", {319.f, 330.f}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Burger::destroyView();
        decorate();
        pick(7);
        auto& table = toTheTable();
        const auto whole = canvasPixels(burger().eatingCanvas());
        events_.clear();
        tap(c.at);
        EXPECT_EQ(events_.count("sound", kBiteSound), c.bites);
        EXPECT_EQ(canvasPixels(burger().eatingCanvas()) == whole, c.bites == 0);
        EXPECT_EQ(burger().tapToEat().isVisible(), c.bites == 0);
        EXPECT_EQ(table.customer().mouth()->getNumberOfRunningActions() > 0, c.chews);
    }
}

TEST_F(BurgerModelTest, LeavingTheTableByThanksThrowsTheBurgerAway) {
    decorate();
    pick(1);
    auto& table = toTheTable();
    tap(table.doneButton().getPosition());
    wait(0.3f);
    EXPECT_TRUE(table.isGreatJobOpen());
    // Redo does nothing while the dialogue is open.
    events_.clear();
    tap(table.redoButton().getPosition());
    EXPECT_EQ(events_.count("sound", "sounds/task complete task.mp3"), 0);
    tap(table.greatJobDialogue().convertToWorldSpace(table.thanksButton().getPosition()));
    wait(1.2f);
    EXPECT_EQ(runningSceneName(), "SelectionScene");
    EXPECT_FALSE(Burger::exists());
}

}  // namespace
