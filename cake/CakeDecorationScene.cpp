/*
 * Lets the player try decorations on the shared cake and keeps the last one chosen. A release on
 * an icon starts a flight in CreateTopping; its end calls ShowCakeTopping, which swaps the flying
 * sprite for the cake's own topping sprite and opens the strip again. The flying sprite's tag and
 * currentPicture_ carry the choice from one step to the other. The first landing also schedules
 * the completion that reveals the next button, and only leaving through that button draws the
 * topping into the cake's canvas.
 */
#include "cake/CakeDecorationScene.h"

#include <cstdio>

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "cake/Cake.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "cakebasemakingscene/cakeicingscene/bg.jpg";
constexpr int kCakeZ = 1;
constexpr SceneElement kPanel{
    .picture = "donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_panel.png",
    .position = {323.f, 806.61975f},
    .z = 1};
constexpr eng::Size kStripViewSize{585.f, 169.f};
// Wider than the view by 297.5 points, which is the distance the strip can scroll. The fifth icon
// starts at 26 + 4 x 171.5 = 712.
constexpr eng::Size kStripContentSize{882.5f, 124.f};
constexpr Vec2 kStripInPanel{10.f, 0.f};
constexpr int kStripZ = 1;
constexpr const char* kIconFormat =
    "cakebasemakingscene/cakedecoration/grid/cake_decoration_small icon_%d.png";
constexpr float kIconSpacing = 171.5f;
constexpr Vec2 kFirstIcon{26.f, 30.f};
constexpr int kIconZ = 1;
constexpr const char* kDecorationFormat =
    "cakebasemakingscene/cakedecoration/cake_decoration_0%d.png";
constexpr SceneElement kFlyingDecoration{
    .picture = "cakebasemakingscene/cakedecoration/cake_decoration_01.png",
    .z = 1,
    .visible = false};
constexpr Vec2 kLandingPoint{321.f, 360.84515f};
// The fifth decoration is a band along the top of the cake.
constexpr Vec2 kHighLandingPoint{321.f, 434.9297f};
constexpr int kHighDecoration = 5;

constexpr Vec2 kBurstPosition{319.f, 304.22537f};
constexpr int kBurstZ = 2;

// Where on the icon the flight starts, as fractions of its size.
constexpr Vec2 kFlightStartInIcon{0.5f, 0.485f};
constexpr float kFlightStartScale = 0.36387435f;
constexpr float kFlightSeconds = 0.7f;
constexpr float kFlightHeight = 200.f;
constexpr float kBounceSeconds = 0.1f;
constexpr float kBounceScaleY = 1.015f;
constexpr float kCompletionDelay = 1.f;

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kLandingSound = "sounds/task complete task.mp3";

std::string formatted(const char* format, int n) {
    // snprintf cuts off a result longer than 159 characters, so a longer path needs a larger
    // buffer.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

}  // namespace

std::shared_ptr<eng::Scene> CakeDecorationScene::scene() {
    return eng::Scene::withLayer<CakeDecorationScene>("CakeDecorationScene");
}

std::string CakeDecorationScene::decorationPicture(int decoration) {
    return formatted(kDecorationFormat, decoration);
}

// The flight's end and the topping on the cake both take their place from here, so the swap at
// landing shows no jump.
Vec2 CakeDecorationScene::landingPoint(int decoration) {
    return decoration == kHighDecoration ? kHighLandingPoint : kLandingPoint;
}

bool CakeDecorationScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    // Cake, panel and flying decoration share z 1, so the order of these calls decides what covers
    // what: the decoration comes last and flies above the other two.
    addCake();
    addStrip();
    addFlyingDecoration();
    frame_.build(frameConfig());
    return true;
}

ActivitySceneFrameConfig CakeDecorationScene::frameConfig() {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("CakeEatingScene");
    config.nextChange = SceneChange::immediate();
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = 2;
    config.progressBar = Config::ProgressBar::None;
    // The landing burst takes the star burst's place.
    config.hasStarBurst = false;
    config.beforeNext = [] {
        // Without the check, getInstance would build a fresh cake just to bake a topping into it.
        // This is the cake's ShowCakeTopping, not the scene's method of the same name.
        if (Cake::exists()) Cake::getInstance()->ShowCakeTopping();
    };
    // Takes cake_ by reference, so destroying the cake also clears the scene's pointer.
    config.dishModel = Cake::frameModel(cake_);
    return config;
}

void CakeDecorationScene::addCake() {
    cake_ = Cake::getInstance();
    addChild(cake_->sharedFromThis(), kCakeZ);
}

void CakeDecorationScene::addStrip() {
    panel_ = addSceneElement(*this, kPanel);
    strip_ = eng::ScrollView::create(kStripViewSize, kStripContentSize);
    strip_->setPosition(kStripInPanel);
    panel_->addChild(strip_, kStripZ);
    for (int i = 1; i <= kDecorations; ++i) {
        auto icon = eng::Sprite::create(formatted(kIconFormat, i));
        // Placed by their lower-left corners: so the five fill the content
        // with equal margins, and the flight starts from the icon's middle.
        icon->setAnchorPoint({0.f, 0.f});
        icon->setPosition(kFirstIcon.x + float(i - 1) * kIconSpacing, kFirstIcon.y);
        // The tag is the decoration's number, 1 to 5; onTouchEnded reads it to choose the picture
        // and the landing point.
        icon->setTag(i);
        strip_->getContainer()->addChild(icon, kIconZ);
        icons_.push_back(icon);
    }
}

void CakeDecorationScene::addFlyingDecoration() {
    flyingDecoration_ = addSceneElement(*this, kFlyingDecoration);
    landingBurst_ = eng::ParticleSystem::create(ActivitySceneFrame::kStarParticle);
    landingBurst_->setPosition(kBurstPosition);
    landingBurst_->setStartSize(15.f);
    landingBurst_->setEndSize(45.f);
    landingBurst_->setStartSpin(0.f);
    landingBurst_->setEndSpin(500.f);
    landingBurst_->setBlendAdditive(true);
    landingBurst_->setScale(0.5f);
    // Kept silent until the first landing, where resetSystem starts it.
    landingBurst_->stopSystem();
    addChild(landingBurst_, kBurstZ);
}

// --- touches ----------------------------------------------------------------------

eng::Sprite* CakeDecorationScene::iconAt(Vec2 p) const {
    if (!choosingEnabled_) return nullptr;
    // The container moves as the strip scrolls, and the icons' boxes are in its space, so the
    // point is converted there before the test.
    const Vec2 inStrip = strip_->getContainer()->convertToNodeSpace(p);
    for (const auto& icon : icons_)
        if (icon->boundingBox().containsPoint(inStrip)) return icon.get();
    return nullptr;
}

void CakeDecorationScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    frame_.touchBegan(p);
    // Remembered so that the release can tell a tap from a drag of the strip.
    if (iconAt(p)) stripOffsetAtBegan_ = strip_->getContentOffset();
}

void CakeDecorationScene::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    frame_.touchEnded(p);
    eng::Sprite* icon = iconAt(p);
    if (!icon) return;
    stripOffsetAtEnded_ = strip_->getContentOffset();
    const float scrolled = stripOffsetAtBegan_.distance(stripOffsetAtEnded_);
    const eng::Size size = icon->getContentSize();
    // A scroll of a third of the icon's width or more counts as a drag: with an icon 150 wide, 49
    // points still choose it and 50 do not.
    if (scrolled < size.width / 3.f) {
        // Closed until the landing, so no second flight can overwrite the tag and picture that
        // ShowCakeTopping still needs.
        choosingEnabled_ = false;
        const Vec2 origin = icon->convertToWorldSpace({0.f, 0.f});
        // The icon's origin is its lower-left corner. For an icon of 100 by 100 at (200, 700) the
        // flight starts at (250, 748.5).
        const Vec2 start =
            origin + Vec2{kFlightStartInIcon.x * size.width, kFlightStartInIcon.y * size.height};
        CreateTopping(icon->getTag(), start, landingPoint(icon->getTag()));
    }
    eng::AudioEngine::getInstance().playEffect(kPickSound);
}

void CakeDecorationScene::onKeyBack() {
    frame_.keyBack();
}

// --- the steps ----------------------------------------------------------------------

void CakeDecorationScene::CreateTopping(int decoration, Vec2 start, Vec2 landing) {
    currentPicture_ = decorationPicture(decoration);
    flyingDecoration_->setTag(decoration);
    flyingDecoration_->stopAllActions();
    flyingDecoration_->setTexture(currentPicture_);
    flyingDecoration_->setPosition(start);
    flyingDecoration_->setScale(kFlightStartScale);
    flyingDecoration_->setVisible(true);
    // Growth and jump last equally long, so the decoration reaches full size just as it lands; the
    // callback follows the jump.
    flyingDecoration_->runAction(
        act::together(act::scaleTo(kFlightSeconds, 1.f),
                      act::seq(act::jumpTo(kFlightSeconds, landing, kFlightHeight, 1),
                               act::callFunc([this] { ShowCakeTopping(); }))));
}

void CakeDecorationScene::ShowCakeTopping() {
    flyingDecoration_->setVisible(false);
    // Null once the frame's destroy callback has run.
    if (cake_) {
        eng::Sprite* topping = cake_->getToppingSprite();
        topping->setPosition(landingPoint(flyingDecoration_->getTag()));
        topping->setTexture(currentPicture_);
        topping->setVisible(true);
        // Only the height stretches, by 1.5 percent, and returns to 1. The topping is a child of
        // the cake and bounces with it.
        cake_->runAction(act::seq(act::scaleTo(kBounceSeconds, 1.f, kBounceScaleY),
                                  act::scaleTo(kBounceSeconds, 1.f, 1.f)));
    }
    landingBurst_->resetSystem();
    eng::AudioEngine::getInstance().playEffect(kLandingSound);
    // Open again at once, so another decoration can replace this one even before the completion
    // has run.
    choosingEnabled_ = true;
    // Only the first landing gets through: the flag covers the second of waiting and is not reset
    // afterwards.
    if (!frame_.nextButton()->isVisible() && !completionScheduled_) {
        completionScheduled_ = true;
        runAction(
            act::seq(act::delay(kCompletionDelay), act::callFunc([this] { ShowStarsParticle(); })));
    }
}

// Runs one second after the first landing. The burst has already played there, so what remains is
// the sound and the way onward.
void CakeDecorationScene::ShowStarsParticle() {
    frame_.playCompletionSound();
    frame_.revealNextButton();
}
