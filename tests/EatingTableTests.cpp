// The eating table in the ways the pizza scene does not use it: a bite
// anywhere off the buttons, thanks taken on the press, done only while the
// dialogue is closed, the dish chewing for itself, and a dish of the scene's
// own. The pizza eating tests cover the table in the pizza's order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "kitchen/EatingTable.h"

using eng::Vec2;

namespace {

constexpr EatingTableLayout kLayout{
    .background = "test/bg.jpg",
    .backgroundZ = -11,
    .table = "test/table.png",
    .tableZ = 1,
    .doneButton = {.picture = "test/done.png", .position = {578.99927f, 156.82153f}, .z = 2},
    .redoButton = {.picture = "test/redo.png", .position = {60.884857f, 156.82153f}, .z = 2},
    .greatJobDialogue = {.picture = "test/great_job.png",
                         .position = {322.f, 539.15485f},
                         .z = 4,
                         .scale = 0.f},
    .thanksButton = "test/thanks.png",
    .thanksZ = 1,
    .tapHint = SceneElement{.picture = "test/tap.png", .position = {320.f, 375.f}, .z = 1},
    .confetti = "test/confetti.plist",
    .confettiPosition = {320.f, 960.f},
    .confettiZ = 5,
    .confettiPerSecond = 180.f,
    .starBurstPosition = {347.40854f, 271.81903f},
    .starBurstZ = 2,
};

// These repeat the button positions in kLayout; a button moved there has to be moved here too, or
// the taps miss it.
constexpr Vec2 kRedoAt{60.884857f, 156.82153f};
constexpr Vec2 kDoneAt{578.99927f, 156.82153f};
constexpr Vec2 kOffTheButtons{320.f, 250.f};
// Where the quit panel's yes lies over the thanks button, with the sizes below.
constexpr Vec2 kYesOverThanks{251.f, 397.f};
constexpr const char* kBiteSound = "sounds/birthday_cake bite.mp3";
constexpr const char* kPickUpSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kButtonSound = "sounds/btnsound.mp3";
constexpr const char* kDestroying = "*** destroying test dish instance ****";

// What the table did to the dish.
struct DishLog {
    std::vector<Vec2> bites;
    int restored = 0;
    int detached = 0;
    int destroyed = 0;
};

// An eating scene in the cake's order: thanks leaves on the press, and every
// tap that no button took bites.
class TableTestLayer : public eng::Layer {
public:
    // The bite and restore handlers are replaced whatever the test set, while detach and destroy
    // are filled in only when left empty. The lambdas write to the log by reference, so it has to
    // outlive the layer.
    TableTestLayer(EatingTableConfig config, DishLog& dish) : config_(std::move(config)) {
        config_.dish.bite = [&dish](Vec2 p) { dish.bites.push_back(p); };
        config_.dish.restore = [&dish] { ++dish.restored; };
        if (!config_.dish.detach) config_.dish.detach = [&dish] { ++dish.detached; };
        if (!config_.dish.destroy) config_.dish.destroy = [&dish] { ++dish.destroyed; };
    }

    // The table is seated and built before any size is given, since the buttons and panels are
    // reached through it.
    bool init() override {
        table.seat(*this, kLayout);
        table.build(config_);
        // Sizes the pictures would have, so the test does not depend on the art.
        shelltest::giveSize(table.doneButton(), 100.f, 100.f);
        shelltest::giveSize(table.redoButton(), 100.f, 100.f);
        shelltest::giveSize(table.greatJobDialogue(), 480.f, 420.f);
        shelltest::giveSize(table.thanksButton(), 220.f, 90.f);
        // With the dialogue 480 by 420 around (322, 539.15), this puts the middle of thanks at
        // about (322, 434.15) on screen once the dialogue is open at full scale. It then spans x
        // 212 to 432 and y 389 to 479, which takes in kYesOverThanks.
        table.thanksButton().setPosition(240.f, 105.f);
        const ActivitySceneFrame& frame = table.frame();
        shelltest::giveSize(*frame.quitPanel(), 500.f, 400.f);
        shelltest::giveSize(*frame.yesButton(), 150.f, 60.f);
        shelltest::giveSize(*frame.noButton(), 150.f, 60.f);
        return true;
    }
    // The press methods are asked in turn with no early way out. pressThanks is asked even when a
    // quit button has taken the press, so it is the table that has to refuse it then. A press that
    // the buttons decline falls through to the bite.
    void onTouchBegan(const eng::Touch& t) override {
        const Vec2 p = t.getLocation();
        bool touched = table.pressDone(p);
        touched |= table.pressRedo(p);
        touched |= table.pressQuitButtons(p);
        if (table.pressThanks(p)) {
            table.leaveToSelection();
            touched = true;
        }
        if (!touched) table.bite(p);
    }
    // Redo and thanks are not handed the release: they act on the press. Done and the quit buttons
    // get both ends of the touch.
    void onTouchEnded(const eng::Touch& t) override {
        table.releaseDone(t.getLocation());
        table.releaseQuitButtons(t.getLocation());
    }
    void onKeyBack() override { table.keyBack(); }
    void onExit() override {
        eng::Layer::onExit();
        table.leaveStage();
    }

    EatingTable table;

private:
    EatingTableConfig config_;
};

class EatingTableTest : public shelltest::SceneTest {
protected:
    // Makes the layer by hand, so init has to be called here, after the content size is set and
    // before the scene runs. The fixture holds on to the layer in layers_, so the returned
    // reference stays good after the scene has been left.
    TableTestLayer& start(EatingTableConfig config = {}) {
        config.destroyingLog = kDestroying;
        config.biteSound = kBiteSound;
        auto scene = eng::Scene::create("TableTestScene");
        auto layer = std::make_shared<TableTestLayer>(std::move(config), dish_);
        layer->setContentSize(scene->getContentSize());
        layer->init();
        scene->addChild(layer);
        run(scene);
        frames(1);
        recorder_.clear();
        layers_.push_back(layer);
        return *layer;
    }
    void openGreatJob() {
        tap(kDoneAt);
        // Gives the dialogue, which starts at scale 0, time to open.
        wait(0.25f);
    }
    // Steps frame by frame and counts the changes from hidden to visible: hidden, shown, shown,
    // hidden, shown gives 2. A mouth already visible on the first frame counts as one showing.
    int mouthShowings(const TableTestLayer& layer, int frameCount) {
        int shown = 0;
        bool was = false;
        for (int i = 0; i < frameCount; ++i) {
            frames(1);
            const bool visible = layer.table.customer().mouth()->isVisible();
            if (visible && !was) ++shown;
            was = visible;
        }
        return shown;
    }

    DishLog dish_;
    std::vector<std::shared_ptr<TableTestLayer>> layers_;
};

TEST_F(EatingTableTest, EveryTapOffTheButtonsBitesAndRedoUnderTheOpenDialogueIsABite) {
    TableTestLayer& layer = start();
    tap(kOffTheButtons);
    ASSERT_EQ(dish_.bites.size(), 1u);
    EXPECT_EQ(dish_.bites[0], kOffTheButtons);
    EXPECT_EQ(recorder_.count("sound", kBiteSound), 1);
    EXPECT_FALSE(layer.table.tapHint()->isVisible());
    EXPECT_EQ(mouthShowings(layer, 30), 2);

    tap(kRedoAt);
    EXPECT_EQ(dish_.restored, 1);
    EXPECT_EQ(dish_.bites.size(), 1u);
    // No first sound, no stop: only the restored sound.
    EXPECT_EQ(recorder_.count("sound", EatingTable::kRestoredSound), 1);
    EXPECT_EQ(recorder_.count("sound-stop-all", ""), 0);

    // With the dialogue open redo declines the press, so the same tap that restored the dish above
    // now ends up as a bite.
    openGreatJob();
    tap(kRedoAt);
    EXPECT_EQ(dish_.restored, 1);
    EXPECT_EQ(dish_.bites.size(), 2u);
}

TEST_F(EatingTableTest, AQuitButtonOverThanksWinsWhereThanksLeavesOnThePress) {
    TableTestLayer& layer = start();
    openGreatJob();
    back();
    wait(0.3f);
    // Guards the set-up: if the point were not on a quit button, the checks below would say
    // nothing about which button wins.
    ASSERT_TRUE(layer.table.frame().isOnQuitButton(kYesOverThanks));
    down(kYesOverThanks);
    // Checked between press and release, since thanks would have left on the press alone.
    EXPECT_EQ(recorder_.count("scene", "SelectionScene"), 0);
    EXPECT_EQ(dish_.detached, 0);
    up(kYesOverThanks);
    EXPECT_EQ(dish_.detached, 1);
    wait(1.1f);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_EQ(recorder_.count("scene", "SelectionScene"), 0);
    EXPECT_EQ(dish_.destroyed, 1);
}

TEST_F(EatingTableTest, ThanksLeavesOnceWithItsSoundTheDishOffTheTableThenDestroyed) {
    EatingTableConfig config;
    config.thanksSound = kPickUpSound;
    TableTestLayer& layer = start(config);
    openGreatJob();
    const Vec2 thanks = layer.table.greatJobDialogue().convertToWorldSpace(
        layer.table.thanksButton().getPosition());
    auto& director = eng::Director::getInstance();
    // Both taps are queued before a single frame runs, so the second comes in while the scene is
    // only just being left. It must neither leave again nor bite.
    for (int i = 0; i < 2; ++i) {
        director.queueTouchBegan(1, view(thanks));
        director.queueTouchEnded(1, view(thanks));
    }
    frames(1);
    EXPECT_EQ(dish_.detached, 1);
    // The dish comes off the table when leaving begins, but is destroyed only by the time the next
    // scene has taken over.
    EXPECT_EQ(dish_.destroyed, 0);
    EXPECT_EQ(recorder_.count("sound", kPickUpSound), 1);
    EXPECT_TRUE(dish_.bites.empty());
    wait(1.1f);
    EXPECT_EQ(runningSceneName(), "SelectionScene");
    EXPECT_EQ(dish_.destroyed, 1);
}

TEST_F(EatingTableTest, DoneAgainReplaysTheCelebrationUnlessOnlyWhileClosed) {
    for (const bool onlyWhileClosed : {false, true}) {
        SCOPED_TRACE(onlyWhileClosed);
        EatingTableConfig config;
        config.doneOnlyWhileClosed = onlyWhileClosed;
        TableTestLayer& layer = start(config);
        openGreatJob();
        EXPECT_TRUE(layer.table.isGreatJobOpen());
        EXPECT_TRUE(layer.table.frame().dimmer()->isVisible());
        EXPECT_EQ(recorder_.count("sound", EatingTable::kApplauseSound), 1);
        // Cleared so that the counts below belong to the second tap on done alone.
        recorder_.clear();
        tap(kDoneAt);
        EXPECT_EQ(recorder_.count("sound", EatingTable::kApplauseSound), onlyWhileClosed ? 0 : 1);
        EXPECT_EQ(recorder_.count("sound", kButtonSound), onlyWhileClosed ? 0 : 1);
        // A done that does not answer takes nothing: the tap bites.
        EXPECT_EQ(dish_.bites.size(), onlyWhileClosed ? 1u : 0u);
        // The assignment empties the log in place; the layer's lambdas still refer to this same
        // object.
        dish_ = {};
    }
}

TEST_F(EatingTableTest, ADishThatChewsForItselfGetsTheMouthAndTheTableDoesNot) {
    EatingTableConfig config;
    config.chewOnBite = false;
    TableTestLayer& layer = start(config);
    tap(kOffTheButtons);
    // The bite still reaches the dish; what is missing is the table's own showing of the mouth.
    EXPECT_EQ(dish_.bites.size(), 1u);
    EXPECT_EQ(mouthShowings(layer, 30), 0);
    ASSERT_NE(layer.table.customer().mouth(), nullptr);
}

}  // namespace
