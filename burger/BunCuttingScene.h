#pragma once
// The first burger scene: the knife is carried onto the bun, then saws it open
// with up-and-down strokes while crumbs fly; the top half lifts when the knife
// is through.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class BunCuttingScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void update(float dt) override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    void showbunknife();
    void playtoolsound();
    void ShowStarsParticle();

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    eng::Sprite& bunTop() const { return *bunTop_; }
    eng::Sprite& cuttingKnife() const { return *cuttingKnife_; }
    eng::Sprite& toolKnife() const { return *toolKnife_; }
    eng::ParticleSystem& crumbs() const { return *crumbs_; }
    bool isKnifePlaced() const { return knifePlaced_; }
    bool isCuttingOpen() const { return cuttingOpen_; }
    float strokeLength() const { return strokeLength_; }

private:
    ActivitySceneFrameConfig frameConfig() const;
    void addBunAndKnives();
    void addCrumbs();

    void pickKnives(eng::Vec2 p);
    void saw(float deltaY);
    void cutThrough();
    void carryToolKnife(eng::Vec2 p);
    void releaseToolKnife();

    ActivitySceneFrame frame_;
    std::shared_ptr<eng::Sprite> bunTop_;
    std::shared_ptr<eng::Sprite> cuttingKnife_;
    std::shared_ptr<eng::Sprite> toolKnife_;
    std::shared_ptr<eng::ParticleSystem> crumbs_;

    bool toolKnifeDraggable_ = true;
    bool knifePlaced_ = false;
    bool cuttingOpen_ = true;
    // |delta y| of the last counted stroke event; 0 after every release.
    float strokeLength_ = 0.f;
};
