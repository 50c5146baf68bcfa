/*
 * Runs one glazing as a chain: the cap is opened, milk poured, fruit tipped in, the cap closed,
 * the button pressed and the lever pulled. Touch handlers guarded by flags, tags or an item's
 * visibility start the animations, and callbacks at the end of those animations open the next
 * step. The fruit kind kept in physics_ when a bowl is picked up ties the later steps together: it
 * selects the falling pieces, juice, spray and glaze. Switching on also passes it to
 * DonutExtraToppingScene::toppingSelected, and the end of the spray leads to the completion
 * celebration.
 */
#include "donut/DonutToppingScene.h"

#include "app/Random.h"
#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "donut/DonutExtraToppingScene.h"
#include "engine/Action.h"
#include "engine/Audio.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "donutdoughmakingscene/donuttopping/bg.jpg";
constexpr int kBackgroundZ = -11;
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kPouringSound = "sounds/pouring_sound.mp3";
constexpr const char* kJuicerSound = "sounds/juicer.mp3";
constexpr const char* kHandPicture = "common/hand.png";
constexpr const char* kStreamFile = "doughmakingscene/particles/waterparticle.plist";
constexpr const char* kMilkBox = "donutdoughmakingscene/donuttopping/milk box.png";

// What differs from fruit to fruit: the bowl and its place, the falling piece, the juice shown in
// the machine and the tint of the spray. Row order in kFruits must agree with the glaze numbers 1
// kiwi to 4 watermelon, because the same kind indexes both.
struct Fruit {
    const char* bowl;
    Vec2 bowlPosition;
    const char* piece;
    const char* juice;
    eng::Color4F spray;
};
// Turns channels of 0 to 255 into floats of 0 to 1, opaque: rgb(88, 200, 21) gives about 0.345,
// 0.784 and 0.082 with alpha 1.
constexpr eng::Color4F rgb(float r, float g, float b) {
    return {r / 255.f, g / 255.f, b / 255.f, 1.f};
}
// By kind 1 to 4; the glaze pictures are the extra toppings scene's.
constexpr Fruit kFruits[DonutToppingScene::kFruitCount] = {
    {"donutdoughmakingscene/donuttopping/bowl_kiwi.png",
     {111.f, 861.1268f},
     "donutdoughmakingscene/donuttopping/kiwi piece.png",
     "donutdoughmakingscene/donuttopping/juice_kiwi.png",
     rgb(88, 200, 21)},
    {"donutdoughmakingscene/donuttopping/bowl_strawberry.png",
     {247.f, 861.12683f},
     "donutdoughmakingscene/donuttopping/piece_strawberry.png",
     "donutdoughmakingscene/donuttopping/juice_strawberry.png",
     rgb(203, 37, 74)},
    {"donutdoughmakingscene/donuttopping/bowl_grapes.png",
     {384.f, 861.97186f},
     "donutdoughmakingscene/donuttopping/piece_grape.png",
     "donutdoughmakingscene/donuttopping/juice_grapes.png",
     rgb(128, 19, 194)},
    {"donutdoughmakingscene/donuttopping/bowl_watermelon.png",
     {522.f, 862.81696f},
     "donutdoughmakingscene/donuttopping/piece_watermelon.png",
     "donutdoughmakingscene/donuttopping/juice_water melon.png",
     rgb(185, 23, 18)},
};
// Kinds count from 1 and rows from 0, so kind 3 reads row 2. A kind outside 1 to 4 reads the kiwi
// row, including the 0 that init stores before a bowl is picked.
const Fruit& fruit(int kind) {
    return kFruits[(kind >= 1 && kind <= DonutToppingScene::kFruitCount ? kind : 1) - 1];
}

// The open-topped box inside the machine the pieces fall into.
constexpr PhysicsContainerEdge kContainer[] = {
    {.bodyPosition = {321.f, 533.f}, .from = {-2.2f, 0.f}, .to = {2.2f, 0.f}},
    {.bodyPosition = {257.f, 585.f}, .from = {0.2f, 1.75f}, .to = {0.2f, -1.75f}},
    {.bodyPosition = {377.f, 585.f}, .from = {0.2f, 1.75f}, .to = {0.2f, -1.75f}},
};
// Between the machine and its top box.
constexpr int kPieceZ = 0;
constexpr float kSpawnY = 752.9575f;
constexpr float kSpawnX = 300.f;
constexpr float kSpawnSpread = 30.f;
constexpr float kSpawnInterval = 0.333f;

constexpr SceneElement kMachine{
    .picture = "donutdoughmakingscene/donuttopping/donut topping_machine.png",
    .position = {321.f, 399.71835f},
    .z = 1};
constexpr SceneElement kTopBox{
    .picture = "donutdoughmakingscene/donuttopping/donut topping_machine_top box_bg.png",
    .position = {322.f, 586.47894f},
    .z = -3};
// In the machine's space.
constexpr SceneElement kPlainDonut{.picture = "donutdoughmakingscene/donuttopping/donut_empty.png",
                                   .position = {221.f, 114.f},
                                   .z = 1};
// In the plain donut's space, as the glaze is its child and so follows it when the machine shakes.
constexpr Vec2 kGlazePosition{69.f, 56.61969f};
constexpr SceneElement kCap{.picture = "donutdoughmakingscene/donuttopping/topping machine_cap.png",
                            .position = {218.f, 498.59155f},
                            .z = 1};
constexpr float kCapSlide = 0.77f;  // of its width
// This picture stays in place beneath the lit one, which has the same position and fades in over
// it. Touches are tested against this one.
constexpr SceneElement kButtonOff{
    .picture = "donutdoughmakingscene/donuttopping/topping machine_button off.png",
    .position = {39.f, 302.5352f},
    .z = 1};
constexpr SceneElement kButtonOn{
    .picture = "donutdoughmakingscene/donuttopping/topping machine_button on.png",
    .position = {39.f, 302.5352f},
    .z = 1};
constexpr SceneElement kButtonGlow{
    .picture = "donutdoughmakingscene/donuttopping/topping machine_button on_glow.png",
    .position = {62.f, 27.887268f},
    .z = 1};
constexpr SceneElement kLever{
    .picture = "donutdoughmakingscene/donuttopping/topping machine_liver.png",
    .position = {384.f, 304.22534f},
    .z = 1};
// The pivot of the lever's swing, as fractions of its picture's width and height.
constexpr Vec2 kLeverAnchor{0.24166666f, 0.2672414f};
// Has no picture: it is a 50 by 50 touch area in the lever's space, so just that part of the lever
// reacts and the area turns with it.
constexpr SceneElement kLeverMarker{
    .position = {101.f, 92.957794f}, .z = 1, .markerSize = {50.f, 50.f}};
constexpr Vec2 kMilkLevelPosition{215.f, 416.61972f};
constexpr SceneElement kCreamPortion{
    .picture = "donutdoughmakingscene/donuttopping/donut topping_cream portion.png",
    .position = {217.f, 225.63376f},
    .z = 1};
constexpr Vec2 kCreamSprayPosition{91.f, 25.299469f};

constexpr float kCartonY = 752.9575f;
// Shares its height with the pour point, so the emptied carton leaves along a level line.
constexpr Vec2 kCartonAway{-391.f, kCartonY};
constexpr Vec2 kPourPoint{391.f, kCartonY};
// A carried bowl counts as delivered once its bounding box covers this point; the finger itself
// need not reach it. kPourPoint plays the same part for the milk carton.
constexpr Vec2 kBowlTarget{318.f, 681.9721f};
constexpr float kTilt = 45.f;
constexpr Vec2 kMilkStreamPosition{26.082672f, 126.42621f};

constexpr Vec2 kMainHandStart{330.f, 752.8169f};
constexpr float kHandStep = 0.25f;
constexpr float kBowlHandY = 736.76056f;
constexpr float kBowlHandX[] = {118.f, 252.f, 392.f, 533.f};
constexpr Vec2 kLeverHandFrom{570.28906f, 485.6235f};
constexpr Vec2 kLeverHandControl{627.28906f, 398.58136f};
constexpr Vec2 kLeverHandTo{523.28906f, 330.97562f};

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

}  // namespace

std::shared_ptr<eng::Scene> DonutToppingScene::scene() {
    return eng::Scene::withLayer<DonutToppingScene>("DonutToppingScene");
}

bool DonutToppingScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground, kBackgroundZ)->setOpacity(255);
    addBowls();
    // 0 stands for no fruit chosen yet.
    physics_.setSelectedFruit(0);
    physics_.CreatePhysics(*this, kContainer, kPieceZ);
    // The machine must exist before the controls, milk level and juice are added, since they
    // become its children.
    addMachine();
    addMachineControls();
    addMilk();
    addJuiceAndNozzle();
    addHands();
    frame_.build(frameConfig());
    scheduleUpdate();
    return true;
}

ActivitySceneFrameConfig DonutToppingScene::frameConfig() const {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("DonutExtraToppingScene");
    // Completion is reported at the end of the chain, in ShowStarsParticle.
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = 0;
    config.progressBar = Config::ProgressBar::None;
    return config;
}

void DonutToppingScene::addBowls() {
    for (int kind = 1; kind <= kFruitCount; ++kind) {
        auto bowl = addSceneElement(
            *this, {.picture = fruit(kind).bowl, .position = fruit(kind).bowlPosition, .z = 0});
        // The sprite carries its kind, so pickBowl can pass it on without working it out from the
        // index, which is one lower.
        bowl->setUserObject(kind);
        bowls_[size_t(kind - 1)] = bowl;
    }
}

void DonutToppingScene::addMachine() {
    machine_ = addSceneElement(*this, kMachine);
    machine_->setOpacity(255);
    addSceneElement(*this, kTopBox);
    plainDonut_ = addSceneElement(*machine_, kPlainDonut);
    // Kiwi is just the starting picture, unseen at opacity 0; pullLever sets the chosen glaze
    // before fading it in.
    glaze_ = eng::Sprite::create(DonutExtraToppingScene::glazePicture(1));
    glaze_->setPosition(kGlazePosition);
    glaze_->setOpacity(0);
    plainDonut_->addChild(glaze_, 1);
    cap_ = addSceneElement(*machine_, kCap);
}

void DonutToppingScene::addMachineControls() {
    buttonOff_ = addSceneElement(*machine_, kButtonOff);
    buttonOn_ = addSceneElement(*machine_, kButtonOn);
    buttonOn_->setOpacity(0);
    buttonGlow_ = addSceneElement(*buttonOn_, kButtonGlow);
    buttonGlow_->setOpacity(0);
    lever_ = addSceneElement(*machine_, kLever);
    lever_->setAnchorPoint(kLeverAnchor);
    leverMarker_ = addSceneElement(*lever_, kLeverMarker);
}

// Two sprites share one carton picture. The first is dragged; the second waits hidden at the pour
// point and takes over when the drag succeeds. The stream is a child of the second, so it turns
// and leaves with it.
void DonutToppingScene::addMilk() {
    // Waits off screen on the left until the cap is open.
    milkCarton_ = addSceneElement(*this, {.picture = kMilkBox, .position = kCartonAway, .z = 1});
    milkCarton_->setRotation(kTilt);
    pouringCarton_ = addSceneElement(
        *this, {.picture = kMilkBox, .position = kPourPoint, .z = 1, .visible = false});
    pouringCarton_->setRotation(kTilt);

    milkStream_ = eng::ParticleSystem::create(kStreamFile);
    milkStream_->setPosition(kMilkStreamPosition);
    milkStream_->setScale(0.7f);
    milkStream_->setStartColor({1.f, 1.f, 1.f, 1.f});
    milkStream_->setEndColor({1.f, 1.f, 1.f, 1.f});
    milkStream_->setEmitterMode(eng::ParticleSystem::EmitterMode::Gravity);
    milkStream_->stopSystem();
    pouringCarton_->addChild(milkStream_, 1);

    // Fills upwards.
    milkLevel_ =
        eng::ProgressTimer::create("donutdoughmakingscene/donuttopping/topping machine_milk.png");
    milkLevel_->setPosition(kMilkLevelPosition);
    // The fill grows from the bottom edge, and only its height follows the percentage.
    milkLevel_->setMidpoint({0.5f, 0.f});
    milkLevel_->setBarChangeRate({0.f, 1.f});
    milkLevel_->setPercentage(0.f);
    machine_->addChild(milkLevel_, -1);
}

void DonutToppingScene::addJuiceAndNozzle() {
    // Stands on the milk level's bottom edge and drains downwards.
    juice_ = eng::Sprite::create(fruit(1).juice);
    juice_->setAnchorPoint({0.5f, 0.f});
    juice_->setPosition(kMilkLevelPosition.x,
                        kMilkLevelPosition.y - juice_->getContentSize().height / 2.f);
    juice_->setOpacity(0);
    machine_->addChild(juice_, -1);

    creamPortion_ = addSceneElement(*machine_, kCreamPortion);
    creamSpray_ = eng::ParticleSystem::create(kStreamFile);
    creamSpray_->setPosition(kCreamSprayPosition);
    creamSpray_->setScale(0.7f);
    // With no variation in life, 300 particles a second living 0.35 s keep about 105 in the air.
    creamSpray_->setLife(0.35f);
    creamSpray_->setLifeVar(0.f);
    creamSpray_->setEmissionRate(300.f);
    creamSpray_->setPosVar({50.f, 0.f});
    creamSpray_->setStartColor(fruit(1).spray);
    creamSpray_->setEndColor(fruit(1).spray);
    creamSpray_->setEmitterMode(eng::ParticleSystem::EmitterMode::Gravity);
    creamSpray_->setSpeed(500.f);
    creamSpray_->stopSystem();
    creamPortion_->addChild(creamSpray_, -1);
}

void DonutToppingScene::addHands() {
    mainHand_ = eng::Sprite::create(kHandPicture);
    mainHand_->setRotation(-130.f);
    mainHand_->setScale(0.8f);
    mainHand_->setPosition(kMainHandStart);
    addChild(mainHand_, 1);
    // With no delay no show action is added; the hand is already visible and points at the cap
    // from the start.
    runMainHandTapHint({kMainHandStart.x, 730.f}, kMainHandStart, 0.f);

    bowlHand_ = eng::Sprite::create(kHandPicture);
    bowlHand_->setPosition(kBowlHandX[0], kBowlHandY);
    bowlHand_->setRotation(40.f);
    bowlHand_->setScale(0.8f);
    bowlHand_->setVisible(false);
    addChild(bowlHand_, 1);
    // A tour over the four bowls, tapping each twice.
    std::vector<eng::ActionPtr> tour;
    // The zero-time move jumps to the next bowl, then three moves of 0.25 s follow: 0.75 s a bowl,
    // 3 s a round. The tour runs from the start, and showing the hand later merely reveals it.
    for (float x : kBowlHandX) {
        tour.push_back(act::moveTo(0.f, {x, kBowlHandY}));
        tour.push_back(act::moveTo(kHandStep, {x, kBowlHandY + 20.f}));
        tour.push_back(act::moveTo(kHandStep, {x, kBowlHandY}));
        tour.push_back(act::moveTo(kHandStep, {x, kBowlHandY + 20.f}));
    }
    bowlHand_->runAction(act::repeatForever(act::sequence(std::move(tour))));
}

// Replaces whatever the main hand was doing with a tap hint, moving to
// `first` and then to `second` forever, shown after `showAfter` seconds.
void DonutToppingScene::runMainHandTapHint(Vec2 first, Vec2 second, float showAfter) {
    // Movements left running would fight over the hand's position. The show action runs beside the
    // movement, because a repeat without end would never let a later step of its sequence start.
    // Callers that pass a delay have hidden the hand beforehand.
    mainHand_->stopAllActions();
    if (showAfter > 0.f) mainHand_->runAction(act::seq(act::delay(showAfter), act::show()));
    mainHand_->runAction(act::repeatForever(
        act::seq(act::moveTo(kHandStep, first), act::moveTo(kHandStep, second))));
}

void DonutToppingScene::update(float) {
    // One physics step per frame, whatever the frame's length.
    physics_.step();
}

// --- touches ----------------------------------------------------------------------

bool DonutToppingScene::hitsInMachine(const eng::Sprite& part, Vec2 p) const {
    // A bounding box lies in its parent's space, so the point is converted to the machine's. This
    // fits direct children of the machine and stays right while the machine moves.
    return part.boundingBox().containsPoint(machine_->convertToNodeSpace(p));
}

// Offers the touch to each step in turn. One touch does not run through several steps, because the
// next one opens after an animation: opening the cap, for example, leaves the carton off screen
// for another second.
void DonutToppingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    pickBowl(p);
    frame_.touchBegan(p);
    openCap(p);
    pickMilkCarton(p);
    pourMilk(p);
    closeCap(p);
    switchOn(p);
    pullLever(p);
}

void DonutToppingScene::onTouchMoved(const eng::Touch& touch) {
    carryBowl(touch.getLocation());
    carryMilkCarton(touch.getLocation());
}

// The release handlers take no point: a tag of 1 tells which item is being carried.
void DonutToppingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    releaseBowl();
    releaseMilkCarton();
}

void DonutToppingScene::onKeyBack() {
    frame_.keyBack();
}

// --- 1. the cap, 2. and 3. the milk ---------------------------------------------------

void DonutToppingScene::openCap(Vec2 p) {
    if (!hitsInMachine(*cap_, p) || capOpened_) return;
    capOpened_ = true;
    // closeCap moves by the same distance the other way, which brings the cap back to its exact
    // place.
    cap_->runAction(act::moveBy(0.7f, {-kCapSlide * cap_->getContentSize().width, 0.f}));
    // Waits for the cap's 0.7 s slide, then brings the carton in; it rests at the left edge after
    // 1.5 s.
    milkCarton_->runAction(act::seq(
        act::delay(1.f), act::moveTo(0.5f, {milkCarton_->getContentSize().width / 2.f, kCartonY})));
    // From the carton's place at the left edge to the machine.
    mainHand_->stopAllActions();
    // The first pass starts wherever the cap hint left the hand, so the hand stays hidden for 2 s,
    // by which time the loop is starting from the carton.
    const Vec2 from{79.f, 940.01385f};
    mainHand_->runAction(act::repeatForever(
        act::seq(act::moveTo(1.f, {327.f, 706.35175f}), act::moveTo(0.f, from))));
    mainHand_->setVisible(false);
    mainHand_->runAction(act::seq(act::delay(2.f), act::show()));
    audio().playEffect(kPickSound);
}

void DonutToppingScene::pickMilkCarton(Vec2 p) {
    // The drag flag is true from the start; until the cap is open, it is the carton's place off
    // screen that keeps it out of reach.
    if (!milkCarton_->isVisible() || !milkDragEnabled_ ||
        !milkCarton_->boundingBox().containsPoint(p))
        return;
    milkCarton_->setTag(1);
    // Bowls and carton can share itemStart_ because the bowls are enabled after the milk is
    // poured, when the carton can no longer be dragged.
    itemStart_ = milkCarton_->getPosition();
    mainHand_->setVisible(false);
    audio().playEffect(kPickSound);
}

void DonutToppingScene::carryMilkCarton(Vec2 p) {
    if (milkCarton_->getTag() != 1 || !milkDragEnabled_) return;
    milkCarton_->setPosition(p);
    // The carton's box has to cover the pour point, so a near miss of the finger still counts.
    if (!milkCarton_->boundingBox().containsPoint(kPourPoint)) return;
    milkDragEnabled_ = false;
    // The dragged carton hides after 0.2 s, just when the pouring one appears in the same place,
    // so the swap looks like one carton.
    milkCarton_->runAction(act::seq(act::moveTo(0.2f, kPourPoint), act::hide()));
    pouringCarton_->runAction(act::seq(act::delay(0.2f), act::show()));
    // Without this the end of the touch would send the carton back to itemStart_.
    milkCarton_->setTag(0);
    mainHand_->setVisible(false);
    // Over the carton now standing at the machine.
    runMainHandTapHint({389.46802f, 912.8646f}, {389.46802f, 892.8646f}, 1.f);
}

void DonutToppingScene::releaseMilkCarton() {
    if (milkCarton_->getTag() != 1) return;
    milkCarton_->setTag(0);
    milkCarton_->runAction(act::moveTo(0.2f, itemStart_));
    mainHand_->setVisible(true);
}

void DonutToppingScene::pourMilk(Vec2 p) {
    if (!pouringCarton_->isVisible() || !milkPourEnabled_ ||
        !pouringCarton_->boundingBox().containsPoint(p))
        return;
    // Cleared at once, so further taps cannot start a second pour.
    milkPourEnabled_ = false;
    pouringCarton_->runAction(
        act::seq(act::rotateTo(0.7f, 0.f), act::callFunc([this] { DropMilk(); })));
    mainHand_->stopAllActions();
    mainHand_->setVisible(false);
    audio().playEffect(kPickSound);
}

void DonutToppingScene::DropMilk() {
    // At 0 the carton is drawn behind the machine, whose z is 1, and in front of its top box at
    // -3.
    reorderChild(pouringCarton_.get(), 0);
    milkStream_->resetSystem();
    // The fill's 3 s set the length of the pour, as its end is what stops the stream.
    milkLevel_->runAction(
        act::seq(act::progressFromTo(3.f, 0.f, 100.f), act::callFunc([this] { StopMilkDrop(); })));
    audio().playEffect(kPouringSound);
}

void DonutToppingScene::StopMilkDrop() {
    milkStream_->stopSystem();
    // Hides the drops still in the air, which would otherwise move off with the carton.
    milkStream_->setVisible(false);
    // The bowls open once the carton has gone, 0.7 s after the milk stops.
    pouringCarton_->runAction(act::seq(act::rotateTo(0.5f, kTilt), act::moveTo(0.2f, kCartonAway),
                                       act::callFunc([this] { EnableToppingTools(); })));
}

void DonutToppingScene::EnableToppingTools() {
    bowlsEnabled_ = true;
    bowlHand_->runAction(act::seq(act::delay(0.5f), act::show()));
}

// --- 4. the fruit ---------------------------------------------------------------------

void DonutToppingScene::pickBowl(Vec2 p) {
    if (!bowlsEnabled_) return;
    // The first bowl hit in order of kind wins, so one at most is carried.
    for (const auto& bowl : bowls_) {
        if (!bowl->boundingBox().containsPoint(p)) continue;
        bowl->setTag(1);
        reorderChild(bowl.get(), 1);
        itemStart_ = bowl->getPosition();
        bowlHand_->setVisible(false);
        // Every pick overwrites the choice. The bowl finally tipped is the last one picked, so the
        // stored kind is right from then on.
        physics_.setSelectedFruit(bowl->getUserObject());
        audio().playEffect(kPickSound);
        return;
    }
}

void DonutToppingScene::carryBowl(Vec2 p) {
    for (const auto& bowl : bowls_) {
        if (bowl->getTag() != 1 || !bowlsEnabled_) continue;
        bowl->setPosition(p);
        // Tipping disables the bowls, so the rest of this loop and later moves leave them alone.
        if (bowl->boundingBox().containsPoint(kBowlTarget)) tipBowl(*bowl);
    }
}

void DonutToppingScene::tipBowl(eng::Sprite& bowl) {
    bowl.setScale(1.1f);
    // Together with the cleared tag, this keeps the coming end of the touch from carrying the bowl
    // back. The bowls are not enabled again, so one fruit goes into each glazing.
    bowlsEnabled_ = false;
    bowl.setTag(0);
    bowl.setPosition(kPourPoint.x - 15.f, kPourPoint.y + 30.f);
    // Read after the bowl has been placed, so it leaves level at its pouring height.
    const Vec2 away{-bowl.getContentSize().width, bowl.getPositionY()};
    // The 3 s wait has to outlast the spawning: seven pieces 0.333 s apart take about 2 s, leaving
    // about a second to settle before the bowl leaves and the cap may be closed.
    bowl.runAction(act::seq(act::rotateTo(0.2f, -70.f), act::callFunc([this] { SpawnTopping(); }),
                            act::delay(3.f), act::rotateTo(0.2f, 0.f), act::moveTo(0.2f, away),
                            act::callFunc([this] { ShowMachineCapCloseHandPointer(); })));
    bowlHand_->setVisible(false);
    bowlHand_->stopAllActions();
}

void DonutToppingScene::releaseBowl() {
    for (const auto& bowl : bowls_) {
        if (bowl->getTag() != 1 || !bowlsEnabled_) continue;
        bowl->setTag(0);
        reorderChild(bowl.get(), 0);
        bowl->runAction(act::moveTo(0.2f, itemStart_));
        bowlHand_->setVisible(true);
    }
}

// Drops one piece and schedules itself for the next. The eighth call ends the chain without a
// piece, so spawnCount_ finishes at 8, one above kPieceCount.
void DonutToppingScene::SpawnTopping() {
    ++spawnCount_;
    if (spawnCount_ > kPieceCount) return;
    const float r = Utilities::Random::getInstance()->getRandomZerotoOne();
    physics_.AddPhysicsSprite(fruit(physics_.selectedFruit()).piece,
                              {r * kSpawnSpread + kSpawnX, kSpawnY});
    runAction(act::seq(act::delay(kSpawnInterval), act::callFunc([this] { SpawnTopping(); })));
}

// --- 5. the cap again, 6. the button, 7. the lever --------------------------------------

void DonutToppingScene::ShowMachineCapCloseHandPointer() {
    capClosable_ = true;
    runMainHandTapHint({207.28903f, 751.f}, {207.28903f, 731.f}, 1.f);
}

void DonutToppingScene::closeCap(Vec2 p) {
    // The cap has slid left by now, and the touch must hit it where it stands.
    if (!capClosable_ || !hitsInMachine(*cap_, p)) return;
    capClosable_ = false;
    mainHand_->setVisible(false);
    // The button is enabled after the slide, so the machine cannot be started with the cap still
    // moving.
    cap_->runAction(act::seq(act::moveBy(0.7f, {kCapSlide * cap_->getContentSize().width, 0.f}),
                             act::callFunc([this] { ShowBtnoffHandPointer(); })));
    audio().playEffect(kPickSound);
}

void DonutToppingScene::ShowBtnoffHandPointer() {
    buttonEnabled_ = true;
    // The cap's hint stops first: two motions at once would pull the hand about.
    runMainHandTapHint({155.28903f, 565.9052f}, {155.28903f, 545.9052f}, 1.f);
}

// Starts 3 s of juicing, timed by the juice's fade: its end calls ShowBtnonHandPointer, which ends
// the shaking. The juice picture is set before the fade, while still invisible.
void DonutToppingScene::switchOn(Vec2 p) {
    if (!buttonEnabled_ || !hitsInMachine(*buttonOff_, p)) return;
    buttonEnabled_ = false;
    mainHand_->setVisible(false);
    mainHand_->stopAllActions();
    buttonOn_->runAction(act::fadeIn(0.2f));
    buttonGlow_->runAction(act::fadeIn(0.2f));
    const int kind = physics_.selectedFruit();
    juice_->setTexture(fruit(kind).juice);
    juice_->runAction(
        act::seq(act::fadeIn(3.f), act::callFunc([this] { ShowBtnonHandPointer(); })));
    machine_->runAction(act::repeatForever(
        act::seq(act::moveBy(0.1f, {0.f, -2.5f}), act::moveBy(0.1f, {0.f, 2.5f}))));
    // The pictures go; the bodies stay resting in the machine.
    for (const auto& piece : physics_.sprites()) piece->runAction(act::fadeOut(3.f));
    DonutExtraToppingScene::toppingSelected = kind;
    audio().playEffect(kJuicerSound);
}

// Switches the light off and brings the machine to rest; the lever becomes usable once the
// button's 0.2 s fade is over.
void DonutToppingScene::ShowBtnonHandPointer() {
    buttonOn_->runAction(
        act::seq(act::fadeOut(0.2f), act::callFunc([this] { ShowLiverHandPointer(); })));
    buttonGlow_->runAction(act::fadeOut(0.2f));
    machine_->stopAllActions();
    // Stopped mid-shake it would stand a little off its place.
    machine_->setPosition(kMachine.position);
}

void DonutToppingScene::ShowLiverHandPointer() {
    leverEnabled_ = true;
    mainHand_->stopAllActions();
    mainHand_->setRotation(40.f);
    mainHand_->setPosition(kLeverHandFrom);
    // The first control point equals the start, so the second alone bends the path. The zero-time
    // move then jumps back for the next pass.
    mainHand_->runAction(act::repeatForever(
        act::seq(act::bezierTo(1.f, kLeverHandFrom, kLeverHandControl, kLeverHandTo),
                 act::moveTo(0.f, kLeverHandFrom))));
    // Takes 0.7 + 0.3 = 1 s, the same as the curve, so the hand has faded out when it jumps back.
    // Changing one duration calls for changing the other.
    mainHand_->runAction(
        act::repeatForever(act::seq(act::fadeIn(0.f), act::delay(0.7f), act::fadeOut(0.3f))));
    mainHand_->runAction(act::seq(act::delay(1.f), act::show()));
}

void DonutToppingScene::pullLever(Vec2 p) {
    // The marker is the lever's child, so the point goes into the lever's space, not the
    // machine's.
    if (!leverEnabled_ || !leverMarker_->boundingBox().containsPoint(lever_->convertToNodeSpace(p)))
        return;
    leverEnabled_ = false;
    lever_->setTag(1);
    // The second turn undoes the first, returning the lever to rest after 1.05 s.
    lever_->runAction(act::seq(act::rotateBy(0.7f, 60.f), act::rotateBy(0.35f, -60.f)));
    const int kind = physics_.selectedFruit();
    glaze_->setTexture(DonutExtraToppingScene::glazePicture(kind));
    glaze_->runAction(act::fadeIn(2.f));
    // Times the spray: 0.3 + 1.7 + 0.1 = 2.1 s, just past the 2 s in which the glaze appears and
    // the juice drains.
    creamPortion_->runAction(act::seq(act::scaleTo(0.3f, 0.9f, 1.f), act::delay(1.7f),
                                      act::scaleTo(0.1f, 1.f, 1.f),
                                      act::callFunc([this] { StopToppingParticle(); })));
    creamSpray_->setStartColor(fruit(kind).spray);
    creamSpray_->setEndColor(fruit(kind).spray);
    creamSpray_->resetSystem();
    mainHand_->stopAllActions();
    mainHand_->setVisible(false);
    juice_->runAction(act::scaleTo(2.f, 1.f, 0.f));
    // The full milk level would show again as the juice in front of it drains.
    milkLevel_->setVisible(false);
    audio().playEffect(kPickSound);
}

void DonutToppingScene::StopToppingParticle() {
    creamSpray_->stopSystem();
    // Removes the drops still falling, so the spray ends at once; the celebration follows a second
    // later.
    creamSpray_->setVisible(false);
    runAction(act::seq(act::delay(1.f), act::callFunc([this] { ShowStarsParticle(); })));
}

void DonutToppingScene::ShowStarsParticle() {
    frame_.celebrateCompletion();
}
