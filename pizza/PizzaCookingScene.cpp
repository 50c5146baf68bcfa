#include "pizza/PizzaCookingScene.h"

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "pizza/Pizza.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "pizzacookingscene/bg.jpg";

constexpr SceneElement kOven{
    .picture = "pizzacookingscene/microwave oven_main.png", .position = {320.f, 629.5773f}, .z = 1};
// The closed door sits on the layer at this point of the oven, so that it is
// drawn above the tray going in.
constexpr SceneElement kClosedDoor{.picture = "pizzacookingscene/microwave_door_closed.png",
                                   .position = {210.f, 142.8169f},
                                   .z = 3};
// In the oven's own space.
constexpr SceneElement kOpenDoor{.picture = "pizzacookingscene/microwave_door_open.png",
                                 .position = {218.f, -30.422577f},
                                 .z = 0,
                                 .visible = false};
// Starts at opacity 0; it blinks while the oven runs.
constexpr SceneElement kOvenLight{
    .picture = "pizzacookingscene/microwavelight.png", .position = {279.f, 610.1409f}, .z = 2};
// Placed at the home point when created; its tag is the held marker.
constexpr SceneElement kTray{.picture = "pizzacookingscene/pizza_tray.png", .z = 1, .tag = 0};

// The pizza lies flattened on the tray.
constexpr Vec2 kPizzaOnTray{-33.f, -59.154907f};
constexpr float kPizzaScaleX = 0.735f;
constexpr float kPizzaScaleY = 0.3675f;
constexpr int kPizzaZ = 1;

constexpr Vec2 kSteamOnTray{195.f, 70.f};
constexpr int kSteamZ = 2;
constexpr float kSteamRate = 600.f;
constexpr Vec2 kSteamSpread{130.f, 30.f};
constexpr float kSteamStartSize = 10.f;
constexpr float kSteamEndSize = 30.f;
constexpr eng::Color4F kSteamStartColour{1.f, 1.f, 1.f, 0.1f};
constexpr eng::Color4F kSteamEndColour{1.f, 1.f, 1.f, 0.175f};

constexpr float kHomeYOfHeight = 0.25f;
constexpr float kStarsBelowHome = 100.f;
constexpr Vec2 kDoorHintPoint{450.f, 650.f};

// The tray rides up and to the left of the finger so the finger does not hide it.
constexpr Vec2 kCarryOffset{-60.f, 60.f};
constexpr float kInOvenScale = 0.7f;
constexpr Vec2 kInOvenPosition{283.f, 583.0985f};
constexpr float kGoInSeconds = 0.5f;
constexpr float kDoorPauseSeconds = 0.5f;
constexpr float kSettleSeconds = 0.5f;
constexpr float kReturnSeconds = 0.2f;

constexpr float kLightFadeSeconds = 0.5f;
constexpr Vec2 kShake{0.f, 3.f};
constexpr float kShakeSeconds = 0.1f;
constexpr float kHandPulseScale = 0.8f;
constexpr float kHandPulseSeconds = 0.5f;

constexpr const char* kDoorOpenSound = "sounds/microwave_door_open.mp3";
constexpr const char* kDoorCloseSound = "sounds/microwave_door_close.mp3";
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kOvenSound = "sounds/microwave_in progress_sound.mp3";
constexpr const char* kBellSound = "sounds/microwave_completion bell.mp3";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

eng::ActionPtr shakeForever() {
    return act::repeatForever(
        act::seq(act::moveBy(kShakeSeconds, kShake), act::moveBy(kShakeSeconds, -kShake)));
}

}  // namespace

std::shared_ptr<eng::Scene> PizzaCookingScene::scene() {
    return eng::Scene::withLayer<PizzaCookingScene>("PizzaCookingScene");
}

bool PizzaCookingScene::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    homePoint_ = {screen.width / 2.f, screen.height * kHomeYOfHeight};

    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    addOven();
    addTray();
    addSteam();
    frame_.build(frameConfig());
    return true;
}

ActivitySceneFrameConfig PizzaCookingScene::frameConfig() {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("PizzaEatingScene");
    config.nextChange = SceneChange::immediate();
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = 2;
    config.progressBar = Config::ProgressBar::Shown;
    config.starBurstPosition = homePoint_ - Vec2{0.f, kStarsBelowHome};
    config.starBurstZ = 2;
    config.hand.enabled = true;
    config.hand.motion = Config::HandPointer::Motion::Drag;
    config.hand.from = homePoint_;
    config.hand.to = ovenPoint_;
    config.hand.z = 3;
    config.detachDishModel = [this] { detachPizza(); };
    return config;
}

void PizzaCookingScene::addOven() {
    oven_ = addSceneElement(*this, kOven);
    closedDoor_ = addSceneElement(*this, kClosedDoor);
    closedDoor_->setPosition(oven_->convertToWorldSpace(kClosedDoor.position));
    openDoor_ = addSceneElement(*oven_, kOpenDoor);
    ovenLight_ = addSceneElement(*this, kOvenLight);
    ovenLight_->setOpacity(0);
}

void PizzaCookingScene::addTray() {
    tray_ = addSceneElement(*this, kTray);
    tray_->setPosition(homePoint_);

    pizza_ = Pizza::getinstance();
    pizza_->setPosition(kPizzaOnTray);
    pizza_->setScaleX(kPizzaScaleX);
    pizza_->setScaleY(kPizzaScaleY);
    tray_->addChild(pizza_->sharedFromThis(), kPizzaZ);
    pizza_->CleanPizza();
}

void PizzaCookingScene::addSteam() {
    steam_ = eng::ParticleSystem::createSmoke();
    steam_->setPosition(kSteamOnTray);
    steam_->setEmissionRate(kSteamRate);
    steam_->setPosVar(kSteamSpread);
    steam_->setStartSize(kSteamStartSize);
    steam_->setEndSize(kSteamEndSize);
    steam_->setEmitterMode(eng::ParticleSystem::EmitterMode::Gravity);
    steam_->setStartColor(kSteamStartColour);
    steam_->setEndColor(kSteamEndColour);
    steam_->stopSystem();
    tray_->addChild(steam_, kSteamZ);
}

void PizzaCookingScene::detachPizza() {
    if (pizza_) pizza_->removeFromParent();
}

// --- touches ----------------------------------------------------------------------

void PizzaCookingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    frame_.touchBegan(p);
    if (baked_ && closedDoor_->isVisible() && closedDoor_->boundingBox().containsPoint(p)) {
        OpenMicrowavedoor();
        return;
    }
    if (trayMovable_ && tray_->boundingBox().containsPoint(p)) PickUpTray();
}

void PizzaCookingScene::onTouchMoved(const eng::Touch& touch) {
    if (tray_->getTag() == 1 && trayMovable_) CarryTray(touch.getLocation());
}

void PizzaCookingScene::onTouchEnded(const eng::Touch& touch) {
    const bool wasLeaving = frame_.leaveFlag();
    frame_.touchEnded(touch.getLocation());
    // Yes silences the oven at once, not when the menu has slid in.
    if (!wasLeaving && frame_.leaveFlag()) audio().stopAllEffects();
    if (tray_->getTag() == 1 && trayMovable_) DropTray();
}

void PizzaCookingScene::onKeyBack() {
    frame_.keyBack();
}

void PizzaCookingScene::onExit() {
    eng::Layer::onExit();
    if (!frame_.leaveFlag()) return;
    eng::log("*** destroying pizza instance ****");
    Pizza::destroyView();
    pizza_ = nullptr;
}

// --- the door and the tray ----------------------------------------------------------

void PizzaCookingScene::OpenMicrowavedoor() {
    openDoor_->setVisible(true);
    closedDoor_->setVisible(false);
    frame_.startHandDragHint(ovenPoint_, homePoint_);
    // The door pulse may have been stopped half way down.
    if (frame_.hand()) frame_.hand()->setScale(1.f);
    audio().playEffect(kDoorOpenSound);
}

void PizzaCookingScene::CloseMicrowavedoor() {
    closedDoor_->setVisible(true);
    openDoor_->setVisible(false);
    audio().playEffect(kDoorCloseSound);
}

void PizzaCookingScene::PickUpTray() {
    tray_->setTag(1);
    if (!baked_) {
        openDoor_->setVisible(true);
        closedDoor_->setVisible(false);
        frame_.hideHand();
        audio().playEffect(kDoorOpenSound);
    } else {
        steam_->setVisible(false);
        audio().playEffect(kPickSound);
    }
}

void PizzaCookingScene::CarryTray(Vec2 p) {
    tray_->setPosition(p + kCarryOffset);
    // Full size on the table, 0.7 at the oven.
    const float toOven = p.distance(ovenPoint_);
    const float homeToOven = homePoint_.distance(ovenPoint_);
    tray_->setScale(kInOvenScale + (1.f - kInOvenScale) * toOven / homeToOven);

    const eng::Rect box = tray_->boundingBox();
    if (!baked_ && box.containsPoint(ovenPoint_)) {
        PutTrayInOven();
    } else if (baked_ && box.containsPoint(homePoint_)) {
        SettleTray();
    }
}

void PizzaCookingScene::PutTrayInOven() {
    tray_->setTag(0);
    trayMovable_ = false;
    tray_->runAction(act::moveTo(kGoInSeconds, kInOvenPosition));
    tray_->runAction(act::seq(
        act::scaleTo(kGoInSeconds, kInOvenScale), act::callFunc([this] { CloseMicrowavedoor(); }),
        act::delay(kDoorPauseSeconds), act::callFunc([this] { StartMicrowaveoven(); })));
}

void PizzaCookingScene::DropTray() {
    if (!baked_) {
        ReturnTrayToTable();
        return;
    }
    steam_->setVisible(true);
    if (!tray_->boundingBox().containsPoint(ovenPoint_)) {
        SettleTray();
        return;
    }
    // Still over the oven: it stays there and can be picked up again, but it
    // is no longer held, so a later drag elsewhere does not pull it along.
    tray_->setTag(0);
}

void PizzaCookingScene::ReturnTrayToTable() {
    tray_->runAction(act::moveTo(kReturnSeconds, homePoint_));
    tray_->setTag(0);
    tray_->setScale(1.f);
    openDoor_->setVisible(false);
    closedDoor_->setVisible(true);
    frame_.showHand();
    audio().playEffect(kDoorCloseSound);
}

void PizzaCookingScene::SettleTray() {
    trayMovable_ = false;
    tray_->setTag(0);
    tray_->runAction(act::moveTo(kSettleSeconds, homePoint_));
    tray_->runAction(act::seq(act::scaleTo(kSettleSeconds, 1.f),
                              act::callFunc([this] { showstarsParticle(); })));
    frame_.hideHand();
}

// --- the oven -------------------------------------------------------------------------

void PizzaCookingScene::StartMicrowaveoven() {
    eng::log("StartMicrowaveoven***");
    steam_->resetSystem();

    // The bar is built with the frame (shown from the start), so the fill is there.
    frame_.progressFill()->runAction(act::seq(act::progressFromTo(kBakeSeconds, 0.f, 100.f),
                                              act::callFunc([this] { StopMicrowaveoven(); })));

    ovenLight_->runAction(act::repeatForever(
        act::seq(act::fadeIn(kLightFadeSeconds), act::fadeOut(kLightFadeSeconds))));
    audio().playEffect(kOvenSound);

    for (eng::Sprite* shaking : {oven_.get(), closedDoor_.get(), tray_.get()})
        shaking->runAction(shakeForever());

    if (pizza_) pizza_->CleanCheeseLayer();
}

void PizzaCookingScene::StopMicrowaveoven() {
    if (const auto& hand = frame_.hand()) {
        hand->stopAllActions();
        hand->setPosition(kDoorHintPoint);
        hand->setVisible(true);
        hand->runAction(
            act::repeatForever(act::seq(act::scaleTo(kHandPulseSeconds, kHandPulseScale),
                                        act::scaleTo(kHandPulseSeconds, 1.f))));
    }
    if (const auto& bar = frame_.progressBar()) bar->setVisible(false);

    // The shaking objects stay where the shake left them.
    for (eng::Sprite* shaking : {oven_.get(), closedDoor_.get(), tray_.get(), ovenLight_.get()})
        shaking->stopAllActions();
    ovenLight_->setOpacity(0);

    eng::log("StopMicrowaveoven***");
    trayMovable_ = true;
    baked_ = true;

    audio().stopAllEffects();
    audio().playEffect(kBellSound);
}

void PizzaCookingScene::showstarsParticle() {
    steam_->setVisible(true);
    restartSteam();
    eng::log("showstarsParticle");
    frame_.celebrateCompletion();
}

void PizzaCookingScene::restartSteam() {
    steam_->setStartColor(kSteamStartColour);
    steam_->setEndColor(kSteamEndColour);
    steam_->resetSystem();
}
