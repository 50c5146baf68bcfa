/*
 * Connects the shared cake to the general EatingTable, which runs the buttons, the dialogue and
 * the leaving. The scene seats the table, adds the cake, then builds the table with callbacks that
 * bite, restore, detach or destroy the cake. Touches go to the table's buttons first, and what
 * they leave over becomes a bite. cake_ is a plain pointer, cleared on destruction, and the
 * callbacks that use the cake check it.
 */
#include "cake/CakeEatingScene.h"

#include "cake/Cake.h"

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
    // Every tap that misses the buttons bites, on the cake or beside it.
    .eatArea = std::nullopt,
    .confetti = "common/particle/confettiparticle.plist",
    .confettiPosition = {320.f, 960.f},
    .confettiZ = 5,
    .confettiPerSecond = 180.f,
    // Half the width, 0.175 of the height: the redo stars.
    .starBurstPosition = {320.f, 168.f},
    .starBurstZ = 2,
};

constexpr int kCakeZ = 1;
// The cake stands on the table, a little higher than it was iced.
constexpr float kCakeRaise = 12.5f;

constexpr const char* kRedoSound = "sounds/btnsound.mp3";
constexpr const char* kBiteSound = "sounds/birthday_cake bite.mp3";
constexpr const char* kDestroying = "*** destroying cake instance ****";

}  // namespace

std::shared_ptr<eng::Scene> CakeEatingScene::scene() {
    return eng::Scene::withLayer<CakeEatingScene>("CakeEatingScene");
}

bool CakeEatingScene::init() {
    if (!eng::Layer::init()) return false;
    // The order matters: the table's pieces come first, then the cake, and build comes last with
    // the callbacks that act on it.
    table_.seat(*this, kTable);
    addCake();
    table_.build(tableConfig());
    return true;
}

EatingTableConfig CakeEatingScene::tableConfig() {
    EatingTableConfig config;
    config.dish.bite = [this](Vec2 p) {
        if (cake_) cake_->EatPizza(p);
    };
    config.dish.restore = [this] {
        if (cake_) cake_->resetCake();
    };
    config.dish.detach = [this] {
        if (cake_) cake_->removeFromParent();
    };
    // Clearing the pointer turns a later bite, restore or detach into a no-op instead of a use of
    // a dead cake.
    config.dish.destroy = [this] {
        Cake::destroyView();
        cake_ = nullptr;
    };
    config.destroyingLog = kDestroying;
    config.redoSound = kRedoSound;
    config.redoStopsEffects = true;
    config.biteSound = kBiteSound;
    return config;
}

void CakeEatingScene::addCake() {
    cake_ = Cake::getInstance();
    addChild(cake_->sharedFromThis(), kCakeZ);
    cake_->setPositionY(kCakeRaise);
    // What redo brings back.
    cake_->takeScreenshot();
}

// --- touches ------------------------------------------------------------------------

void CakeEatingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    bool touched = table_.pressDone(p);
    // The |= operator does not short-circuit, so done, redo and the quit buttons all see the
    // press, even after one has taken it.
    touched |= table_.pressRedo(p);
    touched |= table_.pressQuitButtons(p);
    // Thanks acts on the press itself, without waiting for the release. Marking the touch as taken
    // keeps the same tap from also biting the cake.
    if (table_.pressThanks(p)) {
        table_.leaveToSelection();
        touched = true;
    }
    if (!touched) table_.bite(p);
}

void CakeEatingScene::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    // Redo and thanks have no release step here, as they are dealt with in onTouchBegan.
    table_.releaseDone(p);
    table_.releaseQuitButtons(p);
}

void CakeEatingScene::onKeyBack() {
    table_.keyBack();
}

// The base class leaves the stage first, then the table does its own leaving, whichever way the
// scene ends.
void CakeEatingScene::onExit() {
    eng::Layer::onExit();
    table_.leaveStage();
}
