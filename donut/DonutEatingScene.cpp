/*
 * Lets the finished donut be eaten by rubbing bites out of a picture of it. addDonut() rebuilds
 * the donut from the chosen topping and decoration, and copyDonutIntoPicture() draws it into a
 * screen-sized canvas and hides the original. table_ handles the buttons and the table around it,
 * and calls back through the hooks in tableConfig(): EatDonut() stamps an erasing bite mark into
 * the canvas, and restore makes a new copy.
 */
#include "donut/DonutEatingScene.h"

#include "app/SceneElement.h"
#include "donut/DonutExtraToppingScene.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Render.h"

using eng::Vec2;

namespace {

constexpr const char* kDonutPicture = "donutdoughmakingscene/donuttopping/donut_empty.png";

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
    // Only its box counts: a donut's outline, a little higher and larger.
    .eatArea = SceneElement{.picture = kDonutPicture,
                            .position = {319.f, 334.22537f},
                            .z = 1,
                            .visible = false,
                            .scale = 2.5f},
    .confetti = "common/particle/confettiparticle.plist",
    .confettiPosition = {320.f, 960.f},
    .confettiZ = 5,
    .confettiPerSecond = 180.f,
    .starBurstPosition = {347.40854f, 271.81903f},
    .starBurstZ = 2,
};

constexpr int kEatenZ = 1;

constexpr const char* kBiteMarkPicture = "pizzacookingscene/bite_cake mark.png";
constexpr float kBiteMarkScale = 2.5f;
constexpr const char* kBiteSound = "sounds/birthday_cake bite.mp3";
constexpr const char* kThanksSound = "sounds/birthday_candle pick up.mp3";

}  // namespace

std::shared_ptr<eng::Scene> DonutEatingScene::scene() {
    return eng::Scene::withLayer<DonutEatingScene>("DonutEatingScene");
}

bool DonutEatingScene::init() {
    if (!eng::Layer::init()) return false;
    table_.seat(*this, kTable);
    addDonut();
    // The hooks in tableConfig() use eaten_ and biteMark_, which addDonut() creates, so that call
    // has to come first.
    table_.build(tableConfig());
    return true;
}

void DonutEatingScene::addDonut() {
    // The selections are static members of the topping scene, so the choices can be read here
    // without an instance of it.
    const auto dressed = DonutExtraToppingScene::addDressedDonut(
        *this, DonutExtraToppingScene::toppingSelected, DonutExtraToppingScene::decorationSelected);
    donut_ = dressed.donut;
    glaze_ = dressed.glaze;
    decoration_ = dressed.decoration;

    // Drawn only into the eaten picture, where it clears what it covers.
    biteMark_ = eng::Sprite::create(kBiteMarkPicture);
    biteMark_->setScale(kBiteMarkScale);
    biteMark_->setBlendFunc(eng::BlendFunc::ERASER);

    copyDonutIntoPicture();
}

// Replaces the canvas with a fresh one holding the whole donut. It serves both the first setup,
// when eaten_ is still null, and restore, which undoes the bites.
void DonutEatingScene::copyDonutIntoPicture() {
    if (eaten_) removeChild(eaten_.get());
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    eaten_ = eng::Canvas::create(int(screen.width), int(screen.height));
    // Centred, the canvas covers the screen, so touch points can be used in it as they are: at 640
    // by 960 the centre is (320, 480).
    eaten_->setPosition(screen.width / 2.f, screen.height / 2.f);
    addChild(eaten_, kEatenZ);
    // Shown for the drawing, because an earlier copy left it hidden, and hidden again afterwards
    // so that it does not show through the bites.
    donut_->setVisible(true);
    eaten_->begin();
    eaten_->drawNode(*donut_);
    eaten_->end();
    donut_->setVisible(false);
}

EatingTableConfig DonutEatingScene::tableConfig() {
    EatingTableConfig config;
    config.dish.bite = [this](Vec2 p) { EatDonut(p); };
    config.dish.restore = [this] { copyDonutIntoPicture(); };
    config.thanksSound = kThanksSound;
    return config;
}

// Bites add up because the same canvas is reopened, until a new copy replaces it. The point is not
// tested here; table_ gets the touch first.
void DonutEatingScene::EatDonut(Vec2 point) {
    biteMark_->setPosition(point);
    eaten_->begin();
    eaten_->drawNode(*biteMark_);
    eaten_->end();
    eng::AudioEngine::getInstance().playEffect(kBiteSound);
}

// --- touches ------------------------------------------------------------------------

void DonutEatingScene::onTouchBegan(const eng::Touch& touch) {
    // The first control that takes the touch handles it.
    const Vec2 p = touch.getLocation();
    if (table_.pressRedo(p)) return;
    if (table_.pressDone(p)) return;
    if (table_.pressThanks(p)) return;
    if (table_.pressQuitButtons(p)) return;
    // Comes last, so a touch taken by a button does not also bite the donut.
    table_.bite(p);
}

void DonutEatingScene::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    // Unlike the presses, the release is passed to all three, whatever was pressed.
    table_.releaseQuitButtons(p);
    table_.releaseDone(p);
    table_.releaseThanks(p);
}

void DonutEatingScene::onKeyBack() {
    table_.keyBack();
}
