/*
 * Takes a patty through a fixed chain: stove on, pan placed, oil poured, patty fried on two sides,
 * patty served. Touches start a step, and the callback at the end of its actions prepares the
 * next. interactionEnabled_ is off while the pan, the oil or a plate patty moves by itself, and
 * tag 1 on a tool or plate patty means the finger is carrying it. The gauge judges the timing: a
 * touch in its window allows the turn and later the pick-up, while a burn goes back to a raw patty
 * with pan and oil still in place.
 */
#include "burger/PattyFryingScene.h"

#include <cstdio>
#include <vector>

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "burgermaker/pattycookingscene/bg.jpg";
constexpr const char* kFlameSheet = "burgermaker/pattycookingscene/flameanimation.plist";
constexpr const char* kFlameFrameFormat = "burger_stove_flame000%d.png";
constexpr const char* kPanPicture = "burgermaker/pattycookingscene/burger_fry pan.png";
constexpr const char* kRawPicture = "burgermaker/pattycookingscene/burger_patty_uncooked.png";
constexpr const char* kCookedPicture = "burgermaker/pattycookingscene/burger_patty_cooked.png";

constexpr SceneElement kStove{.picture = "burgermaker/pattycookingscene/burger_stove.png",
                              .position = {321.f, 400.56345f},
                              .z = 1};
constexpr Vec2 kFlameOnStove{211.f, 183.f};
// Both knobs sit at the same point; turnStoveOn() fades this one out as the green one fades in.
constexpr SceneElement kRedKnob{.picture = "burgermaker/pattycookingscene/button_red.png",
                                .position = {47.f, 59.154907f},
                                .z = 1};
constexpr SceneElement kGreenKnob{.picture = "burgermaker/pattycookingscene/button_green.png",
                                  .position = {47.f, 59.154907f},
                                  .z = 1};
// Hidden at first, but its position already serves as the target for the carried pan, which is a
// separate sprite built from kPanTool.
constexpr SceneElement kStovePan{
    .picture = kPanPicture, .position = {207.f, 178.30981f}, .z = 1, .visible = false};
constexpr SceneElement kPanPatty{
    .picture = kRawPicture, .position = {149.f, 283.09854f}, .z = 3, .visible = false};
constexpr SceneElement kPanTool{.picture = kPanPicture, .position = {-170.f, 755.49304f}, .z = 1};
constexpr Vec2 kPanToolIn{170.f, 755.49304f};
constexpr SceneElement kOilInPan{.picture = "burgermaker/pattycookingscene/burger_oil in pan.png",
                                 .position = {150.f, 269.5775f},
                                 .z = 1};
constexpr SceneElement kOilBottle{.picture = "doughmakingscene/dough making_cooking oil big.png",
                                  .position = {-170.f, 755.49304f},
                                  .z = 1};
constexpr Vec2 kOilBottleIn{100.f, 755.49304f};
constexpr Vec2 kPourFrom{422.44135f, 645.21045f};
constexpr Vec2 kPourTo{422.44135f, 750.21045f};
constexpr float kBottleTilt = 45.f;
constexpr SceneElement kPlate{.picture = "burgermaker/pattycookingscene/burger_plate.png",
                              .position = {-157.f, 767.3241f},
                              .z = 1};
constexpr Vec2 kPlateIn{157.f, 767.3241f};

constexpr const char* kHandPicture = "common/hand.png";
constexpr float kHandRotation = -130.f;
constexpr Vec2 kKnobHandA{155.f, 452.95773f};
constexpr Vec2 kKnobHandB{155.f, 432.95773f};
constexpr Vec2 kFlipHandA{315.f, 637.18304f};
constexpr Vec2 kFlipHandB{315.f, 600.f};
constexpr Vec2 kPlateHandStart{326.f, 599.1549f};
constexpr Vec2 kPlateHandTarget{149.f, 842.5353f};

// The burn comes while the marker is still in the window (about x 442.8).
constexpr float kBurnAfter = 8.f;
// Browning is complete 3 s before kBurnAfter. The hint hands wait equally long, so they appear
// when the side is done.
constexpr float kBrowningSeconds = 5.f;
constexpr Vec2 kFingerClear{-60.f, 60.f};
// The delayed show of a hint hand, stopped on its own so the hand keeps pointing.
constexpr int kHandShowTag = 21;
constexpr Vec2 kPanToolFinger{-60.f, 80.f};

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kPlaceSound = "sounds/single_brace_placement_sound.mp3";
constexpr const char* kPourSound = "sounds/pouring_sound.mp3";
constexpr const char* kBurntSound = "sounds/bird-crash.mp3";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

// Gives the centre in the node's own space, where a child would be put, not the point where the
// node stands in its parent.
Vec2 centreOf(const eng::Node& node) {
    const eng::Size s = node.getContentSize();
    return {s.width / 2.f, s.height / 2.f};
}

std::shared_ptr<eng::Sprite> addHand(eng::Node& layer, Vec2 at, bool visible) {
    auto hand = eng::Sprite::create(kHandPicture);
    hand->setPosition(at);
    hand->setRotation(kHandRotation);
    hand->setVisible(visible);
    layer.addChild(hand, 3);
    return hand;
}

}  // namespace

std::shared_ptr<eng::Scene> PattyFryingScene::scene() {
    return eng::Scene::withLayer<PattyFryingScene>("PattyFryingScene");
}

// The flame sheet is loaded first because addStove() makes a sprite from one of its frame names.
// addPan() hangs the pan on the stove, so it comes after addStove().
bool PattyFryingScene::init() {
    if (!eng::Layer::init()) return false;
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kFlameSheet);
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    addStove();
    addPan();
    addTools();
    addPlate();
    addHands();
    addCookingBar();
    frame_.build(frameConfig());
    return true;
}

ActivitySceneFrameConfig PattyFryingScene::frameConfig() const {
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    ActivitySceneFrameConfig config;
    config.nextScene = findScene("CarRacingMiniGame");
    config.nextChange = SceneChange::fade(1.f);
    config.buttonsZ = 2;
    config.starBurstPosition = {screen.width * 0.5f, screen.height * 0.175f};
    config.starBurstZ = 2;
    return config;
}

// format must take one int: i = 1 turns kFlameFrameFormat into burger_stove_flame0001.png. A frame
// the cache does not return is skipped, so the animation can be shorter than count. The caller
// runs the action; with forever set it does not end by itself.
eng::ActionPtr PattyFryingScene::PlayAnimation(int count, const std::string& format, float delay,
                                               bool restoreOriginalFrame, bool forever) {
    std::vector<std::shared_ptr<eng::SpriteFrame>> frames;
    for (int i = 1; i <= count; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, format.c_str(), i);
        if (auto frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
            frames.push_back(std::move(frame));
    }
    auto animation = act::animate(std::move(frames), delay, restoreOriginalFrame);
    return forever ? act::repeatForever(std::move(animation)) : std::move(animation);
}

void PattyFryingScene::addStove() {
    stove_ = addSceneElement(*this, kStove);
    flame_ = eng::Sprite::createWithSpriteFrameName("burger_stove_flame0001.png");
    flame_->setPosition(kFlameOnStove);
    flame_->setScale(1.2f);
    // The flame flickers from the start at opacity 0, so turning the stove on needs a fade and
    // nothing more.
    flame_->setOpacity(0);
    stove_->addChild(flame_, 1);
    flame_->runAction(PlayAnimation(2, kFlameFrameFormat, 0.12f, false, true));
    redKnob_ = addSceneElement(*stove_, kRedKnob);
    greenKnob_ = addSceneElement(*stove_, kGreenKnob);
    greenKnob_->setOpacity(0);
}

void PattyFryingScene::addPan() {
    stovePan_ = addSceneElement(*stove_, kStovePan);
    panPatty_ = addSceneElement(*stovePan_, kPanPatty);
    // The cooked picture lies over the raw one as its child: it shares the patty's jump and turn
    // while its own opacity shows how brown the side is.
    cookedOverlay_ = eng::Sprite::create(kCookedPicture);
    cookedOverlay_->setPosition(centreOf(*panPatty_));
    cookedOverlay_->setOpacity(0);
    panPatty_->addChild(cookedOverlay_, 3);
    oilInPan_ = addSceneElement(*stovePan_, kOilInPan);
    oilInPan_->setOpacity(0);

    bubbles_ = eng::ParticleSystem::create("donutdoughmakingscene/particles/bubbleparticle.plist");
    bubbles_->setPosition(120.f, 0.f);
    bubbles_->setScaleX(0.3f);
    bubbles_->setScaleY(0.225f);
    bubbles_->setBlendAdditive(true);
    // This emitter, the smoke and the blast are built stopped; the step that needs one calls
    // resetSystem().
    bubbles_->stopSystem();
    oilInPan_->addChild(bubbles_, 2);

    smoke_ = eng::ParticleSystem::createSmoke();
    const eng::Size pan = stovePan_->getContentSize();
    smoke_->setPosition(pan.width * 0.5f, pan.height * 0.75f);
    smoke_->setEmissionRate(600.f);
    smoke_->setPosVar({130.f, 30.f});
    smoke_->setStartSize(10.f);
    smoke_->setEndSize(30.f);
    smoke_->setEmitterMode(eng::ParticleSystem::EmitterMode::Gravity);
    smoke_->setStartColor({1.f, 1.f, 1.f, 0.1f});
    smoke_->setEndColor({1.f, 1.f, 1.f, 0.175f});
    smoke_->stopSystem();
    stovePan_->addChild(smoke_, 5);

    blast_ = eng::ParticleSystem::create("donutdoughmakingscene/particles/exlodeparticle.plist");
    blast_->setPosition(centreOf(*cookedOverlay_));
    blast_->setScale(0.5f);
    // Black adds nothing under additive blending, so the blast is switched away from it to be
    // seen.
    blast_->setStartColor({0.f, 0.f, 0.f, 1.f});
    blast_->setEndColor({0.f, 0.f, 0.f, 1.f});
    blast_->setBlendAdditive(false);
    blast_->stopSystem();
    cookedOverlay_->addChild(blast_, 1);
}

void PattyFryingScene::addTools() {
    panTool_ = addSceneElement(*this, kPanTool);
    oilBottle_ = addSceneElement(*this, kOilBottle);
    oilBottle_->setRotation(kBottleTilt);
    oilStream_ = eng::ParticleSystem::create("doughmakingscene/particles/waterparticle.plist");
    oilStream_->setPosition(3.109924f, 151.f);
    // The water effect is recoloured yellow for oil. As the bottle's child, the stream follows its
    // movement while pouring.
    oilStream_->setStartColor({1.f, 1.f, 0.2f, 1.f});
    oilStream_->setEndColor({1.f, 1.f, 0.2f, 1.f});
    oilStream_->setScale(0.7f);
    oilStream_->stopSystem();
    oilBottle_->addChild(oilStream_, 1);
}

void PattyFryingScene::addPlate() {
    plate_ = addSceneElement(*this, kPlate);
    rawPlatePatty_ = eng::Sprite::create(kRawPicture);
    rawPlatePatty_->setPosition(centreOf(*plate_));
    rawPlatePatty_->setScale(0.8f);
    plate_->addChild(rawPlatePatty_, 1);
    cookedPlatePatty_ = eng::Sprite::create(kCookedPicture);
    cookedPlatePatty_->setPosition(centreOf(*plate_));
    cookedPlatePatty_->setVisible(false);
    plate_->addChild(cookedPlatePatty_, 1);
}

void PattyFryingScene::addHands() {
    knobHand_ = addHand(*this, kKnobHandA, true);
    // The hands' pointing loops start here and run even while a hand is hidden; later steps change
    // its visibility and leave the loop alone.
    knobHand_->runAction(
        act::repeatForever(act::seq(act::moveTo(0.3f, kKnobHandA), act::moveTo(0.3f, kKnobHandB))));
    flipHand_ = addHand(*this, kFlipHandA, false);
    flipHand_->runAction(
        act::repeatForever(act::seq(act::moveTo(0.3f, kFlipHandA), act::moveTo(0.3f, kFlipHandB))));
    plateHand_ = addHand(*this, kPlateHandStart, false);
    plateHand_->runAction(act::repeatForever(
        act::seq(act::moveTo(1.f, kPlateHandTarget), act::moveTo(0.f, kPlateHandStart))));
}

void PattyFryingScene::addCookingBar() {
    FryingGaugeConfig gauge;
    gauge.visibleAtStart = false;
    gauge.burnSeconds = kBurnAfter;
    gauge.onBurnt = [this] { PattyBurnt(); };
    gauge_.build(*this, std::move(gauge));
}

// --- touches ----------------------------------------------------------------------

void PattyFryingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    frame_.touchBegan(p);
    pickPanTool(p);
    pickOilBottle(p);
    turnStoveOn(p);
    pickRawPatty(p);
    // The order matters from here. checkZone() sets the flags that the next two calls read, so one
    // touch can both hit the window and turn or take the patty. takeCookedPatty() puts the plate's
    // patty under the finger, and pickCookedPatty() then tags it as carried in the same touch.
    checkZone();
    takeCookedPatty(p);
    flipPatty(p);
    pickCookedPatty(p);
}

void PattyFryingScene::onTouchMoved(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (!interactionEnabled_) return;
    if (panTool_->getTag() == 1) movePanTool(p);
    // interactionEnabled_ is tested again before each carry because the one before may have just
    // switched it off.
    if (oilBottle_->getTag() == 1 && interactionEnabled_) moveOilBottle(p);
    if (rawPlatePatty_->getTag() == 1 && interactionEnabled_) moveRawPatty(p);
    if (cookedPlatePatty_->getTag() == 1 && interactionEnabled_) moveCookedPatty(p);
}

void PattyFryingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    // A pan, bottle or raw patty still at tag 1 slides home. One that reached its goal has had its
    // tag cleared, so its jump is not cut short here.
    if (!interactionEnabled_) return;
    if (panTool_->getTag() == 1) {
        panTool_->setTag(0);
        panTool_->stopAllActions();
        panTool_->runAction(act::moveTo(0.2f, kPanToolIn));
    }
    if (oilBottle_->getTag() == 1) {
        oilBottle_->setTag(0);
        oilBottle_->setRotation(kBottleTilt);
        oilBottle_->stopAllActions();
        oilBottle_->runAction(act::moveTo(0.2f, kOilBottleIn));
    }
    if (rawPlatePatty_->getTag() == 1 && platePattyDraggable_) {
        rawPlatePatty_->setTag(0);
        rawPlatePatty_->stopAllActions();
        rawPlatePatty_->runAction(act::scaleTo(0.2f, 0.8f));
        rawPlatePatty_->runAction(act::moveTo(0.2f, centreOf(*plate_)));
    }
    // Dropped away from the plate, the cooked patty stays where it is.
    if (cookedPlatePatty_->getTag() == 1) cookedPlatePatty_->setTag(0);
}

void PattyFryingScene::onKeyBack() {
    frame_.keyBack();
}

// --- picking up -------------------------------------------------------------------

void PattyFryingScene::pickPanTool(Vec2 p) {
    if (!panTool_->boundingBox().containsPoint(p) || !panTool_->isVisible() || !interactionEnabled_)
        return;
    panTool_->setTag(1);
    audio().playEffect(kPickSound);
}

void PattyFryingScene::pickOilBottle(Vec2 p) {
    // A bottle fading away (opacity below 255) cannot be taken again.
    if (!oilBottle_->boundingBox().containsPoint(p) || oilBottle_->getOpacity() != 255 ||
        !interactionEnabled_)
        return;
    oilBottle_->setRotation(kBottleTilt);
    oilBottle_->setTag(1);
    bottleStart_ = oilBottle_->getPosition();
    audio().playEffect(kPickSound);
}

void PattyFryingScene::turnStoveOn(Vec2 p) {
    // The knob is the stove's child, so the touch is converted to stove space before the test.
    // stoveOff_ makes the switch work once.
    if (!stoveOff_ || !redKnob_->boundingBox().containsPoint(stove_->convertToNodeSpace(p))) return;
    stoveOff_ = false;
    redKnob_->runAction(act::fadeOut(0.5f));
    greenKnob_->runAction(act::fadeIn(0.5f));
    knobHand_->setVisible(false);
    flame_->runAction(act::fadeIn(0.5f));
    panTool_->runAction(act::seq(act::delay(1.5f), act::callFunc([this] { playtoolsound(); }),
                                 act::moveTo(0.3f, kPanToolIn)));
    audio().playEffect(ActivitySceneFrame::kButtonSound);
}

void PattyFryingScene::pickRawPatty(Vec2 p) {
    if (!rawPlatePatty_->boundingBox().containsPoint(plate_->convertToNodeSpace(p)) ||
        !rawPlatePatty_->isVisible() || !interactionEnabled_ || !platePattyDraggable_)
        return;
    rawPlatePatty_->runAction(act::scaleTo(0.2f, 1.f));
    rawPlatePatty_->setTag(1);
    audio().playEffect(kPickSound);
}

// Turns touches in the gauge's window into permissions. The first arms the flip and sets zoneTaps_
// to 1; a later one, after CookPattyAgain() has set onSecondSide_, marks the patty done. A touch
// outside the window disarms the flip.
void PattyFryingScene::checkZone() {
    // Any touch in the window silences the sizzle, on the patty or not.
    if (!gauge_.touchInWindow()) {
        flipArmed_ = false;
        return;
    }
    if (zoneTaps_ == 0) {
        flipArmed_ = true;
        zoneTaps_ = 1;
    } else if (zoneTaps_ == 1 && onSecondSide_) {
        // Only once turned: a second tap in the window that missed the patty
        // on its first side must not let it out half done.
        secondSideDone_ = true;
    }
}

// Needs the second side done and the patty not yet served. It stops the gauge, then swaps sprites:
// the overlay disappears and the plate's cooked patty shows at the touch point, converted to the
// plate's space. pickUpAllowed_ matters afterwards, since secondSideDone_ stays true and a touch
// on the pan would otherwise take the patty off the plate again.
void PattyFryingScene::takeCookedPatty(Vec2 p) {
    if (!panPatty_->boundingBox().containsPoint(stovePan_->convertToNodeSpace(p)) ||
        !secondSideDone_ || !pickUpAllowed_)
        return;
    panPatty_->setTag(1);
    audio().stopAllEffects();
    smoke_->setVisible(false);
    gauge_.stop();
    hideHand(*flipHand_);
    hideHand(*plateHand_);
    gauge_.setVisible(false);
    cookedOverlay_->setVisible(false);
    cookedPlatePatty_->setVisible(true);
    cookedPlatePatty_->setPosition(plate_->convertToNodeSpace(p));
    audio().playEffect(kPickSound);
}

void PattyFryingScene::flipPatty(Vec2 p) {
    if (!flipArmed_ ||
        !cookedOverlay_->boundingBox().containsPoint(panPatty_->convertToNodeSpace(p)))
        return;
    // Cleared at once, so a touch during the jump cannot start a second flip.
    flipArmed_ = false;
    audio().playEffect(kPickSound);
    // The patty rises 150 and falls back in 0.4 s. fadeIn(0) at the top brings back the picture
    // that browning had faded out, before the second side starts to cook.
    panPatty_->runAction(act::seq(act::moveBy(0.2f, {0.f, 150.f}), act::fadeIn(0.f),
                                  act::moveBy(0.2f, {0.f, -150.f}),
                                  act::callFunc([this] { CookPattyAgain(); })));
    panPatty_->runAction(act::seq(act::rotateBy(0.2f, -180.f), act::rotateTo(0.f, 0.f)));
    gauge_.stop();
    hideHand(*flipHand_);
    smoke_->setVisible(false);
}

void PattyFryingScene::pickCookedPatty(Vec2 p) {
    if (!cookedPlatePatty_->isVisible() ||
        !cookedPlatePatty_->boundingBox().containsPoint(plate_->convertToNodeSpace(p)))
        return;
    cookedPlatePatty_->setTag(1);
    audio().playEffect(kPickSound);
}

// --- carrying ---------------------------------------------------------------------

void PattyFryingScene::movePanTool(Vec2 p) {
    panTool_->setPosition(p + kPanToolFinger);
    // stovePan_ is the stove's child while the carried pan is the layer's, so the target goes
    // through world space.
    const Vec2 target = stove_->convertToWorldSpace(stovePan_->getPosition());
    if (!panTool_->boundingBox().containsPoint(target) || !panNotPlaced_) return;
    // The pan is placed once. Input stays off through the 0.3 s jump and the 1 s wait after it,
    // until showcookingoilBottle().
    panNotPlaced_ = false;
    interactionEnabled_ = false;
    panTool_->setTag(0);
    panTool_->runAction(act::seq(act::jumpTo(0.3f, target, 100.f, 1),
                                 act::callFunc([this] { ShowStovefryingpan(); })));
    audio().playEffect(kPlaceSound);
}

void PattyFryingScene::moveOilBottle(Vec2 p) {
    oilBottle_->setPosition(p + kFingerClear);
    const Vec2 pan = stove_->convertToWorldSpace(stovePan_->getPosition());
    // The bottle straightens as the finger nears the pan.
    bottleStartDistance_ = bottleStart_.distance(pan);
    // The tilt follows the finger's distance: picked up 400 from the pan, the bottle leans 22.5
    // degrees when the finger is 200 away. The test avoids a division by zero when the bottle was
    // picked up right at the pan.
    if (bottleStartDistance_ > 0.f)
        oilBottle_->setRotation(kBottleTilt * p.distance(pan) / bottleStartDistance_);
    if (!oilBottle_->boundingBox().containsPoint(pan)) return;
    // Close enough: the finger loses the bottle, which stands upright and rises 105 in 1.5 s while
    // the oil fades in over the same time.
    oilBottle_->setRotation(0.f);
    interactionEnabled_ = false;
    oilStream_->resetSystem();
    oilBottle_->setTag(0);
    oilBottle_->setPosition(kPourFrom);
    oilBottle_->runAction(act::seq(act::moveTo(1.5f, kPourTo),
                                   act::callFunc([this] { CookingoilBottleMoveCompleted(); })));
    oilInPan_->runAction(act::fadeIn(1.5f));
    audio().playEffect(kPourSound);
}

// Patty and target must share a space, so the pan patty's position goes from the pan through world
// space to the plate, the raw patty's parent.
void PattyFryingScene::moveRawPatty(Vec2 p) {
    rawPlatePatty_->setPosition(plate_->convertToNodeSpace(p + kFingerClear));
    const Vec2 target =
        plate_->convertToNodeSpace(stovePan_->convertToWorldSpace(panPatty_->getPosition()));
    if (!rawPlatePatty_->boundingBox().containsPoint(target) || !platePattyDraggable_) return;
    // Keeps the patty from being picked up again; RestartPattyMiniGame() allows it once more after
    // a burn.
    platePattyDraggable_ = false;
    interactionEnabled_ = false;
    rawPlatePatty_->setTag(0);
    rawPlatePatty_->runAction(act::seq(act::jumpTo(0.3f, target, 100.f, 1),
                                       act::callFunc([this] { ShowFryingPanPatty(); })));
}

void PattyFryingScene::moveCookedPatty(Vec2 p) {
    cookedPlatePatty_->setPosition(plate_->convertToNodeSpace(p + kFingerClear));
    const Vec2 target = centreOf(*plate_);
    if (!cookedPlatePatty_->boundingBox().containsPoint(target)) return;
    // Input stays off after this, so onTouchMoved() cannot drag the served patty away while the
    // plate leaves.
    interactionEnabled_ = false;
    cookedPlatePatty_->setTag(0);
    cookedPlatePatty_->runAction(act::scaleTo(0.3f, 0.8f));
    cookedPlatePatty_->runAction(act::seq(act::jumpTo(0.3f, target, 100.f, 1),
                                          act::callFunc([this] { ShowStarsParticle(); })));
    // The plate waits 1 s, long enough for the 0.3 s landing, then slides out with the patty as
    // its child.
    plate_->runAction(act::seq(act::delay(1.f), act::callFunc([this] { playtoolsound(); }),
                               act::moveTo(0.3f, kPlate.position)));
    pickUpAllowed_ = false;
}

// --- the stove ----------------------------------------------------------------------

void PattyFryingScene::ShowStovefryingpan() {
    // The carried pan is swapped for the one on the stove at the same spot. Hiding it also makes
    // pickPanTool() refuse it.
    stovePan_->setVisible(true);
    panTool_->setVisible(false);
    runAction(act::seq(act::delay(1.f), act::callFunc([this] { showcookingoilBottle(); })));
}

void PattyFryingScene::showcookingoilBottle() {
    playtoolsound();
    oilBottle_->runAction(act::moveTo(0.3f, kOilBottleIn));
    interactionEnabled_ = true;
}

void PattyFryingScene::CookingoilBottleMoveCompleted() {
    oilStream_->stopSystem();
    // The fade takes the opacity below 255, which is what stops pickOilBottle() from taking the
    // bottle again.
    oilBottle_->runAction(act::fadeOut(0.25f));
    interactionEnabled_ = true;
    bubbles_->resetSystem();
    plate_->runAction(act::seq(act::delay(2.f), act::callFunc([this] { playtoolsound(); }),
                               act::moveTo(0.3f, kPlateIn)));
}

// Used for both sides. The overlay fades in while the patty beneath fades out over the same 5 s,
// so raw turns into cooked.
void PattyFryingScene::fryOneSide() {
    // The marker from the start of the bar, the burn call and the two loops.
    gauge_.startFrying();
    cookedOverlay_->runAction(act::fadeIn(kBrowningSeconds));
    panPatty_->runAction(act::fadeOut(kBrowningSeconds));
}

// The show action gets its own tag so that hideHand() can cancel it without stopping the endless
// pointing loop on the same hand.
void PattyFryingScene::showHandLater(eng::Sprite& hand) {
    auto show = act::seq(act::delay(kBrowningSeconds), act::show());
    show->setTag(kHandShowTag);
    hand.runAction(std::move(show));
}

void PattyFryingScene::hideHand(eng::Sprite& hand) {
    // Hiding alone is not enough: if the hand is dismissed before the 5 s are up, the pending show
    // would bring it out later.
    hand.stopActionByTag(kHandShowTag);
    hand.setVisible(false);
}

// The jump has ended, so the pan's patty takes over from the plate's raw one, input comes back and
// the first side starts to fry.
void PattyFryingScene::ShowFryingPanPatty() {
    smoke_->setVisible(true);
    smoke_->resetSystem();
    interactionEnabled_ = true;
    panPatty_->setVisible(true);
    rawPlatePatty_->setVisible(false);
    gauge_.setVisible(true);
    fryOneSide();
    showHandLater(*flipHand_);
}

void PattyFryingScene::CookPattyAgain() {
    // Set on landing, so checkZone() cannot count a touch in mid-turn towards the second side.
    onSecondSide_ = true;
    smoke_->setVisible(true);
    fryOneSide();
    showHandLater(*plateHand_);
}

// The overlay darkens for 2 s and then restarts the patty; the blast goes off at 1.8 s, shortly
// before the burnt patty is hidden.
void PattyFryingScene::PattyBurnt() {
    hideHand(*flipHand_);
    hideHand(*plateHand_);
    cookedOverlay_->runAction(act::seq(act::tintTo(2.f, 105, 105, 105),
                                       act::callFunc([this] { RestartPattyMiniGame(); })));
    runAction(act::seq(act::delay(1.8f), act::callFunc([this] { showblastparticle(); })));
}

void PattyFryingScene::showblastparticle() {
    blast_->resetSystem();
    audio().playEffect(kBurntSound);
}

// Goes back to the raw patty step; stove, pan and oil are left as they are. The plate is first put
// off the left edge, so it slides in again with a fresh patty at its centre.
void PattyFryingScene::RestartPattyMiniGame() {
    audio().stopAllEffects();
    gauge_.reset();
    rawPlatePatty_->setPosition(centreOf(*plate_));
    rawPlatePatty_->setScale(0.8f);
    rawPlatePatty_->setVisible(true);
    gauge_.setVisible(false);
    hideHand(*flipHand_);
    hideHand(*plateHand_);
    smoke_->setVisible(false);
    plate_->setPosition(kPlate.position);
    plate_->runAction(act::moveTo(0.3f, kPlateIn));
    playtoolsound();
    // Actions are stopped before the values are reset, as a fade still running would overwrite
    // them. White undoes the burn tint.
    cookedOverlay_->stopAllActions();
    cookedOverlay_->setOpacity(0);
    cookedOverlay_->setColor({255, 255, 255});
    panPatty_->stopAllActions();
    panPatty_->setVisible(false);
    panPatty_->setOpacity(255);
    platePattyDraggable_ = true;
    interactionEnabled_ = true;
    zoneTaps_ = 0;
    // A burnt patty was never turned or done: the fresh one starts from its
    // first side, so it cannot be served raw.
    secondSideDone_ = false;
    flipArmed_ = false;
    onSecondSide_ = false;
}

void PattyFryingScene::playtoolsound() {
    audio().playEffect(ActivitySceneFrame::kDialogueSound);
}

void PattyFryingScene::ShowStarsParticle() {
    frame_.celebrateCompletion();
}
