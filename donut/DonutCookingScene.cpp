/*
 * One donut goes from the tray into the oil and back. rawDonut_ makes both trips: it is hidden
 * while fryingDonut_ and two overlays stand for it in the tank, and comes out with the cooked
 * picture. After the drop, action sequences on the overlays time browning, burning and the
 * restart, and takeOutWindow_, read from the gauge at each touch, decides whether the donut may be
 * taken out. Taking it out stops those sequences; leaving it in ends in a fresh scene. Touches are
 * in world space, while donut positions are in the space of the tray or the tank, so they are
 * converted at each crossing.
 */
#include "donut/DonutCookingScene.h"

#include "app/Random.h"
#include "app/SceneChange.h"
#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Audio.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kBurstSound = "sounds/bird-crash.mp3";
constexpr const char* kRawPicture = "donutdoughmakingscene/donutcooking/donut_uncooked.png";
constexpr const char* kCookedPicture = "donutdoughmakingscene/donutcooking/donut_cooked.png";

constexpr SceneElement kBackground{.picture = "donutdoughmakingscene/donutcooking/bg.jpg",
                                   .position = {320.f, 480.f}};
constexpr SceneElement kOilTank{.picture = "donutdoughmakingscene/donutcooking/donut_oil tank.png",
                                .position = {335.f, 567.8873f},
                                .z = 1};
// In the tank's space; drawn over the frying donut.
constexpr SceneElement kOilLayer{.picture = "donutdoughmakingscene/donutcooking/donut_tray_oil.png",
                                 .position = {297.f, 261.12677f},
                                 .z = 3};
constexpr const char* kBubblesFile = "donutdoughmakingscene/particles/bubbleparticle.plist";
constexpr const char* kBurstFile = "donutdoughmakingscene/particles/exlodeparticle.plist";
constexpr SceneElement kTray{.picture = "donutdoughmakingscene/donutcooking/small tray.png",
                             .position = {320.f, 251.83105f},
                             .z = 1};
// Fractions of the tank's size.
constexpr Vec2 kBubblesAt{0.5f, 0.25f};
constexpr Vec2 kDropAt{0.475f, 0.55f};

constexpr const char* kHandPicture = "common/hand.png";
constexpr Vec2 kDragHandFromDonut{70.f, -70.f};
constexpr Vec2 kTapHandFromDonut{50.f, -50.f};

constexpr float kLiftedScale = 1.1f;
// About half opaque: marks the place in the oil while the raw donut is held.
constexpr uint8_t kDropGhost = 125;
constexpr float kBackSeconds = 0.3f;
constexpr float kToTraySeconds = 0.5f;
constexpr float kDriftSeconds = 2.f;
constexpr float kTurnSeconds = 10.f;
// Seconds after the drop.
constexpr float kBrowningFrom = 3.f;
constexpr float kBrowningSeconds = 2.f;
constexpr float kTapHandDelay = 0.333f;
// On the same clock, browning ends at 3 + 2 = 5 s, burning at 8 + 2 = 10 s, and the restart
// follows at 12 s.
constexpr float kBurningFrom = 8.f;
constexpr float kBurningSeconds = 2.f;
constexpr float kRestartDelay = 2.f;

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

float random01() {
    return Utilities::Random::getInstance()->getRandomZerotoOne();
}

}  // namespace

std::shared_ptr<eng::Scene> DonutCookingScene::scene() {
    return eng::Scene::withLayer<DonutCookingScene>("DonutCookingScene");
}

// The tank and the tray must exist before addTapHand and frameConfig, which both measure from the
// donuts in them.
bool DonutCookingScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    addSceneElement(*this, kBackground);
    addOilTank();
    addTray();
    addGauge();
    addTapHand();
    frame_.build(frameConfig());
    scheduleUpdate();
    return true;
}

ActivitySceneFrameConfig DonutCookingScene::frameConfig() const {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("DonutToppingScene");
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = 3;
    // The cooking gauge stands where the progress bar would.
    config.progressBar = Config::ProgressBar::None;
    // From the raw donut into the oil.
    config.hand.enabled = true;
    config.hand.motion = Config::HandPointer::Motion::Drag;
    // The donut's position is in the tray's space, but the hand is placed in world space like the
    // drop point.
    config.hand.from = tray_->convertToWorldSpace(rawDonut_->getPosition()) + kDragHandFromDonut;
    config.hand.to = dropPoint();
    config.hand.rotation = 0.f;
    config.hand.z = 3;
    return config;
}

void DonutCookingScene::addOilTank() {
    oilTank_ = addSceneElement(*this, kOilTank);
    const eng::Size tank = oilTank_->getContentSize();
    addSceneElement(*oilTank_, kOilLayer);

    bubbles_ = eng::ParticleSystem::create(kBubblesFile);
    bubbles_->setPosition(tank.width * kBubblesAt.x, tank.height * kBubblesAt.y);
    bubbles_->setScale(0.5f);
    bubbles_->setBlendAdditive(true);
    // Kept off until startFrying resets it.
    bubbles_->stopSystem();
    oilTank_->addChild(bubbles_, 2);

    // In the tank's own space: a tank 600 wide would put the donut at x = 285.
    const Vec2 drop{tank.width * kDropAt.x, tank.height * kDropAt.y};
    fryingDonut_ = addSceneElement(*oilTank_, {.picture = kRawPicture, .position = drop, .z = 1});
    // Hidden by opacity only. Its position is already in use, as dropPoint reads the target from
    // it.
    fryingDonut_->setOpacity(0);
    // The cooked and burnt pictures are separate sprites above the frying one, so each can fade in
    // over what is there. update keeps them aligned.
    cookedOverlay_ =
        addSceneElement(*oilTank_, {.picture = kCookedPicture, .position = drop, .z = 3});
    cookedOverlay_->setOpacity(0);
    burntOverlay_ = addSceneElement(
        *oilTank_, {.picture = "donutdoughmakingscene/donutcooking/donut_burned.png",
                    .position = drop,
                    .z = 3});
    burntOverlay_->setOpacity(0);

    burst_ = eng::ParticleSystem::create(kBurstFile);
    const eng::Size burnt = burntOverlay_->getContentSize();
    burst_->setPosition(burnt.width / 2.f, burnt.height / 2.f);
    burst_->setScale(0.3f);
    // Byte colour values scaled to 0..1: 139 becomes about 0.545.
    const eng::Color4F brown{139.f / 255.f, 69.f / 255.f, 19.f / 255.f, 1.f};
    burst_->setStartColor(brown);
    burst_->setEndColor(brown);
    // Added to the picture behind, a dark brown would only brighten it; normal blending lets it
    // show as brown.
    burst_->setBlendAdditive(false);
    burst_->stopSystem();
    // A child of the overlay, so the burst happens wherever the donut has drifted.
    burntOverlay_->addChild(burst_, 1);
}

void DonutCookingScene::addTray() {
    tray_ = addSceneElement(*this, kTray);
    rawDonut_ = addSceneElement(*tray_, {.picture = kRawPicture, .position = kTrayHome, .z = 1});
}

void DonutCookingScene::addGauge() {
    // The defaults are this scene's: the bar at the top, a 10 s run, the window
    // (347, 446), the clock and the sizzle. The burnt overlay times the burn.
    gauge_.build(*this, FryingGaugeConfig{});
}

void DonutCookingScene::addTapHand() {
    tapHand_ = eng::Sprite::create(kHandPicture);
    tapHand_->setPosition(dropPoint());
    tapHand_->setVisible(false);
    // Pulses from the start, even while hidden, so later code only has to show or hide the hand.
    tapHand_->runAction(
        act::repeatForever(act::seq(act::scaleTo(0.5f, 0.9f), act::scaleTo(0.5f, 1.f))));
    addChild(tapHand_, 1);
}

// The donut's current place in world space. It is fixed before the drop and then wanders with the
// drift, so callers get where the donut is now.
Vec2 DonutCookingScene::dropPoint() const {
    return oilTank_->convertToWorldSpace(fryingDonut_->getPosition());
}

Vec2 DonutCookingScene::inTray(Vec2 world) const {
    return tray_->convertToNodeSpace(world);
}

void DonutCookingScene::update(float) {
    // Only fryingDonut_ drifts and turns; the overlays copy it each frame, which leaves their own
    // actions free for the timed fades.
    for (auto* overlay : {cookedOverlay_.get(), burntOverlay_.get()}) {
        overlay->setPosition(fryingDonut_->getPosition());
        overlay->setRotation(fryingDonut_->getRotation());
    }
    tapHand_->setPosition(dropPoint() + kTapHandFromDonut);
}

// --- touches ----------------------------------------------------------------------

void DonutCookingScene::onTouchBegan(const eng::Touch& touch) {
    // The window is read before takeOut and pickCookedDonut, which depend on it, and the value
    // holds for the whole drag until the next touch.
    const Vec2 p = touch.getLocation();
    // Any touch in the cooked zone quiets the sizzling and the clock.
    takeOutWindow_ = gauge_.touchInWindow();
    frame_.touchBegan(p);
    pickRawDonut(p);
    takeOut(p);
    pickCookedDonut(p);
}

void DonutCookingScene::onTouchMoved(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    // The tag says that the donut is held, and rawDragEnabled_ that it is still on its way in.
    // dropIntoOil clears both, so the move that drops the donut does not also carry it as cooked.
    if (rawDonut_->getTag() == 1 && rawDragEnabled_) carryRawDonut(p);
    if (rawDonut_->getTag() == 1 && takeOutWindow_ && !onTray_) carryCookedDonut(p);
}

void DonutCookingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    if (rawDonut_->getTag() == 1 && rawDragEnabled_) dropShort();
    // The cooked donut stays where it is let go.
    if (rawDonut_->getTag() == 1 && takeOutWindow_ && !onTray_) rawDonut_->setTag(0);
}

void DonutCookingScene::onKeyBack() {
    frame_.keyBack();
}

// --- into the oil -------------------------------------------------------------------

void DonutCookingScene::pickRawDonut(Vec2 p) {
    // Bounding boxes are in the parent's space, so the touch is converted to the tray's space
    // first.
    if (!rawDonut_->boundingBox().containsPoint(inTray(p)) || !rawDragEnabled_) return;
    rawDonut_->setTag(1);
    rawDonut_->setScale(kLiftedScale);
    fryingDonut_->setOpacity(kDropGhost);
    frame_.hideHand();
    audio().playEffect(kPickSound);
}

void DonutCookingScene::carryRawDonut(Vec2 p) {
    rawDonut_->setPosition(inTray(p));
    // The drop happens during the drag, once the donut's box covers the drop point.
    if (rawDonut_->boundingBox().containsPoint(inTray(dropPoint())) && canDrop_) dropIntoOil();
}

void DonutCookingScene::dropShort() {
    rawDonut_->setTag(0);
    // Two separate actions, so the donut shrinks and slides home together within 0.3 s.
    rawDonut_->runAction(act::scaleTo(kBackSeconds, 1.f));
    rawDonut_->runAction(act::moveTo(kBackSeconds, kTrayHome));
    fryingDonut_->setOpacity(0);
    frame_.showHand();
}

void DonutCookingScene::dropIntoOil() {
    // These flags and the cleared tag end the raw drag for good: the release that follows does not
    // call dropShort, and the hidden donut cannot be picked up raw.
    canDrop_ = false;
    rawDragEnabled_ = false;
    rawDonut_->setTag(0);
    rawDonut_->setPosition(inTray(dropPoint()));
    rawDonut_->setScale(1.f);
    rawDonut_->setVisible(false);
    // Turns the half-opaque marker into the frying donut.
    fryingDonut_->setOpacity(255);
    startFrying();
}

void DonutCookingScene::startFrying() {
    MoveDonutRandomly();
    bubbles_->resetSystem();
    cookedOverlay_->runAction(act::seq(act::delay(kBrowningFrom), act::fadeIn(kBrowningSeconds),
                                       act::callFunc([this] { DonutCooked(); })));
    // The whole burning course is one chain on this overlay, so stopping its actions cancels the
    // burst and the restart together.
    burntOverlay_->runAction(
        act::seq(act::delay(kBurningFrom), act::callFunc([this] { DonutBurnt(); }),
                 act::fadeIn(kBurningSeconds), act::callFunc([this] { DestroyBurntDonut(); }),
                 act::delay(kRestartDelay), act::callFunc([this] { RestartScene(); })));
    gauge_.startFrying();
    fryingDonut_->runAction(act::repeatForever(act::rotateBy(kTurnSeconds, 359.f)));
}

void DonutCookingScene::MoveDonutRandomly() {
    // Each 2 s leg starts the next from its end, without a limit; takeOut breaks the chain by
    // stopping the donut's actions.
    fryingDonut_->runAction(act::seq(act::moveTo(kDriftSeconds, getRandomPoint()),
                                     act::callFunc([this] { MoveDonutRandomly(); })));
}

Vec2 DonutCookingScene::getRandomPoint() const {
    const float r1 = random01();
    const float r2 = random01();
    // A point in the tank's space, with x from 168.775 to 427.775 and y from 188.7746 to about
    // 331.59. With both numbers at 0.5 it is about (298.3, 260.2).
    return {r1 * 259.f + 168.775f, r2 * 142.81693f + 188.7746f};
}

void DonutCookingScene::DonutCooked() {
    // The hint comes shortly after the browning, about 5.33 s after the drop.
    tapHand_->runAction(act::seq(act::delay(kTapHandDelay), act::show()));
    // What comes out of the oil is cooked.
    rawDonut_->setTexture(kCookedPicture);
}

void DonutCookingScene::DonutBurnt() {
    // Runs as the burnt picture begins to fade in, at 8 s, so the hint to tap is gone before the
    // donut is fully burnt.
    tapHand_->setVisible(false);
}

void DonutCookingScene::DestroyBurntDonut() {
    bubbles_->stopSystem();
    // Before the burst sound, which would otherwise be silenced too.
    audio().stopAllEffects();
    audio().playEffect(kBurstSound);
    // Faded rather than hidden, because burst_ is its child and would disappear with it.
    burntOverlay_->runAction(act::fadeOut(0.1f));
    burst_->resetSystem();
    cookedOverlay_->setVisible(false);
    // Also closes takeOut, which requires the frying donut to be visible.
    fryingDonut_->setVisible(false);
}

void DonutCookingScene::RestartScene() {
    // Builds a new scene instead of resetting this one, so the flags, the sprites and the gauge
    // all start afresh.
    SceneChange::immediate().replaceWith(&DonutCookingScene::scene);
}

// --- out of the oil -----------------------------------------------------------------

void DonutCookingScene::takeOut(Vec2 p) {
    // Once out, the donut is no longer in the oil: a tap where it fried must
    // not snatch it back from wherever it was put down.
    if (!fryingDonut_->isVisible() ||
        !fryingDonut_->boundingBox().containsPoint(oilTank_->convertToNodeSpace(p)) ||
        !takeOutWindow_ || onTray_)
        return;
    bubbles_->stopSystem();
    // Counts as held at once, so the touch that takes the donut out can go on to drag it to the
    // tray.
    rawDonut_->setTag(1);
    // Puts the donut where the frying one is floating at this moment, so the swap does not show as
    // a jump.
    rawDonut_->setPosition(inTray(dropPoint()));
    rawDonut_->setVisible(true);
    for (auto* node : {cookedOverlay_.get(), burntOverlay_.get(), fryingDonut_.get()}) {
        node->setVisible(false);
    }
    tapHand_->setVisible(false);
    // Nothing burns now and the scene does not start over.
    gauge_.stop();
    // All three have to stop: the drift and the turn run on the frying donut, the browning on one
    // overlay and the burning and restart on the other.
    for (auto* node : {fryingDonut_.get(), cookedOverlay_.get(), burntOverlay_.get()}) {
        node->stopAllActions();
    }
    audio().playEffect(kPickSound);
}

void DonutCookingScene::pickCookedDonut(Vec2 p) {
    // For picking the donut up again after it was let go short of its place. The visibility test
    // excludes the time in the oil.
    if (!rawDonut_->isVisible() || !takeOutWindow_ || onTray_ ||
        !rawDonut_->boundingBox().containsPoint(inTray(p)))
        return;
    rawDonut_->setTag(1);
    audio().playEffect(kPickSound);
}

void DonutCookingScene::carryCookedDonut(Vec2 p) {
    rawDonut_->setPosition(inTray(p));
    // The tray place and the donut's box are both in the tray's space, so no conversion is needed
    // here.
    if (!rawDonut_->boundingBox().containsPoint(kTrayHome) || onTray_) return;
    // Set before the slide begins, so the donut cannot be picked or carried again and the
    // celebration is started only once.
    onTray_ = true;
    rawDonut_->setTag(0);
    // The celebration waits the 0.5 s until the donut has settled in its place.
    rawDonut_->runAction(act::seq(act::moveTo(kToTraySeconds, kTrayHome),
                                  act::callFunc([this] { ShowStarsParticle(); })));
}

void DonutCookingScene::ShowStarsParticle() {
    frame_.celebrateCompletion();
}
