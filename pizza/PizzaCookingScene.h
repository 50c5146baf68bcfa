#pragma once
// Baking in the microwave. The pizza lies flattened on a tray on the table; the
// tray is dragged into the oven (the door opens when it is picked up and closes
// once it is inside), the oven runs for 5 s, shaking and blinking while the bar
// fills and the pizza takes its baked look, then the bell rings: a tap opens
// the door and the tray is dragged back to the table, which completes the scene.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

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
    // Quitting through the dialogue takes the pizza with it.
    void onExit() override;

    // Run at the ends of the tray's and the oven's action sequences.
    void CloseMicrowavedoor();
    void StartMicrowaveoven();
    void StopMicrowaveoven();
    void showstarsParticle();

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    eng::Sprite* oven() const { return oven_.get(); }
    eng::Sprite* closedDoor() const { return closedDoor_.get(); }
    eng::Sprite* openDoor() const { return openDoor_.get(); }
    eng::Sprite* ovenLight() const { return ovenLight_.get(); }
    eng::Sprite* tray() const { return tray_.get(); }
    eng::ParticleSystem* steam() const { return steam_.get(); }
    eng::Vec2 homePoint() const { return homePoint_; }
    eng::Vec2 ovenPoint() const { return ovenPoint_; }
    bool isTrayMovable() const { return trayMovable_; }
    bool isBaked() const { return baked_; }

private:
    ActivitySceneFrameConfig frameConfig();
    void addOven();
    void addTray();
    void addSteam();
    void detachPizza();

    void OpenMicrowavedoor();
    void PickUpTray();
    void CarryTray(eng::Vec2 p);
    void DropTray();
    void PutTrayInOven();
    void SettleTray();
    void ReturnTrayToTable();
    void restartSteam();

    ActivitySceneFrame frame_;
    Pizza* pizza_ = nullptr;
    std::shared_ptr<eng::Sprite> oven_;
    std::shared_ptr<eng::Sprite> closedDoor_;
    std::shared_ptr<eng::Sprite> openDoor_;
    std::shared_ptr<eng::Sprite> ovenLight_;
    std::shared_ptr<eng::Sprite> tray_;
    std::shared_ptr<eng::ParticleSystem> steam_;

    eng::Vec2 homePoint_;
    eng::Vec2 ovenPoint_{320.f, 629.5773f};
    bool trayMovable_ = true;
    bool baked_ = false;
};
