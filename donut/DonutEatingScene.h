#pragma once
// The end of the donut line: the customer of the counter sits behind the donut
// as it was glazed and decorated, and every tap on it takes a bite out of a
// picture of it. Redo makes it whole again, done opens the great job
// dialogue, and thanks goes back to the counter.

#include <memory>

#include "engine/Canvas.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/EatingTable.h"

class DonutEatingScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // Clears a bite-shaped hole at the point (design space) and plays the bite.
    void EatDonut(eng::Vec2 point);

    // --- read access for tests ---------------------------------------------------
    const EatingTable& table() const { return table_; }
    eng::Sprite& donut() const { return *donut_; }
    eng::Sprite& glaze() const { return *glaze_; }
    eng::Sprite& decoration() const { return *decoration_; }
    // The picture the bites are taken out of.
    eng::Canvas& eatenPicture() const { return *eaten_; }

private:
    void addDonut();
    EatingTableConfig tableConfig();
    // A new eaten picture holding the whole donut, in place of any before.
    void copyDonutIntoPicture();

    EatingTable table_;
    std::shared_ptr<eng::Sprite> donut_;
    std::shared_ptr<eng::Sprite> glaze_;
    std::shared_ptr<eng::Sprite> decoration_;
    std::shared_ptr<eng::Canvas> eaten_;
    std::shared_ptr<eng::Sprite> biteMark_;
};
