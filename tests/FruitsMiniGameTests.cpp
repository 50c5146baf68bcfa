// The catching game: spawns from lrand48, catching at the bowl's three points
// one item a frame, the bar's rewards, the end with its speed-up, pausing by
// the back button, the ad before the next scene, and quitting without the pizza.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "PizzaLineEndTestKit.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "pizza/FruitsMiniGame.h"
#include "pizza/Pizza.h"

using namespace pizzatest;

namespace {

// Sound paths are matched as exact strings against the recorded calls, so a changed path in the
// game makes the counts below come out as 0.
constexpr const char* kCatchSound = "sounds/pizza_ingredients_catch_minigame.mp3";
constexpr const char* kButtonSound = "sounds/btnsound.mp3";
constexpr const char* kDialogueSound = "sounds/tool_comes in-1.mp3";
constexpr const char* kPoopPicture = "fruitsminigame/fruits/poop.png";
// Both button positions are in world coordinates with y pointing up, as tap() takes them. The
// screen is 640 x 960, so the back button sits near the top left and next near the bottom right.
constexpr Vec2 kBackButtonAt{60.884857f, 900.f};
constexpr Vec2 kNextButtonAt{573.99927f, 156.82153f};
// Kinds run from 1 to 5. Kind 3 has no name here because no test asks for it by name.
constexpr int kPepperoni = 1, kMushroom = 2, kPoop = 4, kOlive = 5;

std::vector<Picture> catchingPictures() {
    return {
        {"fruitsminigame/bg.jpg", 640, 960},
        {"fruitsminigame/ingredient bowl_front.png", 204, 120},
        {"fruitsminigame/ingredient bowl_back.png", 204, 120},
        {kPoopPicture, 90, 80},
        {"fruitsminigame/minigames_bar.png", 60, 520},
        {"fruitsminigame/minigames_bar_fill.png", 44, 500},
        {"fruitsminigame/collect ingredient_dialogue bg.png", 496, 400},
        {"fruitsminigame/collect ingredient_ok button.png", 180, 70},
        {"fruitsminigame/particle_texture.png", 32, 32},
    };
}

// lrand48 gives 0 to 2^31 - 1, so dividing by 2^31 gives a number from 0 up to but not including
// 1. An lrand48 value of 1073741824 becomes 0.5.
double lrandZeroToOne() {
    return double(lrand48()) / 2147483648.0;
}

// A seed whose first spawn is of one of these kinds.
long seedForKind(std::initializer_list<int> kinds) {
    // The search starts at 1 and takes the first match, so a given list of kinds yields the same
    // seed on each run. It does not end if the list holds no kind that kindFor can return.
    for (long seed = 1;; ++seed) {
        srand48(seed);
        // A spawn draws twice, first for the point and then for the kind. This first draw has to
        // be thrown away, or the seed would be picked by the wrong number.
        lrand48();  // the spawn point
        const int kind = FruitsMiniGame::kindFor(lrandZeroToOne());
        for (int k : kinds)
            if (k == kind) return seed;
    }
}

class FruitsMiniGameTest : public PizzaTestWithPictures {
protected:
    // The base suite is set up before the pictures are written, and the teardown below undoes the
    // two in the opposite order.
    static void SetUpTestSuite() {
        PizzaTest::SetUpTestSuite();
        writePictures("catching", catchingPictures());
    }
    static void TearDownTestSuite() {
        removePictures();
        PizzaTest::TearDownTestSuite();
    }

    // Sets game_, which the helpers below dereference without a check, so a test has to come
    // through here or startPlaying() first.
    FruitsMiniGame& startScene() {
        game_ = &start<FruitsMiniGame>(FruitsMiniGame::scene());
        return *game_;
    }
    // The instructions popped up, then OK. Without the spawn timer only the
    // items a test spawns itself fall.
    FruitsMiniGame& startPlaying(bool keepSpawning = false) {
        // The dialogue starts to open about half a second into the scene, so 0.9 s leaves it time
        // to pop up before OK is tapped. The 0.3 s after the tap lets it shrink away and is
        // shorter than the 0.75 s spawn interval, so no item has come from the timer yet even with
        // keepSpawning.
        FruitsMiniGame& g = startScene();
        wait(0.9f);
        tap(okButtonAt());
        if (!keepSpawning) g.unschedule(FruitsMiniGame::kSpawnSchedule);
        wait(0.3f);
        // Drops the sounds of the dialogue and the OK button, so that tests count from the start
        // of play.
        calls_.clear();
        return g;
    }
    // The button's position is relative to the dialogue, while tap() wants world coordinates. The
    // conversion uses the dialogue's present scale, so it should be asked for once the dialogue is
    // up.
    Vec2 okButtonAt() const {
        return game_->collectDialogue().convertToWorldSpace(game_->okButton().getPosition());
    }
    // One item from the spawn callback, with lrand48 seeded first.
    eng::Sprite& spawn(long seed) {
        // Seeding right before the callback fixes both the point and the kind. The returned
        // reference does not keep the item alive, so tests that look at it after a catch also hold
        // sharedFromThis().
        srand48(seed);
        game_->GenerateFruitAtRandomPoint(0.f);
        return *game_->fallingItems().back();
    }
    // The bowl takes the finger's x, so it ends at x. A value such as 2000 parks it far off the
    // 640 wide screen, where it catches nothing.
    void slideBowlTo(float x) {
        down({320.f, 560.f});
        moveTo({x, 560.f});
        up({x, 560.f});
    }
    // Puts `point` of the bowl under the item's line of fall.
    void putUnder(const eng::Sprite& item, const eng::Sprite& point) {
        // The catch points travel with the bowl, so the point's distance from the bowl's position
        // stays the same while it slides. With a point 80 to the right of the bowl and an item at
        // x 300, the bowl goes to 220 and the point ends at 300.
        const float offset = game_->catchPointInLayer(point).x - game_->bowlFront().getPositionX();
        slideBowlTo(item.getPositionX() - offset);
    }
    // Frames until nothing is left falling (at most 5 s).
    int framesUntilCaught() {
        // 300 frames are 5 s at 60 a second, longer than the slowest fall of 4 s, so a running out
        // of frames means a miss.
        for (int n = 1; n <= 300; ++n) {
            frames(1);
            if (game_->fallingItems().empty()) return n;
        }
        // A missed item stays in fallingItems(), so the list does not empty and -1 comes back.
        // Callers assert a result above 0 to stop there.
        return -1;
    }
    float fill() const { return game_->progressFill().getPercentage(); }
    // Gives -1 when no action has the tag or it is not a SpeedAction. That cannot be mistaken for
    // the normal speed of 1 or the final speed of 5.
    static float speedOf(eng::Sprite& item, int tag) {
        auto* speed = dynamic_cast<eng::SpeedAction*>(item.getActionByTag(tag));
        return speed ? speed->getSpeed() : -1.f;
    }

    // Not owned. It points at the scene last started and is stale once the director has been
    // reset.
    FruitsMiniGame* game_ = nullptr;
};

// --- spawning --------------------------------------------------------------------

TEST(FruitsMiniGameKinds, KindFollowsIntOfR99Modulo5) {
    struct Case {
        double r;
        int kind;
    };
    // The kind is int(r * 99) % 5 + 1. For 0.5 that is int(49.5) = 49, 49 % 5 = 4, kind 5; for
    // 0.999 it is 98, remainder 3, kind 4. The added 1e-9 keeps products such as 1/99 * 99 from
    // rounding to just under the whole number and giving the kind before.
    const Case cases[] = {
        {0.0, 1},  {1.0 / 99 + 1e-9, 2}, {4.0 / 99 + 1e-9, 5}, {5.0 / 99 + 1e-9, 1}, {0.5, 5},
        {0.999, 4}};
    for (const Case& c : cases) EXPECT_EQ(FruitsMiniGame::kindFor(c.r), c.kind) << c.r;

    // Indexed by kind, so slot 0 stays unused.
    int counts[6] = {};
    // The half steps hit each whole number from 0 to 98 once. Those 99 numbers do not divide
    // evenly by 5: remainders 0 to 3 occur 20 times and remainder 4 occurs 19 times, which makes
    // kind 5 slightly rarer.
    for (int i = 0; i < 99; ++i) ++counts[FruitsMiniGame::kindFor((i + 0.5) / 99.0)];
    EXPECT_EQ(counts[1], 20);
    EXPECT_EQ(counts[2], 20);
    EXPECT_EQ(counts[3], 20);
    EXPECT_EQ(counts[4], 20);
    EXPECT_EQ(counts[5], 19);
}

TEST(FruitsMiniGameKinds, OnlyThePoopCostsAndFallsFaster) {
    for (int kind = 1; kind <= 5; ++kind) {
        const FruitsMiniGame::ItemKind* k = FruitsMiniGame::itemKind(kind);
        // Has to be an ASSERT, since the next lines dereference the pointer.
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->barDirection, kind == kPoop ? -1 : 1) << kind;
        EXPECT_FLOAT_EQ(k->fallSeconds, kind == kPoop ? 3.f : 4.f) << kind;
    }
    EXPECT_STREQ(FruitsMiniGame::itemKind(kPoop)->picture, kPoopPicture);
    EXPECT_EQ(FruitsMiniGame::itemKind(0), nullptr);
    EXPECT_EQ(FruitsMiniGame::itemKind(6), nullptr);
}

TEST_F(FruitsMiniGameTest, SpawnPointsComeFromLrand48AcrossThreeQuartersOfTheWidth) {
    FruitsMiniGame& g = startScene();
    for (long seed : {1L, 7L, 42L, 12345L, 987654321L}) {
        // Seeding twice with the same number lets the test draw the very value that
        // GenerateRandomPoint() will draw.
        srand48(seed);
        const double r = lrandZeroToOne();
        srand48(seed);
        const Vec2 p = g.GenerateRandomPoint();
        // 480 is three quarters of the 640 width and 64 a tenth of it, so a draw of 0.5 lands at x
        // 304. As the draw stays below 1, x stays below 544. The height of 1010 is 50 above the
        // top edge.
        EXPECT_NEAR(p.x, r * 480.0 + 64.0, 1e-3) << seed;
        EXPECT_FLOAT_EQ(p.y, 1010.f) << seed;
        EXPECT_GE(p.x, 64.f);
        EXPECT_LT(p.x, 544.f);
    }
}

TEST_F(FruitsMiniGameTest, ASpawnedItemTakesItsKindFromTheSecondDrawAndFallsBelowTheScreen) {
    FruitsMiniGame& g = startPlaying();
    // The third seed is chosen to be the poop, so the item with the shorter fall is among those
    // checked.
    for (long seed : {3L, 11L, seedForKind({kPoop})}) {
        // The two draws are separate statements because their order matters: point first, kind
        // second. spawn() then seeds again and gets the same pair.
        srand48(seed);
        const double rPoint = lrandZeroToOne();
        const int kind = FruitsMiniGame::kindFor(lrandZeroToOne());
        eng::Sprite& item = spawn(seed);
        EXPECT_EQ(item.getTag(), kind) << seed;
        EXPECT_EQ(item.getPicture(), FruitsMiniGame::itemKind(kind)->picture);
        EXPECT_NEAR(item.getPositionX(), rPoint * 480.0 + 64.0, 1e-3);
        EXPECT_FLOAT_EQ(item.getPositionY(), 1010.f);
        EXPECT_EQ(item.getParent(), &g);
        EXPECT_FLOAT_EQ(speedOf(item, FruitsMiniGame::kFallActionTag), 1.f);
        EXPECT_FLOAT_EQ(speedOf(item, FruitsMiniGame::kSpinActionTag), 1.f);
    }
    // Nobody under them: they end just below the bottom edge and stay listed.
    slideBowlTo(2000.f);
    // A little over the 4 s of the slowest fall, so all three have landed, the poop after 3 s.
    wait(4.1f);
    // Falling past the bowl does not take an item off the list; being caught does.
    ASSERT_EQ(g.fallingItems().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        eng::Sprite& item = *g.fallingItems()[size_t(i)];
        EXPECT_FLOAT_EQ(item.getPositionY(), -item.getContentSize().height);
    }
}

TEST_F(FruitsMiniGameTest, NothingSpawnsOrMovesBeforeOk) {
    FruitsMiniGame& g = startScene();
    EXPECT_FALSE(g.frame().backButton()->isVisible());
    EXPECT_FALSE(g.progressBar().isVisible());
    // The two waits bracket the opening: nothing at 0.45 s, dimmer and sound by 0.55 s.
    wait(0.45f);
    EXPECT_FALSE(g.frame().dimmer()->isVisible());
    EXPECT_EQ(calls_.count("sound", kDialogueSound), 0);
    wait(0.1f);
    EXPECT_TRUE(g.frame().dimmer()->isVisible());
    EXPECT_EQ(calls_.count("sound", kDialogueSound), 1);

    // Remembered to show that a full drag leaves the bowl where it was while the instructions are
    // up.
    const float bowlX = g.bowlFront().getPositionX();
    slideBowlTo(100.f);
    // Long enough for two spawns at 0.75 s intervals had the timer been running.
    wait(2.f);
    EXPECT_FLOAT_EQ(g.bowlFront().getPositionX(), bowlX);
    EXPECT_TRUE(g.fallingItems().empty());

    tap(okButtonAt());
    EXPECT_EQ(calls_.count("sound", kButtonSound), 1);
    EXPECT_FALSE(g.frame().dimmer()->isVisible());
    EXPECT_TRUE(g.isGameRunning());
    EXPECT_TRUE(g.progressBar().isVisible());
    EXPECT_TRUE(g.frame().backButton()->isVisible());
    wait(0.25f);
    EXPECT_FLOAT_EQ(g.collectDialogue().getScale(), 0.f);
    wait(1.5f);
    // 1.75 s have passed since OK, so spawns came at 0.75 s and 1.5 s and the third is not due
    // until 2.25 s.
    EXPECT_EQ(g.fallingItems().size(), 2u);  // one every 0.75 s
}

TEST_F(FruitsMiniGameTest, TheBowlFollowsTheFingerSidewaysOnlyAndIsNotHeldOnScreen) {
    FruitsMiniGame& g = startPlaying();
    // The two halves of the bowl are separate sprites, so both are checked: they must share x and
    // keep their own heights.
    const float frontY = g.bowlFront().getPositionY();
    const float backY = g.bowlBack().getPositionY();
    down({320.f, 700.f});
    moveTo({150.f, 820.f});
    EXPECT_FLOAT_EQ(g.bowlFront().getPositionX(), 150.f);
    EXPECT_FLOAT_EQ(g.bowlBack().getPositionX(), 150.f);
    EXPECT_FLOAT_EQ(g.bowlFront().getPositionY(), frontY);
    EXPECT_FLOAT_EQ(g.bowlBack().getPositionY(), backY);
    // 700 lies beyond the right edge at 640, which shows that x is not clamped.
    moveTo({700.f, 100.f});
    EXPECT_FLOAT_EQ(g.bowlFront().getPositionX(), 700.f);
    up({700.f, 100.f});
}

// --- catching --------------------------------------------------------------------

TEST_F(FruitsMiniGameTest, AnItemCaughtInTheMiddleDropsOnAndGoes) {
    FruitsMiniGame& g = startPlaying();
    // The poop is left out because it would leave the bar at 0 instead of raising it to 4.
    eng::Sprite& item = spawn(seedForKind({kPepperoni, kMushroom, kOlive}));
    // Keeps the sprite alive once the layer has let go of it, so that getParent() can still be
    // asked below.
    const auto held = item.sharedFromThis();
    putUnder(item, g.catchPointMiddle());
    ASSERT_GT(framesUntilCaught(), 0);
    // A middle catch takes the item off the falling list at once but leaves it a child of the
    // layer until its drop is over, about a tenth of a second later.
    EXPECT_EQ(item.getParent(), &g);  // still falling, into the bowl
    EXPECT_EQ(calls_.count("sound", kCatchSound), 1);
    const Vec2 burstAt = g.bowlFront().getPosition() + Vec2{0.f, 75.f};
    EXPECT_FLOAT_EQ(g.catchBurst().getPositionX(), burstAt.x);
    EXPECT_FLOAT_EQ(g.catchBurst().getPositionY(), burstAt.y);
    EXPECT_TRUE(g.catchBurst().isActive());
    const eng::Color3B c = FruitsMiniGame::itemKind(item.getTag())->burstColour;
    // The kind's colour has bytes from 0 to 255 while the burst wants 0 to 1, hence the division
    // by 255.
    EXPECT_NEAR(g.catchBurst().getStartColor().r, c.r / 255.f, 1e-6);
    EXPECT_NEAR(g.catchBurst().getStartColor().g, c.g / 255.f, 1e-6);
    EXPECT_NEAR(g.catchBurst().getEndColor().b, c.b / 255.f, 1e-6);
    wait(0.12f);
    EXPECT_EQ(item.getParent(), nullptr);
    wait(0.1f);
    // By now 0.22 s have passed since the catch, enough for the bar to finish moving from 0 to 4.
    EXPECT_FLOAT_EQ(fill(), 4.f);
}

TEST_F(FruitsMiniGameTest, AnItemCaughtOnTheRimSlidesInTippingTowardsTheMiddle) {
    struct Case {
        const char* rim;
        // A pointer to the getter lets both rims run through the same body, as the points exist
        // only once the scene has started.
        eng::Sprite& (FruitsMiniGame::*point)() const;
        float rotation;
    };
    const Case cases[] = {{"right", &FruitsMiniGame::catchPointRight, -90.f},
                          {"left", &FruitsMiniGame::catchPointLeft, 90.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rim);
        FruitsMiniGame& g = startPlaying();
        eng::Sprite& item = spawn(seedForKind({kMushroom}));
        // The item leaves the layer at the catch, yet its picture is still asked for below, so a
        // reference must be held.
        const auto held = item.sharedFromThis();
        putUnder(item, (g.*c.point)());
        ASSERT_GT(framesUntilCaught(), 0);
        // Unlike a middle catch, the item itself goes at once. A second sprite with the same
        // picture, a child of the bowl's front, carries on the movement.
        EXPECT_EQ(item.getParent(), nullptr);
        EXPECT_EQ(calls_.count("sound", kCatchSound), 1);

        eng::Sprite* slide = shelltest::findSprite(g.bowlFront(), item.getPicture());
        ASSERT_NE(slide, nullptr);
        EXPECT_EQ(slide->getLocalZOrder(), -1);
        EXPECT_FLOAT_EQ(slide->getScale(), 1.1f);
        // The tip is complete by 0.35 s and the sliding sprite has been removed by 0.55 s, so the
        // rotation has to be read between the two.
        wait(0.35f);
        EXPECT_FLOAT_EQ(slide->getRotation(), c.rotation);
        wait(0.2f);
        EXPECT_EQ(shelltest::findSprite(g.bowlFront(), item.getPicture()), nullptr);
        EXPECT_FLOAT_EQ(fill(), 4.f);
        // Drops the scene and the recorded calls, so that the left rim starts with an empty bar
        // and a catch count of 0.
        eng::Director::getInstance().reset();
        calls_.clear();
    }
}

TEST_F(FruitsMiniGameTest, AnItemOverTwoPointsCountsOnceInTheMiddle) {
    FruitsMiniGame& g = startPlaying();
    // 90 wide: half-way between the middle and right points it covers both.
    eng::Sprite& item = spawn(seedForKind({kPepperoni}));
    const float middle = g.catchPointInLayer(g.catchPointMiddle()).x;
    const float right = g.catchPointInLayer(g.catchPointRight()).x;
    // Puts the spot half-way between the two points under the item. With the bowl and middle point
    // at 320 and the right point at 400, that spot is 40 right of the bowl; an item at 300 then
    // needs the bowl at 260. The points end at 260 and 340, inside the item's span of 255 to 345.
    slideBowlTo(item.getPositionX() - (middle + right) / 2.f + g.bowlFront().getPositionX());
    ASSERT_GT(framesUntilCaught(), 0);
    EXPECT_EQ(item.getParent(), &g);  // the middle catch: it drops on
    EXPECT_EQ(calls_.count("sound", kCatchSound), 1);
    wait(0.3f);
    // 4 and not 8: the second point does not reward the same item again.
    EXPECT_FLOAT_EQ(fill(), 4.f);
}

TEST_F(FruitsMiniGameTest, TwoItemsReachingTheBowlTogetherAreCaughtInConsecutiveFrames) {
    FruitsMiniGame& g = startPlaying();
    // One seed for both gives them the same x and the same kind, hence the same fall time.
    const long seed = seedForKind({kPepperoni, kMushroom, kOlive});
    forceRandom({0.5f, 0.5f});  // the same spin for both
    eng::Sprite& first = spawn(seed);
    spawn(seed);
    putUnder(first, g.catchPointMiddle());
    int frame = 0;
    // Stops at the first frame that catches something, with 300 frames as a limit in case nothing
    // is caught.
    while (g.fallingItems().size() == 2 && frame < 300) {
        frames(1);
        ++frame;
    }
    // One is left although both reached the bowl together, as a frame takes a single item. The
    // next frame takes the other.
    ASSERT_EQ(g.fallingItems().size(), 1u);
    frames(1);
    EXPECT_TRUE(g.fallingItems().empty());
    EXPECT_EQ(calls_.count("sound", kCatchSound), 2);
}

// --- the bar ---------------------------------------------------------------------

TEST_F(FruitsMiniGameTest, RewardsMoveTheBarByFourWithinZeroToHundred) {
    struct Case {
        float before;
        int kind;
        float after;
    };
    const Case cases[] = {
        {0.f, kPoop, 0.f},    {2.f, kPoop, 0.f},         {50.f, kPoop, 46.f},
        {50.f, kOlive, 54.f}, {96.f, kPepperoni, 100.f}, {98.f, kMushroom, 100.f},
    };
    // The rows run in one scene, with the bar set by hand before each. The rows that reach 100
    // come last because the top ends the game; the 98 row shows that a reward still moves the bar
    // after that.
    FruitsMiniGame& g = startPlaying();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " kind " << c.kind);
        g.progressFill().setPercentage(c.before);
        calls_.clear();
        g.GenerateReward(c.kind);
        EXPECT_EQ(calls_.count("sound", kCatchSound), 1);
        // Looks at the bar in mid-movement: it must lie between the old and the new value, so it
        // neither jumps nor overshoots.
        wait(0.1f);
        EXPECT_GE(fill(), std::min(c.before, c.after));
        EXPECT_LE(fill(), std::max(c.before, c.after));
        wait(0.15f);
        // The step is 4 and the result is cut to the range, so 2 - 4 gives 0 and 98 + 4 gives 100.
        EXPECT_FLOAT_EQ(fill(), c.after);
    }
}

TEST_F(FruitsMiniGameTest, TheFirstPoopLeavesAnEmptyBarEmptyButStillBurstsBrown) {
    FruitsMiniGame& g = startPlaying();
    g.GenerateReward(kPoop);
    EXPECT_EQ(calls_.count("sound", kCatchSound), 1);
    EXPECT_TRUE(g.catchBurst().isActive());
    EXPECT_NEAR(g.catchBurst().getStartColor().r, 131 / 255.f, 1e-6);
    EXPECT_NEAR(g.catchBurst().getStartColor().g, 90 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(g.catchBurst().getStartColor().a, 1.f);
    wait(0.1f);
    // The bar squeezes to 0.8 and is back at its normal 0.9 by 0.25 s, even though the fill has
    // nothing to lose.
    EXPECT_FLOAT_EQ(g.progressBar().getScaleY(), 0.8f);
    wait(0.15f);
    EXPECT_FLOAT_EQ(fill(), 0.f);
    EXPECT_FLOAT_EQ(g.progressBar().getScaleY(), 0.9f);
    EXPECT_FALSE(g.isGameCompleted());
}

TEST_F(FruitsMiniGameTest, AKindOutsideOneToFiveRewardsNothing) {
    FruitsMiniGame& g = startPlaying();
    g.progressFill().setPercentage(50.f);
    // The values just outside the range and a negative one are ignored entirely: no change to the
    // bar and no sound.
    for (int kind : {0, 6, -1}) g.GenerateReward(kind);
    wait(0.3f);
    EXPECT_FLOAT_EQ(fill(), 50.f);
    EXPECT_EQ(calls_.count("sound", kCatchSound), 0);
}

// --- the end ---------------------------------------------------------------------

TEST_F(FruitsMiniGameTest, TheBarReachingTheTopEndsTheGameAndSpeedsTheRestOff) {
    // The spawn timer is kept so that the last check can show the end of the game stopping it.
    FruitsMiniGame& g = startPlaying(/*keepSpawning=*/true);
    eng::Sprite& a = spawn(5);
    eng::Sprite& b = spawn(6);
    // With the bowl out of reach no item is caught, so the bar moves only by the rewards given
    // here.
    slideBowlTo(2000.f);
    g.progressFill().setPercentage(92.f);
    g.GenerateReward(kOlive);
    wait(0.25f);
    EXPECT_FALSE(g.isGameCompleted());  // 96: the game goes on
    EXPECT_TRUE(g.isGameRunning());

    calls_.clear();
    // Two rewards before a frame has run both start from 96 and both arrive at 100. The end must
    // still run once.
    g.GenerateReward(kOlive);
    g.GenerateReward(kOlive);  // both animations end at the top; one ending
    wait(0.2f);
    ASSERT_TRUE(g.isGameCompleted());
    EXPECT_FALSE(g.isGameRunning());
    // One of three sounds is played, whichever it is, so the sum of the counts is compared with 1.
    EXPECT_EQ(calls_.count("sound", "sounds/Activity Complete_1.mp3") +
                  calls_.count("sound", "sounds/Activity Complete_2.mp3") +
                  calls_.count("sound", "sounds/Activity Complete_3.mp3"),
              1);
    EXPECT_EQ(calls_.count("sound", kDialogueSound), 1);
    EXPECT_TRUE(g.frame().dimmer()->isVisible());
    EXPECT_TRUE(g.frame().starBurst()->isActive());
    // The bowl is still at 2000, so this shows the burst following the bowl rather than a fixed
    // spot.
    EXPECT_FLOAT_EQ(g.frame().starBurst()->getPositionX(), g.bowlFront().getPositionX());
    for (eng::Sprite* item : {&a, &b}) {
        EXPECT_FLOAT_EQ(speedOf(*item, FruitsMiniGame::kFallActionTag), 5.f);
        EXPECT_FLOAT_EQ(speedOf(*item, FruitsMiniGame::kSpinActionTag), 5.f);
    }
    EXPECT_EQ(g.bowlFront().getLocalZOrder(), 0);
    EXPECT_EQ(g.bowlBack().getLocalZOrder(), -3);
    // Touches are off until the next button appears, and both come back together within the next
    // 0.75 s.
    EXPECT_FALSE(g.isTouchEnabled());
    EXPECT_FALSE(g.frame().nextButton()->isVisible());

    wait(0.75f);
    EXPECT_TRUE(g.isTouchEnabled());
    EXPECT_TRUE(g.frame().nextButton()->isVisible());
    // Five times as fast: a 4 s fall is over in well under a second more.
    wait(0.5f);
    EXPECT_FLOAT_EQ(a.getPositionY(), -a.getContentSize().height);
    const size_t left = g.fallingItems().size();
    // Would bring at least two more items at one per 0.75 s if the timer were still running.
    wait(2.f);
    EXPECT_EQ(g.fallingItems().size(), left);  // no spawns after the end
}

TEST_F(FruitsMiniGameTest, NextRequestsTheAdPlacementJustBeforeTheToppings) {
    FruitsMiniGame& g = startPlaying();
    // One reward away from the top: 96 + 4 = 100 ends the game without any catching.
    g.progressFill().setPercentage(96.f);
    g.GenerateReward(kOlive);
    wait(1.f);
    ASSERT_TRUE(g.frame().nextButton()->isVisible());
    calls_.clear();
    tap(kNextButtonAt);
    wait(1.2f);
    const int ad = calls_.indexOf("host", "ShowChartboost Pizza_CatchIngredientsMG_NextBtn");
    const int scene = calls_.indexOf("scene", "PizzaToppingScene");
    // Both must be found before they are compared, since a negative index for a missing ad would
    // pass as being earlier than the scene.
    ASSERT_GE(ad, 0);
    ASSERT_GE(scene, 0);
    EXPECT_LT(ad, scene);
    EXPECT_EQ(runningSceneName(), "PizzaToppingScene");
}

// --- pausing and quitting --------------------------------------------------------

TEST_F(FruitsMiniGameTest, TheBackButtonPausesEverythingAndNoResumes) {
    FruitsMiniGame& g = startPlaying(/*keepSpawning=*/true);
    eng::Sprite& item = spawn(9);
    // Lets the item fall and turn a while, so that the pause stops something already under way.
    wait(0.5f);
    tap(kBackButtonAt);
    EXPECT_FALSE(g.isGameRunning());
    EXPECT_EQ(calls_.count("sound", kButtonSound), 1);
    EXPECT_EQ(calls_.count("sound", kDialogueSound), 1);
    EXPECT_TRUE(g.frame().dimmer()->isVisible());
    const Vec2 pausedAt = item.getPosition();
    const float pausedRotation = item.getRotation();
    const float bowlX = g.bowlFront().getPositionX();
    const size_t count = g.fallingItems().size();
    slideBowlTo(100.f);
    // Longer than two spawn intervals of 0.75 s, so a timer left running would change the count.
    wait(1.6f);
    EXPECT_FLOAT_EQ(item.getPositionY(), pausedAt.y);
    EXPECT_FLOAT_EQ(item.getRotation(), pausedRotation);
    EXPECT_FLOAT_EQ(g.bowlFront().getPositionX(), bowlX);
    EXPECT_EQ(g.fallingItems().size(), count);
    // The quit panel has opened to full size meanwhile, so the pause does not hold up its own
    // animation.
    EXPECT_FLOAT_EQ(g.frame().quitPanel()->getScale(), 1.f);

    tap(g.frame().quitPanel()->convertToWorldSpace(g.frame().noButton()->getPosition()));
    EXPECT_TRUE(g.isGameRunning());
    EXPECT_FALSE(g.frame().dimmer()->isVisible());
    wait(0.15f);
    EXPECT_FLOAT_EQ(g.frame().quitPanel()->getScale(), 0.f);
    // The item falls on from where it was held.
    EXPECT_LT(item.getPositionY(), pausedAt.y);
}

TEST_F(FruitsMiniGameTest, NoWhileTheDialogueIsStillOpeningClosesItForGood) {
    FruitsMiniGame& g = startPlaying();
    tap(kBackButtonAt);
    // Short enough to catch the panel half open; the two assertions make sure of it before no is
    // tapped.
    wait(0.05f);
    const auto& panel = *g.frame().quitPanel();
    ASSERT_GT(panel.getScale(), 0.f);
    ASSERT_LT(panel.getScale(), 1.f);
    tap(panel.convertToWorldSpace(g.frame().noButton()->getPosition()));
    EXPECT_TRUE(g.isGameRunning());
    // Time enough for an opening left running to bring the panel back.
    wait(0.4f);
    // The opening must not carry on once no has closed it over a running game.
    EXPECT_FLOAT_EQ(panel.getScale(), 0.f);
    EXPECT_FALSE(g.frame().dimmer()->isVisible());
}

TEST_F(FruitsMiniGameTest, TheBackKeyOpensTheDialogueWithoutPausing) {
    FruitsMiniGame& g = startPlaying();
    eng::Sprite& item = spawn(9);
    back();
    EXPECT_EQ(calls_.count("sound", kDialogueSound), 1);
    EXPECT_TRUE(g.frame().dimmer()->isVisible());
    const float y = item.getPositionY();
    wait(0.5f);
    // The key opens the same dialogue as the button, but the game stays running and the item falls
    // on behind it.
    EXPECT_TRUE(g.isGameRunning());
    EXPECT_LT(item.getPositionY(), y);
}

TEST_F(FruitsMiniGameTest, TheBackButtonIgnoresTouchesWhileHidden) {
    FruitsMiniGame& g = startScene();
    // By now the instructions are up but OK has not been tapped, so the back button is still
    // hidden.
    wait(1.f);
    tap(kBackButtonAt);
    EXPECT_EQ(calls_.count("sound", kButtonSound), 0);
    EXPECT_FLOAT_EQ(g.frame().quitPanel()->getScale(), 0.f);
}

TEST_F(FruitsMiniGameTest, QuittingThroughYesAbandonsThePizzaSoTheNextStartsFresh) {
    Pizza* abandoned = Pizza::getinstance();
    // One piece of cheese marks this pizza, so that a fresh one can be told from it later.
    abandoned->cheeseMode = true;
    abandoned->PainCheese({320.f, 480.f});
    ASSERT_EQ(abandoned->getCheesePieces().size(), 1u);

    FruitsMiniGame& g = startPlaying();
    quitThroughYes(g.frame());
    EXPECT_TRUE(Pizza::exists());  // until the menu has slid in
    wait(1.1f);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    // exists() only looks, while getinstance() makes a pizza when there is none, so this has to
    // come before the call below.
    EXPECT_FALSE(Pizza::exists());
    EXPECT_EQ(calls_.count("log", "*** destroying pizza instance ****"), 1);

    calls_.clear();
    EXPECT_TRUE(Pizza::getinstance()->getCheesePieces().empty());
    EXPECT_EQ(calls_.count("log", "creating pizza here ***"), 1);
}

TEST_F(FruitsMiniGameTest, LeavingThroughNextKeepsThePizza) {
    Pizza* pizza = Pizza::getinstance();
    FruitsMiniGame& g = startPlaying();
    g.progressFill().setPercentage(96.f);
    g.GenerateReward(kOlive);
    wait(1.f);
    tap(kNextButtonAt);
    wait(1.2f);
    ASSERT_EQ(runningSceneName(), "PizzaToppingScene");
    // Checked before getinstance(), which would otherwise create a new pizza and hide the loss.
    EXPECT_TRUE(Pizza::exists());
    EXPECT_EQ(Pizza::getinstance(), pizza);
    EXPECT_EQ(calls_.count("log", "*** destroying pizza instance ****"), 0);
}

}  // namespace
