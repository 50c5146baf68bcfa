// The glazing machine step by step, its steps out of order, and the fruit
// pieces that fall in under physics and keep resting there once faded.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DonutLineTestKit.h"
#include "app/MenuScene.h"
#include "donut/DonutExtraToppingScene.h"
#include "donut/DonutToppingScene.h"
#include "engine/ParticleSystem.h"

using eng::Vec2;

namespace {

// The carton is dragged to this point and then tapped there to pour, so both steps share it.
constexpr Vec2 kPourPoint{391.f, 752.9575f};
constexpr Vec2 kBowlTarget{318.f, 681.9721f};
// Fruit kinds count from 1 while bowls count from 0: strawberry, kind 2, is bowl(1).
constexpr int kStrawberry = 2;

// The helpers play the machine's steps in the one order it accepts: cap open, milk brought, milk
// poured, bowl tipped, cap closed, button, lever. All but pullLever() wait until the machine is
// ready for the next touch, because a touch that comes too early is ignored. pullLever() returns
// at once, so that a test can look at the start of the spray.
class DonutToppingSceneTest : public donuttest::DonutSceneTest {
protected:
    DonutToppingScene& startMachine() {
        scene_ = &start<DonutToppingScene>(DonutToppingScene::scene());
        return *scene_;
    }
    DonutToppingScene& machine() { return *scene_; }
    Vec2 inMachine(const eng::Node& part) const { return worldOf(part); }

    // The steps, each with the wait its animation needs.
    void openCap() {
        tap(inMachine(machine().cap()));
        wait(1.6f);  // the carton slides in
    }
    void bringMilk() {
        drag(machine().milkCarton().getPosition(), kPourPoint, 6);
        release();
        wait(0.3f);
    }
    void pourMilk() {
        tap(kPourPoint);
        // 5 s in all. A shorter wait would leave the bowl hand unseen and the bowls perhaps not
        // yet enabled.
        wait(0.7f + 3.f + 0.7f + 0.6f);  // the bowl hand shows 0.5 s after
    }
    void tipBowl(int kind) {
        drag(machine().bowl(kind - 1).getPosition(), kBowlTarget, 6);
        release();
        // About 4.5 s: 0.2 s, seven pieces at 0.333 s each, and 2 s for the bowl to leave.
        wait(0.2f + 7 * 0.333f + 2.f);  // seven pieces, the bowl gone
    }
    void closeCap() {
        // The same part is tapped as in openCap(); it closes only once a bowl has been tipped and
        // isCapClosable() holds.
        tap(inMachine(machine().cap()));
        wait(0.8f);
    }
    void switchOn() {
        tap(inMachine(machine().buttonOff()));
        // The juice must have filled before the lever answers; 1.5 s is still too early.
        wait(3.5f);
    }
    void pullLever() {
        // The marker's position is in the lever's own space, so it is converted through the lever
        // to find the point to touch.
        tap(machine().lever().convertToWorldSpace(machine().leverMarker().getPosition()));
    }
    // A failed ASSERT here returns from this helper only; the calling test goes on.
    void upToTheFruit() {
        openCap();
        bringMilk();
        pourMilk();
        ASSERT_TRUE(machine().areBowlsEnabled());
    }

    DonutToppingScene* scene_ = nullptr;
};

TEST_F(DonutToppingSceneTest, TheMachineGlazesTheDonutWithTheFruitTippedIn) {
    startMachine();
    upToTheFruit();
    EXPECT_FLOAT_EQ(machine().milkLevel().getPercentage(), 100.f);
    EXPECT_TRUE(machine().bowlHand().isVisible());
    tipBowl(kStrawberry);
    EXPECT_EQ(machine().selectedFruit(), kStrawberry);
    ASSERT_EQ(machine().physics().sprites().size(), 7u);
    EXPECT_TRUE(machine().isCapClosable());
    // Not yet: the fruit counts once the machine runs.
    EXPECT_EQ(DonutExtraToppingScene::toppingSelected, 1);

    closeCap();
    // The hand moves on to the button alone: the cap's tapping has stopped.
    wait(0.5f);
    // A hand still tapping the cap would stray from this x on some frame, which a single look
    // could miss, so 30 frames are checked in a row.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        ASSERT_FLOAT_EQ(machine().mainHand().getPositionX(), 155.28903f);
    }
    switchOn();
    EXPECT_EQ(DonutExtraToppingScene::toppingSelected, kStrawberry);
    EXPECT_EQ(machine().juice().getPicture(),
              "donutdoughmakingscene/donuttopping/juice_strawberry.png");
    EXPECT_TRUE(machine().isLeverEnabled());

    // Fixes the choice of completion sound to the first of the three, the one counted below.
    forceRandom({0.f});
    pullLever();
    EXPECT_EQ(machine().glaze().getPicture(), DonutExtraToppingScene::glazePicture(kStrawberry));
    EXPECT_EQ(machine().creamSpray().getStartColor(),
              (eng::Color4F{203.f / 255.f, 37.f / 255.f, 74.f / 255.f, 1.f}));
    // The glaze has faded in and the spray has stopped, but the completion and its next button
    // come up to a second later.
    wait(2.2f);
    EXPECT_EQ(machine().glaze().getOpacity(), 255);
    EXPECT_FALSE(machine().creamSpray().isActive());
    EXPECT_FALSE(machine().frame().nextButton()->isVisible());
    wait(1.f);
    EXPECT_EQ(events.count("sound", "sounds/Activity Complete_1.mp3"), 1);
    EXPECT_TRUE(machine().frame().nextButton()->isVisible());
}

TEST_F(DonutToppingSceneTest, ThePiecesFallBetweenTheWallsAndKeepRestingThereOnceFaded) {
    // Every fruit, the kinds 2 and 4 with their larger pieces too, and spawn
    // points spread over the whole 30 points or crowded at one side.
    struct Case {
        int kind;
        std::vector<float> spread;
    };
    const std::vector<float> mixed{0.f, 1.f, 0.5f, 0.2f, 0.8f, 0.4f, 0.6f};
    const std::vector<float> left{0.f, 0.05f, 0.1f, 0.02f, 0.08f, 0.04f, 0.06f};
    const std::vector<float> right{0.99f, 0.95f, 0.9f, 0.98f, 0.92f, 0.96f, 0.94f};
    const Case cases[] = {{1, mixed}, {2, mixed}, {3, mixed}, {4, mixed},
                          {2, left},  {4, right}, {1, right}, {3, left}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", first draw " << c.spread[0]);
        startMachine();
        upToTheFruit();
        // Set only after the milk steps, so that no random draw made during them can use up the
        // values meant for the pieces.
        forceRandom(c.spread);
        tipBowl(c.kind);
        wait(3.f);
        // This reference is read again after the cap and the button, which is fine because the
        // scene stays the same; the next startMachine() ends its use.
        const auto& pieces = machine().physics().sprites();
        ASSERT_EQ(pieces.size(), 7u);
        for (const auto& piece : pieces) {
            const Vec2 at = piece->getPosition();
            EXPECT_GT(at.x, 263.4f);
            EXPECT_LT(at.x, 383.4f);
            EXPECT_GT(at.y, 533.f);
            EXPECT_LT(at.y, 752.9575f);
        }
        closeCap();
        switchOn();
        wait(1.f);
        // Box2D keeps its bodies in a linked list, so they are counted by walking it. Fading hides
        // a piece but must leave its body in the world.
        int bodies = 0;
        for (b2Body* b = machine().physics().world()->GetBodyList(); b; b = b->GetNext()) ++bodies;
        EXPECT_EQ(bodies, 3 + 7);  // the container and every piece
        for (const auto& piece : pieces) {
            EXPECT_EQ(piece->getOpacity(), 0);
            // Still above the container's floor: an unseen piece keeps resting and does not drop
            // out.
            EXPECT_GT(piece->getPosition().y, 533.f);
        }
    }
}

TEST_F(DonutToppingSceneTest, MilkBeforeTheCapIsOpenDoesNothing) {
    startMachine();
    // The carton waits off screen; where it will pour, nothing answers yet.
    EXPECT_LT(machine().milkCarton().boundingBox().getMaxX(), 0.f);
    drag({45.f, 752.9575f}, kPourPoint, 6);
    release();
    tap(kPourPoint);
    wait(4.f);
    // Both flags are on even with the cap shut. They tell that a step has not been used up, not
    // that it can be reached.
    EXPECT_TRUE(machine().isMilkDragEnabled());
    EXPECT_TRUE(machine().isMilkPourEnabled());
    EXPECT_FALSE(machine().pouringCarton().isVisible());
    EXPECT_EQ(machine().milkLevel().getPercentage(), 0.f);
    EXPECT_FALSE(machine().areBowlsEnabled());
}

TEST_F(DonutToppingSceneTest, AfterOneBowlIsTippedTheOthersStayPut) {
    startMachine();
    upToTheFruit();
    drag(machine().bowl(0).getPosition(), kBowlTarget, 6);
    release();
    // While the first bowl still pours, and after it has gone.
    for (float later : {0.5f, 4.f}) {
        SCOPED_TRACE(later);
        wait(later);
        // Read afresh in each round, after the wait, so the comparison covers just the drag that
        // follows.
        const Vec2 home = machine().bowl(2).getPosition();
        drag(home, kBowlTarget, 6);
        release();
        EXPECT_EQ(machine().bowl(2).getPosition(), home);
        EXPECT_EQ(machine().selectedFruit(), 1);
    }
    EXPECT_EQ(machine().physics().sprites().size(), 7u);
    // The spawn counter runs on past the seven pieces, so it must not be taken for their number.
    EXPECT_GT(machine().spawnCount(), 7);
}

TEST_F(DonutToppingSceneTest, TheButtonAndTheLeverWaitForTheStepsBeforeThem) {
    struct Case {
        const char* what;
        std::function<void()> before;  // up to the step where the touch is too early
    };
    const Case cases[] = {
        {"before any fruit", [] {}},
        {"with the cap still open",
         [this] {
             upToTheFruit();
             tipBowl(3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startMachine();
        c.before();
        tap(worldOf(machine().buttonOff()));
        wait(3.5f);
        EXPECT_EQ(machine().buttonOn().getOpacity(), 0);
        EXPECT_EQ(machine().juice().getOpacity(), 0);
        EXPECT_EQ(DonutExtraToppingScene::toppingSelected, 1);
        pullLever();
        EXPECT_EQ(machine().lever().getTag(), -1);
        EXPECT_FALSE(machine().creamSpray().isActive());
    }
}

TEST_F(DonutToppingSceneTest, TheLeverBeforeTheJuiceHasFilledDoesNothing) {
    startMachine();
    upToTheFruit();
    tipBowl(4);
    closeCap();
    tap(worldOf(machine().buttonOff()));
    wait(1.5f);  // the juice is still filling
    pullLever();
    // 4 s after the button the juice is full, yet nothing has sprayed: the early pull was dropped,
    // not kept for later, and did not use the lever up.
    wait(2.5f);
    EXPECT_EQ(machine().glaze().getOpacity(), 0);
    EXPECT_EQ(machine().lever().getRotation(), 0.f);
    EXPECT_FALSE(machine().creamSpray().isActive());
    EXPECT_TRUE(machine().isLeverEnabled());
    // Now it sprays, once.
    pullLever();
    EXPECT_TRUE(machine().creamSpray().isActive());
    EXPECT_FALSE(machine().isLeverEnabled());
}

TEST_F(DonutToppingSceneTest, LeavingBeforeTheMachineRunsKeepsTheGlazeChosenBefore) {
    // Neither the fixture's 1 nor the strawberry's 2, so a reset and an early store would both
    // show.
    DonutExtraToppingScene::toppingSelected = 3;
    startMachine();
    upToTheFruit();
    tipBowl(kStrawberry);
    closeCap();
    quitThroughYes(machine().frame());
    // After this the machine's scene is gone and machine() must not be used; the checks read the
    // running layer and the static selection.
    wait(1.5f);
    EXPECT_NE(kit::runningLayer<MenuScene>(), nullptr);
    EXPECT_EQ(DonutExtraToppingScene::toppingSelected, 3);
}

}  // namespace
