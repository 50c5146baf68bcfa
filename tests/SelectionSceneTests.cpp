/*
 * Plays the selection counter as a user would: a new scene is run with chosen random answers,
 * frames are stepped, sprites are tapped, and the results are read from the scene, the recorder or
 * the director. The current customer, the ordered dish and both cycles are static members of
 * SelectionScene, so they outlive a scene; some tests rely on that across visits, and SetUp clears
 * them between tests. Timing matters throughout: touches come on after one second, the customer
 * arrives after two, and dialogues need a moment to open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "SelectionPictures.h"
#include "SelectionTestKit.h"
#include "app/SceneRegistry.h"
#include "app/SelectionScene.h"
#include "app/SelectionTables.h"
#include "engine/Director.h"

namespace {

using kit::Recorder;

// Sounds are counted by exact path, so these must match what the counter plays character for
// character.
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kMaleNo = "sounds/Customer Saying_No_Male.mp3";
constexpr const char* kFemaleNo = "sounds/Customer Saying_No_Female.mp3";

class SelectionSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kit::PictureSuite::setUp(); }
    static void TearDownTestSuite() { kit::PictureSuite::tearDown(); }

    void SetUp() override {
        kit::PictureSuite::useInTest();
        eng::Director::getInstance().reset();
        SelectionScene::characterSelected = 1;
        // 0 means that no dish has been ordered; the next counter then draws one from the dish
        // cycle.
        SelectionScene::poptagSelected = 0;
        // An unset cycle is created by the next counter that needs it. Left over from an earlier
        // test, it would change which ids come next.
        SelectionScene::_characterArr.reset();
        SelectionScene::_dishesArr.reset();
        host_ = std::make_shared<kit::QueueHost>();
        eng::HostChannel::set(host_);
        eng::setObserver(&recorder_);
    }
    void TearDown() override {
        // The scene goes first, while host and observer are still in place for anything it calls
        // on its way out.
        eng::Director::getInstance().reset();
        eng::setObserver(nullptr);
        eng::HostChannel::set(nullptr);
    }

    // Runs a new counter; the host answers `randoms` first (customer, then dish).
    SelectionScene& start(std::vector<float> randoms = {}) {
        // Replaces whatever an earlier start() left unused. With an empty list each draw is 0,
        // which picks the first id left in a cycle.
        host_->randoms.assign(randoms.begin(), randoms.end());
        eng::Director::getInstance().runWithScene(SelectionScene::scene());
        // This frame counts as game time: waits after start() begin 1/60 s into the scene, which
        // the walk and hop tests allow for.
        kit::frames(1);
        SelectionScene* counter = kit::runningLayer<SelectionScene>();
        EXPECT_NE(counter, nullptr);
        return *counter;
    }
    // Started, touches on, the customer behind the counter and ready.
    SelectionScene& startReady(std::vector<float> randoms = {}) {
        SelectionScene& counter = start(std::move(randoms));
        // Just longer than the 2 s walk, and well past the second during which touches are off.
        kit::wait(2.1f);
        EXPECT_TRUE(counter.isCustomerReady());
        return counter;
    }

    std::shared_ptr<kit::QueueHost> host_;
    Recorder recorder_;
};

// --- the cycles ------------------------------------------------------------------

struct CycleCase {
    std::vector<int> cycle;
    float r;
    // The index is int(r x spread) modulo the number of ids left.
    int spread;
    // A refill puts back the ids 1 to count.
    int count;
    int expectedId;
    std::vector<int> expectedLeft;
};

// The refill happens as soon as the last id is taken and includes that id, so the same one can
// come twice running. An empty cycle is filled first and then drawn from.
TEST(SelectionCycle, TakesTheIndexedIdRemovesItAndRefillsWhenEmpty) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the rows outside the contract, 1.0 gives 99 % 5 = 4, the last id. -0.5 gives -49, which
    // wraps to index 1. NaN and 3e38 have no int value, and converting them directly would be
    // undefined in C++, so index 0 is expected.
    const CycleCase cases[] = {
        {{1, 2, 3, 4, 5}, 0.f, 99, 5, 1, {2, 3, 4, 5}},
        {{1, 2, 3, 4, 5}, 0.99f, 99, 5, 4, {1, 2, 3, 5}},  // int(98.01) % 5 = 3
        {{2, 4}, 0.5f, 79, 4, 4, {2}},                     // int(39.5) % 2 = 1
        {{1, 3, 3}, 0.02f, 99, 5, 3, {1}},                 // every equal entry goes
        {{3}, 0.3f, 79, 4, 3, {1, 2, 3, 4}},               // last one: a new cycle
        {{}, 0.f, 79, 4, 1, {2, 3, 4}},                    // an empty cycle starts anew
        // A host outside its contract still gives an id of the cycle.
        {{1, 2, 3, 4, 5}, 1.f, 99, 5, 5, {1, 2, 3, 4}},
        {{1, 2, 3, 4, 5}, -0.5f, 99, 5, 2, {1, 3, 4, 5}},
        {{1, 2, 3, 4, 5}, nan, 99, 5, 1, {2, 3, 4, 5}},
        {{1, 2, 3, 4, 5}, 3e38f, 99, 5, 1, {2, 3, 4, 5}},
    };
    for (const CycleCase& c : cases) {
        // takeFromCycle changes the vector in place, so each row works on its own copy.
        std::vector<int> cycle = c.cycle;
        EXPECT_EQ(takeFromCycle(cycle, c.r, c.spread, c.count), c.expectedId) << "r = " << c.r;
        EXPECT_EQ(cycle, c.expectedLeft) << "r = " << c.r;
    }
}

TEST_F(SelectionSceneTest, HostAnsweringZeroBringsCustomersAndDishesInTurn) {
    // Five customers and four dishes run out at different visits: customers after the 5th and
    // 10th, dishes after the 4th and 8th. Eleven visits therefore see each cycle refilled twice.
    const int customers[] = {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1};
    const int dishes[] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3};
    for (int visit = 0; visit < 11; ++visit) {
        SelectionScene& counter = start();
        EXPECT_EQ(SelectionScene::characterSelected, customers[visit]) << "visit " << visit;
        EXPECT_EQ(counter.customer().body->getTag(), customers[visit]);
        EXPECT_EQ(counter.customer().body->getPicture(), customerLook(customers[visit]).body);
        EXPECT_EQ(counter.requiredDish(), dishes[visit]) << "visit " << visit;
        // Stops here unless there is exactly one child, because the next line reads it without a
        // check.
        ASSERT_EQ(counter.bubble()->getChildren().size(), 1u);
        auto* wanted = static_cast<eng::Sprite*>(counter.bubble()->getChildren()[0].get());
        EXPECT_EQ(wanted->getPicture(), dishEntry(dishes[visit])->bubbleIcon);
    }
    EXPECT_TRUE(recorder_.logged("***** all numbers used refill array again ***"));
}

TEST_F(SelectionSceneTest, FirstVisitCreatesBothCyclesAndTakesOneOfEach) {
    // 3.5 / 99 times 99 truncates to 3, the fourth customer; 2.5 / 79 times 79 gives 2, the third
    // dish. The added half keeps float rounding away from the next integer.
    start({kit::randomForIndex(3, 99), kit::randomForIndex(2, 79)});
    EXPECT_EQ(SelectionScene::characterSelected, 4);
    EXPECT_EQ(*SelectionScene::_characterArr, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(*SelectionScene::_dishesArr, (std::vector<int>{1, 2, 4}));
}

TEST_F(SelectionSceneTest, OrderedDishComesNextWithoutAdvancingTheDishCycle) {
    // Dish 3 is deliberately absent from this cycle, so it can only come from the order.
    SelectionScene::_dishesArr = std::vector<int>{2, 4};
    SelectionScene::poptagSelected = 3;
    SelectionScene& counter = start();
    EXPECT_EQ(counter.requiredDish(), 3);
    // The order is used up by one visit; the counter after that draws from the cycle again.
    EXPECT_EQ(SelectionScene::poptagSelected, 0);
    EXPECT_EQ(*SelectionScene::_dishesArr, (std::vector<int>{2, 4}));
    EXPECT_EQ(*SelectionScene::_characterArr, (std::vector<int>{2, 3, 4, 5}));
}

// --- the walk, the bubble and touches ---------------------------------------------

TEST_F(SelectionSceneTest, CustomerWalksInThenTheBubblePopsUp) {
    SelectionScene& counter = start({kit::randomForIndex(1, 99)});
    const CustomerLook& look = customerLook(2);
    eng::Sprite& body = *counter.customer().body;
    // One frame of the 2 s walk from just off the left edge.
    const float offLeft = -body.getContentSize().width / 2;
    // The walk is linear over 120 frames. The 220-wide placeholder starts at -110, so one frame
    // covers (stopX + 110) / 120.
    EXPECT_NEAR(body.getPositionX(), offLeft + (look.stopX - offLeft) / 120.f, 0.01f);
    EXPECT_FALSE(counter.isCustomerReady());
    EXPECT_TRUE(counter.customer().hair->isVisible());  // customer 2 only

    kit::wait(2.f);
    EXPECT_TRUE(counter.isCustomerReady());
    EXPECT_FLOAT_EQ(body.getPositionX(), look.stopX);
    EXPECT_FLOAT_EQ(body.getPositionY(), look.walkInY);
    // Being ready comes before the bubble: it still has no size when the customer stops.
    EXPECT_FLOAT_EQ(counter.bubble()->getScale(), 0.f);
    kit::wait(0.75f);
    EXPECT_FLOAT_EQ(counter.bubble()->getScale(), 1.f);
    EXPECT_EQ(body.getNumberOfRunningActions(), 0);  // the bob ended with the walk
}

TEST_F(SelectionSceneTest, TouchesStayOffForTheFirstSecond) {
    SelectionScene& counter = start();
    EXPECT_FALSE(counter.isTouchEnabled());
    kit::wait(0.5f);
    kit::tapOn(counter.menuButton());
    // A tap that got through would have made this 2.
    EXPECT_EQ(recorder_.hostCount("SendAnalyticsInfo"), 1);  // the screen load only
    EXPECT_FLOAT_EQ(counter.orderDialogue()->getScale(), 0.f);

    kit::wait(0.5f);
    // Start, two waits and one tap add up to 63 frames, about 1.05 s.
    EXPECT_TRUE(counter.isTouchEnabled());
    kit::tapOn(counter.menuButton());
    ASSERT_EQ(recorder_.hostCalls.back().method, "SendAnalyticsInfo");
    EXPECT_EQ(recorder_.hostCalls.back().args, std::vector<std::string>{"ActivityScreen_Menu_Btn"});
    kit::wait(0.25f);
    EXPECT_FLOAT_EQ(counter.orderDialogue()->getScale(), 1.f);
    EXPECT_TRUE(counter.dimmer()->isVisible());
}

TEST_F(SelectionSceneTest, OpeningAsksForTheRatingPromptThenReportsTheScreen) {
    start();
    const auto methods = recorder_.hostMethods();
    ASSERT_GE(methods.size(), 2u);
    EXPECT_EQ(methods[0], "ShowRatingDialogue");
    // hostCalls also holds the random draws that hostMethods leaves out, so index 0 is the prompt
    // only while it is asked for before the first draw.
    EXPECT_EQ(recorder_.hostCalls[0].args.size(), 4u);
    EXPECT_EQ(methods[1], "SendAnalyticsInfo");
}

// --- dishes ----------------------------------------------------------------------

TEST_F(SelectionSceneTest, RightDishStartsItsLineAndAsksForTheInterstitial) {
    for (int dish = 1; dish <= kDishCount; ++dish) {
        SCOPED_TRACE("dish " + std::to_string(dish));
        // Ordering the dish fixes what the customer wants, whatever the cycle would have given.
        SelectionScene::poptagSelected = dish;
        SelectionScene& counter = start();
        kit::wait(1.1f);  // touches on; the customer is still walking
        recorder_.clear();
        const std::string first = dishEntry(dish)->firstScene;
        // Building the scene is how the test learns whether this line exists; the recorder is
        // cleared again afterwards so that nothing from this trial build is counted.
        const bool lineExists = makeSceneByName(first) != nullptr;
        recorder_.clear();

        kit::tapOn(counter.bookIcon(dish));
        EXPECT_EQ(recorder_.soundCount(kPickSound), 1);
        if (lineExists) {
            // The counter may be gone with its scene by now, so this branch asks only the director
            // and the recorder.
            EXPECT_EQ(eng::Director::getInstance().getRunningScene()->getName(), first);
            EXPECT_EQ(recorder_.hostCount("ShowInterstitial"), 1);
        } else {
            // A line not built yet: the counter stays and no ad is asked for.
            EXPECT_EQ(kit::runningLayer<SelectionScene>(), &counter);
            EXPECT_TRUE(recorder_.logged(first));
            EXPECT_EQ(recorder_.hostCount("ShowInterstitial"), 0);
        }
        eng::Director::getInstance().reset();
    }
}

struct WrongDishCase {
    int customer;
    const char* voice;
};

TEST_F(SelectionSceneTest, WrongDishMakesTheCustomerSayNoOnce) {
    const WrongDishCase cases[] = {
        {1, kMaleNo}, {2, kFemaleNo}, {3, kMaleNo}, {4, kFemaleNo}, {5, kMaleNo}};
    for (const WrongDishCase& c : cases) {
        SCOPED_TRACE("customer " + std::to_string(c.customer));
        // A full cycle makes index customer - 1 mean that customer. With customer 1 already taken,
        // index 1 of {2, 3, 4, 5} would bring 3 instead of 2.
        SelectionScene::_characterArr.reset();
        SelectionScene::poptagSelected = 1;
        SelectionScene& counter = startReady({kit::randomForIndex(c.customer - 1, 99)});
        const CustomerLook& look = customerLook(c.customer);
        recorder_.clear();

        kit::tapOn(counter.bookIcon(2));
        kit::tapOn(counter.bookIcon(4));  // during the reaction: nothing more
        EXPECT_EQ(recorder_.soundCount(c.voice), 1);
        // The sum also rules out the other voice.
        EXPECT_EQ(recorder_.soundCount(kMaleNo) + recorder_.soundCount(kFemaleNo), 1);
        // The pick-up sound belongs to the tap, not the reaction, so the ignored second tap still
        // plays it.
        EXPECT_EQ(recorder_.soundCount(kPickSound), 2);
        EXPECT_TRUE(recorder_.logged("dish tapped tag = 2 dishrequired  = 1"));
        EXPECT_EQ(counter.customer().head->getPicture(), look.sadHead);
        EXPECT_FALSE(counter.customer().eyelids->isVisible());
        EXPECT_FALSE(counter.isCustomerReady());

        kit::wait(0.8f);
        EXPECT_EQ(counter.customer().head->getPicture(), look.happyHead);
        EXPECT_TRUE(counter.customer().eyelids->isVisible());
        EXPECT_TRUE(counter.isCustomerReady());
        // The head must end upright, or the tilt would carry over into later reactions.
        EXPECT_FLOAT_EQ(counter.customer().head->getRotation(), 0.f);
        EXPECT_EQ(kit::runningLayer<SelectionScene>(), &counter);
        eng::Director::getInstance().reset();
    }
}

TEST_F(SelectionSceneTest, WrongDishWhileTheCustomerWalksGetsNoReaction) {
    SelectionScene::poptagSelected = 1;
    SelectionScene& counter = start();
    // Between 1 s and 2 s touches work but the customer is still walking, so the tap arrives and
    // only the reaction is held back.
    kit::wait(1.2f);
    kit::tapOn(counter.bookIcon(3));
    EXPECT_EQ(recorder_.soundCount(kMaleNo), 0);
    EXPECT_EQ(counter.customer().head->getPicture(), customerLook(1).happyHead);
    kit::wait(1.f);
    EXPECT_TRUE(counter.isCustomerReady());
}

// --- dialogues -------------------------------------------------------------------

TEST_F(SelectionSceneTest, OrderDialogueReloadsTheCounterWithTheCakeWanted) {
    SelectionScene& counter = start();
    kit::wait(1.1f);
    kit::tapOn(counter.menuButton());
    // Lets the 0.2 s opening finish, so the icon is tapped at its full size and final place.
    kit::wait(0.3f);
    kit::tapOn(counter.dialogueIcon(3));
    kit::wait(1.1f);
    SelectionScene* next = kit::runningLayer<SelectionScene>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, &counter);
    EXPECT_EQ(next->requiredDish(), 3);
    EXPECT_EQ(SelectionScene::characterSelected, 2);  // a new customer all the same
    // The first visit drew dish 1 from a new cycle; the reload took the order instead and left the
    // rest alone.
    EXPECT_EQ(*SelectionScene::_dishesArr, (std::vector<int>{2, 3, 4}));
}

TEST_F(SelectionSceneTest, CloseButtonShutsTheOrderDialogueOnThePress) {
    SelectionScene& counter = start();
    kit::wait(1.1f);
    kit::tapOn(counter.menuButton());
    kit::wait(0.3f);
    auto& d = eng::Director::getInstance();
    // Only the press is queued, with no release, so a button that waited for the release would
    // fail the next check.
    d.queueTouchBegan(
        0, kit::toView(kit::centreOf(counter.orderDialogue()->getChildren().back().get())));
    kit::frames(1);
    EXPECT_FALSE(counter.dimmer()->isVisible());
    kit::wait(0.15f);
    EXPECT_FLOAT_EQ(counter.orderDialogue()->getScale(), 0.f);
    // Ends touch 0 so that it is not still held when the test finishes.
    d.queueTouchEnded(0, {0.f, 0.f});
    kit::frames(1);
}

TEST_F(SelectionSceneTest, CloseDuringTheOpeningLeavesTheOrderDialogueClosed) {
    SelectionScene& counter = start();
    kit::wait(1.1f);
    kit::tapOn(counter.menuButton());  // two frames into the 0.2 s opening
    kit::wait(0.05f);
    // Makes sure the opening is really under way; otherwise the close would prove nothing.
    ASSERT_GT(counter.orderDialogue()->getScale(), 0.f);
    kit::tapOn(counter.orderDialogue()->getChildren().back().get());
    // Longer than what was left of the opening, so an opening action still running would have
    // brought the scale back to 1 by now.
    kit::wait(0.5f);
    EXPECT_FLOAT_EQ(counter.orderDialogue()->getScale(), 0.f);
    EXPECT_FALSE(counter.dimmer()->isVisible());
}

TEST_F(SelectionSceneTest, CounterButtonsWaitWhileADialogueIsOpen) {
    SelectionScene::poptagSelected = 2;
    SelectionScene& counter = startReady();
    kit::back();
    kit::wait(0.3f);
    recorder_.clear();
    // Tapping the right dish is the strictest check, since with no dialogue open it could leave
    // the counter.
    kit::tapOn(counter.bookIcon(2));  // the right dish
    kit::tapOn(counter.menuButton());
    EXPECT_EQ(recorder_.soundCount(kPickSound), 0);
    EXPECT_EQ(recorder_.hostCount("SendAnalyticsInfo"), 0);
    EXPECT_EQ(recorder_.hostCount("ShowInterstitial"), 0);
    EXPECT_EQ(kit::runningLayer<SelectionScene>(), &counter);
}

TEST_F(SelectionSceneTest, BackKeyOpensTheQuitDialogueAndNoClosesIt) {
    SelectionScene& counter = start();
    kit::back();  // works before touches are on
    EXPECT_EQ(recorder_.soundCount("sounds/tool_comes in-1.mp3"), 1);
    // The panel opens sooner than this; the wait is for touches to come on, as the tap on "no"
    // needs them.
    kit::wait(1.1f);
    EXPECT_FLOAT_EQ(counter.quitPanel()->getScale(), 1.f);
    EXPECT_TRUE(counter.dimmer()->isVisible());
    kit::tapOn(counter.quitPanel()->getChildren().back().get());  // no
    kit::wait(0.2f);
    EXPECT_FLOAT_EQ(counter.quitPanel()->getScale(), 0.f);
    EXPECT_FALSE(counter.dimmer()->isVisible());
}

TEST_F(SelectionSceneTest, YesLeavesForTheMenu) {
    SelectionScene& counter = start();
    kit::wait(1.1f);
    kit::tapOn(counter.backButton());
    EXPECT_FLOAT_EQ(counter.backButton()->getScale(), 0.8f);
    kit::wait(0.3f);
    // In the quit panel "yes" is the first child and "no" the last.
    kit::tapOn(counter.quitPanel()->getChildren().front().get());  // yes
    // No wait follows the tap, so the menu must be running within the tap's own two frames.
    EXPECT_EQ(eng::Director::getInstance().getRunningScene()->getName(), "MenuScene");
}

TEST_F(SelectionSceneTest, RateUsAndMoreAppsReachTheHost) {
    SelectionScene& counter = start();
    kit::wait(1.1f);
    recorder_.clear();
    eng::Sprite* rateUs = nullptr;
    eng::Sprite* moreApps = nullptr;
    for (const auto& child : counter.getChildren()) {
        auto* s = dynamic_cast<eng::Sprite*>(child.get());
        if (!s) continue;
        if (s->getPicture() == "selection/activity selction_rate us_button.png") rateUs = s;
        if (s->getPicture() == "selection/activity selction_more apps_button.png") moreApps = s;
    }
    // tapOn reads the node's box, so a missing button has to stop the test here.
    ASSERT_TRUE(rateUs && moreApps);
    kit::tapOn(rateUs);
    kit::tapOn(moreApps);
    const auto methods = recorder_.hostMethods();
    // Each button makes two calls, the analytics report and then its request. The indexes below
    // suit both lists only because no random number is drawn in between.
    ASSERT_EQ(methods.size(), 4u);
    EXPECT_EQ(recorder_.hostCalls[0].args, std::vector<std::string>{"ActivityScreen_RateUs_Btn"});
    EXPECT_EQ(methods[1], "ShowRateButtonDialogue");
    EXPECT_EQ(recorder_.hostCalls[2].args, std::vector<std::string>{"ActivityScreen_MoreApps_Btn"});
    EXPECT_EQ(methods[3], "openURL");
    ASSERT_EQ(recorder_.hostCalls[3].args.size(), 1u);
    EXPECT_NE(recorder_.hostCalls[3].args[0].find("/store/apps/developer?id="), std::string::npos);
}

TEST_F(SelectionSceneTest, OrderDialogueIconsHopInTurn) {
    SelectionScene& counter = start();
    std::vector<float> baseY;
    for (int dish = 1; dish <= kDishCount; ++dish)
        baseY.push_back(counter.dialogueIcon(dish)->getPositionY());
    // Icon k is at the top of its hop 0.35 s after its turn began (turns of 0.5 s).
    for (int turn = 0; turn < 6; ++turn) {
        // 0.35 s is 21 frames and start() has already run one, so the first wait is 20. Later
        // waits of 30 frames land on the same point of each following turn.
        kit::wait(turn == 0 ? 0.35f - 1.f / 60.f : 0.5f);
        for (int dish = 1; dish <= kDishCount; ++dish) {
            const float lift = counter.dialogueIcon(dish)->getPositionY() - baseY[dish - 1];
            // With four dishes, turns 4 and 5 come round to dishes 1 and 2 again, which shows that
            // the hops repeat. The other icons must be back at their starting height.
            EXPECT_NEAR(lift, dish - 1 == turn % kDishCount ? 20.f : 0.f, 0.5f)
                << "turn " << turn << " dish " << dish;
        }
    }
}

}  // namespace
