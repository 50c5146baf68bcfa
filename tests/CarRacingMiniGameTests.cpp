// The drive to the shop: crashes cost 20 points of the bar once per car and
// once per frame, taps move the van one lane, the spawner keeps a lane free,
// the back button pauses the race, and a full bar parks the van at the shop.

#include <gtest/gtest.h>

#include "BurgerTestKit.h"
#include "burger/CarRacingMiniGame.h"
#include "engine/Action.h"
#include "engine/Director.h"

using eng::Vec2;

namespace {

constexpr const char* kCrashSound = "carracingminigame/crashcrash.mp3";
constexpr const char* kHornSound = "carracingminigame/car_horn.mp3";
constexpr const char* kSkidSound = "carracingminigame/tireskid.mp3";
constexpr float kLeft = CarRacingMiniGame::kLaneX[0];
constexpr float kMiddle = CarRacingMiniGame::kLaneX[1];
constexpr float kRight = CarRacingMiniGame::kLaneX[2];
// High above the van: no crash.
constexpr float kFarAbove = 900.f;

class CarRacingTest : public burgertest::BurgerTest {
protected:
    CarRacingMiniGame& startGame() {
        game_ = &start<CarRacingMiniGame>(CarRacingMiniGame::scene());
        wait(0.9f);  // the intro is up
        tap(okButtonPoint());
        EXPECT_TRUE(game_->isRunning());
        wait(0.3f);  // the intro has gone
        events_.clear();
        return *game_;
    }
    Vec2 okButtonPoint() const {
        const auto& intro = game_->intro();
        return intro.dialogue()->convertToWorldSpace(intro.okButton()->getPosition());
    }
    // A fresh car over the van, as if it had just come down on it.
    eng::Sprite& carOnVan(float xOffset = 0.f) {
        const Vec2 van = game_->van().getPosition();
        return game_->addCar(van.x + xOffset, van.y + 50.f, 0);
    }
    float bar() const { return game_->raceBarFill().getPercentage(); }
    // The bar as if the race had come that far (its run would overwrite a bare set).
    void barAt(float percent) {
        game_->raceBarFill().stopAllActions();
        game_->raceBarFill().setPercentage(percent);
    }
    int crashes() const { return events_.count("sound", kCrashSound); }

    CarRacingMiniGame* game_ = nullptr;
};

TEST_F(CarRacingTest, ACarCrashesOnceOnlyAndCostsTwentyPoints) {
    startGame();
    barAt(50.f);
    eng::Sprite& car = carOnVan();
    frames(1);
    EXPECT_EQ(crashes(), 1);
    EXPECT_EQ(events_.count("sound", kHornSound), 1);
    EXPECT_EQ(car.getOpacity(), 254);
    EXPECT_NEAR(bar(), 30.f, 0.2f);
    // Still on the van for many frames: no second penalty.
    frames(30);
    EXPECT_EQ(crashes(), 1);
    EXPECT_NEAR(bar(), 30.f + 30.f / 60.f * 2.5f, 0.3f);
}

TEST_F(CarRacingTest, TwoCarsOnTheVanInOneFrameCostOneCrashThatFrame) {
    startGame();
    barAt(60.f);
    eng::Sprite& first = carOnVan(-20.f);
    eng::Sprite& second = carOnVan(20.f);
    frames(1);
    EXPECT_EQ(crashes(), 1);
    EXPECT_NEAR(bar(), 40.f, 0.2f);
    // The first in the list took it; the other is still fresh.
    EXPECT_EQ(first.getOpacity(), 254);
    EXPECT_EQ(second.getOpacity(), 255);
}

TEST_F(CarRacingTest, ACrashAtTenPercentLeavesNothingAndTheRefillTakesTheWholeRace) {
    auto& game = startGame();
    // No other car on the road for the whole refill.
    game.unschedule(CarRacingMiniGame::kSpawnSchedule);
    barAt(10.f);
    carOnVan();
    frames(1);
    EXPECT_FLOAT_EQ(bar(), 0.f);
    game.cars().front()->setPositionY(kFarAbove);
    game.cars().front()->stopAllActions();
    wait(20.f);
    EXPECT_NEAR(bar(), 50.f, 0.5f);
    wait(19.5f);
    EXPECT_LT(bar(), 99.f);
    EXPECT_TRUE(game.isTouchEnabled());
    wait(0.6f);
    EXPECT_FALSE(game.isTouchEnabled()) << "finished";
}

TEST_F(CarRacingTest, TapsMoveTheVanOneLaneAtATimeAndNeverOffTheRoad) {
    struct Case {
        const char* what;
        float startX;
        float tapX;
        float endX;
    };
    const Case cases[] = {
        {"right of the van from the middle", kMiddle, 600.f, kRight},
        {"left of the van from the middle", kMiddle, 20.f, kLeft},
        {"right in the right lane", kRight, 630.f, kRight},
        {"left in the left lane", kLeft, 10.f, kLeft},
        {"on the van's own x counts as left", kMiddle, kMiddle, kLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& game = startGame();
        game.van().setPositionX(c.startX);
        tap({c.tapX, 400.f});
        const bool moves = c.endX != c.startX;
        EXPECT_EQ(events_.count("sound", kSkidSound), moves ? 1 : 0);
        EXPECT_EQ(game.isVanReady(), !moves);
        wait(0.3f);
        EXPECT_EQ(game.van().getPositionX(), c.endX);
        EXPECT_TRUE(game.isVanReady());
    }
}

TEST_F(CarRacingTest, ATapDuringALaneChangeDoesNothing) {
    auto& game = startGame();
    tap({600.f, 400.f});
    tap({600.f, 400.f});
    wait(0.5f);
    EXPECT_EQ(game.van().getPositionX(), kRight);
    EXPECT_EQ(events_.count("sound", kSkidSound), 1);
}

TEST_F(CarRacingTest, TheSpawnerKeepsALaneFree) {
    auto& game = startGame();
    game.addCar(kLeft, kFarAbove, 0).stopAllActions();
    game.addCar(kMiddle, kFarAbove, 1).stopAllActions();
    game.GenerateCars();
    EXPECT_EQ(game.cars().size(), 2u);

    // One lane taken: a car may come in that very lane.
    game.cars().back()->setPositionX(kLeft + 1.f);
    forceRandom({0.f, 0.f, 0.f});
    game.GenerateCars();
    ASSERT_EQ(game.cars().size(), 3u);
    EXPECT_EQ(game.cars().back()->getPositionX(), kLeft);
}

TEST_F(CarRacingTest, TheGeneratorDrawsLaneColourAndDescentFromTheRandomSource) {
    auto& game = startGame();
    // lane int(r x 99) mod 3, colour int(r x 69) mod 4 (tag + 1), 3 or 4 s down
    game.unschedule(CarRacingMiniGame::kSpawnSchedule);
    forceRandom({0.99f, 0.03f, 0.03f});
    game.GenerateCars();
    ASSERT_EQ(game.cars().size(), 1u);
    const eng::Sprite& car = *game.cars().back();
    EXPECT_EQ(car.getPositionX(), kRight);  // int(98.01) = 98, 98 mod 3 = 2
    EXPECT_EQ(car.getTag(), 3);             // int(2.07) = 2: pink
    EXPECT_EQ(car.getPicture(), "carracingminigame/car_pink.png");
    wait(3.9f);  // int(1.47) = 1: 4 s down
    EXPECT_EQ(game.cars().size(), 1u);
    wait(0.2f);
    EXPECT_EQ(game.cars().size(), 0u);
}

TEST_F(CarRacingTest, TheBackButtonPausesTheRaceAndNoResumesIt) {
    auto& game = startGame();
    game.unschedule(CarRacingMiniGame::kSpawnSchedule);
    eng::Sprite& car = game.addCar(kLeft, kFarAbove, 0);
    car.runAction(eng::act::moveBy(3.f, {0.f, -600.f}));
    const Vec2 backButton = game.frame().backButton()->getPosition();
    tap(backButton);
    EXPECT_FALSE(game.isRunning());
    EXPECT_FALSE(game.isSpawning());
    const float carY = car.getPositionY();
    const float barNow = bar();
    wait(1.f);
    EXPECT_EQ(car.getPositionY(), carY);
    EXPECT_EQ(bar(), barNow);
    const auto& frame = game.frame();
    tap(frame.quitPanel()->convertToWorldSpace(frame.noButton()->getPosition()));
    EXPECT_TRUE(game.isRunning());
    wait(0.5f);
    EXPECT_LT(car.getPositionY(), carY);
    EXPECT_GT(bar(), barNow);
}

TEST_F(CarRacingTest, TheBackKeyOpensTheDialogueWithoutPausing) {
    auto& game = startGame();
    back();
    EXPECT_TRUE(game.frame().dimmer()->isVisible());
    EXPECT_TRUE(game.isRunning());
    const float barNow = bar();
    wait(0.5f);
    EXPECT_GT(bar(), barNow);
}

TEST_F(CarRacingTest, TheBackButtonWaitsForTheIntroToClose) {
    auto& game = start<CarRacingMiniGame>(CarRacingMiniGame::scene());
    wait(0.9f);
    tap(game.frame().backButton()->getPosition());
    wait(0.3f);
    EXPECT_FALSE(game.frame().isDialogueOpen());
}

TEST_F(CarRacingTest, NoAfterTheBackKeyInTheIntroFreesTheVanButNotTheRoad) {
    game_ = &start<CarRacingMiniGame>(CarRacingMiniGame::scene());
    auto& game = *game_;
    wait(0.9f);
    back();
    wait(0.3f);
    const ActivitySceneFrame& frame = game.frame();
    tap(frame.quitPanel()->convertToWorldSpace(frame.noButton()->getPosition()));
    EXPECT_TRUE(game.isRunning());
    EXPECT_TRUE(game.isSpawning());
    // Only OK starts the road and the cars: the van changes lanes on a still road.
    const float tileY = game.roadTiles().front()->getPositionY();
    tap({600.f, 400.f});
    wait(0.3f);
    EXPECT_EQ(game.van().getPositionX(), kRight);
    wait(3.f);
    EXPECT_EQ(game.roadTiles().front()->getPositionY(), tileY);
    EXPECT_TRUE(game.cars().empty());
    EXPECT_EQ(bar(), 0.f);
}

TEST_F(CarRacingTest, AFullBarParksTheVanAndOpensTheShopByItself) {
    auto& game = startGame();
    game.addCar(kRight, 500.f, 0).stopAllActions();
    barAt(99.5f);
    game.BarfillActionCompleted();
    EXPECT_FALSE(game.isTouchEnabled());
    EXPECT_FALSE(game.isSpawning());
    wait(0.6f);
    // The right lane clears for the parking space.
    EXPECT_EQ(game.cars().front()->getPositionX(), kMiddle);
    wait(1.f);
    EXPECT_FALSE(game.isRunning());
    wait(1.2f);
    EXPECT_EQ(events_.count("scene", "BurgerIngredientsScene"), 1);
}

TEST_F(CarRacingTest, ABarRunEndingBelowTheTopDoesNotFinish) {
    auto& game = startGame();
    barAt(98.f);
    game.BarfillActionCompleted();
    EXPECT_TRUE(game.isTouchEnabled());
    EXPECT_TRUE(game.isSpawning());
}

TEST_F(CarRacingTest, YesFadesToTheMenu) {
    auto& game = startGame();
    back();
    wait(0.3f);
    const auto& frame = game.frame();
    tap(frame.quitPanel()->convertToWorldSpace(frame.yesButton()->getPosition()));
    wait(1.2f);
    EXPECT_EQ(events_.count("scene", "MenuScene"), 1);
}

}  // namespace
