// The oven: carrying the tray in and out, the 5 s bake, the door, the
// celebration, and what quitting and moving on do with the pizza.

#include <gtest/gtest.h>

#include <cmath>

#include "PizzaSceneTestKit.h"
#include "engine/Action.h"
#include "engine/ProgressTimer.h"
#include "pizza/Pizza.h"
#include "pizza/PizzaCookingScene.h"

using namespace pizzatest;

namespace {

constexpr const char* kDoorOpenSound = "sounds/microwave_door_open.mp3";
constexpr const char* kDoorCloseSound = "sounds/microwave_door_close.mp3";
constexpr const char* kOvenSound = "sounds/microwave_in progress_sound.mp3";
constexpr const char* kBellSound = "sounds/microwave_completion bell.mp3";
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
// The tray's two resting points: kHome on the table and kInOven inside the oven. Design y grows
// upwards, so carrying the tray in raises y from 240 to about 583.
constexpr Vec2 kHome{320.f, 240.f};
constexpr Vec2 kInOven{283.f, 583.0985f};
// Serves twice: it is where the hint hand must stand once the bake is over, and the point the
// tests tap to open the door.
constexpr Vec2 kDoorHint{450.f, 650.f};
constexpr Vec2 kNextAt{573.99927f, 156.82153f};
// Where the finger takes the tray so that its box covers the oven point.
constexpr Vec2 kFingerAtOven{380.f, 570.f};
// ... and the table's home point.
constexpr Vec2 kFingerAtHome{380.f, 180.f};

// Compares each axis on its own, limits included, so the allowed area is a square and not a
// circle: with d = 3, an offset of (3, 3) passes although it is about 4.2 points away.
bool within(Vec2 a, Vec2 b, float d) {
    return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d;
}

// The helpers build on each other: pickBakedTray calls bake, and bake needs a scene just started,
// with the tray still at kHome. A failed ASSERT inside a helper ends only that helper; the test
// that called it runs on.
class PizzaCookingSceneTest : public PizzaTest {
protected:
    PizzaCookingScene& startScene() { return start<PizzaCookingScene>(PizzaCookingScene::scene()); }
    // Into the oven and through the whole bake, the bell rung.
    void bake(PizzaCookingScene& s) {
        dragTo(kHome, kFingerAtOven);
        up(kFingerAtOven);
        // The bake does not start on release: the tray first settles and the door shuts, which
        // takes between 0.5 and 1 s. The extra 1.1 s covers that, and the full bake time follows.
        wait(1.1f + PizzaCookingScene::kBakeSeconds);
        ASSERT_TRUE(s.isBaked());
    }
    // Door opened and the baked tray picked up.
    void pickBakedTray(PizzaCookingScene& s) {
        bake(s);
        // The door has to be opened first, because while it is closed it takes the touch even
        // where the tray lies behind it.
        tap(kDoorHint);
        // The finger is still down when the helper returns, so the caller goes on with a move and
        // has to finish with up.
        down(s.tray()->getPosition());
        ASSERT_EQ(s.tray()->getTag(), 1);
    }
};

TEST_F(PizzaCookingSceneTest, DroppedShortTheTrayReturnsAndTheDoorCloses) {
    PizzaCookingScene& s = startScene();
    EXPECT_TRUE(s.frame().hand()->isVisible());
    // Before baking the closed door takes no tap.
    tap(kDoorHint);
    EXPECT_TRUE(s.closedDoor()->isVisible());
    EXPECT_EQ(events_.count("sound", kDoorOpenSound), 0);

    dragTo(kHome, {350.f, 380.f}, 6);
    EXPECT_EQ(s.tray()->getTag(), 1);
    EXPECT_TRUE(s.openDoor()->isVisible());
    EXPECT_FALSE(s.closedDoor()->isVisible());
    EXPECT_FALSE(s.frame().hand()->isVisible());
    EXPECT_EQ(events_.count("sound", kDoorOpenSound), 1);
    // The tray shrinks on its way up, from 1 on the table to 0.7 in the oven, so anywhere between
    // the two the scale is already below 1.
    EXPECT_LT(s.tray()->getScale(), 1.f);

    up({350.f, 380.f});
    wait(0.25f);
    // Exact equality, not a tolerance: the return has to end on the home point itself.
    EXPECT_EQ(s.tray()->getPosition().x, kHome.x);
    EXPECT_EQ(s.tray()->getPosition().y, kHome.y);
    EXPECT_FLOAT_EQ(s.tray()->getScale(), 1.f);
    EXPECT_EQ(s.tray()->getTag(), 0);
    EXPECT_FALSE(s.openDoor()->isVisible());
    EXPECT_TRUE(s.closedDoor()->isVisible());
    EXPECT_TRUE(s.frame().hand()->isVisible());
    EXPECT_EQ(events_.count("sound", kDoorCloseSound), 1);
    EXPECT_TRUE(s.isTrayMovable());
}

TEST_F(PizzaCookingSceneTest, TheOvenBakesForFiveSecondsOnceTheTrayIsIn) {
    PizzaCookingScene& s = startScene();
    const auto& fill = s.frame().progressFill();
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(s.frame().progressBar()->isVisible());

    dragTo(kHome, kFingerAtOven);
    // Checked before the finger is lifted: reaching the oven point is enough for the oven to take
    // the tray, and the release plays no part.
    EXPECT_FALSE(s.isTrayMovable());
    EXPECT_EQ(s.tray()->getTag(), 0);
    moveTo({100.f, 100.f});  // the tray has gone in: the finger no longer moves it
    up({100.f, 100.f});
    wait(0.5f);
    EXPECT_TRUE(within(s.tray()->getPosition(), kInOven, 0.01f));
    EXPECT_FLOAT_EQ(s.tray()->getScale(), 0.7f);
    EXPECT_TRUE(s.closedDoor()->isVisible());
    EXPECT_EQ(events_.count("sound", kDoorCloseSound), 1);
    // Together with the count after the next half second this brackets the start of the bake: not
    // yet at 0.5 s after the release, but begun by 1 s.
    EXPECT_EQ(events_.count("log", "StartMicrowaveoven***"), 0);
    wait(0.5f);
    ASSERT_EQ(events_.count("log", "StartMicrowaveoven***"), 1);
    EXPECT_EQ(events_.count("sound", kOvenSound), 1);
    EXPECT_TRUE(s.steam()->isActive());

    wait(2.5f);
    // Half of the 5 s bake. With an evenly filling bar, 2 points of percentage are 0.1 s, so this
    // also pins the start of the bake to about 1 s after the release.
    EXPECT_NEAR(fill->getPercentage(), 50.f, 2.f);
    EXPECT_FALSE(s.isBaked());
    EXPECT_FALSE(s.isTrayMovable());
    // Shaking and blinking meanwhile.
    EXPECT_TRUE(within(s.tray()->getPosition(), kInOven, 3.01f));
    EXPECT_GT(s.oven()->getNumberOfRunningActions(), 0);
    EXPECT_GT(s.ovenLight()->getNumberOfRunningActions(), 0);

    // Remembers how many events there are so far, so that the order check below sees only what the
    // end of the bake adds.
    const size_t before = events_.events.size();
    // 2.5 s and 2.6 s make 5.1 s, just past the end of the bake.
    wait(2.6f);
    EXPECT_TRUE(s.isBaked());
    EXPECT_TRUE(s.isTrayMovable());
    EXPECT_EQ(events_.count("log", "StopMicrowaveoven***"), 1);
    EXPECT_FALSE(s.frame().progressBar()->isVisible());
    EXPECT_EQ(s.ovenLight()->getOpacity(), 0);
    for (eng::Sprite* still : {s.oven(), s.closedDoor(), s.tray(), s.ovenLight()})
        EXPECT_EQ(still->getNumberOfRunningActions(), 0);
    // The shake moves things by up to 3 points and may be stopped in mid-swing, so the tray and
    // the oven need not be back exactly on their rest points.
    EXPECT_TRUE(within(s.tray()->getPosition(), kInOven, 3.01f));
    EXPECT_TRUE(within(s.oven()->getPosition(), {320.f, 629.5773f}, 3.01f));
    // The oven's hum stops, then the bell.
    std::vector<std::string> after;
    // Log lines are left out, since only the order of the sounds matters. Kind and detail are
    // joined by a space, which is why the stop-all entry, having no detail, ends in one.
    for (size_t i = before; i < events_.events.size(); ++i)
        if (events_.events[i].kind != "log")
            after.push_back(events_.events[i].kind + " " + events_.events[i].detail);
    // Comparing whole lists checks order and number at once: a stop-all after the bell, or a
    // second bell, would fail here.
    EXPECT_EQ(after,
              (std::vector<std::string>{"sound-stop-all ", std::string("sound ") + kBellSound}));
    const auto& hand = s.frame().hand();
    EXPECT_TRUE(hand->isVisible());
    EXPECT_TRUE(within(hand->getPosition(), kDoorHint, 0.01f));
    EXPECT_GT(hand->getNumberOfRunningActions(), 0);
}

TEST_F(PizzaCookingSceneTest, AfterBakingATapOnTheDoorOpensItEvenOverTheTray) {
    PizzaCookingScene& s = startScene();
    bake(s);
    // The tray lies behind the closed door.
    const Vec2 onTray = s.tray()->getPosition();
    // Without this overlap the touch could not show that the door wins over the tray.
    ASSERT_TRUE(s.closedDoor()->boundingBox().containsPoint(onTray));
    down(onTray);
    EXPECT_TRUE(s.openDoor()->isVisible());
    EXPECT_FALSE(s.closedDoor()->isVisible());
    EXPECT_EQ(events_.count("sound", kDoorOpenSound), 2);  // picked up, and now
    // The hand shows the way back to the table.
    const auto& hand = s.frame().hand();
    EXPECT_TRUE(within(hand->getPosition(), s.ovenPoint(), 10.f));  // one frame on
    EXPECT_FLOAT_EQ(hand->getScale(), 1.f);
    up(onTray);
    // The touch was spent on the door: the tray is not held and no pick-up sound was played,
    // although the finger was on it.
    EXPECT_EQ(s.tray()->getTag(), 0);
    EXPECT_EQ(events_.count("sound", kPickSound), 0);
    wait(0.5f);
    // The hand travels down towards the table, so its y falls; half a second takes it more than
    // 100 points below the oven point.
    EXPECT_LT(hand->getPosition().y, s.ovenPoint().y - 100.f);
}

TEST_F(PizzaCookingSceneTest, BringingTheBakedTrayOutCompletesTheScene) {
    // Carried onto the table, or let go anywhere off the oven.
    for (bool letGoBeside : {false, true}) {
        SCOPED_TRACE(letGoBeside ? "let go beside the oven" : "carried onto the table");
        // The pizza is shared through Pizza::getinstance, so the one from the previous pass is
        // dropped before a new scene starts.
        Pizza::destroyView();
        PizzaCookingScene& s = startScene();
        pickBakedTray(s);
        EXPECT_FALSE(s.steam()->isVisible());
        // Still one, although the tray has been lifted twice by now: picking it up raw from the
        // table does not play this sound.
        EXPECT_EQ(events_.count("sound", kPickSound), 1);
        if (letGoBeside) {
            moveTo({400.f, 400.f});
            // Moving clear of the oven does not finish the scene by itself; here the release does.
            // In the other branch reaching the table is enough, with the finger still down.
            EXPECT_TRUE(s.isTrayMovable());
            up({400.f, 400.f});
        } else {
            dragTo(s.tray()->getPosition(), kFingerAtHome, 8);
            EXPECT_FALSE(s.isTrayMovable());
            up(kFingerAtHome);
        }
        EXPECT_FALSE(s.isTrayMovable());
        EXPECT_FALSE(s.frame().nextButton()->isVisible());
        forceRandom({0.f});
        wait(0.55f);
        EXPECT_EQ(s.tray()->getPosition().x, kHome.x);
        EXPECT_EQ(s.tray()->getPosition().y, kHome.y);
        EXPECT_FLOAT_EQ(s.tray()->getScale(), 1.f);
        EXPECT_TRUE(s.frame().nextButton()->isVisible());
        EXPECT_FALSE(s.frame().hand()->isVisible());
        EXPECT_EQ(events_.count("log", "showstarsParticle"), 1);
        EXPECT_EQ(events_.count("sound", "sounds/Activity Complete_1.mp3"), 1);
        EXPECT_TRUE(s.steam()->isVisible());
        EXPECT_TRUE(s.steam()->isActive());

        // For good: the tray can no longer be picked up.
        dragTo(kHome, {300.f, 500.f}, 4);
        up({300.f, 500.f});
        EXPECT_EQ(s.tray()->getTag(), 0);
        EXPECT_EQ(s.tray()->getPosition().x, kHome.x);
        // The counts above expect exactly one, so the second pass has to start from an empty
        // record.
        events_.clear();
    }
}

TEST_F(PizzaCookingSceneTest, LetGoOverTheOvenTheTrayStaysThereAndIsNoLongerHeld) {
    PizzaCookingScene& s = startScene();
    pickBakedTray(s);
    moveTo({290.f, 590.f});
    // Read before the release and compared after the missed drag, so it shows that neither of them
    // moves the tray.
    const Vec2 left = s.tray()->getPosition();
    up({290.f, 590.f});
    EXPECT_EQ(s.tray()->getTag(), 0);
    EXPECT_TRUE(s.isTrayMovable());
    EXPECT_TRUE(s.steam()->isVisible());
    EXPECT_FALSE(s.frame().nextButton()->isVisible());

    // A drag that starts away from the tray leaves it where it is.
    dragTo({600.f, 300.f}, {500.f, 250.f}, 4);
    up({500.f, 250.f});
    EXPECT_EQ(s.tray()->getPosition().x, left.x);
    EXPECT_EQ(s.tray()->getPosition().y, left.y);
    // It can be picked up again and brought out.
    dragTo(left - Vec2{-60.f, 60.f}, kFingerAtHome, 8);
    up(kFingerAtHome);
    wait(0.55f);
    EXPECT_TRUE(s.frame().nextButton()->isVisible());
}

TEST_F(PizzaCookingSceneTest, YesSilencesTheOvenAtOnceAndTheModelGoesWithTheScene) {
    PizzaCookingScene& s = startScene();
    dragTo(kHome, kFingerAtOven);
    up(kFingerAtOven);
    wait(2.f);
    ASSERT_EQ(events_.count("sound", kOvenSound), 1);
    // Cleared so that the single stop-all counted below can only come from quitting.
    events_.clear();

    quitThroughYes(s.frame());
    EXPECT_EQ(events_.countKind("sound-stop-all"), 1);
    // Yes takes the pizza off the tray at once, but the object lives on until the scene has gone,
    // which the checks after the wait confirm.
    EXPECT_EQ(Pizza::getinstance()->getParent(), nullptr);
    EXPECT_TRUE(Pizza::exists());
    wait(1.2f);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_FALSE(Pizza::exists());
    EXPECT_EQ(events_.count("log", "*** destroying pizza instance ****"), 1);
}

TEST_F(PizzaCookingSceneTest, NextLeadsOnWithThePizzaAsBaked) {
    PizzaCookingScene& s = startScene();
    Pizza& pizza = *Pizza::getinstance();
    ASSERT_EQ(pizza.getParent(), s.tray());
    pickBakedTray(s);
    moveTo({400.f, 400.f});
    up({400.f, 400.f});
    wait(0.6f);
    ASSERT_TRUE(s.frame().nextButton()->isVisible());
    // A copy of the pixels taken before the scene changes, because the same canvas goes on into
    // the next scene.
    const auto baked = canvasPixels(*pizza.getToppingCanvas());
    // The oven scene is gone after the tap; keep only the tray's address.
    const eng::Node* tray = s.tray();

    tap(kNextAt);
    // Only the address is compared; the tray may already be freed, so the pointer must not be
    // followed.
    EXPECT_NE(pizza.getParent(), tray);
    ASSERT_TRUE(Pizza::exists());
    EXPECT_EQ(Pizza::getinstance(), &pizza);
    // The next scene may trim the edge again; on the dough nothing changes.
    const auto after = canvasPixels(*pizza.getToppingCanvas());
    int changed = 0;
    // Every fourth pixel each way gives 240 x 160 samples. Here y counts from the bottom while the
    // rows are read from the top, so y = 0 reads row 959.
    for (int y = 0; y < 960; y += 4) {
        for (int x = 0; x < 640; x += 4) {
            // Leaves out the outer rim and everything beyond it, where trimming may change pixels:
            // a sample at 0.97 is skipped, one at 0.9 is compared.
            if (doughEllipse({x + 0.5f, y + 0.5f}) > 0.95f) continue;
            changed += eng::test::pixelAt(after, 640, x, 959 - y) !=
                       eng::test::pixelAt(baked, 640, x, 959 - y);
        }
    }
    EXPECT_EQ(changed, 0);
    // Two blank canvases would also show no change, so the middle of the dough has to be painted.
    EXPECT_GT(canvasPixel(*pizza.getToppingCanvas(), kDoughCentre).a, 0);
    EXPECT_EQ(events_.count("log", "*** destroying pizza instance ****"), 0);
    EXPECT_EQ(runningSceneName(), "PizzaEatingScene");
}

}  // namespace
