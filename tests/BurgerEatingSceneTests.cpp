// The burger at the table: the customer of the counter seated behind it, the
// burger turned into its canvas picture, bites through that picture wherever
// the burger is, redo back to the snapshot, done and thanks, and the burger
// thrown away with the scene, only the one it showed.

#include <gtest/gtest.h>

#include <string>

#include "BurgerTestKit.h"
#include "app/SelectionScene.h"
#include "app/SelectionTables.h"
#include "burger/Burger.h"
#include "burger/BurgerDecorationScene.h"
#include "burger/BurgerEatingScene.h"
#include "engine/Director.h"

using eng::Vec2;

namespace {

constexpr const char* kBiteSound = "sounds/birthday_cake bite.mp3";
constexpr const char* kRestoredSound = "sounds/task complete task.mp3";
// On the bun bottom, below the first topping; on the lid of a one-topping burger.
constexpr Vec2 kOnBun{319.f, 280.f};
constexpr Vec2 kOnLid{319.f, 400.f};

void expectAt(const eng::Node& node, Vec2 at) {
    EXPECT_NEAR(node.getPositionX(), at.x, 0.01f);
    EXPECT_NEAR(node.getPositionY(), at.y, 0.01f);
}

class BurgerEatingSceneTest : public burgertest::BurgerTest {
protected:
    void SetUp() override {
        BurgerTest::SetUp();
        savedCustomer_ = SelectionScene::characterSelected;
    }
    void TearDown() override {
        SelectionScene::characterSelected = savedCustomer_;
        BurgerTest::TearDown();
    }

    // A burger with one topping and its lid, carried to the table by next.
    BurgerEatingScene& serve() {
        start<BurgerDecorationScene>(BurgerDecorationScene::scene());
        Burger& b = *Burger::getInstance();
        tap(b.toppingList().getContainer()->convertToWorldSpace(
            b.toppingButtons()[2]->getPosition()));
        wait(0.95f);
        tap(b.doneButton().getPosition());
        wait(1.2f);
        tap(b.nextButton().getPosition());
        frames(1);
        BurgerEatingScene* eating = runningLayer<BurgerEatingScene>();
        EXPECT_NE(eating, nullptr);
        events_.clear();
        return *eating;
    }
    Vec2 thanks(const BurgerEatingScene& s) {
        return s.greatJobDialogue().convertToWorldSpace(s.thanksButton().getPosition());
    }

    int savedCustomer_ = 1;
};

TEST_F(BurgerEatingSceneTest, TheBurgerIsAPictureOnTheTableWithRedoAndDoneBelow) {
    BurgerEatingScene& s = serve();
    Burger& burger = *s.burger();
    EXPECT_EQ(burger.getParent(), &s);
    EXPECT_EQ(burger.getLocalZOrder(), 1);
    // The stack is drawn into the eating canvas and hidden; the stars stay out.
    EXPECT_FALSE(burger.bunBottom().isVisible());
    EXPECT_FALSE(burger.completionStars().isVisible());
    EXPECT_EQ(canvasPixel(canvasPixels(burger.eatingCanvas()), kOnLid).a, 255);
    EXPECT_TRUE(burger.tapToEat().isVisible());
    EXPECT_GT(burger.tapToEat().getNumberOfRunningActions(), 0) << "it blinks";

    EXPECT_EQ(s.frame().background()->getPicture(), "burgermaker/burgerdecorationscene/bg.jpg");
    EXPECT_EQ(s.frame().background()->getLocalZOrder(), -11);
    EXPECT_EQ(s.redoButton().getPicture(), "pizzatoppingscnee/redobtn.png");
    expectAt(s.redoButton(), {60.884857f, 156.82153f});
    EXPECT_EQ(s.redoButton().getLocalZOrder(), 2);
    EXPECT_EQ(s.doneButton().getPicture(), "burgermaker/burgerdecorationscene/donebtn.png");
    expectAt(s.doneButton(), {578.99927f, 156.82153f});
    EXPECT_TRUE(s.doneButton().isVisible());
    expectAt(s.greatJobDialogue(), {322.f, 539.15485f});
    EXPECT_EQ(s.greatJobDialogue().getLocalZOrder(), 4);
    EXPECT_EQ(s.greatJobDialogue().getScale(), 0.f);
    expectAt(s.confetti(), {320.f, 960.f});
    EXPECT_EQ(s.confetti().getLocalZOrder(), 5);
    EXPECT_EQ(s.confetti().getEmissionRate(), 180.f);
    EXPECT_FALSE(s.confetti().isBlendAdditive());
    EXPECT_FALSE(s.confetti().isActive());
    // The frame brings only its quit dialogue: redo and done stand in for back and next.
    EXPECT_EQ(s.frame().backButton()->getParent(), nullptr);
    EXPECT_EQ(s.frame().nextButton()->getParent(), nullptr);
}

TEST_F(BurgerEatingSceneTest, EveryCustomerSitsBehindTheBurgerAndOnlyTheSecondShowsHair) {
    for (int id = 1; id <= kCustomerCount; ++id) {
        SCOPED_TRACE(id);
        SelectionScene::characterSelected = id;
        BurgerEatingScene& s = start<BurgerEatingScene>(BurgerEatingScene::scene());
        EXPECT_EQ(s.customer().id(), id);
        EXPECT_EQ(s.customer().body()->getPicture(), customerLook(id).body);
        EXPECT_EQ(s.customer().body()->getParent(), &s);
        EXPECT_EQ(s.customer().body()->getLocalZOrder(), -5);
        EXPECT_EQ(s.customer().head()->getPicture(), customerLook(id).happyHead);
        EXPECT_EQ(s.customer().hair()->isVisible(), id == 2);
        EXPECT_FALSE(s.customer().mouth()->isVisible());
        EXPECT_EQ(s.customer().eyelids()->getOpacity(), 0);
        eng::Director::getInstance().reset();
        Burger::destroyView();
    }
}

TEST_F(BurgerEatingSceneTest, RedoAfterManyBitesBringsBackTheSnapshotExactly) {
    BurgerEatingScene& s = serve();
    Burger& burger = *s.burger();
    const auto whole = canvasPixels(burger.eatingCanvas());
    for (Vec2 at : {kOnBun, kOnLid, Vec2{250.f, 300.f}, Vec2{380.f, 360.f}, kOnBun}) tap(at);
    wait(0.5f);
    const auto bitten = canvasPixels(burger.eatingCanvas());
    EXPECT_NE(bitten, whole);
    EXPECT_EQ(canvasPixel(bitten, kOnLid).a, 0);
    EXPECT_GE(events_.count("sound", kBiteSound), 5);

    events_.clear();
    tap(s.redoButton().getPosition());
    EXPECT_EQ(canvasPixels(burger.eatingCanvas()), whole);
    EXPECT_EQ(events_.count("sound", kRestoredSound), 1);
    EXPECT_TRUE(s.frame().starBurst()->isActive());
    EXPECT_EQ(events_.count("sound", kBiteSound), 0) << "redo is no bite";
    // And bitten again after redo, the next redo is the same snapshot still.
    tap(kOnLid);
    tap(s.redoButton().getPosition());
    EXPECT_EQ(canvasPixels(burger.eatingCanvas()), whole);
}

TEST_F(BurgerEatingSceneTest, DoneBeforeAnyBiteOpensTheGreatJobAndThanksGoesBackToTheCounter) {
    BurgerEatingScene& s = serve();
    tap(s.doneButton().getPosition());
    EXPECT_EQ(events_.count("sound", ActivitySceneFrame::kButtonSound), 1);
    EXPECT_EQ(events_.count("sound", "sounds/tool_comes in-1.mp3"), 1);
    EXPECT_EQ(events_.count("sound", "sounds/Applause.mp3"), 1);
    EXPECT_TRUE(s.confetti().isActive());
    EXPECT_TRUE(s.frame().dimmer()->isVisible());
    wait(0.2f);
    EXPECT_TRUE(s.isGreatJobOpen());
    EXPECT_EQ(s.greatJobDialogue().getScale(), 1.f);
    // Bites go on under the dialogue; done does not answer again.
    events_.clear();
    tap(kOnBun);
    EXPECT_EQ(events_.count("sound", kBiteSound), 1);
    tap(s.doneButton().getPosition());
    EXPECT_EQ(events_.count("sound", "sounds/Applause.mp3"), 0);

    tap(thanks(s));
    EXPECT_EQ(events_.count("sound", "sounds/birthday_candle pick up.mp3"), 1);
    wait(1.2f);
    EXPECT_EQ(runningSceneName(), "SelectionScene");
    EXPECT_FALSE(Burger::exists());
    EXPECT_EQ(events_.count("log", "*** destroying burger instance ****"), 1);
}

TEST_F(BurgerEatingSceneTest, LeavingTheTableSparesABurgerBegunSince) {
    BurgerEatingScene& s = serve();
    tap(s.doneButton().getPosition());
    wait(0.2f);
    tap(thanks(s));
    // While the counter slides in, the burger is thrown away and another begun.
    Burger::destroyView();
    Burger* next = Burger::getInstance();
    wait(1.2f);
    EXPECT_EQ(runningSceneName(), "SelectionScene");
    ASSERT_TRUE(Burger::exists());
    EXPECT_EQ(Burger::getInstance(), next);
}

}  // namespace
