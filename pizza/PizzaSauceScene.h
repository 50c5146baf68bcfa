#pragma once
// The third pizza scene and the first that shows the pizza: the spoon taken out
// of the tomato sauce pot paints sauce while it is dragged, and the cheese pot
// switches the pizza to dropping cheese pieces where it is tapped. There is no
// goal; the next button is there from the start.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class Pizza;

class PizzaSauceScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    eng::Sprite* cheesePot() const { return cheesePot_.get(); }
    eng::Sprite* saucePot() const { return saucePot_.get(); }
    eng::Sprite* spoonInPot() const { return spoonInPot_.get(); }
    eng::Sprite* heldSpoon() const { return heldSpoon_.get(); }

private:
    ActivitySceneFrameConfig frameConfig();
    void addPizza();
    void addPots();

    void TakeSpoon();
    void ToggleCheeseMode();
    void MoveSpoon(const eng::Touch& touch);
    void ReleaseSpoon();
    bool isSpoonInPotHit(eng::Vec2 p) const;
    bool isSpoonHeld() const;
    // The pot of the tool in use is grey, the other white.
    void tintPots(bool cheeseInUse);

    ActivitySceneFrame frame_;
    Pizza* pizza_ = nullptr;
    std::shared_ptr<eng::Sprite> cheesePot_;
    std::shared_ptr<eng::Sprite> saucePot_;
    std::shared_ptr<eng::Sprite> spoonInPot_;
    std::shared_ptr<eng::Sprite> heldSpoon_;
};
