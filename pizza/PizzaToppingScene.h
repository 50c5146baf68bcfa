#pragma once
// The toppings: four pots across the top choose pepperoni, mushroom, bell
// pepper or olives; each tap on the pizza then places one piece of the chosen
// topping, and the redo button takes back the piece placed last. There is no
// goal; moving on bakes the placed pieces into the pizza's picture.

#include <array>
#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class Pizza;

class PizzaToppingScene : public eng::Layer {
public:
    // The pots in the order they are added and checked.
    enum class Pot { Olives, Mushroom, Pepperoni, BellPepper };
    static constexpr size_t kPotCount = 4;

    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    eng::Sprite* pot(Pot which) const { return pots_[size_t(which)].get(); }
    eng::Sprite* redoButton() const { return redoButton_.get(); }

private:
    ActivitySceneFrameConfig frameConfig();
    void addPizza();
    void addPots();
    void addRedoButton();

    void RedoLastTopping();
    // Switches the pot's topping on or off, every other topping off.
    void ChooseTopping(size_t pot);
    void PlaceTopping(eng::Vec2 p);

    ActivitySceneFrame frame_;
    Pizza* pizza_ = nullptr;
    std::array<std::shared_ptr<eng::Sprite>, kPotCount> pots_;
    std::shared_ptr<eng::Sprite> redoButton_;
};
