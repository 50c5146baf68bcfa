#pragma once
// The cream for the icing: a fruit bowl dragged onto the bowl of milk tips
// its pieces in, where they settle under physics; then the hand mixer is
// brought into the bowl and moved left and right until the milk has turned
// into cream of the fruit's colour and the pieces have faded away. The fruit
// chosen is the cake's icing flavour.

#include <memory>
#include <vector>

#include "app/ActivitySceneFrame.h"
#include "app/PhysicsSprites.h"
#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class CakeiceMakingScene : public eng::Layer {
public:
    static constexpr int kFruits = 4;
    static constexpr int kPieces = 9;

    static std::shared_ptr<eng::Scene> scene();
    // The whirring of the hand mixer: frames `format` with 1 to n, from the
    // sprite-frame cache, forever when asked; nullptr when none is loaded.
    static eng::ActionPtr PlayAnimation(int n, const char* format, float delay,
                                        bool restoreFirstFrame, bool forever);

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;
    // The physics step.
    void update(float dt) override;

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    const PhysicsSprites& physics() const { return physics_; }
    const std::vector<std::shared_ptr<eng::Sprite>>& bowls() const { return bowls_; }
    eng::Sprite* milk() const { return milk_.get(); }
    eng::Sprite* cream() const { return cream_.get(); }
    eng::Sprite* handMixer() const { return handMixer_.get(); }
    eng::Sprite* mixerInBowl() const { return mixerInBowl_.get(); }
    eng::ParticleSystem* colourSpray() const { return colourSpray_.get(); }
    eng::ParticleSystem* whiteSpray() const { return whiteSpray_.get(); }
    int chosenFruit() const { return chosenFruit_; }
    bool isMixing() const { return mixing_; }

private:
    ActivitySceneFrameConfig frameConfig();
    void addBowls();
    void addMilkBowl();
    void addMixers();

    void runMixerAnimation(eng::Sprite& mixer);
    void Scalebowl();
    void ChangeBowlzorder(eng::Node* bowl);
    void SpawnFruit();
    void ShowHandMixer();
    void BowlMixerMovecompleted();
    void showstarsParticle();

    void pickBowl(eng::Vec2 p);
    void dragBowls(eng::Vec2 p);
    void releaseBowls();
    void TipBowl(eng::Sprite& bowl);
    void pickHandMixer(eng::Vec2 p);
    void moveHandMixer(eng::Vec2 p);
    void releaseHandMixer();
    void holdMixerInBowl(eng::Vec2 p);
    void StirCream(eng::Vec2 p);
    void releaseMixerInBowl();
    void CreamCompleted();
    void tintSprays();

    ActivitySceneFrame frame_;
    PhysicsSprites physics_;
    std::vector<std::shared_ptr<eng::Sprite>> bowls_;
    std::shared_ptr<eng::Sprite> milk_;
    std::shared_ptr<eng::Sprite> cream_;
    std::shared_ptr<eng::Sprite> handMixer_;
    std::shared_ptr<eng::Sprite> mixerInBowl_;
    std::shared_ptr<eng::ParticleSystem> colourSpray_;
    std::shared_ptr<eng::ParticleSystem> whiteSpray_;

    int chosenFruit_ = 0;
    bool bowlsEnabled_ = true;
    bool hintPaused_ = false;
    int hintIndex_ = 0;
    eng::Vec2 pickedBowlStart_{};
    int spawnCount_ = 0;
    bool mixerPlaceable_ = true;
    bool mixing_ = false;
    float colourAlpha_ = 0.f;
    float whiteAlpha_ = 0.75f;
};
