#pragma once
// The glazed donut lies large on the table under a panel of five decorations.
// A tapped decoration jumps onto the donut and replaces the one before; the
// first one to land completes the scene.
//
// The scene also keeps the donut's look for the scenes around it: the glaze
// the machine made and the decoration chosen here.

#include <array>
#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class DonutExtraToppingScene : public eng::Layer {
public:
    static constexpr int kDecorationCount = 5;

    // The glaze: 1 kiwi, 2 strawberry, 3 grapes, 4 watermelon. Written when
    // the glazing machine is switched on.
    static int toppingSelected;
    // The decoration 1 to 5, written on every decoration tapped here.
    static int decorationSelected;

    // The glazed donut's picture for a glaze; any value but 2 to 4 gives kiwi.
    static const char* glazePicture(int topping);
    // The decoration's picture for 1 to 5; any other value gives the first.
    static const char* decorationPicture(int decoration);

    // The donut as it lies large on the table, here and at the eating table,
    // wearing a glaze and a decoration; added to `parent`.
    struct DressedDonut {
        std::shared_ptr<eng::Sprite> donut, glaze, decoration;
    };
    static DressedDonut addDressedDonut(eng::Node& parent, int topping, int decoration);

    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    void CreateTopping(eng::Vec2 point);
    void ShowDonutTopping();
    void ShowStarsParticle();

    // --- read access for tests ---------------------------------------------------
    eng::Sprite& donut() const { return *donut_; }
    eng::Sprite& glaze() const { return *glaze_; }
    eng::Sprite& decorationOnDonut() const { return *decoration_; }
    eng::Sprite& panel() const { return *panel_; }
    // Icons by index 0..4 (tag - 1).
    eng::Sprite& icon(int index) const { return *icons_[size_t(index)]; }
    eng::Sprite& flyingDecoration() const { return *flying_; }
    eng::ParticleSystem& sparkle() const { return *sparkle_; }
    const ActivitySceneFrame& frame() const { return frame_; }

private:
    void addTable();
    void addDonut();
    void addPanel();
    void addFlyingDecorationAndSparkle();
    ActivitySceneFrameConfig frameConfig() const;

    ActivitySceneFrame frame_;
    std::shared_ptr<eng::Sprite> donut_;
    std::shared_ptr<eng::Sprite> glaze_;
    std::shared_ptr<eng::Sprite> decoration_;
    std::shared_ptr<eng::Sprite> panel_;
    std::array<std::shared_ptr<eng::Sprite>, kDecorationCount> icons_{};
    std::shared_ptr<eng::Sprite> flying_;
    std::shared_ptr<eng::ParticleSystem> sparkle_;
};
