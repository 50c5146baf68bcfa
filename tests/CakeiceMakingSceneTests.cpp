// Cream making: choosing and dropping a fruit bowl (one caught on its way
// back still finds its place), the pieces falling into the milk bowl under
// physics and resting there, the flavour fixed only when the mixer comes,
// stirring one step a move until the cream is made, and the juicer silenced
// when the scene is quit while mixing.

#include <gtest/gtest.h>

#include "CakeTestKit.h"
#include "cake/CakeIcingScene.h"
#include "cake/CakeiceMakingScene.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using namespace caketest;

namespace {

constexpr Vec2 kDropTarget{318.f, 481.9721f};
constexpr Vec2 kHandMixerRest{170.f, 570.f};
constexpr Vec2 kMixerTarget{367.f, 350.f};
constexpr Vec2 kMixerInBowl{367.f, 497.74643f};
constexpr Vec2 kNextAt{573.99927f, 156.82153f};
// The container: floor at y 330 from x 234.6 to 407.4, walls out to 157.4 and 487 at y 406.
constexpr float kFloorY = 330.f;

class CakeiceMakingSceneTest : public CakeTest {
protected:
    CakeiceMakingScene& startScene() {
        return start<CakeiceMakingScene>(CakeiceMakingScene::scene());
    }
    static Vec2 bowlAt(const CakeiceMakingScene& s, int fruit) {
        return s.bowls()[size_t(fruit - 1)]->getPosition();
    }
    void dropBowl(const CakeiceMakingScene& s, int fruit) {
        dragTo(bowlAt(s, fruit), kDropTarget, 5);
        up(kDropTarget);
    }
    // Drops the bowl, waits for the mixer and puts it into the milk bowl.
    void bringMixerIn(const CakeiceMakingScene& s, int fruit) {
        dropBowl(s, fruit);
        wait(4.f);
        dragTo(kHandMixerRest, kMixerTarget, 4);
        up(kMixerTarget);
        wait(0.6f);
    }
    void stir(int moves) {
        down(kMixerInBowl);
        for (int i = 0; i < moves; ++i) moveTo({i % 2 ? 300.f : 420.f, 497.f});
    }
};

TEST_F(CakeiceMakingSceneTest, TheBowlDroppedOnTheMilkIsTheChoiceAndNoOtherCanBePickedThen) {
    CakeiceMakingScene& s = startScene();
    // Strawberry picked and let go short of the milk bowl: it goes back.
    dragTo(bowlAt(s, 2), {250.f, 650.f}, 3);
    EXPECT_EQ(s.chosenFruit(), 2);
    up({250.f, 650.f});
    wait(0.3f);
    EXPECT_EQ(bowlAt(s, 2), (Vec2{247.f, 790.f}));

    dropBowl(s, 4);
    EXPECT_EQ(s.chosenFruit(), 4);
    EXPECT_EQ(s.bowls()[3]->getPosition(), (Vec2{376.f, 582.9575f}));
    dragTo(bowlAt(s, 1), {300.f, 600.f}, 3);
    up({300.f, 600.f});
    EXPECT_EQ(s.chosenFruit(), 4);
    EXPECT_EQ(bowlAt(s, 1), (Vec2{111.f, 790.f}));
}

TEST_F(CakeiceMakingSceneTest, TheFlavourIsFixedOnlyWhenTheMixerComesIn) {
    CakeiceMakingScene& s = startScene();
    CakeIcingScene::flavourSelected = 3;
    dropBowl(s, 1);
    wait(3.f);
    EXPECT_EQ(CakeIcingScene::flavourSelected, 3);
    wait(1.f);  // rights itself, leaves, and the mixer slides in
    EXPECT_EQ(CakeIcingScene::flavourSelected, 1);
    EXPECT_EQ(s.handMixer()->getPosition(), kHandMixerRest);
    EXPECT_EQ(s.cream()->getPicture(),
              "cakebasemakingscene/cakeicemaking/cake_kiwi icing_in bowl.png");
}

TEST_F(CakeiceMakingSceneTest, NinePiecesFallIntoTheMilkBowlAndComeToRestInside) {
    CakeiceMakingScene& s = startScene();
    dropBowl(s, 3);
    wait(6.f);
    const auto& pieces = s.physics().sprites();
    ASSERT_EQ(pieces.size(), 9u);
    std::vector<Vec2> settled;
    for (const auto& piece : pieces) {
        const Vec2 p = piece->getPosition();
        // Above the floor by at least most of a radius, and between the walls.
        EXPECT_GT(p.y, kFloorY + 20.f);
        EXPECT_LT(p.y, 480.f);
        EXPECT_GT(p.x, 157.f);
        EXPECT_LT(p.x, 487.f);
        settled.push_back(p);
    }
    wait(1.f);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_NEAR(pieces[i]->getPosition().x, settled[i].x, 1.f) << "piece " << i << " moves";
        EXPECT_NEAR(pieces[i]->getPosition().y, settled[i].y, 1.f) << "piece " << i << " moves";
    }
}

TEST_F(CakeiceMakingSceneTest, EveryMoveStirsOneStepAndReleasingEarlyKeepsTheCream) {
    CakeiceMakingScene& s = startScene();
    bringMixerIn(s, 2);
    ASSERT_TRUE(s.isMixing());
    stir(100);
    EXPECT_EQ(s.cream()->getOpacity(), 100);
    for (const auto& piece : s.physics().sprites()) EXPECT_EQ(piece->getOpacity(), 155);
    EXPECT_NEAR(s.frame().progressFill()->getPercentage(), 100.f / 255.f * 100.f, 1e-3);
    EXPECT_TRUE(s.frame().progressBar()->isVisible());
    // Held still: nothing.
    wait(0.5f);
    EXPECT_EQ(s.cream()->getOpacity(), 100);
    up(kMixerInBowl);
    EXPECT_FALSE(s.frame().progressBar()->isVisible());
    EXPECT_TRUE(s.isMixing());
    EXPECT_FALSE(s.frame().nextButton()->isVisible());

    stir(160);
    EXPECT_EQ(s.cream()->getOpacity(), 255);
    for (const auto& piece : s.physics().sprites()) EXPECT_EQ(piece->getOpacity(), 0);
    // The faded pieces still lie in the world.
    EXPECT_EQ(s.physics().world()->GetBodyCount(), 3 + 9);
    up(kMixerInBowl);
    EXPECT_FALSE(s.isMixing());
    wait(0.3f);
    EXPECT_TRUE(s.frame().nextButton()->isVisible());
    tap(kNextAt);
    frames(1);
    EXPECT_EQ(calls_.count("scene", "CakeIcingScene"), 1);
}

TEST_F(CakeiceMakingSceneTest, ABowlCaughtOnItsWayBackStillReturnsToItsPlace) {
    CakeiceMakingScene& s = startScene();
    const Vec2 home = bowlAt(s, 2);
    dragTo(home, {300.f, 650.f}, 3);
    up({300.f, 650.f});
    wait(0.1f);
    const Vec2 halfWay = bowlAt(s, 2);
    ASSERT_NE(halfWay, home);
    dragTo(halfWay, {250.f, 600.f}, 3);
    up({250.f, 600.f});
    wait(0.3f);
    EXPECT_EQ(bowlAt(s, 2), home);
}

TEST_F(CakeiceMakingSceneTest, QuittingWhileMixingSilencesTheJuicer) {
    CakeiceMakingScene& s = startScene();
    bringMixerIn(s, 3);
    ASSERT_TRUE(s.isMixing());
    ASSERT_EQ(calls_.count("sound-loop", "sounds/juicer.mp3"), 1);
    ASSERT_EQ(calls_.count("sound-stop-all", ""), 0);
    quitThroughYes(s.frame());
    // At once, not when the menu has slid in; and only the loop.
    EXPECT_EQ(calls_.count("sound-stop", "sounds/juicer.mp3"), 1);
    EXPECT_TRUE(eng::AudioEngine::getInstance().liveLoops().empty());
    wait(1.2f);
    EXPECT_EQ(calls_.count("scene", "MenuScene"), 1);
    EXPECT_EQ(calls_.count("sound-stop-all", ""), 0);
    EXPECT_EQ(calls_.count("sound-loop", "sounds/juicer.mp3"), 1);
}

TEST_F(CakeiceMakingSceneTest, TheMixerLetGoShortOfTheBowlGoesBackBeside) {
    CakeiceMakingScene& s = startScene();
    dropBowl(s, 1);
    wait(4.f);
    dragTo(kHandMixerRest, {200.f, 700.f}, 3);
    up({200.f, 700.f});
    wait(0.35f);
    EXPECT_EQ(s.handMixer()->getPosition(), kHandMixerRest);
    EXPECT_TRUE(s.handMixer()->isVisible());
    EXPECT_FALSE(s.mixerInBowl()->isVisible());
}

}  // namespace
