/*
 * Connects the shared eating table to the burger. init seats the table first, then adds the burger
 * and has it turn its stack into the edible picture, and last builds the table with callbacks that
 * bite, restore, detach and destroy the burger. A touch is offered to the buttons before it can
 * become a bite. The callbacks own nothing: each locks the weak handle when it is called.
 */
#include "burger/BurgerEatingScene.h"

#include "burger/Burger.h"

using eng::Vec2;

namespace {

// The great job dialogue starts at scale 0, so it has no size until it is opened.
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
    // The burger brings its own tap hint, and bites only where it is.
    .confetti = "common/particle/confettiparticle.plist",
    .confettiPosition = {320.f, 960.f},
    .confettiZ = 5,
    .confettiPerSecond = 180.f,
    .starBurstPosition = {347.40854f, 271.81903f},
    .starBurstZ = 2,
};
// The table has z 1 too, while the buttons at 2 and the dialogue at 4 stay above the burger.
constexpr int kBurgerZ = 1;

}  // namespace

std::shared_ptr<eng::Scene> BurgerEatingScene::scene() {
    return eng::Scene::withLayer<BurgerEatingScene>("BurgerEatingScene");
}

bool BurgerEatingScene::init() {
    if (!eng::Layer::init()) return false;
    table_.seat(*this, kTable);
    Burger* burger = Burger::getInstance();
    burger_ = Burger::shared(burger);
    addChild(burger->sharedFromThis(), kBurgerZ);
    burger->takeScreenshot();
    table_.build(tableConfig());
    return true;
}

EatingTableConfig BurgerEatingScene::tableConfig() {
    EatingTableConfig config;
    // The burger chews the mouth and plays the bite itself, only where it is hit.
    config.dish.bite = [this](Vec2 p) {
        // The mouth goes along because chewOnBite is switched off below. With the burger gone, a
        // bite does nothing.
        if (auto burger = burger_.lock()) burger->Eatburger(p, table_.customer().mouth());
    };
    config.dish.restore = [this] {
        if (auto burger = burger_.lock()) burger->resetBurger();
    };
    config.dish.detach = [this] {
        if (auto burger = burger_.lock()) burger->removeFromParent();
    };
    config.dish.destroy = [this] {
        // Ours only: one begun since for another scene stays.
        if (Burger::isCurrent(burger_.lock().get())) Burger::destroyView();
        burger_.reset();
    };
    config.destroyingLog = "*** destroying burger instance ****";
    config.chewOnBite = false;
    config.thanksSound = "sounds/birthday_candle pick up.mp3";
    config.doneOnlyWhileClosed = true;
    return config;
}

void BurgerEatingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    table_.pressRedo(p);
    // Redo does not end the chain, but a touch taken by done, a quit button or thanks stops here,
    // so it does not bite the burger as well.
    if (table_.pressDone(p)) return;
    if (table_.pressQuitButtons(p) || table_.pressThanks(p)) return;
    table_.bite(p);
}

void BurgerEatingScene::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    table_.releaseDone(p);
    if (table_.releaseThanks(p)) return;  // one way out only
    table_.releaseQuitButtons(p);
}

void BurgerEatingScene::onKeyBack() {
    table_.keyBack();
}

void BurgerEatingScene::onExit() {
    eng::Layer::onExit();
    // As an exit hook this runs whichever way out was taken, so the single buttons need not call
    // leaveStage themselves.
    table_.leaveStage();
}
