#pragma once
// The cake being made: one process-wide layer that the icing, decoration and
// eating scenes add to themselves while shown and remove before they leave.
// The picture lives in two screen-sized canvases: the flavour's icing below,
// the bare cake above it. Icing erases the bare cake so the icing shows
// through; the topping is baked into the icing canvas; bites erase both; a
// snapshot lets the eating scene start over.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Canvas.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "kitchen/BiteCanvases.h"

class Cake : public eng::Layer {
public:
    // The model, created on first use with the icing of
    // CakeIcingScene::flavourSelected (read only here).
    static Cake* getInstance();
    // Destroys the model if there is one; the next getInstance builds a fresh cake.
    static void destroyView();
    // True while a model exists (tests and scenes that must not create one).
    static bool exists();
    // The cake as the activity frame carries it: leaving, the frame takes it
    // out of the scene, let go of mid-bounce; quitting, it destroys it and
    // clears `shown`, the scene's handle.
    static ActivitySceneFrameConfig::DishModel frameModel(Cake*& shown);

    // The icing picture of a flavour (1 kiwi, 2 strawberry, 3 grapes, 4 watermelon);
    // any other value gives the grapes, the flavour a new game starts with.
    static const char* icingPictureFor(int flavour);

    Cake();
    ~Cake() override;

    // Icing along the touch's last movement, 95 points left of the finger.
    void PaintCanvas(const eng::Touch& touch);
    // Reveals the whole icing at once.
    void fillCake();
    // Bakes the topping sprite, as the decoration scene left it, into the icing.
    void ShowCakeTopping();
    // One bite at a design-space point.
    void EatPizza(eng::Vec2 point);
    // Keeps the cake as it is now, for resetCake.
    void takeScreenshot();
    // Restores the cake as it was at takeScreenshot.
    void resetCake();

    // Read access for scenes and tests.
    eng::Canvas* getIcingCanvas() const { return icingCanvas.get(); }
    eng::Canvas* getBaseCanvas() const { return baseCanvas.get(); }
    eng::Canvas* getSnapshotCanvas() const { return bites.snapshot(); }
    eng::Sprite* getToppingSprite() const { return toppingSprite.get(); }
    eng::Sprite* getBaseSprite() const { return baseSprite.get(); }
    int getFlavour() const { return flavour; }

private:
    bool init() override;
    void CreateCake();
    static void drawInto(eng::Canvas& canvas, eng::Node& node);

    int flavour = 3;
    eng::Size screenSize;
    std::shared_ptr<eng::Canvas> icingCanvas;
    std::shared_ptr<eng::Canvas> baseCanvas;
    std::shared_ptr<eng::Sprite> baseSprite;
    std::shared_ptr<eng::Sprite> icingBrush;
    // The bite stamp and the snapshot canvas, through both canvases.
    BiteCanvases bites;
    std::shared_ptr<eng::Sprite> toppingSprite;
};
