/*
 * Runs the step in which a mould of batter is baked in the oven and comes out as a cake. Touches
 * go to the shared frame and to oven_, which calls back twice: when baking should start, and when
 * the mould has been taken out. The first callback starts the bake and the browning together, the
 * second shows steam and the completion stars, which ends the step.
 */
#include "cake/CakeBaseCookingScene.h"

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Director.h"

using eng::Vec2;
namespace act = eng::act;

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
constexpr SceneElement kMould{.picture = "cakebasemakingscene/cake mold with_mixter.png", .z = 1};
constexpr const char* kBakedCakePicture = "cakebasemakingscene/cake mold with_dough.png";
constexpr int kBakedCakeZ = 1;

// The same point as kOven's position; change both together, or the oven picture and the point
// given to Microwave no longer agree.
constexpr Vec2 kOvenPoint{320.f, 629.5773f};
constexpr Vec2 kSteamOnMould{195.f, 150.f};
constexpr float kHomeYOfHeight = 0.3f;
constexpr float kStarsBelowHome = 100.f;
constexpr Vec2 kInOvenPosition{288.f, 603.f};
// The batter turns into cake during the last second of the bake.
constexpr float kBrownsAfter = 4.f;
// Added to kBrownsAfter this gives 4 + 1 = 5 seconds. Neither value follows kBakeSeconds, so a
// change to the bake time has to be matched here.
constexpr float kBrownSeconds = 1.f;

// Worked out at call time because it depends on the window: 640 by 960 gives (320, 288).
Vec2 mouldHome() {
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    return {screen.width / 2.f, screen.height * kHomeYOfHeight};
}

}  // namespace

std::shared_ptr<eng::Scene> CakeBaseCookingScene::scene() {
    return eng::Scene::withLayer<CakeBaseCookingScene>("CakeBaseCookingScene");
}

bool CakeBaseCookingScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    // The oven must be built before its dish is fetched below and before frameConfig asks it for
    // the home point.
    oven_.build(*this, frame_, ovenConfig());
    eng::Sprite& mould = oven_.dish();
    const eng::Size size = mould.getContentSize();
    // The baked cake is a child of the mould, centred in the mould's own space, so it moves and
    // scales along with it. It starts at opacity 0 and stays unseen over the batter until
    // StartMicrowaveoven fades it in.
    bakedCake_ = addSceneElement(mould, {.picture = kBakedCakePicture,
                                         .position = {size.width / 2.f, size.height / 2.f},
                                         .z = kBakedCakeZ});
    bakedCake_->setOpacity(0);
    frame_.build(frameConfig());
    return true;
}

Microwave::Config CakeBaseCookingScene::ovenConfig() {
    Microwave::Config config{.oven = kOven,
                             .closedDoor = kClosedDoor,
                             .openDoor = kOpenDoor,
                             .light = kOvenLight,
                             .dish = kMould,
                             .steam = {.position = kSteamOnMould},
                             .homePoint = mouldHome(),
                             .ovenPoint = kOvenPoint,
                             // 1.05 at home, 0.75 at the oven.
                             .scaleAtOven = 0.75f,
                             .scaleRange = 0.3f,
                             .inOvenPosition = kInOvenPosition,
                             .inOvenScale = 0.7f,
                             .staysHeldOverOven = true,
                             .bakeSeconds = kBakeSeconds};
    config.ovenStarts = [this] { StartMicrowaveoven(); };
    config.takenOut = [this] { showstarsParticle(); };
    return config;
}

ActivitySceneFrameConfig CakeBaseCookingScene::frameConfig() {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("CakeCreamMinigame");
    config.nextChange = SceneChange::immediate();
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = 2;
    config.starBurstPosition = oven_.homePoint() - Vec2{0.f, kStarsBelowHome};
    config.starBurstZ = 2;
    // Comes after the scene's own settings, so a field the oven sets here wins over them.
    oven_.configureFrame(config);
    return config;
}

// --- touches ----------------------------------------------------------------------

void CakeBaseCookingScene::onTouchBegan(const eng::Touch& touch) {
    frame_.touchBegan(touch.getLocation());
    oven_.touchBegan(touch.getLocation());
}

void CakeBaseCookingScene::onTouchMoved(const eng::Touch& touch) {
    oven_.touchMoved(touch.getLocation());
}

void CakeBaseCookingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    // The oven gets no point on release and has to go by what it kept from the earlier touch
    // calls.
    oven_.touchEnded();
}

void CakeBaseCookingScene::onKeyBack() {
    frame_.keyBack();
}

// --- the steps ----------------------------------------------------------------------

void CakeBaseCookingScene::StartMicrowaveoven() {
    oven_.startBaking();
    // The fade runs on the cake and not on the mould, so the batter picture underneath is left as
    // it is and simply gets covered.
    bakedCake_->runAction(act::seq(act::delay(kBrownsAfter), act::fadeIn(kBrownSeconds)));
}

void CakeBaseCookingScene::showstarsParticle() {
    oven_.showSteam();
    frame_.celebrateCompletion();
}
