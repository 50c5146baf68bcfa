// The fruit picking game: its draws, the hop into the basket, wrong and right
// picks (overlapping fruits included), the marks and hops that go when done,
// ten picks ending the game, pausing by the back button and not by the back
// key, and no during the instructions.

#include <gtest/gtest.h>

#include "CakeTestKit.h"
#include "cake/CakeCreamMinigame.h"
#include "engine/Action.h"
#include "engine/Director.h"

using namespace caketest;

namespace {

constexpr const char* kWrongSound = "cakecreamminigame/wrongsound.mp3";
constexpr const char* kDialogueSound = "sounds/tool_comes in-1.mp3";
constexpr Vec2 kBackAt{60.884857f, 156.82153f};
constexpr Vec2 kNextAt{573.99927f, 156.82153f};
constexpr Vec2 kSomewhere{320.f, 480.f};

// Both formulas take the same r and part at 0.5: 49.5 is cut to 49, and 49 mod 4 is 1, so the
// fruit is 2, while 39.5 is cut to 39, and 39 mod 4 is 3, so 4 is asked. At 0.04 the fraction must
// be dropped: rounding 3.96 up to 4 would give fruit 1 instead of 4.
TEST(CakeCreamMinigameDraws, KindsFollowTheirFormulas) {
    struct Case {
        float r;
        int fruit;  // int(r x 99) mod 4 + 1
        int asked;  // int(r x 79) mod 4 + 1
    };
    for (Case c : {Case{0.f, 1, 1}, Case{0.015f, 2, 2}, Case{0.04f, 4, 4}, Case{0.5f, 2, 4},
                   Case{0.99f, 3, 3}}) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(CakeCreamMinigame::fruitKindFor(c.r), c.fruit);
        EXPECT_EQ(CakeCreamMinigame::askedKindFor(c.r), c.asked);
    }
}

// The three heights take one branch each. From 655.77484 the plain distance is 54.366, under 110,
// so 150 is added and the hop is 204.366.
TEST(CakeCreamMinigameDraws, TheHopIntoTheBasketIsHigherFromLowerRows) {
    // 710.1409 - y, +50 between 200 and 310, then +150 up to 110.
    EXPECT_NEAR(CakeCreamMinigame::jumpHeightFrom(655.77484f), 204.366f, 1e-3);
    // The distance 219.155 lies between 200 and 310, so it gets 50 more.
    EXPECT_NEAR(CakeCreamMinigame::jumpHeightFrom(490.986f), 269.155f, 1e-3);
    // The distance 386.479 is past 310 and is used as it is.
    EXPECT_NEAR(CakeCreamMinigame::jumpHeightFrom(323.66205f), 386.479f, 1e-3);
}

TEST(CakeCreamMinigameDraws, EveryKindHasItsBurstColourAndNoOtherDoes) {
    for (int kind = 1; kind <= 4; ++kind)
        EXPECT_NE(CakeCreamMinigame::burstColourFor(kind), nullptr);
    // Kinds run from 1 to 4, and the neighbours on both sides give a null pointer, so a caller may
    // dereference the result only for a kind in that range.
    EXPECT_EQ(CakeCreamMinigame::burstColourFor(0), nullptr);
    EXPECT_EQ(CakeCreamMinigame::burstColourFor(5), nullptr);
}

class CakeCreamMinigameTest : public CakeTest {
protected:
    // The scene with its instructions closed by OK: the game runs.
    CakeCreamMinigame& startGame() {
        CakeCreamMinigame& g = start<CakeCreamMinigame>(CakeCreamMinigame::scene());
        // The OK button's place is read through the dialogue's transform, so the dialogue has to
        // be in before the tap is aimed.
        wait(0.9f);
        const auto& intro = g.intro();
        tap(intro.dialogue()->convertToWorldSpace(intro.okButton()->getPosition()));
        EXPECT_TRUE(g.isRunning());
        return g;
    }
    // A fruit of `kind` standing at `at` (its glide is stopped).
    eng::Sprite& fruitAt(CakeCreamMinigame& g, int kind, Vec2 at) {
        // Turns the kind back into a draw: kind 3 gives 2/99 + 0.001, which times 99 is about 2.1,
        // cut to 2, plus 1 is 3. The 0.001 keeps the product clear of the whole number, where
        // float rounding could drop it to the kind below.
        forceRandom({float(kind - 1) / 99.f + 0.001f});
        // Start and end are the same point, so the fruit keeps a running glide but does not move.
        // The new fruit is the last in the list.
        g.CreateFruit(at, at, CakeCreamMinigame::Middle);
        eng::Sprite& fruit = *g.fruits().back().sprite;
        EXPECT_EQ(fruit.getTag(), kind);
        return fruit;
    }
    // The same inversion with 79, the asked kind's factor. The helper returns void because
    // ASSERT_EQ leaves the function with a plain return; fruitAt returns a reference and has to
    // use EXPECT_EQ.
    void ask(CakeCreamMinigame& g, int kind) {
        forceRandom({float(kind - 1) / 79.f + 0.001f});
        g.Showfruiticon();
        ASSERT_EQ(g.askedFruitIcon()->getTag(), kind);
    }
    float progress(const CakeCreamMinigame& g) const {
        return g.frame().progressFill()->getPercentage();
    }
};

// During the flash the icon's tag is -1, which equals no fruit kind, so the walk finds no match to
// stop at and plays the wrong sound for both fruits.
TEST_F(CakeCreamMinigameTest, WhileTheQuestionMarkFlashesEveryFruitUnderTheFingerIsWrong) {
    CakeCreamMinigame& g = startGame();
    eng::Sprite& a = fruitAt(g, 2, kSomewhere);
    eng::Sprite& b = fruitAt(g, 3, kSomewhere);
    g.AnimateQuestionmark();
    ASSERT_EQ(g.askedFruitIcon()->getTag(), -1);
    calls_.clear();
    g.PickFruit(kSomewhere);
    EXPECT_EQ(calls_.count("sound", kWrongSound), 2);
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(b.isVisible());
}

// The fruits are walked in the order they were made: kind 1 is crossed and the walk goes on, the
// first kind 4 is picked and ends it, and the second kind 4 is not reached. With the two kind 4
// fruits made first, no wrong sound would play.
TEST_F(CakeCreamMinigameTest, OverlappingFruitsCanCrossOneAndPickTheOther) {
    CakeCreamMinigame& g = startGame();
    eng::Sprite& wrong = fruitAt(g, 1, kSomewhere);
    eng::Sprite& right = fruitAt(g, 4, kSomewhere);
    eng::Sprite& later = fruitAt(g, 4, kSomewhere);
    ask(g, 4);
    calls_.clear();
    g.PickFruit(kSomewhere);
    EXPECT_EQ(calls_.count("sound", kWrongSound), 1);
    EXPECT_TRUE(wrong.isVisible());
    // The walk stops at the first match; the picked fruit stays listed, hidden.
    EXPECT_FALSE(right.isVisible());
    EXPECT_TRUE(later.isVisible());
    // Nothing has waited since the game began, so its own spawning has not added to the three made
    // here. The picked one is still counted.
    EXPECT_EQ(g.fruits().size(), 3u);
    // A new question starts at once: the asked fruit is gone.
    EXPECT_EQ(g.askedFruitIcon()->getTag(), -1);
    wait(0.35f);
    // One pick is worth ten percent of the bar, so ten fill it. The bar is read only after a short
    // wait.
    EXPECT_FLOAT_EQ(progress(g), 10.f);
}

TEST_F(CakeCreamMinigameTest, APickedFruitHopsIntoTheBasketWithABurstOfItsColour) {
    CakeCreamMinigame& g = startGame();
    fruitAt(g, 3, kSomewhere);
    ask(g, 3);
    g.PickFruit(kSomewhere);
    wait(1.05f);
    // The pointer is valid because 3 is a real kind. One channel of the start colour and another
    // of the end colour are compared, so both ends of the burst must have been set.
    const eng::Color4F green = *CakeCreamMinigame::burstColourFor(3);
    EXPECT_EQ(g.basketBurst()->getStartColor().g, green.g);
    EXPECT_EQ(g.basketBurst()->getEndColor().r, green.r);
    EXPECT_TRUE(g.basketBurst()->isActive());
}

TEST_F(CakeCreamMinigameTest, TheTenthPickEndsTheGameAndTheFruitsRushOff) {
    CakeCreamMinigame& g = startGame();
    // Stands for nine picks already made; the single pick below brings the bar to 100.
    g.frame().progressFill()->setPercentage(90.f);
    // Away from the finger, so the pick does not touch it. Its glide leads nowhere but is still
    // running under tag 11, which lets the test read the speed given to it at the end.
    eng::Sprite& passing = fruitAt(g, 2, {0.f, 490.986f});
    fruitAt(g, 1, kSomewhere);
    ask(g, 1);
    g.PickFruit(kSomewhere);
    wait(1.05f);
    EXPECT_FALSE(g.isRunning());
    EXPECT_TRUE(g.frame().nextButton()->isVisible());
    EXPECT_FALSE(g.frame().progressBar()->isVisible());
    EXPECT_FALSE(g.speechBubble()->isVisible());
    EXPECT_FALSE(g.askedFruitIcon()->isVisible());
    auto* glide = dynamic_cast<eng::SpeedAction*>(passing.getActionByTag(11));
    ASSERT_NE(glide, nullptr);
    EXPECT_EQ(glide->getSpeed(), 3.f);
    // Nothing spawns any more.
    const size_t fruits = g.fruits().size();
    // Longer than the game needs to bring its first fruit. The count may fall, as fruits that have
    // rushed off can leave the list, but it must not grow.
    wait(1.1f);
    EXPECT_LE(g.fruits().size(), fruits);

    calls_.clear();
    tap(kNextAt);
    frames(1);
    EXPECT_EQ(calls_.count("host", "ShowChartboost Cake_IcingMinigame_NextBtn"), 1);
    // The host call is expected one frame after the tap, the scene change only after this further
    // wait.
    wait(0.6f);
    EXPECT_EQ(calls_.count("scene", "CakeiceMakingScene"), 1);
}

TEST_F(CakeCreamMinigameTest, TheBackButtonPausesTheGameAndNoResumesIt) {
    CakeCreamMinigame& g = startGame();
    // Waits for a fruit the game spawns itself: that one really travels, whereas one from fruitAt
    // would look frozen even in a running game.
    wait(1.1f);
    ASSERT_FALSE(g.fruits().empty());
    eng::Sprite& fruit = *g.fruits().back().sprite;
    tap(kBackAt);
    EXPECT_FALSE(g.isRunning());
    EXPECT_TRUE(g.frame().dimmer()->isVisible());
    const Vec2 frozen = fruit.getPosition();
    const size_t fruits = g.fruits().size();
    // Long enough for another fruit to have come if spawning went on, so the unchanged count shows
    // that it stopped too.
    wait(1.5f);
    EXPECT_EQ(fruit.getPosition(), frozen);
    EXPECT_EQ(g.fruits().size(), fruits);

    const auto& panel = *g.frame().quitPanel();
    tap(panel.convertToWorldSpace(g.frame().noButton()->getPosition()));
    EXPECT_TRUE(g.isRunning());
    EXPECT_FALSE(g.frame().dimmer()->isVisible());
    wait(0.2f);
    EXPECT_NE(fruit.getPosition(), frozen);
}

// With an empty bar, as in the test above, no resumes the game; at 99 it closes the dialogue but
// leaves the game stopped. The bar is set by hand during the pause, so no pick is involved.
TEST_F(CakeCreamMinigameTest, NoAfterTheBarIsAlmostFullDoesNotRestartTheGame) {
    CakeCreamMinigame& g = startGame();
    wait(0.3f);  // the instructions shrink away first
    tap(kBackAt);
    ASSERT_FALSE(g.isRunning());
    g.frame().progressFill()->setPercentage(99.f);
    wait(0.3f);
    const auto& panel = *g.frame().quitPanel();
    tap(panel.convertToWorldSpace(g.frame().noButton()->getPosition()));
    EXPECT_FALSE(g.isRunning());
}

TEST_F(CakeCreamMinigameTest, AfterTheEndNoLetsTheFrozenFruitsRushOffWithoutRestarting) {
    CakeCreamMinigame& g = startGame();
    g.frame().progressFill()->setPercentage(90.f);
    eng::Sprite& passing = fruitAt(g, 2, {100.f, 490.986f});
    // The standing glide is replaced by a real one, 600 in 3 s or 200 a second. After the 1.05 s
    // below the fruit is near x 310, with plenty of way left, so both the freeze and the later
    // movement can be seen.
    passing.stopAllActions();
    passing.runAction(eng::act::moveTo(3.f, {700.f, 490.986f}));
    fruitAt(g, 1, kSomewhere);
    ask(g, 1);
    g.PickFruit(kSomewhere);
    wait(1.05f);
    ASSERT_FALSE(g.isRunning());
    tap(kBackAt);
    const Vec2 frozen = passing.getPosition();
    wait(0.3f);
    ASSERT_EQ(passing.getPosition(), frozen);
    const auto& panel = *g.frame().quitPanel();
    tap(panel.convertToWorldSpace(g.frame().noButton()->getPosition()));
    wait(0.2f);
    EXPECT_FALSE(g.isRunning());
    EXPECT_GT(passing.getPositionX(), frozen.x);
}

// Unlike the button, the key leaves the game running behind the dialogue: the fruit moves on and
// isRunning() stays true. The sounds are not cleared after the start, so the instructions' own is
// in the count.
TEST_F(CakeCreamMinigameTest, TheBackKeyOpensTheDialogueButTheFruitsGoOn) {
    CakeCreamMinigame& g = startGame();
    wait(1.1f);
    eng::Sprite& fruit = *g.fruits().back().sprite;
    back();
    EXPECT_TRUE(g.frame().dimmer()->isVisible());
    EXPECT_EQ(calls_.count("sound", kDialogueSound), 2);  // the instructions, then the key
    const Vec2 before = fruit.getPosition();
    wait(0.2f);
    EXPECT_TRUE(g.isRunning());
    EXPECT_NE(fruit.getPosition(), before);
}

TEST_F(CakeCreamMinigameTest, NoWhileTheInstructionsShowLeavesThemAndTheirDimmerUp) {
    CakeCreamMinigame& g = start<CakeCreamMinigame>(CakeCreamMinigame::scene());
    wait(0.9f);
    back();
    wait(0.3f);
    const auto& panel = *g.frame().quitPanel();
    tap(panel.convertToWorldSpace(g.frame().noButton()->getPosition()));
    // Not begun, so not resumed: nothing runs, nothing spawns, the dimmer stays.
    EXPECT_FALSE(g.isRunning());
    EXPECT_TRUE(g.frame().dimmer()->isVisible());
    // Fruits would have appeared within this time in a begun game, so the empty list means
    // something. OK afterwards still starts the game and takes the dimmer away.
    wait(1.5f);
    EXPECT_TRUE(g.fruits().empty());

    const auto& intro = g.intro();
    tap(intro.dialogue()->convertToWorldSpace(intro.okButton()->getPosition()));
    EXPECT_TRUE(g.isRunning());
    EXPECT_FALSE(g.frame().dimmer()->isVisible());
}

TEST_F(CakeCreamMinigameTest, TicksCrossesAndLandedFruitsLeaveTheLayer) {
    CakeCreamMinigame& g = startGame();
    fruitAt(g, 2, kSomewhere);
    fruitAt(g, 3, kSomewhere);
    ask(g, 3);
    g.PickFruit(kSomewhere);
    // On the layer at z, showing the picture.
    const auto shown = [&](const std::string& picture, int z) {
        int n = 0;
        // Counts children by picture and z together, so a fruit with the same picture at another z
        // is not taken for the hopping one. Children that are not sprites give a null cast and are
        // passed over.
        for (const auto& child : g.getChildren()) {
            const auto* sprite = dynamic_cast<const eng::Sprite*>(child.get());
            if (sprite && sprite->getPicture() == picture && sprite->getLocalZOrder() == z) ++n;
        }
        return n;
    };
    const std::string tick = "cakecreamminigame/tick_icon.png";
    const std::string cross = "cakecreamminigame/wrong_icon.png";
    const std::string hopping = "cakecreamminigame/fruits/3.png";  // between the basket halves
    EXPECT_EQ(shown(tick, 3), 1);
    EXPECT_EQ(shown(cross, 3), 1);
    EXPECT_EQ(shown(hopping, 2), 1);
    wait(1.1f);
    EXPECT_EQ(shown(tick, 3), 0);
    EXPECT_EQ(shown(cross, 3), 0);
    EXPECT_EQ(shown(hopping, 2), 0);
}

// A tap on the button during the instructions does nothing at all: no click sound, and the panel
// stays at scale 0. The back key does open it then.
TEST_F(CakeCreamMinigameTest, TheBackButtonWaitsForTheInstructionsToGo) {
    CakeCreamMinigame& g = start<CakeCreamMinigame>(CakeCreamMinigame::scene());
    wait(0.9f);
    tap(kBackAt);
    EXPECT_EQ(g.frame().quitPanel()->getScale(), 0.f);
    EXPECT_EQ(calls_.count("sound", "sounds/btnsound.mp3"), 0);
}

}  // namespace
