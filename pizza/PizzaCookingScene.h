#pragma once
// Baking in the microwave (kitchen/Microwave). The pizza lies flattened on a
// tray on the table; the tray is dragged into the oven, the oven runs for 5 s
// while the pizza takes its baked look, then the bell rings: a tap opens the
// door and the tray is dragged back to the table, which completes the scene.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/Microwave.h"

class Pizza;

class PizzaCookingScene : public eng::Layer {
public:
    static constexpr float kBakeSeconds = 5.f;

    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // Run at the ends of the tray's and the oven's action sequences.
    void CloseMicrowavedoor();
    void StartMicrowaveoven();
    void StopMicrowaveoven();
    void showstarsParticle();

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    eng::Sprite* oven() const { return &oven_.oven(); }
    eng::Sprite* closedDoor() const { return &oven_.closedDoor(); }
    eng::Sprite* openDoor() const { return &oven_.openDoor(); }
    eng::Sprite* ovenLight() const { return &oven_.light(); }
    eng::Sprite* tray() const { return &oven_.dish(); }
    eng::ParticleSystem* steam() const { return &oven_.steam(); }
    eng::Vec2 homePoint() const { return oven_.homePoint(); }
    eng::Vec2 ovenPoint() const { return oven_.ovenPoint(); }
    bool isTrayMovable() const { return oven_.isDishMovable(); }
    bool isBaked() const { return oven_.isBaked(); }

private:
    Microwave::Config ovenConfig();
    ActivitySceneFrameConfig frameConfig();
    void addPizza();

    ActivitySceneFrame frame_;
    Microwave oven_;
    Pizza* pizza_ = nullptr;
};
