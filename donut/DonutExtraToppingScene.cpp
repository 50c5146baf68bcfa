/*
 * Puts one of several decorations on a glazed donut, as often as the player taps an icon in the
 * panel. A tap finds the icon, stores its tag in decorationSelected and sends a single reused
 * sprite flying to the donut; the landing hides that sprite, shows the same picture on the donut
 * and, after a delay, reveals the next button. The two static selections outlive the scene object.
 * The panel and its icons must be there before the frame is built, because the pointing hand is
 * placed from the first icon.
 */
#include "donut/DonutExtraToppingScene.h"

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using eng::Vec2;
namespace act = eng::act;

// Both selections count from 1, like the icon tags, and are turned into array indexes only in
// glazePicture and decorationPicture.
int DonutExtraToppingScene::toppingSelected = 1;
int DonutExtraToppingScene::decorationSelected = 1;

namespace {

constexpr const char* kBackground = "burgermaker/burgerdecorationscene/bg.jpg";
constexpr const char* kTablePicture = "burgermaker/burgerdecorationscene/table.png";
constexpr int kTableZ = 1;
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kLandedSound = "sounds/task complete task.mp3";
constexpr const char* kSparkleFile = "doughmakingscene/particles/starparticle.plist";

constexpr const char* kGlazePictures[] = {
    "donutdoughmakingscene/donuttopping/donut topping_kiwi.png",
    "donutdoughmakingscene/donuttopping/donut topping_strawberry.png",
    "donutdoughmakingscene/donuttopping/donut topping_grapes.png",
    "donutdoughmakingscene/donuttopping/donut topping_watermelon.png",
};

// One choice of the panel: the icon to tap, and the picture used both for the flight and on the
// donut.
struct Decoration {
    const char* icon;
    Vec2 iconPosition;  // in the panel
    const char* picture;
};
// The order of the rows is the numbering: row 0 is decoration 1. If kDecorationCount grew without
// a new row, the extra entry would hold null pictures.
constexpr Decoration kDecorations[DonutExtraToppingScene::kDecorationCount] = {
    {"donutdoughmakingscene/donuttopping/extratopping/donut_toppings designs_icon_1.png",
     {77.f, 96.33804f},
     "donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_1.png"},
    {"donutdoughmakingscene/donuttopping/extratopping/donut_toppings designs_icon_2.png",
     {203.f, 97.183075f},
     "donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_2.png"},
    {"donutdoughmakingscene/donuttopping/extratopping/donut_toppings designs_icon_3.png",
     {328.f, 98.02817f},
     "donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_3.png"},
    {"donutdoughmakingscene/donuttopping/extratopping/donut_toppings designs_icon_4.png",
     {440.f, 98.02817f},
     "donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_4.png"},
    {"donutdoughmakingscene/donuttopping/extratopping/donut_toppings designs_icon_5.png",
     {537.f, 95.49295f},
     "donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_5.png"},
};

constexpr SceneElement kDonut{.picture = "donutdoughmakingscene/donuttopping/donut_empty.png",
                              .position = {319.f, 304.22537f},
                              .z = 1,
                              .scale = 2.f};
// In the donut's space.
constexpr Vec2 kGlazePosition{69.f, 56.61969f};
constexpr Vec2 kDecorationPosition{69.f, 70.14084f};
// Multiplied by the donut's scale of 2 this gives 1, the scale at which the flying picture ends,
// so the size does not jump when one replaces the other.
constexpr float kDecorationScale = 0.5f;
constexpr SceneElement kPanel{
    .picture = "donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_panel.png",
    .position = {323.f, 806.61975f},
    .z = 1};
constexpr int kIconZ = 1;
constexpr float kFlyingScale = 0.377907f;
constexpr float kFlightSeconds = 0.7f;
constexpr float kJumpHeight = 200.f;
constexpr int kSparkleZ = 2;
constexpr float kSparkleScale = 0.5f;
// Subtracted from the icon's position, as y grows upwards: an icon at y 800 has the hand start at
// 700 and stroke to 650.
constexpr Vec2 kHandBelowIcon{0.f, 100.f};
constexpr Vec2 kHandStroke{0.f, 50.f};
constexpr float kCompletionDelay = 1.f;

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

}  // namespace

const char* DonutExtraToppingScene::glazePicture(int topping) {
    // Numbers outside 1 to 4 count as 1, so the index stays within the four pictures: 3 reads
    // index 2, while 0 or 5 reads index 0.
    if (topping < 1 || topping > 4) topping = 1;
    return kGlazePictures[topping - 1];
}

const char* DonutExtraToppingScene::decorationPicture(int decoration) {
    if (decoration < 1 || decoration > kDecorationCount) decoration = 1;
    return kDecorations[decoration - 1].picture;
}

std::shared_ptr<eng::Scene> DonutExtraToppingScene::scene() {
    return eng::Scene::withLayer<DonutExtraToppingScene>("DonutExtraToppingScene");
}

bool DonutExtraToppingScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    addTable();
    addDonut();
    addPanel();
    addFlyingDecorationAndSparkle();
    frame_.build(frameConfig());
    return true;
}

ActivitySceneFrameConfig DonutExtraToppingScene::frameConfig() const {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("DonutEatingScene");
    // The button stays away until ShowStarsParticle reveals it, a delay after a decoration has
    // landed.
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = 3;
    config.progressBar = Config::ProgressBar::None;
    // The sparkle on the donut plays instead.
    config.hasStarBurst = false;
    // Points at the first decoration.
    const Vec2 a = panel_->convertToWorldSpace(icons_[0]->getPosition()) - kHandBelowIcon;
    config.hand.enabled = true;
    config.hand.motion = Config::HandPointer::Motion::Tap;
    config.hand.from = a;
    config.hand.to = a - kHandStroke;
    config.hand.rotation = 40.f;
    config.hand.z = 3;
    return config;
}

void DonutExtraToppingScene::addTable() {
    auto table = eng::Sprite::create(kTablePicture);
    // Half the table's own height lets a picture placed by its centre stand on the lower edge of
    // the screen.
    table->setPosition(eng::Director::getInstance().getWinSize().width / 2.f,
                       table->getContentSize().height / 2.f);
    addChild(table, kTableZ);
}

DonutExtraToppingScene::DressedDonut DonutExtraToppingScene::addDressedDonut(eng::Node& parent,
                                                                             int topping,
                                                                             int decoration) {
    // Glaze and decoration become children of the donut, so they share its scale and its squash on
    // landing. No field of the scene is set here; the caller keeps the returned sprites.
    DressedDonut dressed;
    dressed.donut = addSceneElement(parent, kDonut);
    dressed.glaze = eng::Sprite::create(glazePicture(topping));
    dressed.glaze->setPosition(kGlazePosition);
    dressed.donut->addChild(dressed.glaze, 1);
    dressed.decoration = eng::Sprite::create(decorationPicture(decoration));
    dressed.decoration->setPosition(kDecorationPosition);
    dressed.decoration->setScale(kDecorationScale);
    dressed.donut->addChild(dressed.decoration, 1);
    return dressed;
}

void DonutExtraToppingScene::addDonut() {
    // Decoration 1 is only a placeholder: it is hidden below, and its texture is replaced before
    // it is first shown. The glaze is chosen here once, so a later change of toppingSelected does
    // not alter this donut.
    const DressedDonut dressed = addDressedDonut(*this, toppingSelected, 1);
    donut_ = dressed.donut;
    glaze_ = dressed.glaze;
    decoration_ = dressed.decoration;
    // Shown when the first chosen decoration lands.
    decoration_->setVisible(false);
}

void DonutExtraToppingScene::addPanel() {
    panel_ = addSceneElement(*this, kPanel);
    for (int i = 0; i < kDecorationCount; ++i) {
        // The tag is the decoration's number, not its index: the icon of row 2 gets tag 3, which
        // decorationPicture turns back into row 2.
        icons_[size_t(i)] = addSceneElement(*panel_, {.picture = kDecorations[i].icon,
                                                      .position = kDecorations[i].iconPosition,
                                                      .z = kIconZ,
                                                      .tag = i + 1});
    }
}

void DonutExtraToppingScene::addFlyingDecorationAndSparkle() {
    flying_ = eng::Sprite::create(kDecorations[0].picture);
    // Position and picture are placeholders too; a tap sets both before the sprite becomes
    // visible.
    flying_->setPosition(0.f, 0.f);
    flying_->setScale(kFlyingScale);
    flying_->setVisible(false);
    addChild(flying_, 1);

    sparkle_ = eng::ParticleSystem::create(kSparkleFile);
    sparkle_->setPosition(kDonut.position);
    sparkle_->setStartSize(15.f);
    sparkle_->setEndSize(45.f);
    sparkle_->setStartSpin(0.f);
    sparkle_->setEndSpin(500.f);
    sparkle_->setBlendAdditive(true);
    sparkle_->setScale(kSparkleScale);
    // Kept from emitting until a landing restarts it with resetSystem.
    sparkle_->stopSystem();
    addChild(sparkle_, kSparkleZ);
}

// --- touches ----------------------------------------------------------------------

void DonutExtraToppingScene::onTouchBegan(const eng::Touch& touch) {
    frame_.touchBegan(touch.getLocation());
    CreateTopping(touch.getLocation());
}

void DonutExtraToppingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
}

void DonutExtraToppingScene::onKeyBack() {
    frame_.keyBack();
}

// --- the steps ----------------------------------------------------------------------

void DonutExtraToppingScene::CreateTopping(Vec2 point) {
    // The icons are children of the panel, so their boxes are in its space and the touch has to be
    // brought there first.
    const Vec2 inPanel = panel_->convertToNodeSpace(point);
    for (const auto& icon : icons_) {
        // A touch that hits no icon leaves the loop without effect: a flight under way and the
        // last choice both stand.
        if (!icon->boundingBox().containsPoint(inPanel)) continue;
        const int tag = icon->getTag();

        // A flight already under way starts over from this icon.
        flying_->stopAllActions();
        flying_->setTexture(decorationPicture(tag));
        flying_->setPosition(panel_->convertToWorldSpace(icon->getPosition()));
        // The last flight may have left the sprite anywhere up to full size, so it is shrunk again
        // before growing.
        flying_->setScale(kFlyingScale);
        flying_->setVisible(true);
        // Both on the layer: the donut's position is where it lands.
        flying_->runAction(act::together(
            act::scaleTo(kFlightSeconds, 1.f),
            act::seq(act::jumpTo(kFlightSeconds, donut_->getPosition(), kJumpHeight, 1),
                     act::callFunc([this] { ShowDonutTopping(); }))));

        // Stored at the tap, not at the landing, which reads it when the 0.7 s jump is over. The
        // choice therefore holds even before the picture arrives.
        decorationSelected = tag;
        audio().playEffect(kPickSound);
        // The first icon hit wins, so one touch starts at most one flight.
        return;
    }
}

void DonutExtraToppingScene::ShowDonutTopping() {
    flying_->setVisible(false);
    // The decoration last tapped: a later tap restarts the flight.
    decoration_->setTexture(decorationPicture(decorationSelected));
    decoration_->setVisible(true);
    // A short squash: the height goes from 2 to 1.9 and back in 0.2 s. The scales are absolute, so
    // repeated landings do not add up, but they must match the scale in kDonut.
    donut_->runAction(act::seq(act::scaleTo(0.1f, 2.f, 1.9f), act::scaleTo(0.1f, 2.f, 2.f)));
    sparkle_->resetSystem();
    frame_.hideHand();
    audio().playEffect(kLandedSound);
    // Once the button shows, further landings only change the decoration. The delay runs on the
    // layer, not on the flying sprite, whose actions are stopped by the next tap; there the button
    // could be lost.
    if (!frame_.nextButton()->isVisible()) {
        runAction(
            act::seq(act::delay(kCompletionDelay), act::callFunc([this] { ShowStarsParticle(); })));
    }
}

void DonutExtraToppingScene::ShowStarsParticle() {
    // Starts no particles itself, as the sparkle was already restarted at the landing; it only
    // plays the sound and lets the player go on.
    frame_.playCompletionSound();
    frame_.revealNextButton();
}
