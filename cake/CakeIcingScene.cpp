/*
 * Drags an icing bag over the shared Cake and counts how much icing has been laid. A touch on the
 * bag sets its tag to 1; while that tag stands, a move shifts the bag and, when the tip lies in
 * the invisible paint area, paints the cake and raises the hidden progress fill. Release sets the
 * tag back to 0, sends the bag home and, once the fill is full, ices the whole cake a single time.
 * The cake must be fetched before the frame is built, as the frame's dish model comes from it.
 */
#include "cake/CakeIcingScene.h"

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "cake/Cake.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"

using eng::Vec2;
namespace act = eng::act;

int CakeIcingScene::flavourSelected = 3;

namespace {

constexpr const char* kBackground = "cakebasemakingscene/cakeicingscene/bg.jpg";
constexpr int kCakeZ = 1;
// Placed at (its width, 0.75 x height) when created.
constexpr SceneElement kIcingTool{
    .picture = "cakebasemakingscene/cakeicingscene/cake_icing_tool.png", .z = 1, .scale = 1.1f};
constexpr float kToolParkingHeight = 0.75f;  // of the screen
constexpr Vec2 kTipInTool{17.f, 21.971909f};
constexpr int kTipZ = 1;
// Only its box counts: the bare cake as the model shows it.
constexpr SceneElement kPaintArea{
    .picture = "cakebasemakingscene/cakeicingscene/cake_base_for icing.png",
    .position = {322.f, 324.50702f},
    .z = 1,
    .visible = false,
    .scale = 1.035f};

constexpr const char* kTipPictures[] = {
    "cakebasemakingscene/cakeicingscene/cake_icing_tool_kiwi flavour.png",
    "cakebasemakingscene/cakeicingscene/cake_icing_tool_strawberry flavour.png",
    "cakebasemakingscene/cakeicingscene/cake_icing_tool_grapes flavour.png",
    "cakebasemakingscene/cakeicingscene/cake_icing_tool_watermelon flavour.png",
};

// The bag rides above and left of the finger, so the finger does not hide the icing.
constexpr Vec2 kToolOffset{-60.f, 60.f};
// Counted per move event inside the paint area, not per distance: from an empty fill, 100 / 0.1 is
// about 1000 moves.
constexpr float kPercentPerMove = 0.1f;
constexpr float kFullPercent = 100.f;
constexpr float kParkSeconds = 0.3f;

}  // namespace

std::shared_ptr<eng::Scene> CakeIcingScene::scene() {
    return eng::Scene::withLayer<CakeIcingScene>("CakeIcingScene");
}

const char* CakeIcingScene::tipPictureFor(int flavour) {
    // Flavours count from 1 and the array from 0, so 2 reads index 1, the strawberry, while 0 or 5
    // falls back to index 2 instead of reading outside the array.
    if (flavour < 1 || flavour > int(std::size(kTipPictures))) return kTipPictures[2];
    return kTipPictures[flavour - 1];
}

bool CakeIcingScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    addCake();
    addTool();
    frame_.build(frameConfig());
    return true;
}

ActivitySceneFrameConfig CakeIcingScene::frameConfig() {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("CakeDecorationScene");
    config.nextChange = SceneChange::immediate();
    config.nextButtonMode = Config::NextButtonMode::ShownAfterOneSecond;
    config.buttonsZ = 0;
    // Never shown: its fill counts the icing laid.
    config.progressBar = Config::ProgressBar::Hidden;
    config.hasStarBurst = false;
    config.dishModel = Cake::frameModel(cake_);
    return config;
}

void CakeIcingScene::addCake() {
    cake_ = Cake::getInstance();
    addChild(cake_->sharedFromThis(), kCakeZ);
}

void CakeIcingScene::addTool() {
    icingTool_ = addSceneElement(*this, kIcingTool);
    // The parking place is worked out from the bag's own width, so icingTool_ must be set before
    // this call.
    icingTool_->setPosition(toolParking());
    icingTool_->setTag(0);
    toolTip_ = eng::Sprite::create(tipPictureFor(flavourSelected));
    toolTip_->setPosition(kTipInTool);
    icingTool_->addChild(toolTip_, kTipZ);
    paintArea_ = addSceneElement(*this, kPaintArea);
}

Vec2 CakeIcingScene::toolParking() const {
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    return {icingTool_->getContentSize().width, kToolParkingHeight * screen.height};
}

// --- touches ----------------------------------------------------------------------

void CakeIcingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    frame_.touchBegan(p);
    if (icingTool_->boundingBox().containsPoint(p)) icingTool_->setTag(1);
}

void CakeIcingScene::onTouchMoved(const eng::Touch& touch) {
    if (isToolHeld()) MoveTool(touch);
}

void CakeIcingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    if (isToolHeld()) ReleaseTool();
}

void CakeIcingScene::onKeyBack() {
    frame_.keyBack();
}

// --- the icing tool ---------------------------------------------------------------

bool CakeIcingScene::isToolHeld() const {
    return icingTool_->getTag() == 1;
}

void CakeIcingScene::MoveTool(const eng::Touch& touch) {
    icingTool_->setPosition(touch.getLocation() + kToolOffset);
    // The tip's position is kept in the bag's space; converting it through the bag, after the bag
    // has moved, gives the point to test against the paint area.
    const Vec2 tip = icingTool_->convertToWorldSpace(toolTip_->getPosition());
    // Outside the area the bag still follows the finger, but nothing is painted or counted.
    if (!paintArea_->boundingBox().containsPoint(tip) || !cake_) return;
    cake_->PaintCanvas(touch);
    const auto& fill = frame_.progressFill();
    fill->setPercentage(fill->getPercentage() + kPercentPerMove);
}

void CakeIcingScene::ReleaseTool() {
    icingTool_->setTag(0);
    // Drops an earlier glide that may still be running, so that two moves do not pull on the bag.
    icingTool_->stopAllActions();
    icingTool_->runAction(act::moveTo(kParkSeconds, toolParking()));
    // Tested only on release, so a fill that reaches 100 in mid-drag waits for the finger to lift.
    // Clearing completionPending_ keeps later releases from calling fillCake again.
    if (frame_.progressFill()->getPercentage() >= kFullPercent && completionPending_ && cake_) {
        completionPending_ = false;
        cake_->fillCake();
    }
}
