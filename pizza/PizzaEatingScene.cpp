#include "pizza/PizzaEatingScene.h"

#include "app/SceneElement.h"
#include "app/SelectionScene.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "pizza/Pizza.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "burgermaker/burgerdecorationscene/bg.jpg";
constexpr int kBackgroundZ = -11;
constexpr const char* kTablePicture = "burgermaker/burgerdecorationscene/table.png";
constexpr int kTableZ = 1;
constexpr SceneElement kTray{.picture = "pizzacookingscene/pizza_tray.png",
                             .position = {317.f, 303.0284f},
                             .z = 1,
                             .scale = 1.15f};
// The pizza lies on the tray in perspective.
constexpr int kPizzaZ = 1;
constexpr Vec2 kPizzaPosition{52.f, 82.f};
constexpr float kPizzaScaleX = 0.835f;
constexpr float kPizzaScaleY = 0.4675f;

constexpr SceneElement kDoneButton{.picture = "burgermaker/burgerdecorationscene/donebtn.png",
                                   .position = {578.99927f, 156.82153f},
                                   .z = 2};
constexpr SceneElement kGreatJobDialogue{
    .picture = "common/great_job_diag.png", .position = {322.f, 539.15485f}, .z = 4, .scale = 0.f};
constexpr const char* kThanksPicture = "common/thanks_btn.png";
constexpr int kThanksZ = 1;
constexpr SceneElement kRedoButton{
    .picture = "pizzatoppingscnee/redobtn.png", .position = {60.884857f, 156.82153f}, .z = 2};
constexpr SceneElement kTapHint{
    .picture = "common/tap to eat_text.png", .position = {320.f, 375.f}, .z = 1};
constexpr const char* kConfettiFile = "common/particle/confettiparticle.plist";
constexpr Vec2 kConfettiPosition{320.f, 960.f};
constexpr int kConfettiZ = 5;
constexpr float kConfettiPerSecond = 180.f;
constexpr SceneElement kEatArea{
    .position = {317.f, 303.38028f}, .z = 3, .markerSize = {430.f, 250.f}};

constexpr float kStarBurstHeight = 0.175f;  // of the screen
constexpr int kStarBurstZ = 2;
constexpr float kPressedScale = 0.9f;
constexpr float kDialogueOpenSeconds = 0.2f;

constexpr const char* kRedoSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kRestoredSound = "sounds/task complete task.mp3";
constexpr const char* kApplauseSound = "sounds/Applause.mp3";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

}  // namespace

std::shared_ptr<eng::Scene> PizzaEatingScene::scene() {
    return eng::Scene::withLayer<PizzaEatingScene>("PizzaEatingScene");
}

bool PizzaEatingScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground, kBackgroundZ);
    customer_ = SeatedCustomer::seat(*this, SelectionScene::characterSelected);
    addTable();
    addPizza();
    addButtonsAndDialogue();
    frame_.build(frameConfig());
    removeFrameButtons();
    addHintConfettiAndEatArea();
    return true;
}

ActivitySceneFrameConfig PizzaEatingScene::frameConfig() {
    using Config = ActivitySceneFrameConfig;
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    Config config;
    config.nextButtonMode = Config::NextButtonMode::HiddenNoPulse;
    config.progressBar = Config::ProgressBar::None;
    config.starBurstPosition = {screen.width / 2.f, kStarBurstHeight * screen.height};
    config.starBurstZ = kStarBurstZ;
    config.detachDishModel = [this] { detachPizza(); };
    return config;
}

void PizzaEatingScene::addTable() {
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    auto table = eng::Sprite::create(kTablePicture);
    table->setPosition(screen.width / 2.f, table->getContentSize().height / 2.f);
    addChild(table, kTableZ);
    addSceneElement(*this, kTray);
}

void PizzaEatingScene::addPizza() {
    pizza_ = Pizza::getinstance();
    addChild(pizza_->sharedFromThis(), kPizzaZ);
    pizza_->CleanPizza();
    pizza_->setScaleX(kPizzaScaleX);
    pizza_->setScaleY(kPizzaScaleY);
    pizza_->setPosition(kPizzaPosition);
    // What redo brings back.
    pizza_->TakePizzaScreenshot();
}

void PizzaEatingScene::addButtonsAndDialogue() {
    doneButton_ = addSceneElement(*this, kDoneButton);
    greatJobDialogue_ = addSceneElement(*this, kGreatJobDialogue);
    thanksButton_ = eng::Sprite::create(kThanksPicture);
    const eng::Size dialogue = greatJobDialogue_->getContentSize();
    thanksButton_->setPosition(dialogue.width / 2.f, dialogue.height / 4.f);
    greatJobDialogue_->addChild(thanksButton_, kThanksZ);
    thanksButton_->runAction(act::repeatForever(
        act::seq(act::scaleTo(1.5f, 1.15f, 1.f), act::scaleTo(0.75f, 1.f, 1.f))));
    redoButton_ = addSceneElement(*this, kRedoButton);
}

// Redo and done stand where the back and next buttons would be.
void PizzaEatingScene::removeFrameButtons() {
    for (const auto& button : {frame_.backButton(), frame_.nextButton()}) {
        button->setVisible(false);
        removeChild(button.get());
    }
}

void PizzaEatingScene::addHintConfettiAndEatArea() {
    tapHint_ = addSceneElement(*this, kTapHint);
    tapHint_->runAction(act::repeatForever(act::seq(act::fadeIn(0.75f), act::fadeOut(0.75f))));

    confetti_ = eng::ParticleSystem::create(kConfettiFile);
    confetti_->setPosition(kConfettiPosition);
    confetti_->setBlendAdditive(false);
    confetti_->setEmissionRate(kConfettiPerSecond);
    confetti_->stopSystem();
    addChild(confetti_, kConfettiZ);

    eatArea_ = addSceneElement(*this, kEatArea);
}

void PizzaEatingScene::detachPizza() {
    if (pizza_) pizza_->removeFromParent();
}

bool PizzaEatingScene::isGreatJobOpen() const {
    return greatJobDialogue_->getScale() > 0.f;
}

// --- touches ------------------------------------------------------------------------

bool PizzaEatingScene::isThanksHit(Vec2 p) const {
    return thanksButton_->boundingBox().containsPoint(greatJobDialogue_->convertToNodeSpace(p));
}

void PizzaEatingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (redoButton_->boundingBox().containsPoint(p) && !isGreatJobOpen()) RedoPizza();
    if (doneButton_->isVisible() && doneButton_->boundingBox().containsPoint(p)) {
        doneButton_->setScale(kPressedScale);
        audio().playEffect(ActivitySceneFrame::kButtonSound);
    }
    if (isThanksHit(p)) {
        thanksButton_->setScale(kPressedScale);
        audio().playEffect(ActivitySceneFrame::kButtonSound);
        // The button may lie over the pizza: pressing it is not a bite.
        return;
    }
    frame_.touchBegan(p);
    if (eatArea_->boundingBox().containsPoint(p)) EatPizzaAt(p);
}

void PizzaEatingScene::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (doneButton_->isVisible() && doneButton_->boundingBox().containsPoint(p))
        ShowGreatJobDialogue();
    if (isThanksHit(p)) {
        ThanksPressed();
        // Yes may lie over thanks when both dialogues are open; one way out only.
        return;
    }
    if (!isLeaving_) frame_.touchEnded(p);
}

void PizzaEatingScene::onKeyBack() {
    frame_.keyBack();
}

void PizzaEatingScene::onExit() {
    eng::Layer::onExit();
    eng::log("*** destroying pizza instance ****");
    Pizza::destroyView();
    pizza_ = nullptr;
}

// --- the steps ----------------------------------------------------------------------

void PizzaEatingScene::RedoPizza() {
    audio().playEffect(kRedoSound);
    if (pizza_) pizza_->ResetEatingPizza();
    frame_.resetStarBurst();
    audio().stopAllEffects();
    audio().playEffect(kRestoredSound);
}

void PizzaEatingScene::EatPizzaAt(Vec2 p) {
    customer_.chew();
    if (pizza_) pizza_->EatPizza(p);
    tapHint_->setVisible(false);
}

void PizzaEatingScene::ShowGreatJobDialogue() {
    confetti_->resetSystem();
    doneButton_->setScale(1.f);
    frame_.dimmer()->setVisible(true);
    greatJobDialogue_->runAction(act::scaleTo(kDialogueOpenSeconds, 1.f));
    audio().playEffect(ActivitySceneFrame::kDialogueSound);
    audio().playEffect(kApplauseSound);
}

void PizzaEatingScene::ThanksPressed() {
    thanksButton_->setScale(1.f);
    if (isLeaving_ || frame_.isLeaving()) return;
    isLeaving_ = true;
    detachPizza();
    SceneChange::slideInTop(1.f).replaceWith(&SelectionScene::scene);
}
