// The pizza dough: pouring the five ingredients in order, the wiggling shelf,
// the paused-and-resumed stirring and the completion on release.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "DoughScenesTestKit.h"
#include "app/MenuScene.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "pizza/DoughMakingScene.h"

using eng::Vec2;

namespace {

// These indices pick an ingredient in icon(), tool(), stream() and inBowl() alike and follow the
// pouring order. step() runs one ahead of them: it is 1 while the water (0) is due and 5 while the
// salt (4) is due.
constexpr int kWater = 0, kFlour = 1, kOil = 2, kSugar = 3, kSalt = 4;
// Valid for inBowl() only, as the picture that fades in over the five ingredients; the other
// accessors are used with 0 to 4.
constexpr int kFinishedDough = 5;
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kStirSound = "sounds/Big_Spoon_Stir_Sound.mp3";
constexpr const char* kMenuPopSound = "sounds/birthday_candle pick up.mp3";
constexpr Vec2 kFingerClear{-60.f, 60.f};
// Where a carried tool sits relative to the finger, by ingredient index: the jug and the flour bag
// ride on the finger itself, the other three 60 points left of it and 60 above. Reordering the
// ingredients means reordering this table.
constexpr Vec2 kCarryOffset[] = {{0.f, 0.f}, {0.f, 0.f}, kFingerClear, kFingerClear, kFingerClear};
// Far from the bowl, off the shelf and the buttons.
constexpr Vec2 kAwayFromBowl{600.f, 520.f};

class DoughMakingSceneTest : public doughtest::DoughSceneTest {
protected:
    // Replaces the running scene, so references taken from an earlier start() in the same test
    // must not be used afterwards. The recorder keeps what the start recorded, because one test
    // counts the analytics call made there.
    DoughMakingScene& start() {
        run(DoughMakingScene::scene());
        frames(1);
        scene_ = kit::runningLayer<DoughMakingScene>();
        EXPECT_NE(scene_, nullptr);
        return *scene_;
    }
    DoughMakingScene& dough() { return *scene_; }

    Vec2 iconAt(int i) { return dough().icon(i).getPosition(); }
    // The finger point that puts the tool's box over the pour target.
    Vec2 pourPoint(int i) { return dough().pourTarget() - kCarryOffset[i]; }
    // The pour begins during the move, so the release only lifts the finger. The wait covers the
    // 1.5 s pour motion and the 0.3 s fade, after which step() has advanced and the next icon can
    // be picked.
    void pour(int i) {
        press(iconAt(i));
        move(pourPoint(i));
        release();
        wait(2.f);  // pour motion and fade-out
    }
    // Every ingredient in, the spoon slid in beside the bowl.
    void pourAll() {
        for (int i = 0; i < DoughMakingScene::kIngredientCount; ++i) pour(i);
        // The spoon is due about 2.5 s after the salt starts to pour, and pour() has already used
        // 2 s of that. Another 1.2 s brings it in and leaves it at rest.
        wait(1.2f);
    }

    // The finger point that puts the spoon's tip on the middle of the bowl.
    Vec2 stirPoint() {
        // The mixing area is placed in the bowl's own space, so it has to be converted before it
        // can be compared with finger points.
        const Vec2 centre = dough().bowl().convertToWorldSpace(dough().mixingArea().getPosition());
        const eng::Size spoon = dough().spoon().getContentSize();
        // The tip's position counts from the spoon's lower left corner, while the spoon is moved
        // by its centre. The difference holds for a spoon that is neither rotated nor scaled.
        const Vec2 tipFromCentre =
            dough().spoonTip().getPosition() - Vec2{spoon.width / 2.f, spoon.height / 2.f};
        // Works backwards from the tip to the finger: the spoon's centre is the bowl's middle less
        // the tip's offset, and the finger is that less the carry offset, since the spoon rides up
        // and to the left of it.
        return centre - tipFromCentre - kFingerClear;
    }
    void pickSpoon() { press(dough().spoon().getPosition()); }

    float rotationOf(int icon) { return dough().icon(icon).getRotation(); }
    // Runs from 0 before the stirring to 255 when the dough is done, which makes it the tests'
    // measure of mixing besides the bar.
    uint8_t doughOpacity() { return dough().inBowl(kFinishedDough).getOpacity(); }
    float progress() { return dough().frame().progressFill()->getPercentage(); }

    // Not owned: it points into the running scene and is stale once another scene has replaced it.
    DoughMakingScene* scene_ = nullptr;
};

// --- the shelf -----------------------------------------------------------------

struct WiggleCase {
    const char* what;
    int poured;  // ingredients poured before the touch
    int touched;
    // The icon expected to wiggle, which is the one that is due and not the one touched; empty
    // when no icon may move.
    std::optional<int> wiggles;
};

TEST_F(DoughMakingSceneTest, AWrongIconWigglesTheCurrentOneButNothingWigglesFromTheSaltOn) {
    const WiggleCase cases[] = {
        {"flour while the water is due", 0, kFlour, kWater},
        {"salt while the water is due", 0, kSalt, kWater},
        {"the used water spot while the flour is due", 1, kWater, kFlour},
        {"the oil while the sugar is due", 3, kOil, kSugar},
        {"the water spot during the salt", 4, kWater, std::nullopt},
        {"the sugar spot during the salt", 4, kSugar, std::nullopt},
    };
    for (const WiggleCase& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        for (int i = 0; i < c.poured; ++i) pour(i);
        // Guards the setup: one pour that failed to register would shift the due ingredient and
        // make the wiggle checks meaningless. Three pours, for example, must give step 4, the
        // sugar.
        ASSERT_EQ(dough().step(), c.poured + 1);

        tap(iconAt(c.touched));
        // Early enough to catch the wiggle in its first swing, where the rotation is above zero;
        // the 0.4 s further down lets it finish and come back to exactly 0.
        wait(0.05f);
        for (int i = 0; i < DoughMakingScene::kIngredientCount; ++i) {
            if (c.wiggles && i == *c.wiggles) {
                EXPECT_GT(rotationOf(i), 0.f) << "icon " << i;
            } else {
                // Covers the touched icon too, so a wiggle on the wrong one fails here.
                EXPECT_EQ(rotationOf(i), 0.f) << "icon " << i;
            }
        }
        wait(0.4f);
        if (c.wiggles) {
            EXPECT_EQ(rotationOf(*c.wiggles), 0.f);
        }
        EXPECT_EQ(dough().step(), c.poured + 1);
        // Tag 1 marks a tool that is being carried, so this shows that the refused touch picked
        // nothing up.
        EXPECT_EQ(dough().tool(c.touched).getTag() == 1, false);
    }
}

TEST_F(DoughMakingSceneTest, OnlyTheCurrentIconIsPickedAndItsToolComesTiltedAndSmall) {
    start();
    EXPECT_EQ(recorder.count("host", "SendAnalyticsInfo PizzaMakingActivity_Start"), 1);
    recorder.clear();

    // The water is due, so this press must leave the flour on the shelf.
    press(iconAt(kFlour));
    EXPECT_TRUE(dough().icon(kFlour).isVisible());
    EXPECT_FALSE(dough().tool(kFlour).isVisible());
    release();

    press(iconAt(kWater));
    eng::Sprite& jug = dough().tool(kWater);
    EXPECT_FALSE(dough().icon(kWater).isVisible());
    EXPECT_TRUE(jug.isVisible());
    EXPECT_EQ(jug.getTag(), 1);
    EXPECT_EQ(jug.getRotation(), 45.f);
    // Read right after the press, while the tool is still growing; a quarter of a second later it
    // must have reached full size.
    EXPECT_LT(jug.getScale(), 0.4f);
    EXPECT_EQ(recorder.count("sound", kPickSound), 1);
    wait(0.25f);
    EXPECT_EQ(jug.getScale(), 1.f);
}

// The tilt shrinks in proportion to the distance left to the pour target. At the halfway point 45
// degrees become 22.5, and the salt's 133 become 66.5.
TEST_F(DoughMakingSceneTest, ACarriedToolStraightensAsItNearsTheBowl) {
    struct Case {
        int ingredient;
        float tilt;
    };
    for (const Case c : {Case{kWater, 45.f}, Case{kOil, 45.f}, Case{kSalt, 133.f}}) {
        SCOPED_TRACE(c.ingredient);
        start();
        for (int i = 0; i < c.ingredient; ++i) pour(i);
        const Vec2 shelf = iconAt(c.ingredient);
        const Vec2 target = dough().pourTarget();
        press(shelf);
        eng::Sprite& tool = dough().tool(c.ingredient);
        EXPECT_EQ(tool.getRotation(), c.tilt);

        // Halfway there, the tool is half upright; its box is still short of the target.
        const Vec2 halfway = shelf + (target - shelf) * 0.5f;
        // Taking the carry offset off the finger point puts the tool itself at the halfway point:
        // for the oil the finger goes 60 points right of it and 60 below.
        move(halfway - kCarryOffset[c.ingredient]);
        EXPECT_NEAR(tool.getPositionX(), halfway.x, 0.01f);
        EXPECT_NEAR(tool.getPositionY(), halfway.y, 0.01f);
        EXPECT_NEAR(tool.getRotation(), c.tilt / 2.f, 0.01f);
        EXPECT_EQ(tool.getTag(), 1);
        release();
    }
}

TEST_F(DoughMakingSceneTest,
       DroppingAToolAwayFromTheBowlReturnsItAndTheSameIngredientCanBePickedAgain) {
    start();
    pour(kWater);
    recorder.clear();

    press(iconAt(kFlour));
    move(kAwayFromBowl);
    release();
    eng::Sprite& bag = dough().tool(kFlour);
    // A dropped tool has to be reset completely, with its tag cleared and its place on the shelf
    // restored, or the second pick further down would start from a wrong state.
    EXPECT_EQ(bag.getTag(), 0);
    EXPECT_FALSE(bag.isVisible());
    EXPECT_EQ(bag.getPosition(), iconAt(kFlour));
    EXPECT_TRUE(dough().icon(kFlour).isVisible());
    EXPECT_EQ(dough().step(), 2);
    EXPECT_EQ(recorder.count("sound", "sounds/grain_flour_pouring sound.mp3"), 0);

    pour(kFlour);
    EXPECT_EQ(dough().step(), 3);
    EXPECT_EQ(recorder.count("sound", "sounds/grain_flour_pouring sound.mp3"), 1);
}

// --- pouring --------------------------------------------------------------------

struct PourCase {
    int ingredient;
    const char* sound;
    // Compared exactly with the tool's position 1.5 s after the pour starts, so a change to the
    // pour motion or the layout has to be carried over here.
    Vec2 pourEnd;  // where the pour motion leaves the tool
};

TEST_F(DoughMakingSceneTest, TheFiveIngredientsPourInOrderEachOpeningTheNext) {
    const PourCase cases[] = {
        {kWater, "sounds/pouring_sound.mp3", {422.44135f, 650.21045f}},
        {kFlour, "sounds/grain_flour_pouring sound.mp3", {422.44135f, 650.21045f}},
        {kOil, "sounds/pouring_sound.mp3", {422.44135f, 650.21045f}},
        {kSugar, "sounds/grain_flour_pouring sound.mp3", {472.44135f, 550.21045f}},
        {kSalt, "sounds/salt shaker_sound.mp3", {337.f, 570.f}},
    };
    start();
    for (const PourCase& c : cases) {
        SCOPED_TRACE(c.ingredient);
        recorder.clear();
        press(iconAt(c.ingredient));
        move(pourPoint(c.ingredient));
        eng::Sprite& tool = dough().tool(c.ingredient);
        // Still before the release: reaching the target ends the carrying by itself, sets the tool
        // upright and locks the shelf until the pour is over.
        EXPECT_EQ(tool.getTag(), 0);
        EXPECT_EQ(tool.getRotation(), 0.f);
        EXPECT_FALSE(dough().areToolsEnabled());
        EXPECT_TRUE(dough().stream(c.ingredient).isActive());
        EXPECT_EQ(recorder.count("sound", c.sound), 1);
        release();

        // While it pours, the next icon cannot be picked.
        if (c.ingredient + 1 < DoughMakingScene::kIngredientCount) {
            tap(iconAt(c.ingredient + 1));
            EXPECT_TRUE(dough().icon(c.ingredient + 1).isVisible());
        }
        EXPECT_EQ(dough().step(), c.ingredient + 1);

        wait(1.5f);
        EXPECT_EQ(tool.getPosition(), c.pourEnd);
        // The step moves on when the pour motion ends, not when it starts. For the water it goes
        // from 1 to 2 here; for the salt it goes from 5 to 6, the mixing step.
        EXPECT_EQ(dough().step(), c.ingredient + 2);
        EXPECT_TRUE(dough().areToolsEnabled());
        EXPECT_FALSE(dough().stream(c.ingredient).isActive());
        EXPECT_EQ(dough().inBowl(c.ingredient).getOpacity(), 255);
        EXPECT_EQ(dough().inBowl(c.ingredient).getScale(), 1.f);
        wait(0.3f);
        EXPECT_EQ(tool.getOpacity(), 0);
    }
    EXPECT_EQ(dough().step(), DoughMakingScene::kMixingStep);
}

TEST_F(DoughMakingSceneTest, TheSaltSprayShowsOnlyOnTheDownwardShakes) {
    start();
    for (int i = 0; i < kSalt; ++i) pour(i);
    press(iconAt(kSalt));
    move(pourPoint(kSalt));
    eng::ParticleSystem& spray = dough().stream(kSalt);
    eng::Sprite& bottle = dough().tool(kSalt);
    // Each shake takes 0.25 s: up (spray hidden), down (spray shown), three times.
    const struct {
        float at;
        bool shown;
        bool goingUp;
    } samples[] = {{0.1f, false, true},  {0.35f, true, false}, {0.6f, false, true},
                   {0.85f, true, false}, {1.1f, false, true},  {1.35f, true, false},
                   {1.6f, false, false}};
    float now = 0.f;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.at);
        wait(s.at - now);
        EXPECT_EQ(spray.isVisible(), s.shown);
        const float y = bottle.getPositionY();
        frames(1);
        // The direction check uses up one frame, which has to be counted or the later samples
        // would drift towards the edges of their shakes.
        now = s.at + kFrame;
        // Past 1.5 s the shaking is over, so the direction in the last sample is only a filler.
        if (s.at < 1.5f) {
            EXPECT_EQ(bottle.getPositionY() > y, s.goingUp);
        }
    }
}

TEST_F(DoughMakingSceneTest, StreamsStartStoppedWithTheirOwnLook) {
    start();
    // An empty field means that this stream's value is not checked; the entries follow the
    // ingredient indices.
    struct Look {
        float scale;
        std::optional<float> duration;
        std::optional<eng::Color4F> colour;
        std::optional<float> angle;
    };
    const eng::Color4F oil{1.f, 1.f, 0.2f, 1.f};
    const Look looks[] = {{0.7f, std::nullopt, std::nullopt, std::nullopt},
                          {1.f, 5.f, std::nullopt, std::nullopt},
                          {0.7f, std::nullopt, oil, std::nullopt},
                          {1.f, 15.f, std::nullopt, std::nullopt},
                          {1.f, 15.f, std::nullopt, -133.f}};
    for (int i = 0; i < DoughMakingScene::kIngredientCount; ++i) {
        SCOPED_TRACE(i);
        const eng::ParticleSystem& stream = dough().stream(i);
        EXPECT_FALSE(stream.isActive());
        // As a child of its tool, the stream moves along with it while it pours.
        EXPECT_EQ(stream.getParent(), &dough().tool(i));
        EXPECT_EQ(stream.getScale(), looks[i].scale);
        if (looks[i].duration) {
            EXPECT_EQ(stream.getDuration(), *looks[i].duration);
        }
        if (looks[i].colour) {
            EXPECT_EQ(stream.getStartColor(), *looks[i].colour);
            EXPECT_EQ(stream.getEndColor(), *looks[i].colour);
        }
        if (looks[i].angle) {
            EXPECT_EQ(stream.getAngle(), *looks[i].angle);
        }
    }
    EXPECT_EQ(dough().stream(kSalt).getTexture(),
              eng::TextureCache::getInstance().addImage(
                  "doughmakingscene/particles/saltparticletexture2.png"));
}

// --- mixing ---------------------------------------------------------------------

TEST_F(DoughMakingSceneTest, TheSpoonSlidesInASecondAfterTheSaltWithTheStirringHeld) {
    start();
    for (int i = 0; i < kSalt; ++i) pour(i);
    press(iconAt(kSalt));
    move(pourPoint(kSalt));
    release();
    // The pour takes 1.5 s and the spoon follows a second later, so at 2.4 s it must still be off
    // the left edge. The next 0.2 s crosses the 2.5 s mark, when its sound plays.
    wait(1.5f + 0.9f);
    EXPECT_LT(dough().spoon().getPositionX(), 0.f);
    recorder.clear();
    wait(0.2f);
    EXPECT_EQ(recorder.count("sound", "sounds/tool_comes in-1.mp3"), 1);
    wait(0.5f);
    EXPECT_EQ(dough().spoon().getPosition(), dough().spoonRestPosition());

    // With no touch the mixing has to stay frozen however long one waits: the finished dough
    // invisible, the contents unturned, the water fully shown.
    wait(2.f);
    EXPECT_EQ(doughOpacity(), 0);
    EXPECT_EQ(dough().bowlContents().getRotation(), 0.f);
    EXPECT_EQ(dough().inBowl(kWater).getOpacity(), 255);
}

TEST_F(DoughMakingSceneTest, PickingTheSpoonShowsTheBarAndLoopsTheStirSoundReleasingStopsIt) {
    start();
    pourAll();
    recorder.clear();
    EXPECT_FALSE(dough().frame().progressBar()->isVisible());
    pickSpoon();
    EXPECT_EQ(dough().spoon().getTag(), 1);
    EXPECT_TRUE(dough().frame().progressBar()->isVisible());
    EXPECT_EQ(recorder.count("sound", kPickSound), 1);
    EXPECT_EQ(recorder.count("sound-loop", kStirSound), 1);
    move(stirPoint());
    release();
    EXPECT_EQ(recorder.count("sound-stop-all", ""), 1);
    EXPECT_EQ(dough().spoon().getTag(), 0);
    wait(0.25f);
    EXPECT_EQ(dough().spoon().getPosition(), dough().spoonRestPosition());
}

struct StrokeCase {
    const char* what;
    Vec2 stroke;
    bool inBowl;
    bool advances;
};

// The limit lies between 7 and 8 points a move and applies to each axis by itself: a move of 7
// both ways is almost 10 points long and still does not count.
TEST_F(DoughMakingSceneTest, OnlyBriskStirringInsideTheBowlAdvancesTheDough) {
    const StrokeCase cases[] = {
        {"8 points across, in the bowl", {8.f, 0.f}, true, true},
        {"8 points down, in the bowl", {0.f, -8.f}, true, true},
        {"7 points both ways, in the bowl", {7.f, 7.f}, true, false},
        {"7 points back, in the bowl", {-7.f, 0.f}, true, false},
        {"held still in the bowl", {0.f, 0.f}, true, false},
        {"brisk, beside the bowl", {20.f, 0.f}, false, false},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        pourAll();
        pickSpoon();
        move(c.inBowl ? stirPoint() : kAwayFromBowl);
        // The jump onto the bowl is itself a long move and can set the mixing going. One stroke of
        // the case's own kind settles the state before the readings are taken.
        strokes(c.stroke, 1);
        const uint8_t opacity = doughOpacity();
        const float turned = dough().bowlContents().getRotation();
        const float bar = progress();

        strokes(c.stroke, 60);
        if (c.advances) {
            EXPECT_GT(doughOpacity(), opacity);
            EXPECT_GT(dough().bowlContents().getRotation(), turned);
            EXPECT_GT(progress(), bar);
        } else {
            EXPECT_EQ(doughOpacity(), opacity);
            EXPECT_EQ(dough().bowlContents().getRotation(), turned);
            EXPECT_EQ(progress(), bar);
        }
        // Nothing runs on between strokes either once the spoon is let go.
        release();
        const uint8_t released = doughOpacity();
        wait(1.f);
        EXPECT_EQ(doughOpacity(), released);
    }
}

// Stirring works by pausing and resuming the scene's actions. The set to resume is fixed when the
// mixing starts, so an action begun later is paused by a still spoon but not woken by a brisk one.
TEST_F(DoughMakingSceneTest, StirringResumesOnlyWhatThePauseAtTheStartCaught) {
    start();
    for (int i = 0; i < kSalt; ++i) pour(i);
    // One action already running elsewhere in the scene when the mixing starts,
    // one started after it.
    auto early = eng::Sprite::createEmpty();
    auto late = eng::Sprite::createEmpty();
    dough().addChild(early);
    dough().addChild(late);
    // At 10 points a second for 60 s the action outlasts the test, so a position that stands still
    // can only mean a pause.
    early->runAction(eng::act::moveBy(60.f, {600.f, 0.f}));
    pour(kSalt);
    // The mixing must have started before the second action is run, or both would be in the set
    // that gets resumed.
    wait(1.2f);
    late->runAction(eng::act::moveBy(60.f, {600.f, 0.f}));

    pickSpoon();
    move(stirPoint());
    strokes({0.f, 0.f}, 2);  // a still spoon pauses everything
    const float earlyX = early->getPositionX();
    const float lateX = late->getPositionX();
    strokes({10.f, 0.f}, 30);
    EXPECT_GT(early->getPositionX(), earlyX);
    EXPECT_EQ(late->getPositionX(), lateX);
    release();
}

TEST_F(DoughMakingSceneTest, TheSpoonAndTheQuitDialogueAreNotLeftPausedByTheStirring) {
    start();
    for (int i = 0; i < kSalt; ++i) pour(i);
    pour(kSalt);
    // That is about 2.85 s after the salt began to pour, some 0.35 s into the slide. The two
    // asserts below make sure the spoon really is caught on its way.
    wait(0.85f);  // the spoon is sliding in
    ASSERT_GT(dough().spoon().getPositionX(), 0.f);
    ASSERT_LT(dough().spoon().getPositionX(), dough().spoonRestPosition().x);

    // Caught mid-slide by a slow stroke, then let go: it still goes back.
    pickSpoon();
    // One-point strokes are too slow to stir and so pause the scene; the spoon's way back must run
    // in spite of that.
    strokes({1.f, 0.f}, 2);
    release();
    wait(0.3f);
    EXPECT_EQ(dough().spoon().getPosition(), dough().spoonRestPosition());

    // The back key while stirring: the dialogue opens all the way.
    pickSpoon();
    move(stirPoint());
    back();
    // Slow strokes go on while the dialogue opens, so a pause that also caught its panel would
    // leave it short of full scale.
    strokes({1.f, 0.f}, 4);
    wait(0.3f);
    EXPECT_EQ(dough().frame().quitPanel()->getScale(), 1.f);
    release();
}

TEST_F(DoughMakingSceneTest, TheSameStirringCompletesAtTheSameMomentAtEveryTouchAndDisplayRate) {
    std::vector<double> doneAt;
    std::vector<float> firstProgress;
    for (const Rates& r : kRates) {
        SCOPED_TRACE(std::to_string(r.eventsPerSecond) + " events a second at " +
                     std::to_string(r.displayHz) + " Hz");
        start();
        pourAll();
        pickSpoon();
        // Starting 20 points left of the middle centres the 40-point strokes on it, so the tip
        // stays in the bowl at both ends.
        move(stirPoint() - Vec2{20.f, 0.f});
        const double from = eng::Director::getInstance().getTotalTime();
        std::optional<double> done;
        std::vector<float> progressAt;  // each half second
        playStroke(backAndForth(last_, 600.f, 40.f), 6.0, r.eventsPerSecond, r.displayHz,
                   [&] {
                       const double t = eng::Director::getInstance().getTotalTime() - from;
                       if (!done && dough().isMixingDone()) done = t;
                       // Takes one reading as each half second completes: the first at 0.5 s, and
                       // index 4, which is checked below, at 2.5 s.
                       if (progressAt.size() < size_t(t * 2.0)) progressAt.push_back(progress());
                   });
        release();
        ASSERT_TRUE(done) << "the dough was not done after 6 s of stirring";
        doneAt.push_back(*done);
        // The first rate sets the standard for the others, both for the moment of completion and
        // for the half-second readings, which must match exactly.
        EXPECT_NEAR(doneAt.back(), doneAt.front(), 1e-6);
        EXPECT_GT(progressAt.at(4), 20.f);
        if (doneAt.size() == 1) firstProgress = progressAt;
        EXPECT_EQ(progressAt, firstProgress);
    }
}

TEST_F(DoughMakingSceneTest, TheDoughIsDoneAfterFiveSecondsOfStirringAndCompletesOnReleaseOnce) {
    start();
    pourAll();
    pickSpoon();
    move(stirPoint());
    // At 60 moves a second 320 strokes last about 5.3 s, a little more than the five seconds the
    // dough needs.
    strokes({10.f, 0.f}, 320);
    EXPECT_TRUE(dough().isMixingDone());
    EXPECT_EQ(doughOpacity(), 255);
    EXPECT_EQ(dough().inBowl(kSugar).getOpacity(), 0);
    EXPECT_FLOAT_EQ(progress(), 100.f);
    // Still held: nothing shows yet.
    wait(0.5f);
    EXPECT_FALSE(dough().frame().nextButton()->isVisible());
    EXPECT_EQ(recorder.count("sound", "sounds/Activity Complete_1.mp3"), 0);

    // Fixes the random choice of the completion sound, so that the count below can name one file.
    // It has to come before the release, which is what triggers the completion.
    forceRandom({0.f});
    release();
    EXPECT_TRUE(dough().frame().nextButton()->isVisible());
    EXPECT_EQ(recorder.count("sound", "sounds/Activity Complete_1.mp3"), 1);
    EXPECT_TRUE(dough().frame().starBurst()->isActive());
    EXPECT_FALSE(dough().frame().progressBar()->isVisible());
    // The spoon leaves sideways from the height where it was let go, ending one spoon width beyond
    // the left edge.
    const float spoonY = dough().spoon().getPositionY();
    wait(0.35f);
    EXPECT_EQ(dough().spoon().getPosition(),
              (Vec2{-dough().spoon().getContentSize().width, spoonY}));
    // The pulse starts with the completion.
    wait(1.3f);
    EXPECT_LT(dough().frame().nextButton()->getScale(), 1.f);

    // Out of play now: later touches do not complete again.
    EXPECT_FALSE(dough().areToolsEnabled());
    recorder.clear();
    tap(dough().bowl().getPosition());
    EXPECT_EQ(recorder.count("sound", "sounds/Activity Complete_1.mp3"), 0);
}

// Yes, by a tap or a finger slid onto it, while the bowl is on the move: a
// jug still pouring, the spoon about to slide in. The steps those moves end
// in (the next icon, the spoon's tool sound) never come over the menu.
TEST_F(DoughMakingSceneTest, QuittingMidMoveLeavesTheMenuToItself) {
    enum class Moment { Pouring, SpoonDue };
    struct Case {
        const char* how;
        Moment moment;
        bool slideOntoYes;
    };
    const Case cases[] = {
        {"tap on yes while the water pours", Moment::Pouring, false},
        {"slide onto yes while the water pours", Moment::Pouring, true},
        {"tap on yes with the spoon due", Moment::SpoonDue, false},
        {"slide onto yes with the spoon due", Moment::SpoonDue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        start();
        if (c.moment == Moment::Pouring) {
            press(iconAt(kWater));
            move(pourPoint(kWater));
            release();
        } else {
            // Leaves out the extra wait of pourAll(), so the spoon is still about half a second
            // away when the dialogue opens.
            for (int i = 0; i < DoughMakingScene::kIngredientCount; ++i) pour(i);
        }
        back();
        wait(0.25f);
        const auto& frame = dough().frame();
        const Vec2 yes = frame.quitPanel()->convertToWorldSpace(frame.yesButton()->getPosition());
        // Drops the sounds of the pouring and of the dialogue opening, so that what is checked
        // below was played from the press on yes onwards.
        recorder.clear();
        // The sliding cases touch down 120 points above yes and reach it with the move; in the tap
        // cases that move goes nowhere.
        press(c.slideOntoYes ? yes + Vec2{0.f, 120.f} : yes);
        move(yes);
        release();
        // Longer than what was left of the pour or of the spoon's delay, so a step that outlived
        // the scene would have shown itself by now.
        wait(2.f);
        EXPECT_NE(kit::runningLayer<MenuScene>(), nullptr);
        EXPECT_TRUE(eng::AudioEngine::getInstance().liveLoops().empty());
        EXPECT_EQ(recorder.count("sound", "sounds/tool_comes in-1.mp3"), 0);
        EXPECT_EQ(recorder.count("sound-loop", kStirSound), 0);
        // The click of yes and the menu's own pops; nothing from the bowl.
        for (const std::string& sound : recorder.of("sound"))
            EXPECT_TRUE(sound == kMenuPopSound || sound == "sounds/btnsound.mp3") << sound;
    }
}

TEST_F(DoughMakingSceneTest, TheNextButtonLeadsStraightToTheRolling) {
    start();
    pourAll();
    pickSpoon();
    move(stirPoint());
    strokes({10.f, 0.f}, 320);
    release();
    // Gives the next button time to pop in before it is tapped.
    wait(0.5f);
    tap(dough().frame().nextButton()->getPosition());
    EXPECT_EQ(runningSceneName(), "DoughRollingScene");
    // The change is immediate, without a fade, so the new scene is already running right after the
    // tap.
    EXPECT_FALSE(eng::Director::getInstance().isInTransition());
}

}  // namespace
