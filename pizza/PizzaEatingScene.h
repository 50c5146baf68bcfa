#pragma once
// The end of the pizza line: the customer of the counter sits behind the
// finished pizza and takes a bite wherever it is tapped. Redo makes the pizza
// whole again, done opens the great job dialogue, and its thanks button goes
// back to the counter for the next customer. The pizza goes with this scene.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "app/SeatedCustomer.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class Pizza;

class PizzaEatingScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;
    // However the scene is left, the pizza is eaten up: the next one starts fresh.
    void onExit() override;

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    const SeatedCustomer& customer() const { return customer_; }
    Pizza* pizza() const { return pizza_; }
    eng::Sprite& doneButton() const { return *doneButton_; }
    eng::Sprite& redoButton() const { return *redoButton_; }
    eng::Sprite& greatJobDialogue() const { return *greatJobDialogue_; }
    eng::Sprite& thanksButton() const { return *thanksButton_; }
    eng::Sprite& tapHint() const { return *tapHint_; }
    eng::Sprite& eatArea() const { return *eatArea_; }
    eng::ParticleSystem& confetti() const { return *confetti_; }
    bool isGreatJobOpen() const;

private:
    ActivitySceneFrameConfig frameConfig();
    void addTable();
    void addPizza();
    void addButtonsAndDialogue();
    void addHintConfettiAndEatArea();
    void removeFrameButtons();
    void detachPizza();

    bool isThanksHit(eng::Vec2 p) const;
    void RedoPizza();
    void EatPizzaAt(eng::Vec2 p);
    void ShowGreatJobDialogue();
    void ThanksPressed();

    ActivitySceneFrame frame_;
    SeatedCustomer customer_;
    Pizza* pizza_ = nullptr;
    std::shared_ptr<eng::Sprite> doneButton_;
    std::shared_ptr<eng::Sprite> redoButton_;
    std::shared_ptr<eng::Sprite> greatJobDialogue_;
    std::shared_ptr<eng::Sprite> thanksButton_;
    std::shared_ptr<eng::Sprite> tapHint_;
    std::shared_ptr<eng::Sprite> eatArea_;
    std::shared_ptr<eng::ParticleSystem> confetti_;

    // Thanks was released: the counter is on its way.
    bool isLeaving_ = false;
};
