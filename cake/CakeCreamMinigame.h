#pragma once
// The fruit picking game between baking and cream making: fruits of four
// kinds glide across the screen in three rows, a speech bubble asks for one
// kind, and a tap on a fruit of that kind drops it into the basket. Ten right
// picks fill the bar and end the game.

#include <memory>
#include <vector>

#include "app/ActivitySceneFrame.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/InstructionDialogue.h"

class CakeCreamMinigame : public eng::Layer {
public:
    enum Row { Bottom = 1, Middle = 2, Top = 3 };

    static constexpr int kFruitKinds = 4;
    // The action tag of a fruit's glide, a speed action.
    static constexpr int kGlideActionTag = 11;
    static constexpr const char* kSpawnSchedule = "SpawnFruit";
    static constexpr const char* kQuestionSchedule = "AnimateQuestionmark";

    static std::shared_ptr<eng::Scene> scene();
    // int(r x 99) mod 4 + 1: the kind of a new fruit.
    static int fruitKindFor(float r);
    // int(r x 79) mod 4 + 1: the kind asked for.
    static int askedKindFor(float r);
    // The height of the hop into the basket from a fruit at height y.
    static float jumpHeightFrom(float y);
    // The burst colour of a kind (1 to 4); nullptr for any other.
    static const eng::Color4F* burstColourFor(int kind);

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // --- read access for tests ---------------------------------------------------
    struct Fruit {
        std::shared_ptr<eng::Sprite> sprite;
        Row row;
    };
    const ActivitySceneFrame& frame() const { return frame_; }
    const std::vector<Fruit>& fruits() const { return fruits_; }
    eng::Sprite* askedFruitIcon() const { return askedFruitIcon_.get(); }
    eng::Sprite* questionMark() const { return questionMark_.get(); }
    eng::Sprite* speechBubble() const { return speechBubble_.get(); }
    const InstructionDialogue& intro() const { return intro_; }
    eng::Sprite* basketFront() const { return basketFront_.get(); }
    eng::Sprite* basketBack() const { return basketBack_.get(); }
    eng::ParticleSystem* basketBurst() const { return basketBurst_.get(); }
    bool isRunning() const { return running_; }

    // The steps, public so tests can drive them one by one.
    void SpawnFruit();
    void CreateFruit(eng::Vec2 start, eng::Vec2 end, Row row);
    void AnimateQuestionmark();
    void Showfruiticon();
    void PickFruit(eng::Vec2 point);

private:
    ActivitySceneFrameConfig frameConfig();
    void addBasket();
    void addQuestion();
    void addInstructionDialogue();
    void addBasketBurst();
    void arrangeFrame();

    void DestroyFruit(eng::Node* fruit);
    void SpawnJumpFruit(int kind, eng::Vec2 point);
    void BasketScale(eng::Node* fruit);
    void createGood(eng::Vec2 point);
    void createWrong(eng::Vec2 point);
    void showMark(const char* picture, eng::Vec2 point);
    void GotoCakeiceScene();
    void PopupSound();

    void StartGame();
    void PauseGame();
    void NoButtonReleased();
    void setFruitsPaused(bool paused);
    bool isBackButtonHit(eng::Vec2 p) const;
    bool isNextButtonHit(eng::Vec2 p) const;
    float progress() const;

    ActivitySceneFrame frame_;
    std::shared_ptr<eng::Sprite> basketBack_;
    std::shared_ptr<eng::Sprite> basketFront_;
    std::shared_ptr<eng::Sprite> speechBubble_;
    std::shared_ptr<eng::Sprite> questionMark_;
    std::shared_ptr<eng::Sprite> askedFruitIcon_;
    InstructionDialogue intro_;
    std::shared_ptr<eng::ParticleSystem> basketBurst_;
    std::vector<Fruit> fruits_;

    bool running_ = false;
    bool firstQuestion_ = true;
};
