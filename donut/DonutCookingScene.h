#pragma once
// Frying: the raw donut is carried from the tray into the hot oil, where it
// drifts and spins while a marker runs along the cooking gauge. It browns at
// 5 s; tapped while the marker is in the cooked zone it can be carried back to
// the tray. Left alone it burns at 8 s, bursts at 10 s and the scene starts
// over at 12 s.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/FryingGauge.h"

class DonutCookingScene : public eng::Layer {
public:
    // The home of the raw donut on the tray, in the tray's space.
    static constexpr eng::Vec2 kTrayHome{140.f, 110.70424f};

    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void update(float dt) override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    void MoveDonutRandomly();
    eng::Vec2 getRandomPoint() const;
    void DonutCooked();
    void DonutBurnt();
    void DestroyBurntDonut();
    void RestartScene();
    void ShowStarsParticle();

    // --- read access for tests ---------------------------------------------------
    bool canDrop() const { return canDrop_; }
    bool isRawDragEnabled() const { return rawDragEnabled_; }
    bool isTakeOutWindow() const { return takeOutWindow_; }
    bool isOnTray() const { return onTray_; }
    eng::Sprite& oilTank() const { return *oilTank_; }
    eng::Sprite& tray() const { return *tray_; }
    eng::Sprite& rawDonut() const { return *rawDonut_; }
    eng::Sprite& fryingDonut() const { return *fryingDonut_; }
    eng::Sprite& cookedOverlay() const { return *cookedOverlay_; }
    eng::Sprite& burntOverlay() const { return *burntOverlay_; }
    const FryingGauge& gauge() const { return gauge_; }
    eng::Sprite& tapHand() const { return *tapHand_; }
    eng::ParticleSystem& bubbles() const { return *bubbles_; }
    eng::ParticleSystem& burst() const { return *burst_; }
    // The drop point in world space.
    eng::Vec2 dropPoint() const;
    const ActivitySceneFrame& frame() const { return frame_; }

private:
    void addOilTank();
    void addTray();
    void addGauge();
    void addTapHand();
    ActivitySceneFrameConfig frameConfig() const;

    eng::Vec2 inTray(eng::Vec2 world) const;
    void pickRawDonut(eng::Vec2 p);
    void carryRawDonut(eng::Vec2 p);
    void dropShort();
    void dropIntoOil();
    void startFrying();
    void takeOut(eng::Vec2 p);
    void pickCookedDonut(eng::Vec2 p);
    void carryCookedDonut(eng::Vec2 p);

    ActivitySceneFrame frame_;
    FryingGauge gauge_;
    std::shared_ptr<eng::Sprite> oilTank_;
    std::shared_ptr<eng::ParticleSystem> bubbles_;
    std::shared_ptr<eng::Sprite> tray_;
    std::shared_ptr<eng::Sprite> rawDonut_;
    std::shared_ptr<eng::Sprite> fryingDonut_;
    std::shared_ptr<eng::Sprite> cookedOverlay_;
    std::shared_ptr<eng::Sprite> burntOverlay_;
    std::shared_ptr<eng::ParticleSystem> burst_;
    std::shared_ptr<eng::Sprite> tapHand_;

    bool canDrop_ = true;
    bool rawDragEnabled_ = true;
    // The gauge marker stood in the cooked zone at the last touch.
    bool takeOutWindow_ = false;
    bool onTray_ = false;
};
