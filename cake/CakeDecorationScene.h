#pragma once
// One decoration goes on top of the iced cake: a tap on an icon of the strip
// sends a copy flying onto the cake, where it lands with a little bounce and a
// burst of stars; another tap replaces it. Next bakes the decoration into the
// cake picture and leads to the table.

#include <memory>
#include <string>
#include <vector>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

class Cake;

class CakeDecorationScene : public eng::Layer {
public:
    static constexpr int kDecorations = 5;

    static std::shared_ptr<eng::Scene> scene();
    // The decoration's picture and where it sits on the cake (1 to 5).
    static std::string decorationPicture(int decoration);
    static eng::Vec2 landingPoint(int decoration);

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    Cake* cake() const { return cake_; }
    eng::ScrollView* strip() const { return strip_.get(); }
    const std::vector<std::shared_ptr<eng::Sprite>>& icons() const { return icons_; }
    eng::Sprite* flyingDecoration() const { return flyingDecoration_.get(); }
    eng::ParticleSystem* landingBurst() const { return landingBurst_.get(); }
    bool isChoosingEnabled() const { return choosingEnabled_; }

private:
    ActivitySceneFrameConfig frameConfig();
    void addCake();
    void addStrip();
    void addFlyingDecoration();

    // The first icon under p (in the strip's content), while choosing is enabled.
    eng::Sprite* iconAt(eng::Vec2 p) const;
    void CreateTopping(int decoration, eng::Vec2 start, eng::Vec2 landing);
    void ShowCakeTopping();
    void ShowStarsParticle();

    ActivitySceneFrame frame_;
    Cake* cake_ = nullptr;
    std::shared_ptr<eng::Sprite> panel_;
    std::shared_ptr<eng::ScrollView> strip_;
    std::vector<std::shared_ptr<eng::Sprite>> icons_;
    std::shared_ptr<eng::Sprite> flyingDecoration_;
    std::shared_ptr<eng::ParticleSystem> landingBurst_;

    bool choosingEnabled_ = true;
    // The completion is on its way: a second landing within the second must
    // not play the sound again.
    bool completionScheduled_ = false;
    std::string currentPicture_;
    eng::Vec2 stripOffsetAtBegan_;
    eng::Vec2 stripOffsetAtEnded_;
};
