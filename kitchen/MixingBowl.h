#pragma once
// The mixing bowl the dough and batter scenes share: ingredients picked from a
// shelf in a fixed order and poured into the bowl (or cracked into it, for an
// egg), then a stirrer (a spoon, or a whirring hand mixer) that mixes only
// while it is moved briskly inside the bowl.
//
// The mixing animations (the ingredients fading into the result, the bowl's
// contents turning) are started once and held by pausing every running action
// of the scene; brisk stirring resumes the targets paused at the start, any
// other move pauses them again. The stirrer and the quit dialogue are let go
// from those pauses, so that they never stay frozen half way.
//
// A scene layer owns one bowl as a member, keeps its element tables as data
// and calls the bowl's steps from its handlers in its own order:
//
//   constexpr MixingBowl::Ingredient kIngredients[] = {{.icon = ..., .tool = ...}, ...};
//   bool MyScene::init() {
//       frame_.addBanner(*this);
//       frame_.addBackground("doughmakingscene/bg.jpg");
//       MixingBowl::Config bowl{.bowl = kBowl, ..., .ingredients = kIngredients,
//                               .stirrer = {.picture = "...spoon.png", ...}};
//       bowl.poured = [this](int i) { ...the ingredient's own callback (a switch)... };
//       bowl.completed = [this] { frame_.celebrateCompletion(); };
//       bowl_.build(*this, frame_, std::move(bowl));
//       frame_.build(frameConfig());
//   }
//   void MyScene::onTouchBegan(const eng::Touch& t) {
//       bowl_.pickIngredient(t.getLocation());
//       bowl_.crackEgg(t.getLocation());        // with an egg on the shelf
//       bowl_.pickStirrer(t.getLocation());
//       frame_.touchBegan(t.getLocation());
//   }
//   void MyScene::onTouchMoved(const eng::Touch& t) {
//       bowl_.carryTools(t.getLocation());
//       bowl_.stir(t);
//   }
//   void MyScene::onTouchEnded(const eng::Touch& t) {
//       frame_.touchEnded(t.getLocation());
//       bowl_.dropTools();
//       bowl_.releaseStirrer();
//   }
//   void MyScene::WaterjugMoveCompleted() {
//       bowl_.finishPour(kWater);
//       bowl_.openStep(2);
//   }
//   void MyScene::SugarBagMoveCompleted() {      // the last one
//       bowl_.finishPour(kSugar);
//       bowl_.enableTools();                     // for the stirrer
//       runAction(act::seq(act::delay(1.f), act::callFunc([this] { StartMixingDough(); })));
//   }
//   void MyScene::StartMixingDough() { bowl_.startMixing(); }
//
// A hand mixer is a stirrer with a sprite frame, whirr frames, a spray,
// needsToolsEnabled false and completesAfterLeaving true (frameAnimation builds
// the same whirr for a scene that plays it itself). A pour that lands
// somewhere else than the bowl (flour into a sieve) is set up with
// redirectPour; the layers stay reachable through layer(i) for such a step.
//
// The sprites are children of the scene layer (or of the bowl) and live as
// long as it does; the bowl keeps shared handles to them and plain pointers to
// the layer and the frame that own it.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/ActivitySceneFrame.h"
#include "app/SceneElement.h"
#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

class MixingBowl {
public:
    // Settings that override a particle description.
    struct StreamLook {
        float scale = 1.f;
        std::optional<float> scaleY{};         // after `scale`; -1 mirrors the stream vertically
        std::optional<float> duration{};       // seconds; -1 until stopped
        std::optional<eng::Color4F> colour{};  // start and end alike
        const char* texture = nullptr;
        std::optional<float> angle{};  // degrees
        std::optional<eng::Vec2> positionVariance{};
        bool gravityMode = false;
        std::optional<float> startSize{};
        std::optional<float> endSize{};
    };

    // A particle stream, created stopped, as a child of its tool.
    struct Stream {
        const char* description = nullptr;
        eng::Vec2 position{};  // in the tool
        int z = 1;
        StreamLook look{};
    };

    // One layer of what the bowl holds, in the contents container's space.
    struct BowlLayer {
        const char* picture = nullptr;
        std::optional<eng::Vec2> position{};  // none: the container's centre
        int z = 0;
        float scale = 1.f;
        // Hidden layers (a yolk) are shown when their ingredient arrives; the
        // others start at opacity 0 and fade in.
        bool hidden = false;
    };

    // One shelf icon and the tool it brings. The icon's tag is its index + 1,
    // the step at which it can be picked.
    struct Ingredient {
        enum class Kind {
            Pour,  // carried tilted to its target, then pours
            Egg,   // carried onto the egg ghost, then tapped to crack (see Egg)
        };
        const char* icon = nullptr;
        // The big tool, hidden over its icon (the whole egg for an egg).
        const char* tool = nullptr;
        eng::Vec2 shelfPosition{};
        Kind kind = Kind::Pour;
        float tilt = 45.f;        // degrees at the shelf; upright at the target
        eng::Vec2 carryOffset{};  // from the finger, so that it does not hide the tool
        int heldZ = 1;            // z while picked up
        Stream stream{};
        eng::Vec2 pourPosition{};
        // Moved through in turn from the pour position, each in pourStepSeconds.
        std::span<const eng::Vec2> pourMotion{};
        float pourStepSeconds = 1.5f;
        // The stream shows only on every other step of the motion (a shaker).
        bool streamBlinks = false;
        const char* pourSound = nullptr;
        // The bowl layer that fades in (and grows to full size) while it pours; -1 none.
        int bowlLayer = -1;
    };

    // The egg's parts besides the whole egg (the ingredient's tool).
    struct Egg {
        SceneElement ghost{};
        SceneElement fallingYolk{};
        SceneElement broken{};
        int yolkLayer = -1;  // the bowl layer the yolk shows as
        float pickedScale = 0.75f;
        float yolkFallSeconds = 1.f;
        eng::Vec2 yolkFall{0.f, -110.f};
        float shellWaitSeconds = 1.3f;
        float shellOutSeconds = 0.5f;
        const char* crackSound = "sounds/Egg Crack.mp3";
    };

    // Where a stirrer stands: x in multiples of its content width plus x, and y.
    struct StirrerPoint {
        float widths = 0.f;
        float x = 0.f;
        float y = 0.f;
    };

    // The spoon, or the hand mixer.
    struct Stirrer {
        const char* picture = nullptr;      // a picture file...
        const char* spriteFrame = nullptr;  // ... or a frame of a loaded sheet
        int z = 1;
        SceneElement tip{};    // marker in the stirrer's space
        StirrerPoint start{};  // off screen, before the mixing
        StirrerPoint rest{};   // beside the bowl, while not held
        eng::Vec2 carryOffset{};
        float inSeconds = 0.5f;
        float backSeconds = 0.2f;
        float outSeconds = 0.3f;
        // Picking needs the tools enabled (a spoon); a mixer can always be taken.
        bool needsToolsEnabled = true;
        const char* pickSound = nullptr;
        const char* loopSound = nullptr;
        // A mixer: frames "name format" with 1..count, played forever while held.
        const char* whirrFrames = nullptr;
        int whirrFrameCount = 0;
        float whirrFrameSeconds = 1.f / 24.f;
        // A mixer's spray, shown while it mixes briskly and the result is not full yet.
        std::optional<Stream> spray{};
        // The mixer leaves first and the completion follows; a spoon leaves as it plays.
        bool completesAfterLeaving = false;
    };

    // Ends a pour somewhere else than the bowl.
    struct PourRedirect {
        std::function<eng::Vec2()> target{};  // world space
        std::function<bool()> canPour{};      // besides the tools being enabled
        std::function<void()> effect{};       // instead of the bowl layer's fade-in
    };

    struct Config {
        SceneElement bowl{};
        SceneElement pourTarget{};  // markers, in bowl space
        SceneElement mixingArea{};
        SceneElement contents{};  // in bowl space; only its children show
        std::span<const BowlLayer> layers{};
        // Indices into layers: the last fades in as the result, the others fade out.
        std::span<const int> mixingList{};
        std::span<const Ingredient> ingredients{};
        std::optional<Egg> egg{};
        Stirrer stirrer{};

        // Runs at the end of an ingredient's pour motion, with its index.
        std::function<void(int)> poured{};
        // Runs when the egg's shell has left.
        std::function<void()> eggDone{};
        // Runs when the mixing animations have run their whole length, in
        // place of finishMixing() (call it from there); unset, finishMixing() runs.
        std::function<void()> mixingCompleted{};
        // The scene's completion: when the stirrer is released after the mixing.
        std::function<void()> completed{};

        int shelfZ = 1;
        int toolZ = 1;
        float pickedScale = 0.3f;
        float pickSeconds = 0.2f;
        float wiggleDegrees = 7.f;
        float wiggleStepSeconds = 0.1f;
        // From the step after this one, a touch on the shelf leaves every icon still.
        int lastWiggleStep = 4;
        float pourSeconds = 1.5f;  // the bowl layer's fade-in
        float toolFadeSeconds = 0.25f;
        float mixingSeconds = 5.f;
        float turnDegrees = 359.f;
        float turnSeconds = 1.f;
        int turns = 5;
        // A move of more than this many points in x or y per event counts as stirring.
        float briskDelta = 7.f;
        const char* pickSound = "sounds/birthday_candle pick up.mp3";
        const char* toolComesSound = "sounds/tool_comes in-1.mp3";
    };

    MixingBowl() = default;
    MixingBowl(const MixingBowl&) = delete;
    MixingBowl& operator=(const MixingBowl&) = delete;

    // Adds the bowl, its contents, the shelf, the tools, the egg's parts and the
    // stirrer to `layer`, in that order. `frame` gives the progress bar, the next
    // button and the quit dialogue; it may be built afterwards.
    void build(eng::Layer& layer, ActivitySceneFrame& frame, Config config);
    // The ingredient's pour lands at another target (set after build).
    void redirectPour(int ingredient, PourRedirect redirect);

    // --- touch began -------------------------------------------------------------
    // Picks the current step's icon under p, or wiggles the current icon when p
    // is on another one. Returns the index of the ingredient picked.
    std::optional<int> pickIngredient(eng::Vec2 p);
    // Cracks the egg sitting on its ghost when p is on it. Returns true if it did.
    bool crackEgg(eng::Vec2 p);
    // Picks the stirrer when p is on it. Returns true if it did.
    bool pickStirrer(eng::Vec2 p);

    // --- touch moved ---------------------------------------------------------------
    // Carries every held tool, pouring those that reach their target.
    void carryTools(eng::Vec2 p);
    // Moves the held stirrer; mixes while the move is brisk and inside the bowl.
    void stir(const eng::Touch& touch);

    // --- touch ended -----------------------------------------------------------------
    // A tool still held goes back to the shelf and its icon shows again.
    void dropTools();
    // Lets the stirrer go; completes the scene once the mixing is done.
    void releaseStirrer();

    // --- steps -----------------------------------------------------------------------
    // Stops the ingredient's stream and fades its tool out.
    void finishPour(int ingredient);
    // The icon with this tag can be picked; tools are enabled.
    void openStep(int step);
    void enableTools() { toolsEnabled_ = true; }
    // Starts the mixing animations, held, and slides the stirrer in.
    void startMixing();
    // Pauses the scene's running actions once for every layer of the mixing list.
    void stopMixing();
    // The mixing is done: the tools are put away; the stirrer's release completes.
    void finishMixing();

    // The sprite frames named by `nameFormat` (printf style) with 1..frameCount,
    // delayPerFrame seconds each; `restore` puts the first picture back at the
    // end, `forever` repeats it. nullptr when none of the frames is loaded.
    static eng::ActionPtr frameAnimation(int frameCount, const char* nameFormat,
                                         float delayPerFrame, bool restore, bool forever);

    // --- state -----------------------------------------------------------------------
    int step() const { return step_; }
    bool areToolsEnabled() const { return toolsEnabled_; }
    bool isMixingDone() const { return mixingDone_; }
    bool isEggReadyToCrack() const { return eggReadyToCrack_; }
    int ingredientCount() const { return int(config_.ingredients.size()); }
    // The pour target marker in world space.
    eng::Vec2 pourTarget() const;
    eng::Vec2 stirrerRestPosition() const;
    // The opacity of the mixing's result layer, 0 to 255.
    uint8_t resultOpacity() const;

    eng::Sprite& bowl() const { return *bowl_; }
    eng::Sprite& mixingArea() const { return *mixingArea_; }
    eng::Sprite& contents() const { return *contents_; }
    eng::Sprite& layer(int index) const { return *layers_[size_t(index)]; }
    eng::Sprite& icon(int index) const { return *icons_[size_t(index)]; }
    eng::Sprite& tool(int index) const { return *tools_[size_t(index)]; }
    // nullptr for an egg.
    eng::ParticleSystem* stream(int index) const { return streams_[size_t(index)].get(); }
    eng::Sprite& stirrer() const { return *stirrer_; }
    eng::Sprite& stirrerTip() const { return *stirrerTip_; }
    eng::ParticleSystem* stirrerSpray() const { return spray_.get(); }
    eng::Sprite* eggGhost() const { return eggGhost_.get(); }
    eng::Sprite* fallingYolk() const { return fallingYolk_.get(); }
    eng::Sprite* brokenEgg() const { return brokenEgg_.get(); }

private:
    // A layer of the mixing list and the targets its pause caught (only the
    // first one's is non-empty: the later calls find everything paused already).
    struct MixingLayer {
        eng::Sprite* layer;
        std::vector<std::weak_ptr<eng::Node>> pausedTargets;
    };

    void addBowl();
    void addShelf();
    void addTools();
    void addEgg();
    void addStirrer();
    static std::shared_ptr<eng::ParticleSystem> makeStream(const Stream& stream);

    void pick(int index);
    void wiggleCurrentIcon();
    eng::Vec2 pourTargetOf(int index) const;
    void carryTool(int index, eng::Vec2 p);
    void pour(int index);
    void carryEgg(eng::Vec2 p);
    bool isTipInMixingArea() const;
    void resumeMixing();
    void complete();
    eng::Vec2 pointFor(StirrerPoint point) const;
    // Pauses every running action of the scene but the stirrer's and the quit
    // dialogue's; returns what it paused.
    std::vector<std::weak_ptr<eng::Node>> pauseSceneActions();
    // The node is the scene layer or lies under it.
    bool isInThisScene(const eng::Node* node) const;

    eng::Layer* layer_ = nullptr;
    ActivitySceneFrame* frame_ = nullptr;
    Config config_;
    eng::Size screen_{};

    std::shared_ptr<eng::Sprite> bowl_;
    std::shared_ptr<eng::Sprite> pourTargetMarker_;
    std::shared_ptr<eng::Sprite> mixingArea_;
    std::shared_ptr<eng::Sprite> contents_;
    std::vector<std::shared_ptr<eng::Sprite>> layers_;
    std::vector<std::shared_ptr<eng::Sprite>> icons_;
    std::vector<std::shared_ptr<eng::Sprite>> tools_;
    std::vector<std::shared_ptr<eng::ParticleSystem>> streams_;
    std::vector<std::optional<PourRedirect>> redirects_;
    int eggIndex_ = -1;  // the egg's place on the shelf; -1 none
    std::shared_ptr<eng::Sprite> eggGhost_;
    std::shared_ptr<eng::Sprite> fallingYolk_;
    std::shared_ptr<eng::Sprite> brokenEgg_;
    std::shared_ptr<eng::Sprite> stirrer_;
    std::shared_ptr<eng::Sprite> stirrerTip_;
    std::shared_ptr<eng::ParticleSystem> spray_;

    int step_ = 1;
    bool toolsEnabled_ = true;
    eng::Sprite* pickedIcon_ = nullptr;  // the first icon once the shelf is built
    eng::Vec2 toolStartPosition_{};
    float dragDistance_ = 0.f;
    bool eggReadyToCrack_ = false;
    std::vector<MixingLayer> mixingList_;
    bool mixingDone_ = false;
};
