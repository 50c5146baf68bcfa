#include "burger/BurgerEatingScene.h"

#include "app/SceneElement.h"
#include "app/SelectionScene.h"
#include "burger/Burger.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "burgermaker/burgerdecorationscene/bg.jpg";
constexpr int kBackgroundZ = -11;
constexpr const char* kTablePicture = "burgermaker/burgerdecorationscene/table.png";
constexpr int kTableZ = 1;
constexpr int kBurgerZ = 1;
constexpr SceneElement kRedoButton{
    .picture = "pizzatoppingscnee/redobtn.png", .position = {60.884857f, 156.82153f}, .z = 2};
constexpr SceneElement kDoneButton{.picture = "burgermaker/burgerdecorationscene/donebtn.png",
                                   .position = {578.99927f, 156.82153f},
                                   .z = 2};
constexpr SceneElement kGreatJobDialogue{
    .picture = "common/great_job_diag.png", .position = {322.f, 539.15485f}, .z = 4, .scale = 0.f};
constexpr const char* kThanksPicture = "common/thanks_btn.png";
constexpr const char* kConfettiFile = "common/particle/confettiparticle.plist";

constexpr const char* kRestoredSound = "sounds/task complete task.mp3";
constexpr const char* kApplauseSound = "sounds/Applause.mp3";
constexpr const char* kThanksSound = "sounds/birthday_candle pick up.mp3";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

}  // namespace

std::shared_ptr<eng::Scene> BurgerEatingScene::scene() {
    return eng::Scene::withLayer<BurgerEatingScene>("BurgerEatingScene");
}

bool BurgerEatingScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground, kBackgroundZ);
    customer_ = SeatedCustomer::seat(*this, SelectionScene::characterSelected);
    addTableAndBurger();
    addButtonsAndDialogue();
    // The frame's star burst, at its usual place, is the redo stars.
    frame_.build(frameConfig());
    removeFrameButtons();
    confetti_ = eng::ParticleSystem::create(kConfettiFile);
    confetti_->setPosition(320.f, 960.f);
    confetti_->setBlendAdditive(false);
    confetti_->setEmissionRate(180.f);
    confetti_->stopSystem();
    addChild(confetti_, 5);
    return true;
}

ActivitySceneFrameConfig BurgerEatingScene::frameConfig() {
    ActivitySceneFrameConfig config;
    config.nextButtonMode = ActivitySceneFrameConfig::NextButtonMode::HiddenNoPulse;
    config.detachDishModel = [this] { detachBurger(); };
    return config;
}

void BurgerEatingScene::addTableAndBurger() {
    auto table = eng::Sprite::create(kTablePicture);
    table->setPosition(eng::Director::getInstance().getWinSize().width / 2.f,
                       table->getContentSize().height / 2.f);
    addChild(table, kTableZ);
    burger_ = Burger::getInstance();
    addChild(burger_->sharedFromThis(), kBurgerZ);
    burger_->takeScreenshot();
}

void BurgerEatingScene::addButtonsAndDialogue() {
    redoButton_ = addSceneElement(*this, kRedoButton);
    doneButton_ = addSceneElement(*this, kDoneButton);
    greatJobDialogue_ = addSceneElement(*this, kGreatJobDialogue);
    thanksButton_ = eng::Sprite::create(kThanksPicture);
    const eng::Size dialogue = greatJobDialogue_->getContentSize();
    thanksButton_->setPosition(dialogue.width * 0.5f, dialogue.height * 0.25f);
    greatJobDialogue_->addChild(thanksButton_, 1);
    thanksButton_->runAction(act::repeatForever(
        act::seq(act::scaleTo(1.5f, 1.15f, 1.f), act::scaleTo(0.75f, 1.f, 1.f))));
}

// Redo and done stand where the back and next buttons would be.
void BurgerEatingScene::removeFrameButtons() {
    for (const auto& button : {frame_.backButton(), frame_.nextButton()}) {
        button->setVisible(false);
        removeChild(button.get());
    }
}

void BurgerEatingScene::detachBurger() {
    if (burger_) burger_->removeFromParent();
}

bool BurgerEatingScene::isGreatJobOpen() const {
    return greatJobDialogue_->getScale() > 0.f;
}

// --- touches ------------------------------------------------------------------------

bool BurgerEatingScene::isInPanel(const eng::Sprite& button, Vec2 p) const {
    return button.boundingBox().containsPoint(frame_.quitPanel()->convertToNodeSpace(p));
}

bool BurgerEatingScene::isThanksHit(Vec2 p) const {
    return thanksButton_->boundingBox().containsPoint(greatJobDialogue_->convertToNodeSpace(p));
}

bool BurgerEatingScene::isDoneHit(Vec2 p) const {
    return doneButton_->isVisible() && doneButton_->boundingBox().containsPoint(p) &&
           !isGreatJobOpen();
}

void BurgerEatingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (redoButton_->boundingBox().containsPoint(p) && !isGreatJobOpen()) RedoBurger();
    if (isDoneHit(p)) {
        doneButton_->setScale(0.9f);
        audio().playEffect(ActivitySceneFrame::kButtonSound);
        return;
    }
    eng::Sprite* pressed = nullptr;
    if (isInPanel(*frame_.yesButton(), p))
        pressed = frame_.yesButton().get();
    else if (isInPanel(*frame_.noButton(), p))
        pressed = frame_.noButton().get();
    else if (isThanksHit(p))
        pressed = thanksButton_.get();
    if (pressed) {
        pressed->setScale(0.9f);
        audio().playEffect(ActivitySceneFrame::kButtonSound);
        return;
    }
    if (burger_) burger_->Eatburger(p, customer_.mouth());
}

void BurgerEatingScene::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (isDoneHit(p)) ShowGreatJobDialogue();
    if (isThanksHit(p)) {
        ThanksPressed();
        return;  // one way out only
    }
    if (isInPanel(*frame_.yesButton(), p)) {
        frame_.yesButton()->setScale(1.f);
        if (!leaving_) frame_.leaveToMenu();
        return;
    }
    if (isInPanel(*frame_.noButton(), p)) {
        frame_.noButton()->setScale(1.f);
        frame_.dimmer()->setVisible(false);
        frame_.quitPanel()->stopAllActions();
        frame_.quitPanel()->runAction(act::scaleTo(0.1f, 0.f));
    }
}

void BurgerEatingScene::onKeyBack() {
    frame_.keyBack();
}

void BurgerEatingScene::onExit() {
    eng::log("*** destroying burger instance ****");
    eng::Layer::onExit();
    Burger::getInstance();
    Burger::destroyView();
    burger_ = nullptr;
}

// --- the steps ----------------------------------------------------------------------

void BurgerEatingScene::RedoBurger() {
    audio().playEffect(kRestoredSound);
    frame_.resetStarBurst();
    if (burger_) burger_->resetBurger();
}

void BurgerEatingScene::ShowGreatJobDialogue() {
    confetti_->resetSystem();
    doneButton_->setScale(1.f);
    frame_.dimmer()->setVisible(true);
    greatJobDialogue_->runAction(act::scaleTo(0.2f, 1.f));
    audio().playEffect(ActivitySceneFrame::kDialogueSound);
    audio().playEffect(kApplauseSound);
}

void BurgerEatingScene::ThanksPressed() {
    thanksButton_->setScale(1.f);
    if (leaving_ || frame_.isLeaving()) return;
    leaving_ = true;
    audio().playEffect(kThanksSound);
    detachBurger();
    SceneChange::slideInTop(1.f).replaceWith(&SelectionScene::scene);
}
