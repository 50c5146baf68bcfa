/*
 * Keeps one shared pizza and builds its picture from layered canvases. A canvas with the fully
 * sauced dough lies under a cover of background and plain dough, and painting sauce rubs that
 * cover away. Cheese and toppings start as loose sprites; toppings are later stamped into a top
 * canvas, while cheese fades out as the cooked look fades in and is drawn there too. CleanPizza
 * then cuts away what lies outside the dough, and bites work on the canvases, with a snapshot to
 * restore them. The snapshot has to follow the baking and cutting steps it should preserve.
 */
#include "pizza/Pizza.h"

#include "app/Random.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using namespace eng;

namespace {

constexpr const char* kDoughPicture =
    "doughmakingscene/pizzadoughrolling/pizza dough_rolling ping_big.png";
constexpr const char* kBackgroundPicture = "doughmakingscene/pizzadoughrolling/bg.jpg";
constexpr const char* kSaucePicture = "doughmakingscene/pizzasauce/pizza_tomato sauce.png";
constexpr const char* kCheesePicture = "doughmakingscene/pizzasauce/cheese_piece.png";
constexpr const char* kBrushPicture = "common/brush2_16x16.png";
constexpr const char* kBitePicture = "pizzacookingscene/bite_cake mark.png";
constexpr float kBiteScale = 2.5f;
constexpr const char* kCookedPicture = "pizzacookingscene/pizza dough_cooked overlay.png";
constexpr const char* kPlaceSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kBiteSound = "sounds/birthday_cake bite.mp3";
constexpr const char* kButtonSound = "sounds/btnsound.mp3";

constexpr Vec2 kDoughPosition{323.6144f, 479.06815f};
constexpr Size kPizzaAreaSize{390.f, 425.f};
constexpr Vec2 kSauceInDough{257.f, 263.6619f};
// The brush paints up and to the left of the finger, under the spoon's bowl.
constexpr Vec2 kBrushOffset{-110.f, 110.f};

struct ToppingKind {
    int tag;
    const char* picture;
    float scale;
};

// The tag must equal the index plus 1, since placeTopping looks up kToppings[tag - 1]. These tags
// are not the catching game's kinds: bell pepper is 1 here and 3 there.
constexpr ToppingKind kToppings[] = {
    {1, "fruitsminigame/fruits/ingredient_bell pepper.png", 0.7f},
    {2, "fruitsminigame/fruits/ingredient_mushroom.png", 0.5f},
    {3, "fruitsminigame/fruits/ingredient_olive.png", 0.5f},
    {4, "fruitsminigame/fruits/ingredient_pepperoni.png", 0.6f},
};

// Returns a reference to the one owning pointer, so callers can fill or reset it. As a local
// static it is created on first use.
std::shared_ptr<Pizza>& instanceSlot() {
    static std::shared_ptr<Pizza> instance;
    return instance;
}

constexpr const char* kDestroyingLog = "*** destroying pizza instance ****";

float randomZeroToOne() {
    return Utilities::Random::getInstance()->getRandomZerotoOne();
}

std::shared_ptr<Canvas> screenCanvas(Size screen) {
    return Canvas::create(int(screen.width), int(screen.height));
}

}  // namespace

Pizza* Pizza::getinstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        eng::log("creating pizza here ***");
        // The slot is filled before init runs, so a getinstance call made during the building
        // would find this object rather than start another.
        slot = std::make_shared<Pizza>();
        slot->init();
    }
    // The caller gets a plain pointer without ownership; it must not be used after destroyView.
    return slot.get();
}

void Pizza::destroyView() {
    auto& slot = instanceSlot();
    if (!slot) return;
    // A caller that forgot to detach the layer would keep it alive through
    // its scene; detach here so the model really goes.
    slot->removeFromParent();
    slot.reset();
}

bool Pizza::exists() {
    return instanceSlot() != nullptr;
}

ActivitySceneFrameConfig::DishModel Pizza::frameModel(Pizza*& shown) {
    // Both callbacks hold a reference to the caller's own pointer variable, not a copy of its
    // value, so they see later changes and can clear it. That variable must outlive the returned
    // model.
    return {.detach =
                [&shown] {
                    if (shown) shown->removeFromParent();
                },
            .destroy =
                [&shown] {
                    destroyView();
                    shown = nullptr;
                },
            .destroyingLog = kDestroyingLog};
}

ActivitySceneFrameConfig::DishModel Pizza::frameModel() {
    return {.exists = [] { return exists(); },
            .destroy = [] { destroyView(); },
            .destroyingLog = kDestroyingLog};
}

Pizza::Pizza() = default;
Pizza::~Pizza() = default;

bool Pizza::init() {
    if (!Layer::init()) return false;
    build();
    return true;
}

void Pizza::drawInto(Canvas& canvas, Node& node) {
    canvas.begin();
    canvas.drawNode(node);
    canvas.end();
}

// Builds every canvas once. Sprites are drawn into a canvas at this point, so moving or hiding
// them afterwards does not change the drawn picture.
void Pizza::build() {
    screenSize = Director::getInstance().getWinSize();
    const Vec2 centre{screenSize.width / 2, screenSize.height / 2};

    doughSprite = Sprite::create(kDoughPicture);
    doughSprite->setPosition(kDoughPosition);
    addChild(doughSprite, 1);
    const Size dough = doughSprite->getContentSize();
    pizzaArea = Sprite::createEmpty();
    pizzaArea->setTextureRect(Rect(0, 0, kPizzaAreaSize.width, kPizzaAreaSize.height));
    pizzaArea->setPosition(dough.width / 2, dough.height / 2 + 5);
    // Never shown: it only marks the rectangle where ingredients may be placed, and isInPizzaArea
    // reads its box.
    pizzaArea->setVisible(false);
    doughSprite->addChild(pizzaArea, 3);
    sauceSprite = Sprite::create(kSaucePicture);
    sauceSprite->setPosition(kSauceInDough);
    doughSprite->addChild(sauceSprite, 1);

    saucedCanvas = screenCanvas(screenSize);
    saucedCanvas->setPosition(centre);
    addChild(saucedCanvas, 1);
    drawInto(*saucedCanvas, *doughSprite);
    saucedCanvas->setVisible(true);
    // Hidden only after it has been drawn with its sauce child into saucedCanvas. It stays in the
    // tree because isInPizzaArea still uses its coordinate space.
    doughSprite->setVisible(false);

    auto background = Sprite::create(kBackgroundPicture);
    background->setPosition(centre);
    coverDoughSprite = Sprite::create(kDoughPicture);
    coverDoughSprite->setPosition(kDoughPosition);
    sauceCoverCanvas = screenCanvas(screenSize);
    sauceCoverCanvas->setPosition(centre);
    addChild(sauceCoverCanvas, 1);
    sauceCoverCanvas->setVisible(true);
    sauceCoverCanvas->begin();
    // The background goes in first and the plain dough over it, so this canvas hides the sauced
    // one completely until the brush makes holes in it.
    sauceCoverCanvas->drawNode(*background);
    sauceCoverCanvas->drawNode(*coverDoughSprite);
    sauceCoverCanvas->end();

    sauceBrush = Sprite::create(kBrushPicture);
    sauceBrush->setScale(3);
    // The brush removes pixels of the cover instead of adding colour; the sauce that appears was
    // in saucedCanvas all along.
    sauceBrush->setBlendFunc(BlendFunc::ERASER);

    toppingCanvas = screenCanvas(screenSize);
    toppingCanvas->setPosition(centre);
    addChild(toppingCanvas, 2);

    wipeSprite = Sprite::create(kBackgroundPicture);
    wipeSprite->setPosition(centre);
    auto holeDough = Sprite::create(kDoughPicture);
    holeDough->setPosition(kDoughPosition);
    holeDough->setBlendFunc(BlendFunc::ERASER);
    cutoutMaskCanvas = screenCanvas(screenSize);
    cutoutMaskCanvas->setPosition(centre);
    cutoutMaskCanvas->begin();
    cutoutMaskCanvas->drawNode(*wipeSprite);
    // Erases the shape of the dough from the background picture, leaving a mask that is solid
    // around the pizza and empty over it.
    cutoutMaskCanvas->drawNode(*holeDough);
    cutoutMaskCanvas->end();
    // Drawing the mask now erases wherever it is solid, so CleanPizza removes the surroundings and
    // leaves the pizza.
    cutoutMaskCanvas->getSprite().setBlendFunc(BlendFunc::ERASER);

    // The order must follow kToppings, since the loop pairs them by index; swapping two entries
    // would bake the wrong picture for a tag.
    std::shared_ptr<Sprite>* stamps[] = {&bellPepperStamp, &mushroomStamp, &oliveStamp,
                                         &pepperoniStamp};
    for (size_t i = 0; i < std::size(kToppings); ++i) {
        *stamps[i] = Sprite::create(kToppings[i].picture);
        (*stamps[i])->setScale(kToppings[i].scale);
    }

    cookedOverlay = Sprite::create(kCookedPicture);
    cookedOverlay->setPosition(kDoughPosition);
    cookedOverlay->setOpacity(0);
    addChild(cookedOverlay, 2);

    bites.setUp(kBitePicture, kBiteScale, screenSize);
    // Cover, sauce and toppings are all registered, so that a bite goes through the whole pizza
    // and not just its top layer.
    for (const auto& canvas : {saucedCanvas, sauceCoverCanvas, toppingCanvas}) bites.add(canvas);

    AudioEngine::getInstance().preloadEffect(kButtonSound);
}

void Pizza::PaintCanvas(const Touch& touch) {
    // Both ends of the stroke get the same offset, so a finger at (300, 400) rubs at (190, 510),
    // and joining the previous point to the current one leaves no gaps in a fast move.
    sauceCoverCanvas->drawStroke(*sauceBrush, touch.getLocation() + kBrushOffset,
                                 touch.getPreviousLocation() + kBrushOffset);
}

bool Pizza::isInPizzaArea(Vec2 point) const {
    // The box of pizzaArea is in the dough's space, so the point is converted there first. The
    // test is a 390 by 425 rectangle, not a circle, and works although both sprites are hidden.
    return pizzaArea->boundingBox().containsPoint(doughSprite->convertToNodeSpace(point));
}

void Pizza::PainCheese(Vec2 point) {
    if (!cheeseMode || !isInPizzaArea(point)) return;
    auto piece = Sprite::create(kCheesePicture);
    piece->setPosition(point);
    piece->setRotation(randomZeroToOne() * 359.f);
    addChild(piece, 1);
    cheesePieces.push_back(piece);
    AudioEngine::getInstance().playEffect(kPlaceSound);
}

void Pizza::placeTopping(int tag, bool mode, Vec2 point) {
    if (!mode || !isInPizzaArea(point)) return;
    // tag must be 1 to 4; the Paint methods pass fixed values. Tag 3, for example, reads
    // kToppings[2], the olive at scale 0.5.
    const ToppingKind& kind = kToppings[tag - 1];
    auto topping = Sprite::create(kind.picture);
    topping->setPosition(point);
    addChild(topping, 1);
    topping->setTag(kind.tag);
    topping->setRotation(randomZeroToOne() * 359.f);
    topping->setScale(kind.scale);
    // Kept in the order of placing, which is what lets RemoveLastPizzaTopping undo the newest one
    // first.
    placedToppings.push_back(topping);
    AudioEngine::getInstance().playEffect(kPlaceSound);
}

void Pizza::PaintBellPepper(Vec2 point) {
    placeTopping(1, bellPepperMode, point);
}
void Pizza::PaintMushroom(Vec2 point) {
    placeTopping(2, mushroomMode, point);
}
void Pizza::PaintOlive(Vec2 point) {
    placeTopping(3, oliveMode, point);
}
void Pizza::PaintPeparoni(Vec2 point) {
    placeTopping(4, pepperoniMode, point);
}

void Pizza::RemoveLastPizzaTopping() {
    if (placedToppings.empty()) {
        eng::log("no topping on the pizza to remove.....");
        return;
    }
    // The copy keeps the sprite alive after pop_back, so it can still be passed to removeChild.
    auto last = placedToppings.back();
    placedToppings.pop_back();
    removeChild(last.get());
}

Sprite* Pizza::stampForTag(int tag) const {
    switch (tag) {
        case 1:
            return bellPepperStamp.get();
        case 2:
            return mushroomStamp.get();
        case 3:
            return oliveStamp.get();
        case 4:
            return pepperoniStamp.get();
        default:
            return nullptr;
    }
}

// Bakes the loose toppings into the top canvas. One stamp per kind is reused: it already has the
// topping's scale from build and takes its position and rotation from each sprite.
void Pizza::CreatePizzaTopping() {
    toppingCanvas->begin();
    for (const auto& topping : placedToppings) {
        if (Sprite* stamp = stampForTag(topping->getTag())) {
            stamp->setPosition(topping->getPosition());
            stamp->setRotation(topping->getRotation());
            toppingCanvas->drawNode(*stamp);
        }
        // From here the canvas shows the topping. A sprite left visible would stay whole when a
        // bite erases the canvas beneath it.
        topping->setVisible(false);
    }
    toppingCanvas->end();
}

// Starts the 4 s bake: after 3 s of waiting, the cheese fades out and the cooked overlay fades in
// over the same last second. ApplyCheeseLayer runs only when that is done, so the overlay is drawn
// at full strength.
void Pizza::CleanCheeseLayer() {
    for (const auto& piece : cheesePieces)
        piece->runAction(act::seq(act::delay(3), act::fadeOut(1)));
    // The cooked look comes in once, cheese or not: a pizza baked without
    // cheese is baked all the same.
    cookedOverlay->runAction(
        act::seq(act::delay(3), act::fadeIn(1), act::callFunc([this] { ApplyCheeseLayer(); })));
}

void Pizza::ApplyCheeseLayer() {
    // Drawn first and hidden second, so the cooked look passes to the canvas, where bites and the
    // cutout can reach it.
    drawInto(*toppingCanvas, *cookedOverlay);
    cookedOverlay->setVisible(false);
}

void Pizza::CleanPizza() {
    // saucedCanvas is left out because only the dough was drawn into it, so it has no background
    // to cut away.
    drawInto(*sauceCoverCanvas, *cutoutMaskCanvas);
    drawInto(*toppingCanvas, *cutoutMaskCanvas);
}

void Pizza::TakePizzaScreenshot() {
    // ResetEatingPizza brings back what is captured here, so this has to come before the first
    // bite.
    bites.takeSnapshot();
}

void Pizza::EatPizza(Vec2 point) {
    // The touch point is converted to the pizza layer's own space, where the canvases sit.
    bites.bite(convertToNodeSpace(point));
    AudioEngine::getInstance().playEffect(kBiteSound);
}

// Each canvas is wiped and given the whole snapshot.
void Pizza::ResetEatingPizza() {
    bites.restore(BiteCanvases::Restore::Cleared);
}
