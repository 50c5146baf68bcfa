#pragma once
// The end of the cake line: the customer of the counter sits behind the
// finished cake and takes a bite wherever the table is tapped. Redo makes the
// cake whole again, done opens the great job dialogue, and thanks goes back to
// the counter. The cake goes with this scene, however it is left.

#include <memory>

#include "engine/Layer.h"
#include "engine/Scene.h"
#include "kitchen/EatingTable.h"

class Cake;

class CakeEatingScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;
    void onExit() override;

    // --- read access for tests ---------------------------------------------------
    const EatingTable& table() const { return table_; }
    Cake* cake() const { return cake_; }

private:
    EatingTableConfig tableConfig();
    void addCake();

    EatingTable table_;
    Cake* cake_ = nullptr;
};
