/*
 * Bakes the shared pizza by joining two helpers: a Microwave that holds the tray, doors and light,
 * and a frame that holds the banner, background and buttons. Touches go down to both helpers, and
 * the oven reports back through four hooks set in ovenConfig. Each hook lands in a method of the
 * scene, which then tells the oven, the pizza or the frame what to do next. The oven has to be
 * built first, because the pizza hangs on its tray and the frame's settings are read from it.
 */
#include "pizza/PizzaCookingScene.h"

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "pizza/Pizza.h"

using eng::Vec2;

namespace {

constexpr const char* kBackground = "pizzacookingscene/bg.jpg";

constexpr SceneElement kOven{
    .picture = "pizzacookingscene/microwave oven_main.png", .position = {320.f, 629.5773f}, .z = 1};
// At this point of the oven, on the layer.
constexpr SceneElement kClosedDoor{.picture = "pizzacookingscene/microwave_door_closed.png",
                                   .position = {210.f, 142.8169f},
                                   .z = 3};
// In the oven's own space.
constexpr SceneElement kOpenDoor{.picture = "pizzacookingscene/microwave_door_open.png",
                                 .position = {218.f, -30.422577f},
                                 .z = 0,
                                 .visible = false};
constexpr SceneElement kOvenLight{
    .picture = "pizzacookingscene/microwavelight.png", .position = {279.f, 610.1409f}, .z = 2};
// Placed at the home point.
constexpr SceneElement kTray{.picture = "pizzacookingscene/pizza_tray.png", .z = 1};

// The same point as kOven's position, held in a second constant: a change to where the oven stands
// has to be made in both.
constexpr Vec2 kOvenPoint{320.f, 629.5773f};
constexpr Vec2 kSteamOnTray{195.f, 70.f};
// A share of the screen's height, while kStarsBelowHome is a plain distance in points.
constexpr float kHomeYOfHeight = 0.25f;
constexpr float kStarsBelowHome = 100.f;
// The tray rides up and to the left of the finger so the finger does not hide it.
constexpr Vec2 kCarryOffset{-60.f, 60.f};
constexpr Vec2 kInOvenPosition{283.f, 583.0985f};

// The pizza lies flattened on the tray.
constexpr Vec2 kPizzaOnTray{-33.f, -59.154907f};
// The vertical scale is exactly half the horizontal one, which gives the flattened look: a picture
// of 400 x 400 covers 294 x 147 on a tray at full scale.
constexpr float kPizzaScaleX = 0.735f;
constexpr float kPizzaScaleY = 0.3675f;
constexpr int kPizzaZ = 1;

// Worked out from the window size at the time of the call, so the tray is centred on any width. A
// screen of 640 x 960 gives (320, 240).
Vec2 trayHome() {
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    return {screen.width / 2.f, screen.height * kHomeYOfHeight};
}

}  // namespace

std::shared_ptr<eng::Scene> PizzaCookingScene::scene() {
    return eng::Scene::withLayer<PizzaCookingScene>("PizzaCookingScene");
}

bool PizzaCookingScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    // Must come before addPizza, which asks the oven for its dish, and before frameConfig, which
    // asks it for the home point.
    oven_.build(*this, frame_, ovenConfig());
    addPizza();
    frame_.build(frameConfig());
    return true;
}

Microwave::Config PizzaCookingScene::ovenConfig() {
    Microwave::Config config{.oven = kOven,
                             .closedDoor = kClosedDoor,
                             .openDoor = kOpenDoor,
                             .light = kOvenLight,
                             .dish = kTray,
                             .steam = {.position = kSteamOnTray},
                             .homePoint = trayHome(),
                             .ovenPoint = kOvenPoint,
                             .carryOffset = kCarryOffset,
                             .scaleAtOven = 0.7f,
                             .inOvenPosition = kInOvenPosition,
                             .inOvenScale = 0.7f,
                             .bakeSeconds = kBakeSeconds};
    // The hooks hold a plain `this`, so they may run only while the scene is alive.
    config.doorCloses = [this] { CloseMicrowavedoor(); };
    config.ovenStarts = [this] { StartMicrowaveoven(); };
    config.ovenStops = [this] { StopMicrowaveoven(); };
    config.takenOut = [this] { showstarsParticle(); };
    return config;
}

ActivitySceneFrameConfig PizzaCookingScene::frameConfig() {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("PizzaEatingScene");
    config.nextChange = SceneChange::immediate();
    // The button stays away until showstarsParticle reports completion to the frame, so that call
    // is what lets the player move on.
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = 2;
    // With a home point of (320, 240) the burst sits at (320, 140).
    config.starBurstPosition = oven_.homePoint() - Vec2{0.f, kStarsBelowHome};
    config.starBurstZ = 2;
    // Called after the scene's own settings and before onQuit and dishModel, so those last two
    // keep the values given here whatever the oven puts in the config.
    oven_.configureFrame(config);
    // Yes silences the oven at once, not when the menu has slid in.
    config.onQuit = [] { eng::AudioEngine::getInstance().stopAllEffects(); };
    config.dishModel = Pizza::frameModel(pizza_);
    return config;
}

void PizzaCookingScene::addPizza() {
    // The pizza is shared between the scenes. pizza_ is a bare pointer for calling it, while the
    // tray takes the shared pointer as its child.
    pizza_ = Pizza::getinstance();
    // In the tray's own space, so the pizza follows the tray without further code. With the tray
    // at 0.7 it is drawn at 0.735 x 0.7 = 0.5145 of its full width.
    pizza_->setPosition(kPizzaOnTray);
    pizza_->setScaleX(kPizzaScaleX);
    pizza_->setScaleY(kPizzaScaleY);
    oven_.dish().addChild(pizza_->sharedFromThis(), kPizzaZ);
    pizza_->CleanPizza();
}

// --- touches ----------------------------------------------------------------------

void PizzaCookingScene::onTouchBegan(const eng::Touch& touch) {
    // Neither helper is asked whether it used the touch, so a tap on one of the frame's buttons
    // reaches the oven as well.
    frame_.touchBegan(touch.getLocation());
    oven_.touchBegan(touch.getLocation());
}

void PizzaCookingScene::onTouchMoved(const eng::Touch& touch) {
    oven_.touchMoved(touch.getLocation());
}

void PizzaCookingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    // The oven learns only that the finger was lifted; where the tray is by then comes from the
    // earlier moves.
    oven_.touchEnded();
}

void PizzaCookingScene::onKeyBack() {
    frame_.keyBack();
}

// --- the oven's steps -------------------------------------------------------------------

void PizzaCookingScene::CloseMicrowavedoor() {
    oven_.closeDoor();
}

void PizzaCookingScene::StartMicrowaveoven() {
    eng::log("StartMicrowaveoven***");
    oven_.startBaking();
    // 3 s on, the cheese melts into the baked look.
    if (pizza_) pizza_->CleanCheeseLayer();
}

void PizzaCookingScene::StopMicrowaveoven() {
    oven_.stopBaking();
    eng::log("StopMicrowaveoven***");
}

void PizzaCookingScene::showstarsParticle() {
    oven_.showSteam();
    eng::log("showstarsParticle");
    frame_.celebrateCompletion();
}
