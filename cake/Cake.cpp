/*
 * Builds the one cake layer on demand and changes its look by drawing into two stacked canvases.
 * getInstance, destroyView and exists share one static slot, so a cake and all that was drawn on
 * it carry over from scene to scene until destroyView empties the slot. Painting and filling erase
 * the upper canvas, baking the topping adds to the lower one, and bites go through BiteCanvases,
 * which is given both. takeScreenshot has to come before resetCake, which restores what it kept.
 */
#include "cake/Cake.h"

#include <vector>

#include "cake/CakeIcingScene.h"
#include "engine/Director.h"
#include "engine/Log.h"

using namespace eng;

namespace {

constexpr const char* kBasePicture = "cakebasemakingscene/cakeicingscene/cake_base_for icing.png";
constexpr Vec2 kBasePosition{322.f, 324.50702f};
constexpr float kBaseScale = 1.035f;
// Slightly larger than the bare cake, so that filling leaves no rim.
constexpr float kFillScale = 1.1f;
constexpr Vec2 kIcingPosition{322.f, 323.662f};
constexpr const char* kBrushPicture = "common/brush2_16x16.png";
constexpr float kBrushScale = 3.f;
constexpr const char* kBitePicture = "pizzacookingscene/bite_cake mark.png";
constexpr float kBiteScale = 1.5f;
constexpr const char* kToppingPicture = "cakebasemakingscene/cakedecoration/cake_decoration_01.png";
constexpr Vec2 kToppingPosition{321.f, 360.84515f};
constexpr int kCanvasZ = 1;
constexpr const char* kDestroyingLog = "*** destroying cake instance ****";
// The icing comes out of the tool's tip, left of the finger.
constexpr float kTipOffsetX = -95.f;

constexpr const char* kIcingPictures[] = {
    "cakebasemakingscene/cakeicingscene/cake_icing_on cake_kiwi.png",
    "cakebasemakingscene/cakeicingscene/cake_icing_on cake_strawberry.png",
    "cakebasemakingscene/cakeicingscene/cake_icing_on cake_grapes.png",
    "cakebasemakingscene/cakeicingscene/cake_icing_on cake_watermelon.png",
};

std::shared_ptr<Cake>& instanceSlot() {
    static std::shared_ptr<Cake> instance;
    return instance;
}

// Centred on the screen, so a node drawn at its scene position appears at that same spot when the
// canvas is shown.
std::shared_ptr<Canvas> screenCanvas(Size screen) {
    auto canvas = Canvas::create(int(screen.width), int(screen.height));
    canvas->setPosition(screen.width / 2.f, screen.height / 2.f);
    return canvas;
}

// CreateCake uses this twice, for the picture drawn into baseCanvas and for the sprite that later
// erases it, so the two share one position.
std::shared_ptr<Sprite> bareCake() {
    auto sprite = Sprite::create(kBasePicture);
    sprite->setPosition(kBasePosition);
    sprite->setScale(kBaseScale);
    return sprite;
}

}  // namespace

Cake* Cake::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_shared<Cake>();
        slot->init();
    }
    return slot.get();
}

void Cake::destroyView() {
    auto& slot = instanceSlot();
    if (!slot) return;
    // A scene that forgot to detach the layer would keep it alive; the model
    // must really go so the next cake starts bare.
    slot->removeFromParent();
    slot.reset();
}

bool Cake::exists() {
    return instanceSlot() != nullptr;
}

// Both callbacks hold the scene's handle by reference, so that variable has to outlive them.
// detach leaves it set and the cake alive in its slot; destroy clears it, after which detach
// returns early.
ActivitySceneFrameConfig::DishModel Cake::frameModel(Cake*& shown) {
    return {.detach =
                [&shown] {
                    if (!shown) return;
                    // Let go mid-bounce, the cake would stay stretched at the table.
                    shown->stopAllActions();
                    shown->setScale(1.f);
                    shown->removeFromParent();
                },
            .destroy =
                [&shown] {
                    destroyView();
                    shown = nullptr;
                },
            .destroyingLog = kDestroyingLog};
}

const char* Cake::icingPictureFor(int flavour) {
    // Flavours count from 1 and the array from 0: 4 gives index 3, while 0 or 5 is logged and gets
    // index 2.
    if (flavour < 1 || flavour > int(std::size(kIcingPictures))) {
        eng::log("Cake: no icing for flavour %d; grapes instead", flavour);
        return kIcingPictures[2];
    }
    return kIcingPictures[flavour - 1];
}

Cake::Cake() = default;
Cake::~Cake() = default;

bool Cake::init() {
    if (!Layer::init()) return false;
    CreateCake();
    return true;
}

void Cake::drawInto(Canvas& canvas, Node& node) {
    canvas.begin();
    canvas.drawNode(node);
    canvas.end();
}

void Cake::CreateCake() {
    screenSize = Director::getInstance().getWinSize();
    flavour = CakeIcingScene::flavourSelected;

    icingCanvas = screenCanvas(screenSize);
    addChild(icingCanvas, kCanvasZ);
    auto icing = Sprite::create(icingPictureFor(flavour));
    icing->setPosition(kIcingPosition);
    drawInto(*icingCanvas, *icing);

    // Added second at the same z, so the bare cake covers the icing until it is erased.
    baseCanvas = screenCanvas(screenSize);
    addChild(baseCanvas, kCanvasZ);
    drawInto(*baseCanvas, *bareCake());

    // Not added as a child here: it serves fillCake as the shape of the eraser.
    baseSprite = bareCake();

    icingBrush = Sprite::create(kBrushPicture);
    icingBrush->setScale(kBrushScale);
    icingBrush->setBlendFunc(BlendFunc::ERASER);

    bites.setUp(kBitePicture, kBiteScale, screenSize);
    bites.add(icingCanvas);
    bites.add(baseCanvas);

    toppingSprite = Sprite::create(kToppingPicture);
    toppingSprite->setPosition(kToppingPosition);
    toppingSprite->setVisible(false);
    addChild(toppingSprite, kCanvasZ);
}

void Cake::PaintCanvas(const Touch& touch) {
    // Both ends shift alike, so the stroke keeps the finger's length and direction: a move from x
    // 300 to 310 erases between 205 and 215.
    const Vec2 offset{kTipOffsetX, 0.f};
    baseCanvas->drawStroke(*icingBrush, touch.getLocation() + offset,
                           touch.getPreviousLocation() + offset);
}

void Cake::fillCake() {
    baseSprite->setBlendFunc(BlendFunc::ERASER);
    baseSprite->setScale(kFillScale);
    drawInto(*baseCanvas, *baseSprite);
}

void Cake::ShowCakeTopping() {
    // Visible only for the drawing, since a hidden node draws nothing. Once it is hidden again,
    // the baked copy, which bites can erase, is the one on show.
    toppingSprite->setVisible(true);
    drawInto(*icingCanvas, *toppingSprite);
    toppingSprite->setVisible(false);
}

void Cake::EatPizza(Vec2 point) {
    bites.bite(convertToNodeSpace(point));
}

void Cake::takeScreenshot() {
    // Each canvas is kept as well: redo puts them back exactly, where the
    // composed picture drawn over both would count the soft outline twice.
    bites.takeSnapshot(true);
}

void Cake::resetCake() {
    bites.restore(BiteCanvases::Restore::AsTaken);
}
