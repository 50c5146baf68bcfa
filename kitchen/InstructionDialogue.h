#pragma once
// The instructions a mini-game opens with: half a second after the scene
// starts the dimmer comes up and a dialogue pops in (scale 0 to 1 in 0.3 s,
// with the dialogue sound); its OK button closes it (scale to 0 in 0.2 s),
// hides the dimmer and starts the game. The dimmer is usually the frame's,
// shared with the quit dialogue.
//
// A mini-game scene owns one as a member:
//
//   frame_.build(frameConfig());
//   InstructionDialogueConfig intro;
//   intro.picture = "cakecreamminigame/dlg_cake_find ingredients_bg.png";
//   intro.dimmer = frame_.dimmer();
//   intro.dimmerZ = 5;                            // where this scene draws it
//   intro.onOk = [this] { StartMinigame(); };
//   intro_.build(*this, std::move(intro));
//
//   void MyGame::onTouchBegan(const eng::Touch& t) {
//       if (intro_.touchBegan(t.getLocation())) return;   // OK pressed: the game runs
//       if (isBackButtonHit(p) && intro_.isClosed()) ...   // the back button waits for it
//   }

#include <functional>
#include <memory>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

struct InstructionDialogueConfig {
    // The dialogue's picture, which carries the scene's instructions.
    const char* picture = nullptr;
    eng::Vec2 position{325.f, 534.08453f};
    int z = 4;
    // The dimmer to bring up behind it; nullptr: the dialogue adds its own.
    std::shared_ptr<eng::Sprite> dimmer{};
    // The dimmer's z; a shared dimmer is moved there unless it is there already.
    int dimmerZ = 3;
    // Runs when OK is pressed, after the dialogue has begun to close.
    std::function<void()> onOk{};
};

class InstructionDialogue {
public:
    using Config = InstructionDialogueConfig;

    static constexpr const char* kOkButtonPicture =
        "fruitsminigame/collect ingredient_ok button.png";
    static constexpr const char* kDimmerPicture = "common/black_bg.png";
    static constexpr const char* kPopUpSound = "sounds/tool_comes in-1.mp3";
    static constexpr const char* kButtonSound = "sounds/btnsound.mp3";
    static constexpr float kDelaySeconds = 0.5f;

    InstructionDialogue() = default;
    InstructionDialogue(const InstructionDialogue&) = delete;
    InstructionDialogue& operator=(const InstructionDialogue&) = delete;

    // Adds the dialogue (closed, at scale 0) with its OK button to `layer`, the
    // scene layer that owns this object, and starts the pop-in. Call once.
    void build(eng::Node& layer, Config config);

    // A touch beginning at `p` (design space). True when it lands on OK, hit
    // in the dialogue's space: the button sound, the dialogue closes, the
    // dimmer hides and onOk runs. OK answers once; before the pop-in starts
    // the closed dialogue takes no hits.
    bool touchBegan(eng::Vec2 p);

    // The dialogue's scale is 0 or less: before it pops in, and once it has
    // gone. The scene's back button waits for this.
    bool isClosed() const;
    bool isOkPressed() const { return okPressed_; }

    const std::shared_ptr<eng::Sprite>& dialogue() const { return dialogue_; }
    const std::shared_ptr<eng::Sprite>& okButton() const { return okButton_; }
    const std::shared_ptr<eng::Sprite>& dimmer() const { return dimmer_; }

private:
    Config config_;
    bool okPressed_ = false;
    std::shared_ptr<eng::Sprite> dialogue_;
    std::shared_ptr<eng::Sprite> okButton_;
    std::shared_ptr<eng::Sprite> dimmer_;
};
