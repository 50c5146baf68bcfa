/*
 * Runs the bun-cutting step as two knives that take turns. The tool knife slides in and is dragged
 * by the finger; when it reaches the cutting knife's place it jumps there, is hidden, and
 * showbunknife lets the cutting knife take over. From then on saw turns vertical finger movement
 * into a slow move to the left, until cutThrough lifts the bun top and the frame celebrates. A
 * sprite tag of 1 means that knife is held, while toolKnifeDraggable_, knifePlaced_ and
 * cuttingOpen_ decide which step is open. The update method hides the crumbs again when strokes
 * are weak.
 */
#include "burger/BunCuttingScene.h"

#include <algorithm>
#include <cmath>

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "bridge/AnalyticsManager.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "burgermaker/buncuttingscene/bg.jpg";
constexpr const char* kKnifePicture = "burgermaker/buncuttingscene/burger_knife.png";
constexpr SceneElement kBunTop{.picture = "burgermaker/buncuttingscene/burger_bun top.png",
                               .position = {316.f, 561.1269f},
                               .z = 3};
constexpr SceneElement kBunBottom{.picture = "burgermaker/buncuttingscene/burger_bun bottom.png",
                                  .position = {316.f, 506.19724f},
                                  .z = 1};
constexpr SceneElement kCuttingKnife{
    .picture = kKnifePicture, .position = {470.f, 499.4365f}, .z = 2};
// Starts left of the screen; init slides it in to kToolKnifeRest, which is also where it returns
// when dropped.
constexpr SceneElement kToolKnife{
    .picture = kKnifePicture, .position = {-172.f, 617.74677f}, .z = 3};
constexpr Vec2 kToolKnifeRest{72.f, 617.74677f};
constexpr const char* kCrumbFile = "burgermaker/buncuttingscene/burgerparticle.plist";
constexpr Vec2 kCrumbPosition{470.f, 479.4365f};
constexpr int kCrumbZ = 2;

constexpr uint8_t kGhostOpacity = 125;
// Keeps the carried knife up and to the left of the finger, so the finger does not cover it.
constexpr Vec2 kFingerClear{-60.f, 60.f};
// The band the sawing knife moves up and down in.
constexpr float kKnifeLowY = 449.4365f;
// The band reaches 50 either side of the knife's starting height of 499.4365.
constexpr float kKnifeHighY = 549.4365f;
// Each counted event pushes the knife a thirtieth of the stroke to the left.
constexpr double kStrokeShare = 0.016666666666667;
constexpr float kKnifeMinX = 130.f;
// Must stay above kKnifeMinX: saw stops moving the knife at 130, so a cut-through mark below that
// might not be reached.
constexpr float kCutThroughX = 131.f;
constexpr float kCrumbDriftPerStroke = 0.01f;
constexpr float kCrumbDriftTurnX = 340.f;
// Crumbs fly only while the strokes are brisk and the knife is in the bun.
constexpr float kCrumbMinStroke = 3.f;
constexpr float kCrumbMinX = 150.f;

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

}  // namespace

std::shared_ptr<eng::Scene> BunCuttingScene::scene() {
    return eng::Scene::withLayer<BunCuttingScene>("BunCuttingScene");
}

bool BunCuttingScene::init() {
    if (!eng::Layer::init()) return false;
    AnalyticsManager::getinstance()->SendAnalyticsInfo("BurgerMakingActivity_Start");
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    addBunAndKnives();
    addCrumbs();
    frame_.build(frameConfig());
    // The knife waits a second, the sound plays, and only then does it slide in. It needs
    // addBunAndKnives to have run first.
    toolKnife_->runAction(act::seq(act::delay(1.f), act::callFunc([this] { playtoolsound(); }),
                                   act::moveTo(0.3f, kToolKnifeRest)));
    scheduleUpdate();
    return true;
}

ActivitySceneFrameConfig BunCuttingScene::frameConfig() const {
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    ActivitySceneFrameConfig config;
    config.nextScene = findScene("PattyFryingScene");
    config.nextChange = SceneChange::immediate();
    config.buttonsZ = 2;
    config.starBurstPosition = {screen.width * 0.5f, screen.height * 0.175f};
    config.starBurstZ = 3;
    return config;
}

void BunCuttingScene::addBunAndKnives() {
    bunTop_ = addSceneElement(*this, kBunTop);
    addSceneElement(*this, kBunBottom);
    cuttingKnife_ = addSceneElement(*this, kCuttingKnife);
    // Hidden by opacity, because the same sprite later serves as a half-transparent target (125)
    // and then as the solid knife (255).
    cuttingKnife_->setOpacity(0);
    toolKnife_ = addSceneElement(*this, kToolKnife);
}

void BunCuttingScene::addCrumbs() {
    crumbs_ = eng::ParticleSystem::create(kCrumbFile);
    crumbs_->setStartColor({0.9019608f, 0.6117647f, 0.3254902f, 1.f});
    crumbs_->setEndColor({0.8745098f, 0.4392157f, 0.1490196f, 1.f});
    crumbs_->setPosVar({25.f, 0.f});
    crumbs_->setGravity({0.f, -1000.f});
    crumbs_->setEmissionRate(50.f);
    crumbs_->setDuration(eng::ParticleSystem::kDurationInfinite);
    crumbs_->setSpeed(50.f);
    crumbs_->setPosition(kCrumbPosition);
    crumbs_->setVisible(false);
    // Stopped as well as invisible: emission starts in showbunknife, and saw makes the crumbs
    // visible.
    crumbs_->stopSystem();
    addChild(crumbs_, kCrumbZ);
}

// --- touches ----------------------------------------------------------------------

void BunCuttingScene::onTouchBegan(const eng::Touch& touch) {
    frame_.touchBegan(touch.getLocation());
    pickKnives(touch.getLocation());
}

void BunCuttingScene::onTouchMoved(const eng::Touch& touch) {
    if (cuttingKnife_->getTag() == 1) saw(touch.getDelta().y);
    if (toolKnife_->getTag() == 1 && toolKnifeDraggable_) carryToolKnife(touch.getLocation());
}

void BunCuttingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    // The sawing knife stays held: later strokes anywhere keep sawing.
    if (cuttingKnife_->getTag() == 1) crumbs_->setVisible(false);
    // Zero is below kCrumbMinStroke, so update also keeps the crumbs hidden until the next counted
    // stroke.
    strokeLength_ = 0.f;
    if (toolKnife_->getTag() == 1 && toolKnifeDraggable_) releaseToolKnife();
}

void BunCuttingScene::onKeyBack() {
    frame_.keyBack();
}

void BunCuttingScene::update(float) {
    if (strokeLength_ < kCrumbMinStroke || cuttingKnife_->getPositionX() < kCrumbMinX)
        crumbs_->setVisible(false);
}

// --- the steps ----------------------------------------------------------------------

void BunCuttingScene::pickKnives(Vec2 p) {
    // Once picked, the knife keeps its tag, so this is needed only once; knifePlaced_ blocks it
    // before the tool knife has landed and after the cut.
    if (cuttingKnife_->boundingBox().containsPoint(p) && knifePlaced_) {
        cuttingKnife_->setTag(1);
        audio().playEffect(kPickSound);
    }
    if (toolKnife_->boundingBox().containsPoint(p) && toolKnife_->isVisible() &&
        toolKnifeDraggable_) {
        toolKnife_->setTag(1);
        cuttingKnife_->setOpacity(kGhostOpacity);
        audio().playEffect(kPickSound);
    }
}

void BunCuttingScene::saw(float deltaY) {
    // Only the picture is held inside the band. The stroke below uses the finger's full movement,
    // so pulling on past the edge still cuts.
    cuttingKnife_->setPositionY(
        std::clamp(cuttingKnife_->getPositionY() + deltaY, kKnifeLowY, kKnifeHighY));
    // The same event delivered twice counts once.
    if (deltaY == strokeLength_) return;
    strokeLength_ = std::fabs(deltaY);
    if (!(cuttingOpen_ && cuttingKnife_->getPositionX() > kKnifeMinX && strokeLength_ > 0.f)) {
        crumbs_->setVisible(false);
        return;
    }
    // The move is |deltaY| / 30: a stroke event of 30 shifts the knife 1 to the left. Going from
    // 470 to 131 is 339 units, so the whole cut takes about 10170 units of finger travel.
    const float x =
        float(double(cuttingKnife_->getPositionX()) - 2.0 * (double(strokeLength_) * kStrokeShare));
    cuttingKnife_->setPositionX(x);
    crumbs_->setPositionX(x);
    const float drift = kCrumbDriftPerStroke * strokeLength_;
    // Crumbs sink while the knife is right of 340 and rise after that. Thirty units of stroke move
    // the knife 1 and the crumbs 0.3, so the first 130 units of cutting lower them by about 39.
    crumbs_->setPositionY(crumbs_->getPositionY() + (x > kCrumbDriftTurnX ? -drift : drift));
    crumbs_->setVisible(true);
    if (x <= kCutThroughX) cutThrough();
}

void BunCuttingScene::cutThrough() {
    // Both flags drop at once: with cuttingOpen_ false, further strokes cannot start the ending a
    // second time, and with knifePlaced_ false the departing knife cannot be picked up.
    cuttingOpen_ = false;
    knifePlaced_ = false;
    bunTop_->runAction(act::moveBy(0.5f, {0.f, 30.f}));
    cuttingKnife_->runAction(act::seq(
        act::moveTo(0.2f, {-cuttingKnife_->getContentSize().width, cuttingKnife_->getPositionY()}),
        act::callFunc([this] { ShowStarsParticle(); })));
    playtoolsound();
    crumbs_->stopSystem();
}

void BunCuttingScene::carryToolKnife(Vec2 p) {
    toolKnife_->setPosition(p + kFingerClear);
    // The test is whether the carried knife's box covers the target knife's position, not whether
    // the finger does.
    if (!toolKnife_->boundingBox().containsPoint(cuttingKnife_->getPosition())) return;
    // Clearing the flag and the tag before the jump matters: otherwise lifting the finger would
    // call releaseToolKnife, which stops all actions and sends the knife back to rest.
    toolKnifeDraggable_ = false;
    toolKnife_->setTag(0);
    // Depth 2 puts the knife between the bun bottom at 1 and the bun top at 3, so it flies into
    // the gap.
    reorderChild(toolKnife_.get(), 2);
    toolKnife_->runAction(act::seq(act::jumpTo(0.5f, cuttingKnife_->getPosition(), 100.f, 1),
                                   act::callFunc([this] { showbunknife(); })));
}

void BunCuttingScene::releaseToolKnife() {
    toolKnife_->setTag(0);
    cuttingKnife_->setOpacity(0);
    toolKnife_->stopAllActions();
    toolKnife_->runAction(act::moveTo(0.3f, kToolKnifeRest));
}

void BunCuttingScene::showbunknife() {
    toolKnife_->setVisible(false);
    cuttingKnife_->setOpacity(255);
    knifePlaced_ = true;
    crumbs_->resetSystem();
}

void BunCuttingScene::playtoolsound() {
    audio().playEffect(ActivitySceneFrame::kDialogueSound);
}

void BunCuttingScene::ShowStarsParticle() {
    frame_.celebrateCompletion();
}
