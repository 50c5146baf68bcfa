#pragma once
// The end of the pizza line: the customer of the counter sits behind the
// finished pizza and takes a bite wherever it is tapped. Redo makes the pizza
// whole again, done opens the great job dialogue, and its thanks button goes
// back to the counter for the next customer. The pizza goes with this scene.

#include <memory>

#include "engine/Layer.h"
#include "engine/Scene.h"
#include "kitchen/EatingTable.h"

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
    const EatingTable& table() const { return table_; }
    const ActivitySceneFrame& frame() const { return table_.frame(); }
    const SeatedCustomer& customer() const { return table_.customer(); }
    Pizza* pizza() const { return pizza_; }
    eng::Sprite& doneButton() const { return table_.doneButton(); }
    eng::Sprite& redoButton() const { return table_.redoButton(); }
    eng::Sprite& greatJobDialogue() const { return table_.greatJobDialogue(); }
    eng::Sprite& thanksButton() const { return table_.thanksButton(); }
    eng::Sprite& tapHint() const { return *table_.tapHint(); }
    eng::Sprite& eatArea() const { return *table_.eatArea(); }
    eng::ParticleSystem& confetti() const { return table_.confetti(); }
    bool isGreatJobOpen() const { return table_.isGreatJobOpen(); }

private:
    EatingTableConfig tableConfig();
    void addTray();
    void addPizza();

    EatingTable table_;
    Pizza* pizza_ = nullptr;
};
