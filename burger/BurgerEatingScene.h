#pragma once
// The end of the burger line: the customer of the counter sits behind the
// finished burger and bites it wherever it is tapped. Redo makes it whole
// again, done opens the great job dialogue, thanks goes back to the counter.
// The burger goes with this scene, however it is left.

#include <memory>

#include "engine/Layer.h"
#include "engine/Scene.h"
#include "kitchen/EatingTable.h"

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
    const EatingTable& table() const { return table_; }
    const ActivitySceneFrame& frame() const { return table_.frame(); }
    const SeatedCustomer& customer() const { return table_.customer(); }
    Burger* burger() const { return burger_.lock().get(); }
    eng::Sprite& redoButton() const { return table_.redoButton(); }
    eng::Sprite& doneButton() const { return table_.doneButton(); }
    eng::Sprite& greatJobDialogue() const { return table_.greatJobDialogue(); }
    eng::Sprite& thanksButton() const { return table_.thanksButton(); }
    eng::ParticleSystem& confetti() const { return table_.confetti(); }
    bool isGreatJobOpen() const { return table_.isGreatJobOpen(); }

private:
    EatingTableConfig tableConfig();

    EatingTable table_;
    // Not ours to keep alive: the model is the process's, and may be gone.
    std::weak_ptr<Burger> burger_;
};
