#pragma once
// The end of the burger line: the customer of the counter sits behind the
// finished burger and bites it wherever it is tapped. Redo makes it whole
// again, done opens the great job dialogue, thanks goes back to the counter.
// The burger goes with this scene, however it is left.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "app/SeatedCustomer.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class Burger;

class BurgerEatingScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;
    void onExit() override;

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    const SeatedCustomer& customer() const { return customer_; }
    Burger* burger() const { return burger_; }
    eng::Sprite& redoButton() const { return *redoButton_; }
    eng::Sprite& doneButton() const { return *doneButton_; }
    eng::Sprite& greatJobDialogue() const { return *greatJobDialogue_; }
    eng::Sprite& thanksButton() const { return *thanksButton_; }
    eng::ParticleSystem& confetti() const { return *confetti_; }
    bool isGreatJobOpen() const;

private:
    ActivitySceneFrameConfig frameConfig();
    void addTableAndBurger();
    void addButtonsAndDialogue();
    void removeFrameButtons();
    void detachBurger();

    bool isInPanel(const eng::Sprite& button, eng::Vec2 p) const;
    bool isThanksHit(eng::Vec2 p) const;
    bool isDoneHit(eng::Vec2 p) const;
    void RedoBurger();
    void ShowGreatJobDialogue();
    void ThanksPressed();

    ActivitySceneFrame frame_;
    SeatedCustomer customer_;
    Burger* burger_ = nullptr;
    std::shared_ptr<eng::Sprite> redoButton_;
    std::shared_ptr<eng::Sprite> doneButton_;
    std::shared_ptr<eng::Sprite> greatJobDialogue_;
    std::shared_ptr<eng::Sprite> thanksButton_;
    std::shared_ptr<eng::ParticleSystem> confetti_;
    bool leaving_ = false;
};
