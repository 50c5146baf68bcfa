#pragma once
// The stage for topping the burger: the table, the burger model's layer (which
// holds the whole topping picker) and the quit dialogue. Every touch goes on
// to the burger; its own next button carries it to the eating scene.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

class Burger;

class BurgerDecorationScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    const ActivitySceneFrame& frame() const { return frame_; }
    Burger* burger() const { return burger_.lock().get(); }

private:
    ActivitySceneFrameConfig frameConfig();
    void detachBurger();

    ActivitySceneFrame frame_;
    // Not ours to keep alive: the model is the process's, and may be gone.
    std::weak_ptr<Burger> burger_;
};
