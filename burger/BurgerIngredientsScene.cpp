/*
 * Runs a collecting game in which tapped shelf items are thrown into a basket until the drawn list
 * is complete. The list decides which taps are right, lays out the icons and is handed to the
 * fridge. A right tap passes through throwIntoBasket and SpawnItem; when the copy lands,
 * ScaleBasket counts it and MinigameCompleted looks for the end. Kinds are tags from 1 to 9, and
 * the per-kind tables are indexed by tag minus one. The shelves stay dead until the intro's OK
 * sets started_.
 */
#include "burger/BurgerIngredientsScene.h"

#include <algorithm>
#include <string>

#include "app/Random.h"
#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "bridge/AdManager.h"
#include "burger/FridgeScene.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

const std::string kFolder = "burgermaker/burgeringredientsscene/";

struct ThrowStyle {
    float heightRange;  // K: the jump is r x K + B high
    float heightBase;   // B
    float startScale;
    float endScale;
};
constexpr ThrowStyle kEggThrow{100.f, 200.f, 0.7f, 0.9f};
constexpr ThrowStyle kTallThrow{150.f, 200.f, 1.f, 1.2f};
constexpr ThrowStyle kSmallThrow{100.f, 150.f, 1.f, 1.2f};

// One ingredient kind: its shelf places, pictures and throw. The shelf and basket pictures differ
// only for the egg, whose box stays behind while a single egg flies.
struct Kind {
    const char* shelfPicture;
    const char* basketPicture;
    std::vector<Vec2> items;
    int z;
    const char* icon;
    ThrowStyle style;
    float jump;  // of a wrong tap: up, down, half up, half down
    // Shifts of the drop point's x by its number 0 to 4.
    float dropShift[5];
};

// The row order gives the tags: tag t reads row t - 1. The egg must stay in the fifth row to match
// kEgg, and moving a row changes what the tags handed to the fridge mean.
const Kind kKinds[BurgerIngredientsScene::kKinds] = {
    {"burger_lettuce_shelf.png",
     "burger_lettuce_shelf.png",
     {{327.f, 576.3377f}, {359.f, 550.98566f}, {287.f, 550.98566f}},
     2,
     "burger_small icon_lettuce.png",
     kSmallThrow,
     60.f,
     {}},
    {"burger_tomato_shelf.png",
     "burger_tomato_shelf.png",
     {{119.f, 569.5773f}, {159.f, 549.29553f}, {80.f, 549.29553f}},
     2,
     "burger_small icon_tomato.png",
     kSmallThrow,
     60.f,
     {}},
    {"burger making_ketchup shelf.png",
     "burger making_ketchup shelf.png",
     {{490.f, 723.3802f}, {562.f, 723.38025f}, {530.f, 719.15485f}},
     0,
     "burger_small icon_ketchup.png",
     kTallThrow,
     60.f,
     {}},
    {"burger_onion_shelf.png",
     "burger_onion_shelf.png",
     {{515.f, 572.11237f}, {568.f, 572.11237f}, {493.f, 553.5209f}, {551.f, 553.5209f}},
     2,
     "burger_small icon_onion.png",
     kSmallThrow,
     60.f,
     {}},
    {"eggs_shelf.png",
     "egg_in basket.png",
     {{320.f, 719.1548f}},
     1,
     "burger_small icon_egg.png",
     kEggThrow,
     60.f,
     {}},
    {"burger making_cheese slice shelf.png",
     "burger making_cheese slice shelf.png",
     {{144.f, 707.32385f}, {85.f, 711.54926f}, {116.f, 694.6476f}},
     0,
     "burger_small icon_cheese.png",
     kTallThrow,
     60.f,
     {}},
    {"burger_pineapple_shelf.png",
     "burger_pineapple_shelf.png",
     {{504.f, 411.549f}, {572.f, 412.39423f}},
     3,
     "burger_small icon_pineapple.png",
     kSmallThrow,
     40.f,
     {10.f, 0.f, 0.f, 10.f, 0.f}},
    {"burger_cucumber_shelf.png",
     "burger_cucumber_shelf.png",
     {{311.f, 392.1124f}, {351.f, 382.81686f}},
     3,
     "burger_small icon_cucumber.png",
     kSmallThrow,
     60.f,
     {-25.f, 0.f, 25.f, -25.f, 25.f}},
    {"burger_potato_shelf.png",
     "burger_potato_shelf.png",
     {{120.f, 400.f}, {86.f, 386.1969f}, {156.f, 386.19696f}},
     3,
     "burger_small icon_potato.png",
     kSmallThrow,
     60.f,
     {-15.f, 0.f, 15.f, -15.f, 15.f}},
};

// The egg box is pressed and released; the rest are tested in this order.
constexpr int kShelfOrder[] = {3, 6, 4, 2, 1, 7, 8, 9};

// Indexed by the number of items already collected. The first three land in a low row at y 135,
// the last two higher at 170.
constexpr Vec2 kDropPoints[BurgerIngredientsScene::kListLength] = {
    {400.f, 135.f}, {320.f, 135.f}, {255.f, 135.f}, {395.f, 170.f}, {248.f, 170.f}};
constexpr float kIconX[BurgerIngredientsScene::kListLength] = {470.f, 370.f, 270.f, 160.f, 60.f};
constexpr float kIconY = 910.f;
// A host that keeps giving the same number must not keep the list from being drawn.
constexpr int kDrawsPerIcon = 50;

constexpr float kTrayX[] = {525.f, 321.f, 115.f};
constexpr float kLowerTrayY = 374.36627f;
constexpr float kUpperTrayY = 536.6198f;
constexpr float kBasketTopY = 195.211304f;
constexpr int kBasketZ = 5;
constexpr int kDimmerZ = 5;
constexpr int kDialogueZ = 7;
constexpr int kStarBurstZ = 11;
// Marks an item that is still jumping. 254 looks like full opacity, but taps are accepted only at
// exactly 255, so the item cannot be tapped again in mid-jump.
constexpr uint8_t kSettling = 254;

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kDropSounds[] = {"cakecreamminigame/braces sticker_dropping sound_1.mp3",
                                       "cakecreamminigame/braces sticker_dropping sound_2.mp3"};

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

float randomZeroToOne() {
    return Utilities::Random::getInstance()->getRandomZerotoOne();
}

// The tag is not checked: it must be 1 to kKinds.
const Kind& kindOf(int tag) {
    return kKinds[tag - 1];
}

std::shared_ptr<eng::Sprite> addPicture(eng::Node& parent, const std::string& name, Vec2 at,
                                        int z) {
    auto sprite = eng::Sprite::create(kFolder + name);
    sprite->setPosition(at);
    parent.addChild(sprite, z);
    return sprite;
}

}  // namespace

std::shared_ptr<eng::Scene> BurgerIngredientsScene::scene() {
    return eng::Scene::withLayer<BurgerIngredientsScene>("BurgerIngredientsScene");
}

std::vector<int> BurgerIngredientsScene::drawShoppingList() {
    std::vector<int> list;
    auto listed = [&list](int tag) {
        return std::find(list.begin(), list.end(), tag) != list.end();
    };
    // Terminates because kListLength is smaller than kKinds, so an unlisted kind is always left to
    // find.
    while (int(list.size()) < kListLength) {
        int tag = 0;
        for (int draw = 0; draw < kDrawsPerIcon; ++draw) {
            // Maps the random number to a tag: 0.5 gives int(49.5) = 49, 49 % 9 = 4, so tag 5. If
            // every draw repeats a listed kind, the search below steps on from the last tag and
            // wraps from 9 to 1.
            tag = int(randomZeroToOne() * 99.f) % kKinds + 1;
            if (!listed(tag)) break;
        }
        // Still a repeat: the next kind not yet listed.
        while (listed(tag)) tag = tag % kKinds + 1;
        list.push_back(tag);
    }
    return list;
}

bool BurgerIngredientsScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kFolder + "bg.jpg");
    addTrays();
    addShelves();
    // The basket must exist before frameConfig, which reads its height for the star burst. The
    // intro comes last because it borrows the dimmer from the built frame.
    addBasket();
    addShoppingList();
    frame_.build(frameConfig());
    arrangeFrame();
    addIntroDialogue();
    return true;
}

ActivitySceneFrameConfig BurgerIngredientsScene::frameConfig() {
    ActivitySceneFrameConfig config;
    config.nextScene = findScene("FridgeScene");
    config.nextChange = SceneChange::immediate();
    config.beforeNext = [] { AdManager::getinstance()->ShowAddatPlacement(kAdPlacement); };
    config.buttonsZ = 2;
    // The same point as the basket's anchor, its bottom centre.
    config.starBurstPosition = {320.f, kBasketTopY - basketBack_->getContentSize().height * 0.5f};
    config.starBurstZ = kStarBurstZ;
    return config;
}

void BurgerIngredientsScene::addTrays() {
    // The z values leave room for goods between back and front: the upper trays use 0 and 3 around
    // items at 2, the lower trays 1 and 4 around items at 3.
    for (float x : kTrayX) {
        addPicture(*this, "burger_tray back.png", {x, kLowerTrayY}, 1);
        addPicture(*this, "burger_tray front.png", {x, kLowerTrayY}, 4);
        addPicture(*this, "burger_tray back.png", {x, kUpperTrayY}, 0);
        addPicture(*this, "burger_tray front.png", {x, kUpperTrayY}, 3);
    }
}

void BurgerIngredientsScene::addShelves() {
    for (int tag = 1; tag <= kKinds; ++tag) {
        const Kind& kind = kindOf(tag);
        std::vector<std::shared_ptr<eng::Sprite>> items;
        for (Vec2 at : kind.items) {
            auto item = addPicture(*this, kind.shelfPicture, at, kind.z);
            // The tag is the kind, so all items of one kind share it, and shelves_ keeps them
            // together in row tag - 1.
            item->setTag(tag);
            items.push_back(item);
        }
        shelves_.push_back(std::move(items));
    }
}

void BurgerIngredientsScene::addBasket() {
    basketBack_ = eng::Sprite::create(kFolder + "burger_shopping basket_back.png");
    basketBack_->setAnchorPoint({0.5f, 0.f});
    // With the anchor at the bottom, this puts the picture's middle at kBasketTopY: a basket 200
    // high would reach from about 95 to 295.
    basketBack_->setPosition(320.f, kBasketTopY - basketBack_->getContentSize().height * 0.5f);
    addChild(basketBack_, kBasketZ);
    const eng::Size basket = basketBack_->getContentSize();
    // The front is a child of the back, at z 5. Thrown copies join the same parent at z 2 or 3, so
    // they show behind the front and inside the basket.
    addPicture(*basketBack_, "burger_shopping basket_front.png",
               {basket.width * 0.5f, basket.height * 0.5f + 1.f}, kBasketZ);
}

void BurgerIngredientsScene::addShoppingList() {
    list_ = drawShoppingList();
    for (size_t i = 0; i < list_.size(); ++i) {
        auto icon = addPicture(*this, std::string("ingredienticons/") + kindOf(list_[i]).icon,
                               {kIconX[i], kIconY}, 1);
        icon->setTag(list_[i]);
        icons_.push_back(icon);
    }
    // The fridge puts away what was bought here.
    FridgeScene::_tagArr = list_;
}

void BurgerIngredientsScene::arrangeFrame() {
    // Lifts the quit panel above the basket and the dimmer, which both have z 5.
    reorderChild(frame_.quitPanel().get(), kDialogueZ);
}

void BurgerIngredientsScene::addIntroDialogue() {
    InstructionDialogueConfig intro;
    intro.picture = "burgermaker/burgeringredientsscene/dlg_burger_collect right items_bg.png";
    intro.z = kDialogueZ;
    // The quit dialogue shares this dimmer.
    intro.dimmer = frame_.dimmer();
    intro.dimmerZ = kDimmerZ;
    intro.onOk = [this] { StartMinigame(); };
    intro_.build(*this, std::move(intro));
}

// --- the steps ----------------------------------------------------------------------

void BurgerIngredientsScene::StartMinigame() {
    started_ = true;
}

bool BurgerIngredientsScene::isCorrectIngredientTapped(int tag) const {
    return std::find(list_.begin(), list_.end(), tag) != list_.end();
}

void BurgerIngredientsScene::ShowGoodAtIngredient(int tag) {
    for (const auto& icon : icons_) {
        // Listed kinds do not repeat, so at most one icon gets the tick. Its swing takes 0.9
        // seconds and ends at 0 degrees, leaving the icon straight.
        if (icon->getTag() != tag) continue;
        const eng::Size size = icon->getContentSize();
        addPicture(*icon, "tick_icon.png", {size.width / 2.f, size.height / 2.f}, 1);
        icon->runAction(act::seq(act::rotateTo(0.2f, 10.f), act::rotateTo(0.1f, 0.f),
                                 act::rotateTo(0.1f, -10.f), act::rotateTo(0.2f, 10.f),
                                 act::rotateTo(0.1f, 0.f), act::rotateTo(0.1f, -10.f),
                                 act::rotateTo(0.1f, 0.f)));
    }
}

void BurgerIngredientsScene::SpawnItem(int tag, Vec2 start, Vec2 target, int z) {
    const Kind& kind = kindOf(tag);
    auto copy = eng::Sprite::create(kFolder + kind.basketPicture);
    copy->setAnchorPoint({0.5f, 0.f});
    copy->setScale(kind.style.startScale);
    // The copy is the basket's child, so both ends of the throw are converted into the basket's
    // space. As a child it also moves along when the basket slides away.
    copy->setPosition(basketBack_->convertToNodeSpace(start));
    basketBack_->addChild(copy, z);
    const float height = randomZeroToOne() * kind.style.heightRange + kind.style.heightBase;
    copy->runAction(act::jumpTo(1.f, basketBack_->convertToNodeSpace(target), height, 1));
    // Runs beside the jump and lasts the same second, so its callback falls at the moment of
    // landing.
    copy->runAction(
        act::seq(act::scaleTo(1.f, kind.style.endScale), act::callFunc([this] { ScaleBasket(); })));
    PlayRandomsound();
}

void BurgerIngredientsScene::PlayRandomsound() {
    // Picks one of the two sounds by parity: 0.5 gives int(39.5) = 39, which is odd, so the
    // second.
    audio().playEffect(kDropSounds[int(randomZeroToOne() * 79.f) % 2]);
}

void BurgerIngredientsScene::ScaleBasket() {
    // Counts the landing before the squash starts, while the check for the end waits until the 0.2
    // seconds of squashing are over.
    ++landed_;
    basketBack_->runAction(act::seq(act::scaleTo(0.1f, 1.f, 0.9f), act::scaleTo(0.1f, 1.f, 1.f),
                                    act::callFunc([this] { MinigameCompleted(); })));
}

// Called after each squash. When two items land close together, both calls can find the counts
// full; a next button already visible keeps the later one from celebrating again.
void BurgerIngredientsScene::MinigameCompleted() {
    // Items thrown in quick succession are all counted before the first
    // lands: the basket is full once the last of them is in.
    if (collected_ >= required_ && landed_ >= required_ && !frame_.nextButton()->isVisible())
        ShowStarsParticle();
}

void BurgerIngredientsScene::ShowStarsParticle() {
    frame_.celebrateCompletion();
}

void BurgerIngredientsScene::leaveWithBasket() {
    frame_.nextButton()->setVisible(false);
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    // The basket's x is its middle, so adding its whole width takes it fully off the right edge:
    // on a screen 640 wide, a basket 300 wide stops with its left side at 790.
    basketBack_->runAction(
        act::seq(act::moveTo(0.5f, {screen.width + basketBack_->getContentSize().width,
                                    basketBack_->getPositionY()}),
                 act::callFunc([this] { GotoFridgeScene(); })));
}

void BurgerIngredientsScene::GotoFridgeScene() {
    // Lets the scene change happen once, even if more than one slide reaches its end.
    if (leaving_) return;
    leaving_ = true;
    // The frame asks for the ad placement just before the fridge replaces us.
    frame_.goToNextScene();
}

// --- tapping the shelves ------------------------------------------------------------

void BurgerIngredientsScene::throwIntoBasket(int tag, Vec2 start) {
    const Kind& kind = kindOf(tag);
    // collected_ is still the count before this item, 0 to 4, because both callers test it against
    // required_ first. A cucumber thrown third lands at x 255 + 25 = 280.
    const Vec2 drop = kDropPoints[collected_];
    const Vec2 target{drop.x + kind.dropShift[collected_], drop.y};
    ++collected_;
    // collected_ is now 1 to 5. The fourth and fifth items get the lower z, so they lie behind the
    // front row.
    SpawnItem(tag, start, target, collected_ <= 3 ? 3 : 2);
    // One item per kind is enough: from here on, another tap on this kind counts as wrong.
    needed_[tag - 1] = false;
}

void BurgerIngredientsScene::jumpWrong(int tag, eng::Sprite& item) {
    const float up = kindOf(tag).jump;
    item.setOpacity(kSettling);
    // The moves add up to zero (with 60: up 60, down 60, up 30, down 30), so the item ends where
    // it began. The closing fade to 255 makes it tappable again.
    item.runAction(act::seq(act::moveBy(0.3f, {0.f, up}), act::moveBy(0.2f, {0.f, -up}),
                            act::moveBy(0.15f, {0.f, up / 2.f}),
                            act::moveBy(0.15f, {0.f, -up / 2.f}), act::fadeTo(0.f, 255)));
}

void BurgerIngredientsScene::tapItem(int tag, eng::Sprite& item) {
    // Wrong means either not on the list or already collected.
    if (!isCorrectIngredientTapped(tag) || !needed_[tag - 1]) {
        jumpWrong(tag, item);
        return;
    }
    audio().playEffect(kPickSound);
    if (collected_ < required_) {
        item.setVisible(false);
        // Starts from the item's lower edge, since the flying copy is anchored at its bottom.
        throwIntoBasket(
            tag, {item.getPositionX(), item.getPositionY() - item.getContentSize().height * 0.5f});
    }
    ShowGoodAtIngredient(tag);
}

void BurgerIngredientsScene::tapShelves(Vec2 p) {
    if (!started_) return;
    for (int tag : kShelfOrder) {
        const auto& items = shelves_[size_t(tag - 1)];
        // Goes backwards so that the item added last is tried first. The break leaves only this
        // kind's loop: where kinds overlap, one touch can still tap an item of another kind.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            eng::Sprite& item = **it;
            if (!item.isVisible() || item.getOpacity() != 255 ||
                !item.boundingBox().containsPoint(p))
                continue;
            tapItem(tag, item);
            break;
        }
    }
}

void BurgerIngredientsScene::pressEggBox(Vec2 p) {
    eng::Sprite& box = *shelves_[kEgg - 1].front();
    // The box shrinks only when an egg is really wanted; a wrong tap gets its jump on release.
    if (!box.boundingBox().containsPoint(p) || !started_ || !isCorrectIngredientTapped(kEgg) ||
        !needed_[kEgg - 1])
        return;
    audio().playEffect(kPickSound);
    box.setScale(0.9f);
}

void BurgerIngredientsScene::releaseEggBox(Vec2 p) {
    eng::Sprite& box = *shelves_[kEgg - 1].front();
    // The egg is absent from kShelfOrder, so its buying and its wrong jump both happen here. The
    // opacity test ignores the box while it is still jumping.
    if (!box.boundingBox().containsPoint(p) || !started_ || box.getOpacity() != 255) return;
    if (!isCorrectIngredientTapped(kEgg) || !needed_[kEgg - 1]) {
        jumpWrong(kEgg, box);
        return;
    }
    // The box stays on the shelf: only its copy goes into the basket.
    box.setScale(1.f);
    if (collected_ < required_) {
        // Starts the egg 50 below the box's own position.
        throwIntoBasket(kEgg, {box.getPositionX(), box.getPositionY() - 50.f});
        ShowGoodAtIngredient(kEgg);
    }
}

// --- touches ----------------------------------------------------------------------

bool BurgerIngredientsScene::isBackHit(Vec2 p) const {
    // While the intro is open, the back button does not react.
    return frame_.isBackHit(p) && intro_.isClosed();
}

void BurgerIngredientsScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (intro_.touchBegan(p)) return;  // OK: the shop opens
    // Back only shrinks here and acts on release, whereas next acts at once on the press. Neither
    // ends the method, so the same touch is still tried on the shelves.
    if (isBackHit(p)) {
        frame_.backButton()->setScale(0.9f);
        audio().playEffect(ActivitySceneFrame::kButtonSound);
    }
    if (frame_.isNextHit(p)) {
        eng::log("nextbtn ......");
        audio().playEffect(ActivitySceneFrame::kButtonSound);
        leaveWithBasket();
    }
    // Yes and no are the frame's: it takes every touch on the open panel.
    tapShelves(p);
    pressEggBox(p);
}

void BurgerIngredientsScene::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (isBackHit(p)) {
        frame_.backButton()->setScale(1.f);
        // Takes the same path as the device's back key.
        frame_.keyBack();
    }
    releaseEggBox(p);
}

void BurgerIngredientsScene::onKeyBack() {
    frame_.keyBack();
}
