// The cake batter: the flour poured into the sieve once it has arrived, 400
// shakes emptying it into the bowl, the other four ingredients, and stirring
// to a batter that shows (the milk stirred in with the rest), and the menu
// left running when the held stirring starts as it slides in.

#include <gtest/gtest.h>

#include "CakeTestKit.h"
#include "cake/CakeBaseMakingScene.h"
#include "engine/Director.h"

using namespace caketest;
using Scene = CakeBaseMakingScene;

namespace {

constexpr Vec2 kNextAt{573.99927f, 156.82153f};
constexpr Vec2 kSieveOverBowl{321.f, 635.4931f};

class CakeBaseMakingSceneTest : public CakeTest {
protected:
    Scene& startScene() { return start<Scene>(Scene::scene()); }
    static Vec2 iconAt(const Scene& s, int i) { return s.mixingBowl().icon(i).getPosition(); }
    static Vec2 flourTarget(const Scene& s) {
        return s.sieve().convertToWorldSpace(s.flourInSieve().getPosition());
    }
    void shakes(int n) {
        Vec2 p = kSieveOverBowl;
        for (int i = 0; i < n; ++i) moveTo(p = p + Vec2{i % 2 ? -20.f : 20.f, 0.f});
    }
    // The flour bag emptied into the sieve in place.
    void fillSieve(Scene& s) {
        down(iconAt(s, Scene::kFlour));
        wait(0.6f);
        moveTo(flourTarget(s));
        up(flourTarget(s));
        wait(1.6f);
    }
    void pour(Scene& s, int i) {
        down(iconAt(s, i));
        moveTo(s.mixingBowl().pourTarget());
        up(s.mixingBowl().pourTarget());
        wait(1.7f);
    }
    // Flour to sugar, each step opening the next; the sugar has just poured.
    void addEverything(Scene& s) {
        fillSieve(s);
        down(kSieveOverBowl);
        shakes(400);
        up(kSieveOverBowl);
        wait(0.6f);
        pour(s, Scene::kOil);
        EXPECT_EQ(s.step(), 3);

        down(iconAt(s, Scene::kEgg));
        moveTo(s.mixingBowl().eggGhost()->getPosition());
        up(s.mixingBowl().eggGhost()->getPosition());
        tap(s.mixingBowl().tool(Scene::kEgg).getPosition());
        wait(2.f);
        EXPECT_EQ(s.step(), 4);
        pour(s, Scene::kMilk);
        EXPECT_EQ(s.step(), 5);
        pour(s, Scene::kSugar);
    }
};

// Nothing under the node has its actions paused.
bool runsFreely(eng::Node& node) {
    if (eng::Director::getInstance().getActionManager().isTargetPaused(&node)) return false;
    for (const auto& child : node.getChildren())
        if (!runsFreely(*child)) return false;
    return true;
}

TEST_F(CakeBaseMakingSceneTest, TheFlourPoursOnlyOnceTheSieveIsOverTheBowl) {
    Scene& s = startScene();
    EXPECT_EQ(calls_.count("host", "SendAnalyticsInfo CakeMakingActivity_Start"), 1);
    down(iconAt(s, Scene::kFlour));
    wait(0.2f);
    ASSERT_FALSE(s.isSieveInPlace());
    moveTo(flourTarget(s));
    EXPECT_EQ(s.mixingBowl().tool(Scene::kFlour).getTag(), 1) << "poured into a moving sieve";
    wait(0.4f);
    ASSERT_TRUE(s.isSieveInPlace());
    moveTo(flourTarget(s));
    EXPECT_EQ(s.mixingBowl().tool(Scene::kFlour).getTag(), 0);
    up(flourTarget(s));
    wait(1.6f);
    EXPECT_TRUE(s.isSieveFilled());
    EXPECT_EQ(s.flourInSieve().getScaleY(), 1.f);
    EXPECT_FALSE(s.flourBagGhost().isVisible());
}

TEST_F(CakeBaseMakingSceneTest, FourHundredShakesEmptyTheSieveAndAnEarlyReleaseKeepsTheStep) {
    Scene& s = startScene();
    fillSieve(s);
    eng::Sprite& flourInBowl = s.mixingBowl().layer(Scene::kFlourInBowl);
    down(kSieveOverBowl);
    shakes(399);
    up(kSieveOverBowl);
    EXPECT_LT(flourInBowl.getScale(), 1.f);
    EXPECT_GT(s.flourInSieve().getScaleY(), 0.f);
    wait(0.6f);
    // Still over the bowl, within its shaking range.
    EXPECT_GE(s.sieve().getPositionX(), 291.f);
    EXPECT_LE(s.sieve().getPositionX(), 351.f);
    EXPECT_EQ(s.step(), 1);

    down(kSieveOverBowl);
    shakes(1);
    EXPECT_EQ(s.flourInSieve().getScaleY(), 0.f);
    EXPECT_EQ(flourInBowl.getScale(), 1.f);
    EXPECT_EQ(flourInBowl.getOpacity(), 254);
    up(kSieveOverBowl);
    EXPECT_FALSE(s.isSieveFilled());
    wait(0.55f);
    EXPECT_EQ(s.sieve().getPositionX(), -321.f);
    EXPECT_EQ(s.step(), 2);
}

TEST_F(CakeBaseMakingSceneTest, TheWholeBatterEndsWithTheBatterShowingAndTheNextButton) {
    Scene& s = startScene();
    addEverything(s);
    wait(1.6f);

    const MixingBowl& bowl = s.mixingBowl();
    const Vec2 spoonTip = bowl.stirrer().convertToWorldSpace(bowl.stirrerTip().getPosition());
    const Vec2 toMiddle = bowl.bowl().convertToWorldSpace(bowl.mixingArea().getPosition()) -
                          spoonTip + bowl.stirrer().getPosition();
    down(bowl.stirrer().getPosition());
    for (int i = 0; i < 320 && !s.isMixingDone(); ++i)
        moveTo(toMiddle + Vec2{i % 2 ? -10.f : 10.f, 0.f});
    ASSERT_TRUE(s.isMixingDone());
    EXPECT_FALSE(s.frame().nextButton()->isVisible());
    up(toMiddle);
    EXPECT_TRUE(s.frame().nextButton()->isVisible());
    EXPECT_EQ(bowl.layer(Scene::kBatter).getOpacity(), 255);
    for (int layer :
         {Scene::kFlourInBowl, Scene::kOilInBowl, Scene::kMilkInBowl, Scene::kSugarInBowl})
        EXPECT_EQ(bowl.layer(layer).getOpacity(), 0) << "layer " << layer;

    tap(kNextAt);
    frames(1);
    EXPECT_EQ(calls_.count("scene", "CakeBaseCookingScene"), 1);
}

TEST_F(CakeBaseMakingSceneTest, TheStirringDueAsTheMenuSlidesInStaysAwayAndLeavesTheMenuRunning) {
    Scene& s = startScene();
    addEverything(s);
    // Yes just before the stirring starts: the scene left brings no spoon in.
    quitThroughYes(s.frame());
    const size_t spoonSounds = calls_.count("sound", "sounds/tool_comes in-1.mp3");
    wait(1.2f);
    EXPECT_EQ(calls_.count("sound", "sounds/tool_comes in-1.mp3"), spoonSounds);
    ASSERT_EQ(calls_.count("scene", "MenuScene"), 1);
    eng::Scene* menu = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(runsFreely(*menu));
}

}  // namespace
