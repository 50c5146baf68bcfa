/*
 * Lets the player eat the finished pizza, with an EatingTable running the table and the shared
 * Pizza doing the biting. init seats the table, puts down the tray and the pizza, stores a
 * snapshot of the uneaten pizza and only then builds the table with callbacks that bite, restore,
 * detach and destroy it. A touch start passes the buttons and ends as a possible bite; a touch end
 * only releases buttons. pizza_ is a borrowed pointer that goes null when the destroy callback
 * runs.
 */
#include "pizza/PizzaEatingScene.h"

#include "app/SceneElement.h"
#include "pizza/Pizza.h"

using eng::Vec2;

namespace {

constexpr EatingTableLayout kTable{
    .background = "burgermaker/burgerdecorationscene/bg.jpg",
    .backgroundZ = -11,
    .table = "burgermaker/burgerdecorationscene/table.png",
    .tableZ = 1,
    .doneButton = {.picture = "burgermaker/burgerdecorationscene/donebtn.png",
                   .position = {578.99927f, 156.82153f},
                   .z = 2},
    .redoButton = {.picture = "pizzatoppingscnee/redobtn.png",
                   .position = {60.884857f, 156.82153f},
                   .z = 2},
    .greatJobDialogue = {.picture = "common/great_job_diag.png",
                         .position = {322.f, 539.15485f},
                         .z = 4,
                         .scale = 0.f},
    .thanksButton = "common/thanks_btn.png",
    .thanksZ = 1,
    .tapHint =
        SceneElement{.picture = "common/tap to eat_text.png", .position = {320.f, 375.f}, .z = 1},
    .eatArea = SceneElement{.position = {317.f, 303.38028f}, .z = 3, .markerSize = {430.f, 250.f}},
    .confetti = "common/particle/confettiparticle.plist",
    .confettiPosition = {320.f, 960.f},
    .confettiZ = 5,
    .confettiPerSecond = 180.f,
    // Half the width, 0.175 of the height: under the pizza.
    .starBurstPosition = {320.f, 168.f},
    .starBurstZ = 2,
};

constexpr SceneElement kTray{.picture = "pizzacookingscene/pizza_tray.png",
                             .position = {317.f, 303.0284f},
                             .z = 1,
                             .scale = 1.15f};
// The pizza lies on the tray in perspective.
constexpr int kPizzaZ = 1;
constexpr Vec2 kPizzaPosition{52.f, 82.f};
// Each scale is 0.1 above the cooking scene's, which makes the y scale 0.56 of the x scale here
// instead of half.
constexpr float kPizzaScaleX = 0.835f;
constexpr float kPizzaScaleY = 0.4675f;

constexpr const char* kRedoSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kDestroying = "*** destroying pizza instance ****";

}  // namespace

std::shared_ptr<eng::Scene> PizzaEatingScene::scene() {
    return eng::Scene::withLayer<PizzaEatingScene>("PizzaEatingScene");
}

bool PizzaEatingScene::init() {
    if (!eng::Layer::init()) return false;
    table_.seat(*this, kTable);
    // Tray and pizza share z 1, so only the order of adding puts the pizza on top.
    addTray();
    addPizza();
    table_.build(tableConfig());
    return true;
}

EatingTableConfig PizzaEatingScene::tableConfig() {
    EatingTableConfig config;
    // Pizza::EatPizza plays the bite sound itself.
    config.dish.bite = [this](Vec2 p) {
        if (pizza_) pizza_->EatPizza(p);
    };
    config.dish.restore = [this] {
        if (pizza_) pizza_->ResetEatingPizza();
    };
    config.dish.detach = [this] {
        if (pizza_) pizza_->removeFromParent();
    };
    // After this the null checks above turn a late bite or redo into a no-op.
    config.dish.destroy = [this] {
        Pizza::destroyView();
        pizza_ = nullptr;
    };
    config.destroyingLog = kDestroying;
    config.redoSound = kRedoSound;
    config.redoStopsEffects = true;
    return config;
}

void PizzaEatingScene::addTray() {
    addSceneElement(*this, kTray);
}

void PizzaEatingScene::addPizza() {
    pizza_ = Pizza::getinstance();
    addChild(pizza_->sharedFromThis(), kPizzaZ);
    // Must come before the snapshot below, or redo would bring back the pizza as it was before
    // cleaning.
    pizza_->CleanPizza();
    pizza_->setScaleX(kPizzaScaleX);
    pizza_->setScaleY(kPizzaScaleY);
    pizza_->setPosition(kPizzaPosition);
    // What redo brings back.
    pizza_->TakePizzaScreenshot();
}

// --- touches ------------------------------------------------------------------------

void PizzaEatingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    // Redo gets no release call in onTouchEnded. Neither of these two presses stops the touch,
    // which can still reach bite.
    table_.pressRedo(p);
    table_.pressDone(p);
    // The button may lie over the pizza: pressing it is not a bite.
    if (table_.pressThanks(p)) return;
    table_.pressQuitButtons(p);
    table_.bite(p);
}

void PizzaEatingScene::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    table_.releaseDone(p);
    table_.releaseThanks(p);
    table_.releaseQuitButtons(p);
}

void PizzaEatingScene::onKeyBack() {
    table_.keyBack();
}

void PizzaEatingScene::onExit() {
    eng::Layer::onExit();
    // Called on each exit, not just the one through the thanks button.
    table_.leaveStage();
}
