// The icing and decoration scenes: painting only with the tip over the cake,
// the whole cake iced on the first release after the count is full, the next
// button after a second; a tapped decoration flying onto the cake, scrolls
// that do not launch, baking the decoration in (the cake handed on at its own
// size even mid-bounce), and quitting with the cake.

#include <gtest/gtest.h>

#include "CakeTestKit.h"
#include "cake/Cake.h"
#include "cake/CakeDecorationScene.h"
#include "cake/CakeIcingScene.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

using namespace caketest;
using eng::test::near;

namespace {

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kLandingSound = "sounds/task complete task.mp3";
constexpr const char* kDestroying = "*** destroying cake instance ****";
// Where the bag rests: a touch here takes hold of it, and it glides back here when let go.
constexpr Vec2 kToolParking{98.f, 720.f};
// A finger here keeps the bag's tip over the cake.
constexpr Vec2 kOverCake{400.f, 330.f};
constexpr Vec2 kNextAt{573.99927f, 156.82153f};

// Adds up the three completion sounds, so a test can ask how often the stage completed without
// depending on which of them was played.
int completionSounds(const pizzatest::PizzaRecorder& events) {
    int n = 0;
    for (int i = 1; i <= 3; ++i)
        n += events.count("sound", "sounds/Activity Complete_" + std::to_string(i) + ".mp3");
    return n;
}

class CakeIcingSceneTest : public CakeTest {
protected:
    CakeIcingScene& startScene() { return start<CakeIcingScene>(CakeIcingScene::scene()); }
    // The progress bar itself holds the count, so setting its percentage sets how much has been
    // iced.
    float counted(const CakeIcingScene& s) const {
        return s.frame().progressFill()->getPercentage();
    }
};

TEST_F(CakeIcingSceneTest, OnlyMovesWithTheTipOverTheCakePaintAndCount) {
    CakeIcingScene& s = startScene();
    eng::Canvas& base = *Cake::getInstance()->getBaseCanvas();
    // Icing clears the base canvas: a bare place has alpha 255, an iced one 0. Comparing the whole
    // canvas with this copy catches a stroke anywhere, not just at one point.
    const std::vector<uint8_t> bare = canvasPixels(base);
    down(kToolParking);
    ASSERT_EQ(s.icingTool()->getTag(), 1);
    // Up at the top of the screen the tip is far from the cake.
    for (float x = 300.f; x <= 400.f; x += 10.f) moveTo({x, 800.f});
    EXPECT_EQ(counted(s), 0.f);
    EXPECT_EQ(canvasPixels(base), bare);

    // The tip is 95 to the left of the finger, so these moves ice from x 205 to 305 at y 330. The
    // eleven moves higher up added nothing, so the count is only these.
    for (float x = 300.f; x <= 400.f; x += 10.f) moveTo({x, 330.f});
    EXPECT_NEAR(counted(s), 1.1f, 1e-4);  // eleven moves, 0.1 each
    EXPECT_EQ(canvasPixel(base, {300.f - 95.f, 330.f}).a, 0);
    up({400.f, 330.f});
    // Tag 1 means the bag is held and 0 that it is free. It is free at once, but needs a moment to
    // get back to its place.
    EXPECT_EQ(s.icingTool()->getTag(), 0);
    wait(0.35f);
    EXPECT_EQ(s.icingTool()->getPosition(), kToolParking);
}

TEST_F(CakeIcingSceneTest, AFullCountIcesTheWholeCakeOnTheNextReleaseOnly) {
    CakeIcingScene& s = startScene();
    eng::Canvas& base = *Cake::getInstance()->getBaseCanvas();
    // On the cake, but well off the tip, which is at x 305 and 310, y 330 in the two moves below.
    // Only icing the whole cake can clear this point.
    const Vec2 farFromTheStroke{200.f, 200.f};
    // Half a move short of full: at 0.1 a move, the first one over the cake already passes 100.
    s.frame().progressFill()->setPercentage(99.95f);
    down(kToolParking);
    moveTo(kOverCake);
    moveTo(kOverCake + Vec2{5.f, 0.f});
    ASSERT_GE(counted(s), 100.f);
    // Still held: nothing yet.
    EXPECT_TRUE(s.isCompletionPending());
    EXPECT_EQ(canvasPixel(base, farFromTheStroke).a, 255);
    up(kOverCake);
    // The release both ices the rest and clears the pending flag, so a later release has nothing
    // left to complete.
    EXPECT_FALSE(s.isCompletionPending());
    EXPECT_EQ(canvasPixel(base, farFromTheStroke).a, 0);
}

// The button needs no icing, only the second. The cake is a single instance that outlives the
// scene, so the pointer taken before the tap must equal the one found after it, and the log must
// show no destruction.
TEST_F(CakeIcingSceneTest, NextShowsAfterOneSecondAndCarriesTheCakeOnAsItIs) {
    CakeIcingScene& s = startScene();
    EXPECT_FALSE(s.frame().nextButton()->isVisible());
    wait(1.05f);
    ASSERT_TRUE(s.frame().nextButton()->isVisible());
    Cake* cake = Cake::getInstance();
    tap(kNextAt);
    frames(1);
    EXPECT_EQ(calls_.count("scene", "CakeDecorationScene"), 1);
    // Un-iced, the same cake, now on the decoration scene.
    ASSERT_TRUE(Cake::exists());
    EXPECT_EQ(Cake::getInstance(), cake);
    EXPECT_EQ(canvasPixel(*cake->getBaseCanvas(), kCakeCentre).a, 255);
    EXPECT_EQ(calls_.count("log", kDestroying), 0);
}

TEST_F(CakeIcingSceneTest, YesDestroysTheCakeSoTheNextOneIsBareWithTheFlavourThen) {
    CakeIcingScene& s = startScene();
    // Iced first, so that the bare colour found later can only come from a new cake and not from
    // the old one kept on.
    Cake::getInstance()->fillCake();
    quitThroughYes(s.frame());
    wait(1.2f);
    EXPECT_EQ(calls_.count("scene", "MenuScene"), 1);
    EXPECT_EQ(calls_.count("log", kDestroying), 1);
    EXPECT_FALSE(Cake::exists());

    // The flavour is static and is read as the scene and its cake are made, so it has to be set
    // before the start. Flavours count from 1 and the colours from 0: flavour 2 has colour 1.
    CakeIcingScene::flavourSelected = 2;
    CakeIcingScene& again = startScene();
    EXPECT_EQ(again.toolTip()->getPicture(), CakeIcingScene::tipPictureFor(2));
    EXPECT_TRUE(
        near(canvasPixel(*Cake::getInstance()->getBaseCanvas(), kCakeCentre), kBareCakeColour));
    EXPECT_TRUE(
        near(canvasPixel(*Cake::getInstance()->getIcingCanvas(), kCakeCentre), kIcingColours[1]));
}

// --- decoration ---------------------------------------------------------------------

class CakeDecorationSceneTest : public CakeTest {
protected:
    CakeDecorationScene& startScene() {
        return start<CakeDecorationScene>(CakeDecorationScene::scene());
    }
    // Decorations count from 1, the icons from 0. The centre is half the size from the icon's own
    // corner, and the result follows the strip, so it must be asked for again after any scrolling.
    static Vec2 iconAt(const CakeDecorationScene& s, int decoration) {
        const eng::Sprite& icon = *s.icons()[size_t(decoration - 1)];
        const eng::Size size = icon.getContentSize();
        return icon.convertToWorldSpace({size.width / 2.f, size.height / 2.f});
    }
};

TEST_F(CakeDecorationSceneTest, ATappedDecorationFliesOntoTheCakeAndTheNextButtonFollows) {
    struct Case {
        int decoration;
        float y;
    };
    // The fifth is a band along the top of the cake.
    for (Case c : {Case{1, 360.84515f}, Case{3, 360.84515f}, Case{5, 434.9297f}}) {
        SCOPED_TRACE(c.decoration);
        // Each round needs a cake without a decoration and an empty record, or the last round's
        // topping and sounds would be counted in this one.
        Cake::destroyView();
        calls_.clear();
        CakeDecorationScene& s = startScene();
        if (c.decoration == 5) {
            // The fifth icon is reached by scrolling to the far end. This comes before iconAt,
            // which gives the place at the moment of the call.
            s.strip()->setContentOffset(s.strip()->minContainerOffset());
        }
        tap(iconAt(s, c.decoration));
        EXPECT_FALSE(s.isChoosingEnabled());
        EXPECT_TRUE(s.flyingDecoration()->isVisible());
        // By now the flight is over: the cake's own topping sprite has taken the picture and the
        // flying one is hidden. The second until the next button counts from the landing, so it is
        // not there yet.
        wait(0.75f);
        eng::Sprite& topping = *Cake::getInstance()->getToppingSprite();
        EXPECT_TRUE(topping.isVisible());
        EXPECT_EQ(topping.getPicture(), CakeDecorationScene::decorationPicture(c.decoration));
        EXPECT_EQ(topping.getPosition(), (Vec2{321.f, c.y}));
        EXPECT_FALSE(s.flyingDecoration()->isVisible());
        EXPECT_TRUE(s.isChoosingEnabled());
        EXPECT_EQ(calls_.count("sound", kPickSound), 1);
        EXPECT_EQ(calls_.count("sound", kLandingSound), 1);
        EXPECT_FALSE(s.frame().nextButton()->isVisible());
        wait(1.05f);
        EXPECT_TRUE(s.frame().nextButton()->isVisible());
        EXPECT_EQ(completionSounds(calls_), 1);
        // Lets this round's scene go before the next round destroys the cake it was showing.
        eng::Director::getInstance().reset();
    }
}

// The waits add up to 2.6 s. The first decoration lands by 0.75 s; the second is tapped at 0.8 s
// and lands by 1.55 s. A second after either landing is over by 2.55 s, so a completion for each
// would have been heard by the end.
TEST_F(CakeDecorationSceneTest, ATapWhileOneFliesIsIgnoredAndTwoLandingsCompleteOnce) {
    CakeDecorationScene& s = startScene();
    tap(iconAt(s, 2));
    wait(0.2f);
    tap(iconAt(s, 3));
    wait(0.6f);
    eng::Sprite& topping = *Cake::getInstance()->getToppingSprite();
    EXPECT_EQ(topping.getPicture(), CakeDecorationScene::decorationPicture(2));
    // A second choice within the second replaces the first; one completion.
    tap(iconAt(s, 4));
    wait(0.8f);
    EXPECT_EQ(topping.getPicture(), CakeDecorationScene::decorationPicture(4));
    wait(1.f);
    EXPECT_EQ(completionSounds(calls_), 1);
    EXPECT_EQ(calls_.count("sound", kLandingSound), 2);
}

TEST_F(CakeDecorationSceneTest, DraggingTheStripScrollsWithoutLaunchingButStillClicks) {
    CakeDecorationScene& s = startScene();
    const Vec2 start = iconAt(s, 3);
    dragTo(start, start - Vec2{150.f, 0.f}, 10);
    // Proves that the strip really moved; without it, a drag that did nothing would pass the
    // checks for no launch. The release still plays the pick sound, so that sound alone does not
    // mean a decoration was chosen.
    ASSERT_LT(s.strip()->getContentOffset().x, -50.f);
    up(start - Vec2{150.f, 0.f});
    EXPECT_TRUE(s.isChoosingEnabled());
    EXPECT_FALSE(s.flyingDecoration()->isVisible());
    EXPECT_EQ(calls_.count("sound", kPickSound), 1);
}

TEST_F(CakeDecorationSceneTest, NextBakesTheDecorationIntoTheCakeAndGoesToTheTable) {
    CakeDecorationScene& s = startScene();
    Cake& cake = *Cake::getInstance();
    cake.fillCake();
    tap(iconAt(s, 1));
    wait(2.f);
    ASSERT_TRUE(s.frame().nextButton()->isVisible());
    tap(kNextAt);
    frames(1);
    EXPECT_EQ(calls_.count("scene", "CakeEatingScene"), 1);
    // Stops the test here if the cake is gone, since the reference taken before the change of
    // scene would then point at nothing.
    ASSERT_TRUE(Cake::exists());
    EXPECT_FALSE(cake.getToppingSprite()->isVisible());
    // Next to the landing point at y 360.84515. With the sprite hidden, the topping's colour here
    // can only come from the canvas, where bites can later remove it along with the icing.
    EXPECT_TRUE(near(canvasPixel(*cake.getIcingCanvas(), {321.f, 360.f}), kToppingColour));
}

TEST_F(CakeDecorationSceneTest, NextDuringTheLandingBounceHandsOnTheCakeUnstretched) {
    CakeDecorationScene& s = startScene();
    tap(iconAt(s, 1));
    wait(2.f);
    // The button from the first landing stays while a second decoration flies, which is what makes
    // leaving in mid-bounce possible.
    ASSERT_TRUE(s.frame().nextButton()->isVisible());
    tap(iconAt(s, 2));
    wait(0.75f);  // landed, the cake half way up its bounce
    Cake& cake = *Cake::getInstance();
    // Makes sure the cake is stretched at the tap. The same cake goes on to the table, so a scale
    // left by the cut-off bounce would stay with it; both axes must be back at 1.
    ASSERT_GT(cake.getScaleY(), 1.f);
    tap(kNextAt);
    wait(0.3f);
    EXPECT_EQ(calls_.count("scene", "CakeEatingScene"), 1);
    EXPECT_EQ(cake.getScaleX(), 1.f);
    EXPECT_EQ(cake.getScaleY(), 1.f);
}

// No decoration has been chosen, so the cake goes on quitting whatever its state.
TEST_F(CakeDecorationSceneTest, YesDestroysTheCake) {
    CakeDecorationScene& s = startScene();
    quitThroughYes(s.frame());
    wait(1.2f);
    EXPECT_EQ(calls_.count("scene", "MenuScene"), 1);
    EXPECT_EQ(calls_.count("log", kDestroying), 1);
    EXPECT_FALSE(Cake::exists());
}

}  // namespace
