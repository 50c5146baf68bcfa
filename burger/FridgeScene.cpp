/*
 * Runs a drag-and-match game that ends when each item on the tray has landed on its own place in
 * the fridge. Integer tags tie the two sides together: tag t reads row t - 1 of kKinds, and an
 * item fits the place with the same tag. pickItem() marks the dragged item by opacity 254,
 * onTouchMoved() carries it and lets PlaceIngredient() snap it home, and lifting the finger sends
 * back whatever is still marked. Landings, not placements, lead to the celebration.
 */
#include "burger/FridgeScene.h"

#include <algorithm>
#include <string>

#include "app/Random.h"
#include "app/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using eng::Vec2;
namespace act = eng::act;

// Static, so the list outlives the scene. init() fills it with kEverything if it is still absent,
// and that list then stays for later visits unless it is replaced.
std::optional<std::vector<int>> FridgeScene::_tagArr;

namespace {

const std::string kFolder = "burgermaker/fridgescene/";

// The places are the layer's children and the items the tray's, hence two positions in two
// different spaces.
struct Kind {
    const char* picture;
    Vec2 place;   // in the fridge (layer space)
    Vec2 onTray;  // in the tray's space
    int trayZ;
};

const Kind kKinds[9] = {
    {"burger_place ingredient minigame_lettuce.png", {321.f, 872.11255f}, {219.f, 89.577545f}, 4},
    {"burger_place ingredient minigame_tomato.png", {466.f, 866.19727f}, {152.f, 104.788666f}, 3},
    {"burger_place ingredient minigame_ketchup.png", {465.f, 555.21124f}, {111.f, 152.11267f}, 2},
    {"burger_place ingredient minigame_onion.png", {172.f, 713.2395f}, {368.f, 97.1832f}, 4},
    {"burger_place ingredient minigame_egg.png", {172.f, 868.7323f}, {223.f, 131.83102f}, 3},
    {"burger_place ingredient minigame_cheese.png", {465.f, 705.63385f}, {72.f, 97.183426f}, 4},
    {"burger_place ingredient minigame_pineapple.png", {175.f, 546.76056f}, {325.f, 152.9578f}, 3},
    {"burger_place ingredient minigame_cucumber.png", {320.f, 698.02814f}, {148.f, 70.98593f}, 4},
    {"burger_place ingredient minigame_potato.png", {320.f, 523.0986f}, {295.f, 75.21115f}, 4},
};
// Without a shopping trip first, all nine kinds come home.
const std::vector<int> kEverything{6, 4, 9, 1, 8, 7, 5, 3, 2};

constexpr Vec2 kTrayAway{-320.f, 258.5915f};
constexpr Vec2 kTrayIn{320.f, 258.5915f};
// Item tags run from 1 to 9, so a place tagged -1 matches none of them and takes no second item.
constexpr int kFilledPlace = -1;
// Lifts the dragged item over the tray's front, which is at 5, and the items still lying at 2 to
// 4.
constexpr int kDraggedZ = 11;
constexpr int kDimmerZ = 5;
constexpr int kDialogueZ = 7;
// Holds the item 60 left of and 60 above the finger, so it stays in view.
constexpr Vec2 kFingerClear{-60.f, 60.f};
constexpr float kHandLift = 50.f;

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kDropSounds[] = {"cakecreamminigame/braces sticker_dropping sound_1.mp3",
                                       "cakecreamminigame/braces sticker_dropping sound_2.mp3"};

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

// Needs _tagArr to be set, which init() sees to before addPlaces().
bool listed(int tag) {
    const auto& list = *FridgeScene::_tagArr;
    return std::find(list.begin(), list.end(), tag) != list.end();
}

}  // namespace

std::shared_ptr<eng::Scene> FridgeScene::scene() {
    return eng::Scene::withLayer<FridgeScene>("FridgeScene");
}

bool FridgeScene::init() {
    if (!eng::Layer::init()) return false;
    if (!_tagArr) _tagArr = kEverything;
    frame_.addBanner(*this);
    frame_.addBackground(kFolder + "bg.jpg");
    addPlaces();
    addTray();
    hand_ = eng::Sprite::create("common/hand.png");
    hand_->setVisible(false);
    addChild(hand_, 3);
    frame_.build(frameConfig());
    arrangeFrame();
    addIntroDialogue();
    return true;
}

ActivitySceneFrameConfig FridgeScene::frameConfig() const {
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    ActivitySceneFrameConfig config;
    config.nextScene = findScene("BurgerDecorationScene");
    config.nextChange = SceneChange::fade(0.5f);
    config.buttonsZ = 2;
    config.starBurstPosition = {screen.width * 0.5f, screen.height * 0.175f};
    config.starBurstZ = 2;
    return config;
}

void FridgeScene::addPlaces() {
    for (int tag = 1; tag <= 9; ++tag) {
        auto place = eng::Sprite::create(kFolder + kKinds[tag - 1].picture);
        place->setPosition(kKinds[tag - 1].place);
        place->setTag(tag);
        // Half transparent means wanted: PlaceIngredient() tests this opacity, so kinds off the
        // list accept nothing.
        if (listed(tag)) place->setOpacity(kTargetOpacity);
        addChild(place, 1);
        places_.push_back(place);
    }
}

void FridgeScene::addTray() {
    trayBack_ = eng::Sprite::create(kFolder + "tray_back.png");
    trayBack_->setPosition(kTrayAway);
    addChild(trayBack_, 1);
    auto front = eng::Sprite::create(kFolder + "tray_front.png");
    const eng::Size tray = trayBack_->getContentSize();
    front->setPosition(tray.width / 2.f, tray.height / 2.f);
    trayBack_->addChild(front, 5);
    // List order sets the hint, as Showhandpointer() points at the first item still to place. Each
    // kind should be listed once, because its place takes one item.
    for (int tag : *_tagArr) {
        if (tag < 1 || tag > 9) continue;
        const Kind& kind = kKinds[tag - 1];
        auto item = eng::Sprite::create(kFolder + kind.picture);
        item->setPosition(kind.onTray);
        item->setTag(tag);
        trayBack_->addChild(item, kind.trayZ);
        itemsToPlace_.push_back(item);
        trayItems_.push_back(item);
    }
}

void FridgeScene::arrangeFrame() {
    // Raises the quit panel above the dimmer's depth of 5; the panel must exist, so this runs
    // after frame_.build().
    reorderChild(frame_.quitPanel().get(), kDialogueZ);
}

void FridgeScene::addIntroDialogue() {
    InstructionDialogueConfig intro;
    intro.picture = "burgermaker/fridgescene/dlg_burger_place right items_bg.png";
    intro.z = kDialogueZ;
    // The quit dialogue shares this dimmer.
    intro.dimmer = frame_.dimmer();
    intro.dimmerZ = kDimmerZ;
    intro.onOk = [this] { okPressed(); };
    intro_.build(*this, std::move(intro));
}

// --- the steps ----------------------------------------------------------------------

void FridgeScene::okPressed() {
    // The hint waits for the slide to end because it works out the item's position from where the
    // tray stands.
    trayBack_->runAction(act::seq(act::delay(0.f), act::callFunc([this] { playtoolsound(); }),
                                  act::moveTo(0.5f, kTrayIn),
                                  act::callFunc([this] { Showhandpointer(); })));
}

// Looks the place up by index, since a filled place loses its tag. The hand glides to the place in
// 1 s, jumps back in no time and repeats.
void FridgeScene::Showhandpointer() {
    if (itemsToPlace_.empty()) return;
    const eng::Sprite& item = *itemsToPlace_.front();
    const Vec2 w = trayBack_->convertToWorldSpace(item.getPosition());
    const Vec2 s = places_[size_t(item.getTag() - 1)]->getPosition();
    hand_->setRotation(-130.f);
    hand_->stopAllActions();
    hand_->setPosition(w);
    hand_->runAction(act::repeatForever(act::seq(act::moveTo(1.f, {s.x, s.y + kHandLift}),
                                                 act::moveTo(0.f, {w.x, w.y + kHandLift}))));
    hand_->setVisible(true);
}

// Walks the list backwards and stops at the first hit, so one touch lifts one item. dragZ_ and
// dragFrom_ hold a single item's old depth and position, which returnDroppedItems() restores.
void FridgeScene::pickItem(Vec2 p) {
    const Vec2 onTray = trayBack_->convertToNodeSpace(p);
    for (auto it = itemsToPlace_.rbegin(); it != itemsToPlace_.rend(); ++it) {
        eng::Sprite& item = **it;
        if (!item.boundingBox().containsPoint(onTray)) continue;
        item.setOpacity(kDraggedOpacity);
        dragZ_ = item.getLocalZOrder();
        trayBack_->reorderChild(&item, kDraggedZ);
        dragFrom_ = item.getPosition();
        hand_->setVisible(false);
        audio().playEffect(kPickSound);
        return;
    }
}

// Runs on each drag move, so an item snaps into place without the finger lifting. The test is the
// item's position, in world space, against the place's box. Full opacity and leaving itemsToPlace_
// end the drag; trayItems_ keeps the sprite owned through its jump. The item stays the tray's
// child, so the jump's target is converted to tray space.
void FridgeScene::PlaceIngredient(eng::Sprite& item) {
    const Vec2 at = trayBack_->convertToWorldSpace(item.getPosition());
    for (const auto& place : places_) {
        if (!place->boundingBox().containsPoint(at) || place->getOpacity() != kTargetOpacity ||
            place->getTag() != item.getTag())
            continue;
        item.setOpacity(255);
        auto it = std::find_if(itemsToPlace_.begin(), itemsToPlace_.end(),
                               [&item](const auto& entry) { return entry.get() == &item; });
        if (it != itemsToPlace_.end()) itemsToPlace_.erase(it);
        place->setTag(kFilledPlace);
        item.runAction(act::seq(
            act::jumpTo(0.5f, trayBack_->convertToNodeSpace(place->getPosition()), 100.f, 1),
            act::callFunc([this] {
                ++landed_;
                Minigamecompleted();
            })));
        PlayRandomsound();
        // The hint has done its job: it stays out of sight from now on.
        hand_->setOpacity(0);
        return;
    }
}

// Called at each landing. With three items placed and two landed, the list is empty but landed_ is
// 2 of 3, so it waits; completed_ then lets the celebration start once.
void FridgeScene::Minigamecompleted() {
    // Placed in quick succession, the last may still be in the air.
    if (!itemsToPlace_.empty() || landed_ < int(trayItems_.size()) || completed_) return;
    completed_ = true;
    ShowStarsParticle();
}

// Finds the item by its drag opacity; one that was placed has left the list and is not pulled
// back. Showing the hand again has no visible effect after the first placement, which set its
// opacity to 0.
void FridgeScene::returnDroppedItems() {
    for (const auto& item : itemsToPlace_) {
        if (item->getOpacity() != kDraggedOpacity) continue;
        item->setOpacity(255);
        item->stopAllActions();
        trayBack_->reorderChild(item.get(), dragZ_);
        item->runAction(act::moveTo(0.5f, dragFrom_));
        playtoolsound();
        hand_->setVisible(true);
    }
}

void FridgeScene::PlayRandomsound() {
    const float r = Utilities::Random::getInstance()->getRandomZerotoOne();
    audio().playEffect(kDropSounds[int(r * 79.f) % 2]);
}

void FridgeScene::playtoolsound() {
    audio().playEffect(ActivitySceneFrame::kDialogueSound);
}

void FridgeScene::ShowStarsParticle() {
    frame_.celebrateCompletion();
}

// --- touches ----------------------------------------------------------------------

bool FridgeScene::isBackHitDuringIntro(Vec2 p) const {
    return !intro_.isClosed() && frame_.isBackHit(p);
}

void FridgeScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (intro_.touchBegan(p)) return;  // OK: the tray comes in
    // The back button waits for the intro to close.
    if (!isBackHitDuringIntro(p)) frame_.touchBegan(p);
    pickItem(p);
}

void FridgeScene::onTouchMoved(const eng::Touch& touch) {
    const Vec2 onTray = trayBack_->convertToNodeSpace(touch.getLocation() + kFingerClear);
    // Placing may take the item off the list: walk a copy.
    const auto items = itemsToPlace_;
    for (const auto& item : items) {
        if (item->getOpacity() != kDraggedOpacity) continue;
        item->setPosition(onTray);
        PlaceIngredient(*item);
    }
}

void FridgeScene::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (!isBackHitDuringIntro(p)) frame_.touchEnded(p);
    returnDroppedItems();
}

void FridgeScene::onKeyBack() {
    frame_.keyBack();
}
