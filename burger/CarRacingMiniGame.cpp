/*
 * Runs a timed three-lane race. OK on the intro starts a spawn timer, the per-frame update and the
 * bar's fill action; the update scrolls the road and tests the van against the cars, and a crash
 * sets the bar back and restarts its fill. The full bar starts a chain in which each step's last
 * action calls the next: the finish line rolls in, the van parks, the frame leaves. running_ gates
 * scrolling and steering, spawning_ gates new cars and collisions, and both a pause and the finish
 * clear them.
 */
#include "burger/CarRacingMiniGame.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/Random.h"
#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kRoadPicture = "carracingminigame/bg.png";
// Stretches each scrolling tile a tenth beyond its picture's height, so neighbours can overlap
// when their spacing drifts at the wrap in update().
constexpr float kTileScaleY = 1.1f;
constexpr SceneElement kVan{
    .picture = "carracingminigame/burger van.png", .position = {323.13287f, 229.94475f}, .z = 1};
constexpr Vec2 kBarPosition{320.f, 798.f + 120.f};
constexpr SceneElement kRaceBar{.picture = "fruitsminigame/minigames_bar.png",
                                .position = kBarPosition,
                                .z = 1,
                                .visible = false,
                                .scale = 0.9f};
constexpr const char* kFinishPicture = "carracingminigame/burger_race_finish line.png";
constexpr Vec2 kFinishIn{320.f, 480.f};
constexpr SceneElement kParkingSpace{.picture = "carracingminigame/burger_parking space.png",
                                     .position = {405.f, 264.50702f},
                                     .z = 1};
constexpr SceneElement kShop{.picture = "carracingminigame/burger_ingredients shop.png",
                             .position = {529.f, 261.12683f},
                             .z = 1};
constexpr Vec2 kBackButtonPosition{60.884857f, 900.f};
constexpr float kLaneY = 960.f + 93.f;
constexpr const char* kCarPictures[] = {
    "carracingminigame/car_green.png",
    "carracingminigame/car_blue.png",
    "carracingminigame/car_pink.png",
    "carracingminigame/car_yellow.png",
};
// A car's opacity doubles as its hit flag: at 255 it can still crash, at 254 it has crashed once
// and CarsCollide() passes it over. The one-step difference is hardly visible.
constexpr uint8_t kFresh = 255;
constexpr uint8_t kHitOnce = 254;
constexpr float kTopSpeed = 600.f;
constexpr float kAcceleration = 25.f;
constexpr float kDeceleration = 15.f;
constexpr float kCompletePercent = 99.f;
constexpr float kVanTilt = 15.f;

constexpr const char* kHornSound = "carracingminigame/car_horn.mp3";
constexpr const char* kCrashSound = "carracingminigame/crashcrash.mp3";
constexpr const char* kSkidSound = "carracingminigame/tireskid.mp3";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

float randomZeroToOne() {
    return Utilities::Random::getInstance()->getRandomZerotoOne();
}

}  // namespace

std::shared_ptr<eng::Scene> CarRacingMiniGame::scene() {
    return eng::Scene::withLayer<CarRacingMiniGame>("CarRacingMiniGame");
}

// wrapHeight_ is read first because the road and the finish line are placed by it. arrangeFrame()
// and addIntroDialogue() use the frame's buttons and dimmer, so they follow frame_.build().
bool CarRacingMiniGame::init() {
    if (!eng::Layer::init()) return false;
    wrapHeight_ = eng::Director::getInstance().getWinSize().height;
    frame_.addBanner(*this);
    addRoad();
    addVanAndBar();
    addFinishLine();
    frame_.build(frameConfig());
    arrangeFrame();
    addIntroDialogue();
    return true;
}

ActivitySceneFrameConfig CarRacingMiniGame::frameConfig() {
    ActivitySceneFrameConfig config;
    config.buttonsZ = 2;
    config.hasStarBurst = false;
    // No next button: the parked van moves on through the frame, which leaves once.
    config.nextScene = findScene("BurgerIngredientsScene");
    config.nextChange = SceneChange::fade(1.f);
    config.quitChange = SceneChange::fade(1.f);
    config.onNo = [this] {
        frame_.closeDialogue();
        if (raceBarFill_->getPercentage() < kCompletePercent) resumeRace();
    };
    return config;
}

void CarRacingMiniGame::addRoad() {
    // The still road shows through wherever the scrolling tiles part.
    auto still = eng::Sprite::create(kRoadPicture);
    still->setAnchorPoint({0.5f, 0.f});
    still->setPosition(320.f, 0.f);
    addChild(still, 0);
    for (int i = 0; i < 2; ++i) {
        auto tile = eng::Sprite::create(kRoadPicture);
        tile->setAnchorPoint({0.5f, 0.f});
        tile->setPosition(320.f, float(i) * wrapHeight_);
        tile->setScaleY(kTileScaleY);
        addChild(tile, 0);
        roadTiles_.push_back(tile);
    }
}

void CarRacingMiniGame::addVanAndBar() {
    van_ = addSceneElement(*this, kVan);
    vanStars_ = eng::ParticleSystem::create(ActivitySceneFrame::kStarParticle);
    const eng::Size van = van_->getContentSize();
    vanStars_->setPosition(van.width / 2.f, van.height / 2.f);
    vanStars_->setStartSize(15.f);
    vanStars_->setEndSize(45.f);
    vanStars_->setStartSpin(0.f);
    vanStars_->setEndSpin(500.f);
    vanStars_->setBlendAdditive(true);
    vanStars_->setScale(0.5f);
    vanStars_->stopSystem();
    van_->addChild(vanStars_, 2);

    const TurnedBar race =
        addTurnedBar(*this, kRaceBar, "fruitsminigame/minigames_bar_fill.png", 0.f);
    raceBar_ = race.bar;
    raceBarFill_ = race.fill;
}

void CarRacingMiniGame::addFinishLine() {
    finishLine_ = eng::Sprite::create(kFinishPicture);
    finishLine_->setPosition(320.f, wrapHeight_ + finishLine_->getContentSize().height);
    addChild(finishLine_, 0);
    // Parking space and shop are children of the finish line, so they roll in with it, and their
    // positions are in its space, not the layer's.
    parkingSpace_ = addSceneElement(*finishLine_, kParkingSpace);
    addSceneElement(*finishLine_, kShop);
}

void CarRacingMiniGame::arrangeFrame() {
    frame_.backButton()->setPosition(kBackButtonPosition);
    // No next button: the van's parking moves on.
    frame_.nextButton()->setVisible(false);
    removeChild(frame_.nextButton().get());
}

void CarRacingMiniGame::addIntroDialogue() {
    InstructionDialogueConfig intro;
    intro.picture = "carracingminigame/dlg_burger_empty fridge_bg.png";
    // The quit dialogue shares this dimmer.
    intro.dimmer = frame_.dimmer();
    intro.onOk = [this] { StartMinigame(); };
    intro_.build(*this, std::move(intro));
}

// --- the race -----------------------------------------------------------------------

void CarRacingMiniGame::StartMinigame() {
    // Tries for a new car every two seconds. The timer is not unscheduled for a pause or the
    // finish; GenerateCars() returns early while spawning_ is false.
    schedule(
        kSpawnSchedule, [this](float) { GenerateCars(); }, 2.f);
    scheduleUpdate();
    runBarFrom(raceBarFill_->getPercentage());
    raceBar_->setVisible(true);
    running_ = true;
}

// Replaces any fill under way, so at most one completion callback is pending. From 25 percent the
// fill takes 40 - 10 = 30 s.
void CarRacingMiniGame::runBarFrom(float percent) {
    raceBarFill_->stopAllActions();
    // The rest of the bar at the same rate: a full bar takes the whole race.
    const float seconds = kRaceSeconds - percent / 100.f * kRaceSeconds;
    raceBarFill_->runAction(act::seq(act::progressFromTo(seconds, percent, 100.f),
                                     act::callFunc([this] { BarfillActionCompleted(); })));
}

// Scrolling needs running_, collisions need spawning_. The speed climbs from 250 to 600 in 14 s at
// 25 per second, and falls by 15 per second once the finish has cleared accelerating_.
void CarRacingMiniGame::update(float dt) {
    if (running_) {
        if (accelerating_) {
            if (roadSpeed_ < kTopSpeed) roadSpeed_ += kAcceleration * dt;
        } else if (roadSpeed_ > 0.f) {
            roadSpeed_ -= kDeceleration * dt;
        }
        for (const auto& tile : roadTiles_) {
            tile->setPositionY(tile->getPositionY() - dt * roadSpeed_);
            // The tile goes to wrapHeight_ exactly, whatever its overshoot, so the spacing can
            // change by up to one frame's step: with a height of 960, a tile at -965 comes back at
            // 960, not 955.
            if (tile->getPositionY() < -wrapHeight_) tile->setPositionY(wrapHeight_);
        }
    }
    if (spawning_) CarsCollide();
}

eng::Sprite& CarRacingMiniGame::addCar(float x, float y, int colour) {
    auto car = eng::Sprite::create(kCarPictures[colour]);
    car->setTag(colour + 1);
    car->setPosition(x, y);
    addChild(car, 0);
    cars_.push_back(car);
    return *car;
}

// Counts distinct lanes, not cars. With fewer than two in use any lane may be drawn, even the one
// already taken, so a car spawned here cannot close the last free lane. The exact float comparison
// works because cars get their x straight from kLaneX and fall with no sideways move.
void CarRacingMiniGame::GenerateCars() {
    if (!spawning_) return;
    std::set<float> lanesInUse;
    for (const auto& car : cars_)
        for (float lane : kLaneX)
            if (car->getPositionX() == lane) lanesInUse.insert(lane);
    // Two lanes taken: the third stays open for the van.
    if (lanesInUse.size() >= 2) return;
    // With 0.5 from each draw: int(49.5) % 3 = 1 is the middle lane, int(34.5) % 4 = 2 is the pink
    // car, and int(24.5) % 2 = 0 gives a fall of 3 s instead of 4.
    const int lane = int(randomZeroToOne() * 99.f) % 3;
    const int colour = int(randomZeroToOne() * 69.f) % 4;
    const float seconds = 3.f + float(int(randomZeroToOne() * 49.f) % 2);
    eng::Sprite& car = addCar(kLaneX[lane], kLaneY, colour);
    car.runAction(
        act::seq(act::moveBy(seconds, {0.f, -(wrapHeight_ + car.getContentSize().height)}),
                 act::callFuncN([this](eng::Node* node) { DestroyCar(node); })));
}

// Runs as the last step of the car's own fall. A node no longer in cars_ is ignored.
void CarRacingMiniGame::DestroyCar(eng::Node* car) {
    auto it = std::find_if(cars_.begin(), cars_.end(),
                           [car](const auto& entry) { return entry.get() == car; });
    if (it == cars_.end()) return;
    auto keep = *it;  // alive until this callback has returned
    cars_.erase(it);
    removeChild(keep.get());
}

void CarRacingMiniGame::CarsCollide() {
    const eng::Rect vanBox = van_->boundingBox();
    for (const auto& car : cars_) {
        if (car->getOpacity() != kFresh || !car->boundingBox().intersectsRect(vanBox)) continue;
        crash(*car);
        return;  // one crash a frame
    }
}

void CarRacingMiniGame::crash(eng::Sprite& car) {
    car.setOpacity(kHitOnce);
    audio().playEffect(kHornSound);
    van_->runAction(act::blink(1.f, 5));
    runAction(act::seq(act::moveTo(0.05f, {0.f, 10.f}), act::moveTo(0.05f, {0.f, 0.f}),
                       act::moveTo(0.05f, {0.f, 10.f}), act::moveTo(0.05f, {0.f, 0.f})));
    // The fill is stopped before the bar is lowered, then started again from the lower value: a
    // crash at 45 percent drops it to 25, leaving 30 s to go.
    raceBarFill_->stopAllActions();
    raceBarFill_->setPercentage(raceBarFill_->getPercentage() - kCrashCost);
    runBarFrom(raceBarFill_->getPercentage());
    audio().playEffect(kCrashSound);
}

// Steers by the side of the van that was touched, not by the lane touched. With the van in an
// outer lane, a touch further out leaves step at 0 and returns before any action runs. vanReady_
// stays false until CarMoveCompleted(), so a second touch within the 0.2 s move is dropped and
// moves do not stack up.
void CarRacingMiniGame::CarControls(Vec2 p) {
    if (!vanReady_ || !running_) return;
    const float x = van_->getPositionX();
    float step = 0.f;
    if (p.x > x) {
        if (x < kLaneX[2]) step = kLaneStep;
    } else if (x > kLaneX[0]) {
        step = -kLaneStep;
    }
    if (step == 0.f) return;
    van_->runAction(
        act::seq(act::moveBy(0.2f, {step, 0.f}), act::callFunc([this] { CarMoveCompleted(); })));
    const float tilt = step > 0.f ? kVanTilt : -kVanTilt;
    van_->runAction(act::seq(act::rotateBy(0.1f, tilt), act::rotateTo(0.1f, 0.f)));
    vanReady_ = false;
    audio().playEffect(kSkidSound);
}

void CarRacingMiniGame::CarMoveCompleted() {
    // Lands on the lane exactly, so the lane tests stay exact after many moves.
    const float x = van_->getPositionX();
    const float* lane =
        std::min_element(std::begin(kLaneX), std::end(kLaneX),
                         [x](float a, float b) { return std::fabs(a - x) < std::fabs(b - x); });
    // Without this, a van a fraction short of the right lane would pass the x < kLaneX[2] test and
    // could be steered off the road.
    van_->setPositionX(*lane);
    vanReady_ = true;
}

// Ends the race once; finishing_ turns away a repeat call. Touch input goes off, the finish line
// and the van both move for 1 s, and PauseGame() follows when the line is in place. Clearing
// spawning_ also ends collisions, so no crash can set the bar back now.
void CarRacingMiniGame::BarfillActionCompleted() {
    if (raceBarFill_->getPercentage() < kCompletePercent || finishing_) return;
    finishing_ = true;
    setTouchEnabled(false);
    frame_.playCompletionSound();
    vanStars_->resetSystem();
    finishLine_->runAction(
        act::seq(act::moveTo(1.f, kFinishIn), act::callFunc([this] { PauseGame(); })));
    van_->runAction(act::moveBy(1.f, {0.f, 300.f}));
    accelerating_ = false;
    spawning_ = false;
    // The right lane clears for the parking space.
    for (const auto& car : cars_)
        if (car->boundingBox().containsPoint({kLaneX[2], car->getPositionY()}))
            car->runAction(act::moveTo(0.5f, {kLaneX[1], car->getPositionY()}));
}

// The road stops and the cars drive off upwards at 720 units a second: a car 360 below its goal
// needs 0.5 s. stopAllActions() also drops the DestroyCar() step, so these cars stay in cars_.
void CarRacingMiniGame::PauseGame() {
    for (const auto& car : cars_) {
        car->stopAllActions();
        const float top = wrapHeight_ + car->getContentSize().height;
        car->runAction(
            act::moveTo((top - car->getPositionY()) / 360.f * 0.5f, {car->getPositionX(), top}));
    }
    running_ = false;
    // Worked out after the finish line has stopped, since the space moves with it. The point goes
    // from the line's space through world space to this layer's, where the van lives.
    const Vec2 parking =
        convertToNodeSpace(finishLine_->convertToWorldSpace(parkingSpace_->getPosition()));
    van_->runAction(act::seq(act::delay(0.f), act::moveTo(1.f, parking),
                             act::callFunc([this] { MiniGameCompleted(); })));
}

void CarRacingMiniGame::MiniGameCompleted() {
    // Once, and not after yes in the quit dialogue (the back key still opens it).
    frame_.goToNextScene();
}

// --- touches ----------------------------------------------------------------------

bool CarRacingMiniGame::isBackHit(Vec2 p) const {
    return frame_.isBackHit(p) && intro_.isClosed();
}

void CarRacingMiniGame::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (intro_.touchBegan(p)) return;  // OK: the race starts
    // Yes and no are the frame's: it takes every touch on the open panel.
    if (isBackHit(p)) {
        frame_.backButton()->setScale(0.9f);
        audio().playEffect(ActivitySceneFrame::kButtonSound);
        return;
    }
    CarControls(p);
}

void CarRacingMiniGame::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (isBackHit(p)) {
        pauseRace();
        frame_.backButton()->setScale(1.f);
        frame_.keyBack();  // dimmer, panel up, dialogue sound
    }
}

void CarRacingMiniGame::onKeyBack() {
    // The race keeps running behind the dialogue.
    frame_.keyBack();
}

// Cars fall and the bar fills by actions, so clearing the flags alone would not hold them; each
// node is paused too. Clearing spawning_ holds off new cars and crashes.
void CarRacingMiniGame::pauseRace() {
    running_ = false;
    spawning_ = false;
    for (const auto& car : cars_) car->pause();
    raceBarFill_->pause();
}

void CarRacingMiniGame::resumeRace() {
    running_ = true;
    spawning_ = true;
    for (const auto& car : cars_) car->resume();
    raceBarFill_->resume();
}
