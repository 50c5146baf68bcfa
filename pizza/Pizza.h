#pragma once
// The pizza being made: one process-wide layer that the pizza scenes add to
// themselves while shown and remove before they leave. The picture lives in
// screen-sized canvases: painting sauce erases a cover over a fully sauced
// dough, toppings are baked into a top canvas, bites erase every canvas, and a
// snapshot lets the eating scene start over.

#include <memory>
#include <vector>

#include "app/ActivitySceneFrame.h"
#include "engine/Canvas.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "kitchen/BiteCanvases.h"

class Pizza : public eng::Layer {
public:
    // The model, created on first use ("creating pizza here ***").
    static Pizza* getinstance();
    // Destroys the model if there is one; the next getinstance builds a fresh pizza.
    static void destroyView();
    // True while a model exists (tests and scenes that must not create one).
    static bool exists();
    // The pizza as the activity frame carries it: leaving, the frame takes it
    // out of the scene; quitting, it destroys it and clears `shown`, the
    // scene's handle. Without a handle the pizza is not on show in the scene:
    // quitting destroys it if there is one.
    static ActivitySceneFrameConfig::DishModel frameModel(Pizza*& shown);
    static ActivitySceneFrameConfig::DishModel frameModel();

    Pizza();
    ~Pizza() override;

    // One stroke of sauce for a touch move.
    void PaintCanvas(const eng::Touch& touch);
    void PainCheese(eng::Vec2 point);
    void PaintBellPepper(eng::Vec2 point);
    void PaintMushroom(eng::Vec2 point);
    void PaintOlive(eng::Vec2 point);
    void PaintPeparoni(eng::Vec2 point);
    void RemoveLastPizzaTopping();
    void CreatePizzaTopping();
    void CleanCheeseLayer();
    void ApplyCheeseLayer();
    void CleanPizza();
    void TakePizzaScreenshot();
    void EatPizza(eng::Vec2 point);
    void ResetEatingPizza();

    // Which ingredient a touch on the pizza places.
    bool cheeseMode = false;
    bool bellPepperMode = false;
    bool mushroomMode = false;
    bool oliveMode = false;
    bool pepperoniMode = false;

    // Read access for scenes and tests.
    eng::Sprite* getDoughSprite() const { return doughSprite.get(); }
    eng::Sprite* getPizzaArea() const { return pizzaArea.get(); }
    eng::Sprite* getCookedOverlay() const { return cookedOverlay.get(); }
    eng::Canvas* getSaucedCanvas() const { return saucedCanvas.get(); }
    eng::Canvas* getSauceCoverCanvas() const { return sauceCoverCanvas.get(); }
    eng::Canvas* getToppingCanvas() const { return toppingCanvas.get(); }
    eng::Canvas* getSnapshotCanvas() const { return bites.snapshot(); }
    const std::vector<std::shared_ptr<eng::Sprite>>& getPlacedToppings() const {
        return placedToppings;
    }
    const std::vector<std::shared_ptr<eng::Sprite>>& getCheesePieces() const {
        return cheesePieces;
    }

private:
    bool init() override;
    void build();
    bool isInPizzaArea(eng::Vec2 point) const;
    // Places a topping of `tag` (1 bell pepper .. 4 pepperoni) if `mode` is on.
    void placeTopping(int tag, bool mode, eng::Vec2 point);
    eng::Sprite* stampForTag(int tag) const;
    static void drawInto(eng::Canvas& canvas, eng::Node& node);

    eng::Size screenSize;
    std::shared_ptr<eng::Sprite> pizzaArea;
    std::shared_ptr<eng::Sprite> doughSprite;
    std::shared_ptr<eng::Sprite> coverDoughSprite;
    std::shared_ptr<eng::Canvas> sauceCoverCanvas;
    std::shared_ptr<eng::Sprite> sauceBrush;
    std::shared_ptr<eng::Sprite> sauceSprite;
    std::shared_ptr<eng::Canvas> toppingCanvas;
    std::shared_ptr<eng::Canvas> cutoutMaskCanvas;
    std::shared_ptr<eng::Sprite> bellPepperStamp;
    std::shared_ptr<eng::Sprite> mushroomStamp;
    std::shared_ptr<eng::Sprite> oliveStamp;
    std::shared_ptr<eng::Sprite> pepperoniStamp;
    std::vector<std::shared_ptr<eng::Sprite>> placedToppings;
    std::vector<std::shared_ptr<eng::Sprite>> cheesePieces;
    std::shared_ptr<eng::Canvas> saucedCanvas;
    std::shared_ptr<eng::Sprite> wipeSprite;
    std::shared_ptr<eng::Sprite> cookedOverlay;
    // The three canvases as the customer bites them; the snapshot for redo.
    BiteCanvases bites;
};
