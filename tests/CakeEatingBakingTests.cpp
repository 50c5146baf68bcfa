// The oven and the table of the cake line: the batter browning in the bake's
// last second and the mould led on to the fruit picking; every tap off the
// buttons a bite, redo ignored (a bite instead) while the great job dialogue
// is open, and the cake gone however the table is left.

#include <gtest/gtest.h>

#include "CakeTestKit.h"
#include "cake/Cake.h"
#include "cake/CakeBaseCookingScene.h"
#include "cake/CakeEatingScene.h"
#include "engine/Director.h"

using namespace caketest;
using eng::test::near;

namespace {

constexpr const char* kBiteSound = "sounds/birthday_cake bite.mp3";
constexpr const char* kDestroying = "*** destroying cake instance ****";
constexpr Vec2 kRedoAt{60.884857f, 156.82153f};
constexpr Vec2 kDoneAt{578.99927f, 156.82153f};
constexpr Vec2 kNextAt{573.99927f, 156.82153f};
// The cake stands 12.5 higher at the table.
constexpr Vec2 kOnCake{450.f, 300.f};
constexpr Vec2 kOnCakeInLayer{450.f, 287.5f};

class CakeBaseCookingSceneTest : public CakeTest {};

TEST_F(CakeBaseCookingSceneTest, TheBatterBrownsInTheLastSecondAndTheCakeGoesOnToThePicking) {
    auto& s = start<CakeBaseCookingScene>(CakeBaseCookingScene::scene());
    const Vec2 home = s.oven().homePoint();
    EXPECT_EQ(home, (Vec2{320.f, 288.f}));
    dragTo(home, s.oven().ovenPoint(), 6);
    up(s.oven().ovenPoint());
    wait(1.f);  // into the oven, the door, the pause
    wait(3.8f);
    EXPECT_EQ(s.bakedCake().getOpacity(), 0);
    wait(1.3f);
    EXPECT_EQ(s.bakedCake().getOpacity(), 255);
    ASSERT_TRUE(s.oven().isBaked());

    tap(s.oven().closedDoor().getPosition());
    dragTo(s.oven().dish().getPosition(), home, 6);
    up(home);
    wait(0.6f);
    EXPECT_TRUE(s.frame().nextButton()->isVisible());
    tap(kNextAt);
    frames(1);
    EXPECT_EQ(calls_.count("scene", "CakeCreamMinigame"), 1);
}

class CakeEatingSceneTest : public CakeTest {
protected:
    CakeEatingScene& startScene() {
        // Iced all over, as the line serves it.
        Cake::getInstance()->fillCake();
        return start<CakeEatingScene>(CakeEatingScene::scene());
    }
    static uint8_t alphaAt(Vec2 inLayer) {
        return canvasPixel(*Cake::getInstance()->getIcingCanvas(), inLayer).a;
    }
};

TEST_F(CakeEatingSceneTest, EveryTapOffTheButtonsBitesOnTheCakeOrBesideIt) {
    CakeEatingScene& s = startScene();
    EXPECT_EQ(Cake::getInstance()->getPositionY(), 12.5f);
    const std::vector<uint8_t> served = canvasPixels(*Cake::getInstance()->getIcingCanvas());
    tap({600.f, 700.f});
    EXPECT_EQ(calls_.count("sound", kBiteSound), 1);
    EXPECT_FALSE(s.table().tapHint()->isVisible());
    EXPECT_EQ(canvasPixels(*Cake::getInstance()->getIcingCanvas()), served);

    tap(kOnCake);
    EXPECT_EQ(calls_.count("sound", kBiteSound), 2);
    EXPECT_EQ(alphaAt(kOnCakeInLayer), 0);
    tap(kRedoAt);
    EXPECT_EQ(calls_.count("sound", kBiteSound), 2);
    EXPECT_EQ(alphaAt(kOnCakeInLayer), 255);
}

TEST_F(CakeEatingSceneTest, RedoIsABiteWhileTheGreatJobDialogueIsOpen) {
    CakeEatingScene& s = startScene();
    tap(kOnCake);
    tap(kDoneAt);
    wait(0.3f);
    ASSERT_TRUE(s.table().isGreatJobOpen());
    tap(kRedoAt);
    EXPECT_EQ(calls_.count("sound", kBiteSound), 2);
    EXPECT_EQ(alphaAt(kOnCakeInLayer), 0) << "redo restored the cake under the dialogue";
}

TEST_F(CakeEatingSceneTest, ThanksLeavesForTheCounterAndTheCakeGoesWithTheScene) {
    CakeEatingScene& s = startScene();
    tap(kDoneAt);
    wait(0.3f);
    const eng::Sprite& dialogue = s.table().greatJobDialogue();
    down(dialogue.convertToWorldSpace(s.table().thanksButton().getPosition()));
    EXPECT_EQ(calls_.count("scene", "SelectionScene"), 1);
    wait(1.2f);
    EXPECT_EQ(calls_.count("log", kDestroying), 1);
    EXPECT_FALSE(Cake::exists());
}

TEST_F(CakeEatingSceneTest, QuittingDestroysTheCakeToo) {
    CakeEatingScene& s = startScene();
    quitThroughYes(s.table().frame());
    wait(1.2f);
    EXPECT_EQ(calls_.count("scene", "MenuScene"), 1);
    EXPECT_EQ(calls_.count("log", kDestroying), 1);
    EXPECT_FALSE(Cake::exists());
}

}  // namespace
