// The frame around every activity scene: buttons, the quit dialogue, the next
// button's modes, the celebration and the hand hint.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "app/ActivitySceneFrame.h"
#include "app/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using eng::Vec2;
using Config = ActivitySceneFrameConfig;
using Mode = Config::NextButtonMode;
namespace act = eng::act;

namespace {

constexpr Vec2 kBackAt{60.884857f, 156.82153f};
constexpr Vec2 kNextAt{573.99927f, 156.82153f};
// Outside the open quit panel and clear of back and next, so a touch here reaches the scene even
// while the dialogue is open.
constexpr Vec2 kObjectAt{320.f, 300.f};
// Beneath the open quit panel's picture, clear of yes and no.
constexpr Vec2 kCoveredAt{327.f, 650.f};
constexpr const char* kButtonSound = "sounds/btnsound.mp3";
constexpr const char* kDialogueSound = "sounds/tool_comes in-1.mp3";

// A stand-in activity scene: a background, one object of its own, the frame.
class FrameTestLayer : public eng::Layer {
public:
    explicit FrameTestLayer(Config config) : config_(std::move(config)) {}

    // Adds the banner and background, then the layer's own two sprites, then builds the frame from
    // the config. The sizes come last because they are set on nodes taken from the frame after
    // build.
    bool init() override {
        frame.addBanner(*this);
        frame.addBackground("test/bg.jpg");
        object = eng::Sprite::createEmpty();
        shelltest::giveSize(*object, 80.f, 80.f);
        object->setPosition(kObjectAt);
        addChild(object, 1);
        // Above the panel's resting z, as an instruction card is.
        covered = eng::Sprite::createEmpty();
        shelltest::giveSize(*covered, 80.f, 80.f);
        covered->setPosition(kCoveredAt);
        addChild(covered, 6);
        frame.build(config_);
        // Sizes the pictures would have, so the test does not depend on the art.
        shelltest::giveSize(*frame.backButton(), 100.f, 100.f);
        shelltest::giveSize(*frame.nextButton(), 100.f, 100.f);
        shelltest::giveSize(*frame.quitPanel(), 500.f, 400.f);
        shelltest::giveSize(*frame.yesButton(), 150.f, 60.f);
        shelltest::giveSize(*frame.noButton(), 150.f, 60.f);
        shelltest::giveSize(*frame.dimmer(), 640.f, 960.f);
        return true;
    }
    // Tells the frame first, then counts hits on the layer's own sprites. The counting does not
    // ask whether the dialogue is open, so a touch the open panel takes has to be stopped before
    // it reaches this handler for the counts to stand still.
    void onTouchBegan(const eng::Touch& t) override {
        frame.touchBegan(t.getLocation());
        if (object->boundingBox().containsPoint(t.getLocation())) ++objectTouches;
        if (covered->boundingBox().containsPoint(t.getLocation())) ++coveredTouches;
    }
    // A release over covered counts as well, so a full tap there adds 2 to coveredTouches, while a
    // tap on object adds 1 to objectTouches.
    void onTouchEnded(const eng::Touch& t) override {
        frame.touchEnded(t.getLocation());
        if (covered->boundingBox().containsPoint(t.getLocation())) ++coveredTouches;
    }
    void onKeyBack() override { frame.keyBack(); }

    ActivitySceneFrame frame;
    std::shared_ptr<eng::Sprite> object;
    std::shared_ptr<eng::Sprite> covered;
    int objectTouches = 0;
    int coveredTouches = 0;

private:
    Config config_;
};

class ActivitySceneFrameTest : public shelltest::SceneTest {
protected:
    // Builds and runs the test scene; unless told otherwise, the next button
    // leads to "NextTestScene".
    enum class Next { TestScene, AsConfigured };
    // Tests with several cases call this once per case; each call puts a new scene in place of the
    // last one. The returned reference stays valid until the end of the test because layers_
    // shares ownership of the layer.
    FrameTestLayer& start(Config config = {}, Next next = Next::TestScene) {
        // A factory set by the test is kept. AsConfigured also keeps an empty one, for the test
        // where next has nowhere to lead.
        if (!config.nextScene && next == Next::TestScene) {
            config.nextScene = [this] {
                ++nextScenesBuilt;
                return eng::Scene::create("NextTestScene");
            };
        }
        auto scene = eng::Scene::create("FrameTestScene");
        auto layer = std::make_shared<FrameTestLayer>(std::move(config));
        layer->setContentSize(scene->getContentSize());
        // make_shared only constructs the layer, so init is called by hand, after the content size
        // is set and before the layer joins the scene.
        layer->init();
        scene->addChild(layer);
        run(scene);
        frames(1);
        // Drops what was recorded while the scene started, so that a test counts its own sounds
        // from zero.
        recorder_.clear();
        // Kept so the test can still look at the frame after its scene is gone.
        layers_.push_back(layer);
        return *layer;
    }

    // Yes and no in world space while the panel is open.
    static Vec2 panelPointToWorld(const FrameTestLayer& l, Vec2 local) {
        // A local point is measured from the panel's bottom-left corner, so half the size is taken
        // off the centre first. With 500 x 400, yes at (138, 25.35) lies 112 left of the centre
        // and 174.65 below it. The panel's scale is left out, so the result fits only a fully open
        // panel; tests wait for the opening before they use it.
        const auto& panel = *l.frame.quitPanel();
        const eng::Size s = panel.getContentSize();
        return panel.getPosition() - Vec2{s.width / 2.f, s.height / 2.f} + local;
    }
    static Vec2 yesAt(const FrameTestLayer& l) { return panelPointToWorld(l, {138.f, 25.352203f}); }
    static Vec2 noAt(const FrameTestLayer& l) { return panelPointToWorld(l, {349.f, 25.352173f}); }

    int nextScenesBuilt = 0;
    std::vector<std::shared_ptr<FrameTestLayer>> layers_;
};

// One random value picks the sound: it is multiplied by 99, cut to a whole number and taken modulo
// 3. Each case starts a new scene, so the recorder holds nothing from the case before.
TEST_F(ActivitySceneFrameTest, CompletionSoundFollowsTheRandomValueModuloThree) {
    struct Case {
        float r;
        const char* sound;
    };
    const Case cases[] = {
        {0.f, "sounds/Activity Complete_1.mp3"},     // int(0) % 3 = 0
        {0.015f, "sounds/Activity Complete_2.mp3"},  // int(1.485) = 1
        {0.99f, "sounds/Activity Complete_3.mp3"},   // int(98.01) = 98, % 3 = 2
        {0.5f, "sounds/Activity Complete_2.mp3"},    // int(49.5) = 49, % 3 = 1
        {1.f, "sounds/Activity Complete_1.mp3"},     // outside the contract: 99 % 3 = 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        FrameTestLayer& layer = start();
        forceRandom({c.r});
        layer.frame.celebrateCompletion();
        // Comparing the whole list also shows that the celebration plays exactly one sound.
        EXPECT_EQ(recorder_.of("sound"), std::vector<std::string>{c.sound});
        EXPECT_TRUE(layer.frame.nextButton()->isVisible());
        EXPECT_TRUE(layer.frame.starBurst()->isActive());
    }
}

TEST_F(ActivitySceneFrameTest, StarBurstStaysStoppedUntilTheCelebration) {
    FrameTestLayer& layer = start();
    // A full second without particles shows that the burst does not start by itself after the
    // scene has come up.
    wait(1.f);
    EXPECT_FALSE(layer.frame.starBurst()->isActive());
    EXPECT_EQ(layer.frame.starBurst()->getParticleCount(), 0);
    layer.frame.celebrateCompletion();
    wait(0.2f);
    EXPECT_TRUE(layer.frame.starBurst()->isBlendAdditive());
    EXPECT_EQ(layer.frame.starBurst()->getPosition(), (Vec2{347.40854f, 271.81903f}));
}

TEST_F(ActivitySceneFrameTest, HiddenNextButtonGivesNoSoundNoScaleAndDoesNotLeave) {
    FrameTestLayer& layer = start();
    // The default config hides next until the celebration, and a hidden button reacts neither to
    // the press nor to the release.
    down(kNextAt);
    EXPECT_EQ(layer.frame.nextButton()->getScale(), 1.f);
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 0);
    up(kNextAt);
    // Gives a wrongly requested scene change time to happen before the test looks for it.
    frames(2);
    EXPECT_EQ(nextScenesBuilt, 0);
    EXPECT_EQ(runningSceneName(), "FrameTestScene");
}

TEST_F(ActivitySceneFrameTest, YesAndNoTakeNoHitsWhileTheDialogueIsClosed) {
    FrameTestLayer& layer = start();
    // The points are worked out as if the panel stood at full size, so the taps land where yes and
    // no would be if it were open.
    tap(yesAt(layer));
    tap(noAt(layer));
    frames(2);
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 0);
    EXPECT_EQ(layer.frame.yesButton()->getScale(), 1.f);
    EXPECT_EQ(runningSceneName(), "FrameTestScene");
    EXPECT_FALSE(layer.frame.leaveFlag());
}

TEST_F(ActivitySceneFrameTest, YesAndNoHitsAreAskedInThePanelsSpaceOnlyWhileItIsOpen) {
    FrameTestLayer& layer = start();
    EXPECT_FALSE(layer.frame.isYesHit(yesAt(layer)));
    EXPECT_FALSE(layer.frame.isNoHit(noAt(layer)));
    back();
    // The opening takes 0.2 s; after 0.25 s the panel has its full size and yesAt and noAt are
    // right.
    wait(0.25f);
    EXPECT_TRUE(layer.frame.isYesHit(yesAt(layer)));
    EXPECT_FALSE(layer.frame.isNoHit(yesAt(layer)));
    EXPECT_TRUE(layer.frame.isNoHit(noAt(layer)));
    layer.frame.closeDialogue();
    // The dimmer goes at once, while the panel still needs 0.1 s to shrink, so this is checked
    // before the wait.
    EXPECT_FALSE(layer.frame.dimmer()->isVisible());
    wait(0.15f);
    EXPECT_FALSE(layer.frame.isYesHit(yesAt(layer)));
}

TEST_F(ActivitySceneFrameTest, NoClosesTheOpenDialogue) {
    FrameTestLayer& layer = start();
    back();
    wait(0.25f);
    ASSERT_TRUE(layer.frame.isDialogueOpen());
    // The press only shrinks the button to 0.9 and plays the sound; the dialogue closes on the
    // release.
    down(noAt(layer));
    EXPECT_EQ(layer.frame.noButton()->getScale(), 0.9f);
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 1);
    up(noAt(layer));
    EXPECT_EQ(layer.frame.noButton()->getScale(), 1.f);
    EXPECT_FALSE(layer.frame.dimmer()->isVisible());
    wait(0.15f);
    EXPECT_EQ(layer.frame.quitPanel()->getScale(), 0.f);
    EXPECT_EQ(runningSceneName(), "FrameTestScene");
}

TEST_F(ActivitySceneFrameTest, NoDuringTheOpeningLeavesTheDialogueClosed) {
    FrameTestLayer& layer = start();
    const auto& panel = *layer.frame.quitPanel();
    back();
    // A quick no, released over where it is now on the panel that has only just
    // begun to grow: its 0.1 s closing ends before the 0.2 s opening would.
    down({10.f, 900.f});
    // Guards the set-up: at scale 0 the panel would have no area for the release to hit.
    ASSERT_GT(panel.getScale(), 0.f);
    // The conversion follows the panel's present small scale; noAt assumes the full size and would
    // give a point off the button.
    up(panel.convertToWorldSpace({349.f, 25.352173f}));
    ASSERT_FALSE(layer.frame.dimmer()->isVisible());
    // Longer than both animations together, so an opening that was still running would have
    // brought the panel back to scale 1 by now.
    wait(0.5f);
    EXPECT_EQ(panel.getScale(), 0.f);

    // And the other way: the back key while it closes opens it for good.
    back();
    wait(0.25f);
    tap(noAt(layer));
    // Pressed straight after the no, while the 0.1 s closing is still under way; the opening has
    // to win over it.
    back();
    wait(0.5f);
    EXPECT_TRUE(layer.frame.dimmer()->isVisible());
    EXPECT_EQ(panel.getScale(), 1.f);
}

TEST_F(ActivitySceneFrameTest, YesLeavesForTheMenuSlidingInAndSetsTheLeaveFlag) {
    int detached = 0;
    Config config;
    config.dishModel.detach = [&] { ++detached; };
    FrameTestLayer& layer = start(config);
    back();
    wait(0.25f);
    tap(yesAt(layer));
    EXPECT_TRUE(layer.frame.leaveFlag());
    EXPECT_EQ(detached, 1);
    // The menu counts as the running scene from the start of the slide, which takes about 1 s: it
    // is still moving after 0.9 s and over after 1.05 s.
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_TRUE(eng::Director::getInstance().isInTransition());
    wait(0.9f);
    EXPECT_TRUE(eng::Director::getInstance().isInTransition());
    wait(0.15f);
    EXPECT_FALSE(eng::Director::getInstance().isInTransition());
}

// The model goes only when the scene is quit, and only once it has left the
// stage (the slide over), so the scene keeps showing it to the end.
TEST_F(ActivitySceneFrameTest, QuittingDestroysTheDishModelOnceTheSceneHasLeftTheStage) {
    struct Case {
        const char* how;
        bool quit;
        bool modelExists;
        int destroyed;
    };
    // The model is detached in all three cases. It is destroyed only when the scene is quit and
    // exists still answers true; going on by next leaves it alive.
    const Case cases[] = {
        {"yes", true, true, 1},
        {"yes with no model left", true, false, 0},
        {"next", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        int detached = 0;
        int destroyed = 0;
        Config config;
        // Lets the third case tap next without a celebration first.
        config.nextButtonMode = Mode::VisibleFromStart;
        config.dishModel = {.detach = [&] { ++detached; },
                            .exists = [&] { return c.modelExists; },
                            .destroy = [&] { ++destroyed; },
                            .destroyingLog = "*** destroying test instance ****"};
        FrameTestLayer& layer = start(config);
        if (c.quit) {
            back();
            wait(0.25f);
            tap(yesAt(layer));
        } else {
            tap(kNextAt);
        }
        EXPECT_EQ(detached, 1);
        EXPECT_EQ(destroyed, 0) << "still on the stage";
        // Outlasts the slide, after which the destroying is due. The callbacks refer to counters
        // of this turn of the loop, so that work has to be over before the turn ends.
        wait(1.2f);
        EXPECT_EQ(destroyed, c.destroyed);
    }
}

// Leaving by yes or next ends the loops the scene started, at once and one
// by one, and stills the scene: a step it had timed does not come. Closing
// the dialogue with no leaves both going.
TEST_F(ActivitySceneFrameTest, LeavingEndsTheScenesLoopsAndStillsItsTimedSteps) {
    enum class Way { Yes, Next, No };
    struct Case {
        const char* how;
        Way way;
    };
    const Case cases[] = {{"yes", Way::Yes}, {"next", Way::Next}, {"no", Way::No}};
    auto& audio = eng::AudioEngine::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FrameTestLayer& layer = start({.nextButtonMode = Mode::VisibleFromStart});
        audio.playEffect("sounds/sizzle.mp3", true);
        // Due 0.5 s from now. Opening the dialogue uses 0.25 s of that, so the step is still
        // pending when the scene is left, and the 1.2 s wait below runs well past its time.
        layer.object->runAction(act::seq(act::delay(0.5f), act::callFunc([&audio] {
                                             audio.playEffect("sounds/timed step.mp3");
                                         })));
        if (c.way == Way::Next) {
            tap(kNextAt);
        } else {
            back();
            wait(0.25f);
            tap(c.way == Way::Yes ? yesAt(layer) : noAt(layer));
        }
        const bool leaves = c.way != Way::No;
        // Checked right after the tap, before any of the slide has been waited for. The stop is
        // looked up by the loop's own name, since stopping everything at once is a separate kind
        // of event.
        EXPECT_EQ(recorder_.count("sound-stop", "sounds/sizzle.mp3"), leaves ? 1 : 0);
        EXPECT_EQ(audio.liveLoops().empty(), leaves);
        wait(1.2f);
        EXPECT_EQ(recorder_.count("sound", "sounds/timed step.mp3"), leaves ? 0 : 1);
        // After no the loop is still playing in the shared audio engine; it is ended here so that
        // no other test finds it among the live loops.
        audio.stopLoopingEffects();
    }
}

// An open dialogue takes only the touches that land on its panel. The object, back and next lie
// outside it and go on working, so next can even leave the scene while the question is still up.
TEST_F(ActivitySceneFrameTest, OpenDialogueIsNotModal) {
    FrameTestLayer& layer = start({.nextButtonMode = Mode::VisibleFromStart});
    back();
    wait(0.25f);
    ASSERT_TRUE(layer.frame.isDialogueOpen());

    tap(kObjectAt);
    EXPECT_EQ(layer.objectTouches, 1);
    down(kBackAt);
    EXPECT_EQ(layer.frame.backButton()->getScale(), 0.9f);
    up(kBackAt);
    tap(kNextAt);
    frames(1);
    EXPECT_EQ(runningSceneName(), "NextTestScene");
}

TEST_F(ActivitySceneFrameTest, TheOpenPanelTakesWhatLandsOnItAndTheSceneBeneathSeesNothing) {
    int noes = 0;
    // The onNo callback needs the layer that start has yet to return, so it goes through this
    // pointer, which is set before the first touch.
    FrameTestLayer* self = nullptr;
    FrameTestLayer& layer = start({.onNo = [&] {
        ++noes;
        self->frame.closeDialogue();
    }});
    self = &layer;
    tap(kCoveredAt);
    EXPECT_EQ(layer.coveredTouches, 2) << "shut, the panel covers nothing";

    back();
    wait(0.25f);
    tap(kCoveredAt);
    // Still 2: the panel took both the press and the release.
    EXPECT_EQ(layer.coveredTouches, 2);
    // A drag the scene saw begin ends with the scene, even lifted on the panel:
    // what it carries must not stay with a finger that is gone.
    down(kObjectAt);
    up(kCoveredAt);
    // Only the release reached covered, 2 + 1 = 3; the press before it went to object.
    EXPECT_EQ(layer.coveredTouches, 3);
    EXPECT_EQ(layer.objectTouches, 1);
    EXPECT_TRUE(layer.frame.isDialogueOpen());
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 0);

    // No, pressed and released on the panel, is the scene's own.
    down(noAt(layer));
    EXPECT_EQ(layer.frame.noButton()->getScale(), 0.9f);
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 1);
    up(noAt(layer));
    EXPECT_EQ(noes, 1);
    EXPECT_EQ(layer.frame.noButton()->getScale(), 1.f);
    wait(0.15f);
    tap(kCoveredAt);
    // The closed panel lets the press and the release through again, 3 + 2 = 5.
    EXPECT_EQ(layer.coveredTouches, 5) << "shut again, the scene has its object back";

    // Yes, reached by a slide from outside the panel, still leaves.
    back();
    wait(0.25f);
    down(kObjectAt);
    up(yesAt(layer));
    EXPECT_EQ(runningSceneName(), "MenuScene");
}

TEST_F(ActivitySceneFrameTest, BackKeyTwiceOpensTheDialogueTwiceAndLeavesItOpen) {
    FrameTestLayer& layer = start();
    back();
    back();
    wait(0.3f);
    // The back key does not toggle: the second press plays the sound again and the dialogue goes
    // on opening.
    EXPECT_EQ(recorder_.count("sound", kDialogueSound), 2);
    EXPECT_TRUE(layer.frame.dimmer()->isVisible());
    EXPECT_EQ(layer.frame.quitPanel()->getScale(), 1.f);
    EXPECT_EQ(runningSceneName(), "FrameTestScene");
}

TEST_F(ActivitySceneFrameTest, ReleaseOverBackOpensTheDialogueWhereverTheTouchBegan) {
    FrameTestLayer& layer = start();
    // The touch begins on nothing, far from back, because the release alone decides whether the
    // dialogue opens.
    down({320.f, 700.f});
    up(kBackAt);
    EXPECT_TRUE(layer.frame.dimmer()->isVisible());
    EXPECT_EQ(recorder_.count("sound", kDialogueSound), 1);
}

TEST_F(ActivitySceneFrameTest, NextButtonModes) {
    struct Case {
        Mode mode;
        bool visibleAtStart;
        bool visibleAfterOneSecond;
        bool pulsing;
    };
    const Case cases[] = {
        {Mode::HiddenUntilCompletion, false, false, true},
        {Mode::HiddenNoPulse, false, false, false},
        {Mode::VisibleFromStart, true, true, false},
        {Mode::ShownAfterOneSecond, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        FrameTestLayer& layer = start({.nextButtonMode = c.mode});
        const auto& next = *layer.frame.nextButton();
        EXPECT_EQ(next.isVisible(), c.visibleAtStart);
        // This wait and the next one look just before and just after the one-second mark, at 0.9 s
        // and 1.1 s.
        wait(0.9f);
        // Fails only when a button that was hidden at the start has appeared too early; for
        // VisibleFromStart the second half is false.
        EXPECT_FALSE(next.isVisible() && !c.visibleAtStart);
        wait(0.2f);
        EXPECT_EQ(next.isVisible(), c.visibleAfterOneSecond);
        wait(0.5f);  // mid-pulse: scaling down towards 0.8
        // The pulse does not depend on the button being seen: with HiddenUntilCompletion the scale
        // is already below 1 here, although the button is still hidden.
        EXPECT_EQ(next.getScale() < 1.f, c.pulsing);
    }
}

// With HiddenNoPulse the celebration both reveals the button and sets it pulsing. A button that
// was visible from the start is not revealed by it and keeps scale 1.
TEST_F(ActivitySceneFrameTest, CelebrationStartsThePulseOnlyWhereTheSceneRevealsIt) {
    FrameTestLayer& still = start({.nextButtonMode = Mode::HiddenNoPulse});
    still.frame.celebrateCompletion();
    wait(1.3f);
    EXPECT_LT(still.frame.nextButton()->getScale(), 1.f);

    FrameTestLayer& visible = start({.nextButtonMode = Mode::VisibleFromStart});
    visible.frame.celebrateCompletion();
    wait(1.3f);
    EXPECT_EQ(visible.frame.nextButton()->getScale(), 1.f);
}

TEST_F(ActivitySceneFrameTest, VisibleNextLeadsOnBeforeTheTaskIsDone) {
    FrameTestLayer& layer = start({.nextButtonMode = Mode::VisibleFromStart});
    down(kNextAt);
    EXPECT_EQ(layer.frame.nextButton()->getScale(), 0.9f);
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 1);
    up(kNextAt);
    EXPECT_EQ(runningSceneName(), "NextTestScene");
    EXPECT_EQ(nextScenesBuilt, 1);
}

TEST_F(ActivitySceneFrameTest, NextDetachesTheDishModelKeepsItAndBuildsOneScene) {
    int detached = 0;
    int adsAsked = 0;
    Config config;
    config.nextButtonMode = Mode::VisibleFromStart;
    config.dishModel.detach = [&] { ++detached; };
    config.beforeNext = [&] { ++adsAsked; };
    FrameTestLayer& layer = start(config);
    // Two quick taps land in one frame: the scene is still being left.
    auto& director = eng::Director::getInstance();
    // The touches go straight into the director's queue, so no frame runs between the two taps.
    for (int i = 0; i < 2; ++i) {
        director.queueTouchBegan(1, view(kNextAt));
        director.queueTouchEnded(1, view(kNextAt));
    }
    frames(1);
    // The second tap finds the scene already leaving and does nothing, so the three counts stay at
    // 1 instead of reaching 2.
    EXPECT_EQ(nextScenesBuilt, 1);
    EXPECT_EQ(detached, 1);
    EXPECT_EQ(adsAsked, 1);
    // The flag stands for quitting through yes, not for leaving in general, so it stays false
    // after next.
    EXPECT_FALSE(layer.frame.leaveFlag());
}

TEST_F(ActivitySceneFrameTest, NextToASceneNotInTheTableLeavesTheSceneAsItWas) {
    int detached = 0;
    int adsAsked = 0;
    Config config;
    // A name without a row in the scene table gives an empty factory, and AsConfigured below keeps
    // start from filling it in.
    config.nextScene = findScene("NoSuchTestScene");
    config.nextButtonMode = Mode::VisibleFromStart;
    config.dishModel.detach = [&] { ++detached; };
    config.beforeNext = [&] { ++adsAsked; };
    FrameTestLayer& layer = start(config, Next::AsConfigured);
    tap(kNextAt);
    wait(0.1f);
    EXPECT_EQ(runningSceneName(), "FrameTestScene");
    // The empty factory has to be noticed before anything else is done: with the model detached or
    // the scene marked as leaving, the player would be stuck in a half-left scene and yes could
    // not work below.
    EXPECT_EQ(detached, 0);
    EXPECT_EQ(adsAsked, 0);
    EXPECT_FALSE(layer.frame.isLeaving());
    // The quit dialogue still leaves, with the model.
    back();
    wait(0.25f);
    tap(yesAt(layer));
    EXPECT_EQ(detached, 1);
    EXPECT_EQ(runningSceneName(), "MenuScene");
}

TEST_F(ActivitySceneFrameTest, TheNextStepsWorkRunsWhileTheModelIsStillInTheScene) {
    std::vector<std::string> order;
    Config config;
    config.nextButtonMode = Mode::VisibleFromStart;
    config.dishModel.detach = [&] { order.push_back("detach"); };
    config.beforeNext = [&] { order.push_back("work"); };
    config.nextScene = [&] {
        order.push_back("next scene");
        return eng::Scene::create("NextTestScene");
    };
    start(config);
    tap(kNextAt);
    // beforeNext still finds the model in this scene, and the next scene is built only when the
    // model is free to be added to it.
    EXPECT_EQ(order, (std::vector<std::string>{"work", "detach", "next scene"}));
}

TEST_F(ActivitySceneFrameTest, NextTransitionIsTheConfiguredOne) {
    start({.nextChange = SceneChange::fade(0.5f), .nextButtonMode = Mode::VisibleFromStart});
    tap(kNextAt);
    auto& director = eng::Director::getInstance();
    EXPECT_TRUE(director.isInTransition());
    // Long enough for the configured 0.5 s fade; the slide used for going to the menu, about 1 s,
    // would still be running.
    wait(0.55f);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_EQ(runningSceneName(), "NextTestScene");
}

TEST_F(ActivitySceneFrameTest, PopInVariantGrowsTheNextButtonFromNothing) {
    FrameTestLayer& layer = start({.popInNextButton = true});
    layer.frame.celebrateCompletion();
    EXPECT_TRUE(layer.frame.nextButton()->isVisible());
    // Visible at once but with no size yet; it is part grown after 0.1 s and full size by 0.25 s.
    EXPECT_EQ(layer.frame.nextButton()->getScale(), 0.f);
    wait(0.1f);
    EXPECT_GT(layer.frame.nextButton()->getScale(), 0.f);
    EXPECT_LT(layer.frame.nextButton()->getScale(), 1.f);
    wait(0.15f);
    EXPECT_EQ(layer.frame.nextButton()->getScale(), 1.f);
}

TEST_F(ActivitySceneFrameTest, HandHints) {
    Config drag;
    drag.hand = {.enabled = true,
                 .motion = Config::HandPointer::Motion::Drag,
                 .from = {100.f, 100.f},
                 .to = {300.f, 100.f},
                 .rotation = -130.f};
    FrameTestLayer& dragging = start(drag);
    const auto& hand = *dragging.frame.hand();
    EXPECT_EQ(hand.getRotation(), -130.f);
    EXPECT_EQ(hand.getPicture(), "common/hand.png");
    // At the buttons' and the dimmer's z 3 it draws beneath both.
    const std::vector<eng::Node*> order = dragging.sortedChildren();
    // Gives a node's place in the draw order, where an earlier place is drawn beneath. A node that
    // is not a child gets the place past the end, so a missing hand would fail the checks below.
    const auto at = [&](const eng::Node* node) {
        return std::find(order.begin(), order.end(), node) - order.begin();
    };
    EXPECT_LT(at(&hand), at(dragging.frame.backButton().get()));
    EXPECT_LT(at(&hand), at(dragging.frame.dimmer().get()));
    wait(0.5f);
    // Half of a 1 s drag from 100 to 300. The tolerance of 4 allows for one frame more or less: at
    // 60 frames a second the hand moves 200 / 60, about 3.3, in each.
    EXPECT_NEAR(hand.getPositionX(), 200.f, 4.f);
    wait(0.5f);  // at the target it jumps back to the start at once
    EXPECT_NEAR(hand.getPositionX(), 100.f, 4.f);

    Config tapHint;
    // Motion keeps its default, in which the hand does not glide: it rests at from, is still there
    // after 0.3 s, and stands at to after 0.6 s.
    tapHint.hand = {.enabled = true, .from = {100.f, 100.f}, .to = {110.f, 90.f}};
    FrameTestLayer& tapping = start(tapHint);
    const auto& tapHand = *tapping.frame.hand();
    wait(0.3f);
    EXPECT_NEAR(tapHand.getPositionX(), 100.f, 0.5f);
    wait(0.3f);
    EXPECT_NEAR(tapHand.getPositionX(), 110.f, 0.5f);
    EXPECT_NEAR(tapHand.getPositionY(), 90.f, 0.5f);
    tapping.frame.hideHand();
    EXPECT_FALSE(tapHand.isVisible());
}

TEST_F(ActivitySceneFrameTest, ProgressBarFillsAcrossTheTopOnceShown) {
    FrameTestLayer& layer = start({.progressBar = Config::ProgressBar::Hidden});
    const auto& bar = *layer.frame.progressBar();
    const auto& fill = *layer.frame.progressFill();
    EXPECT_FALSE(bar.isVisible());
    // The fill is a child of the bar and grows along its own y axis only, from the end at 0. The
    // quarter turn of the bar lays that axis across the screen.
    EXPECT_EQ(bar.getRotation(), 90.f);
    EXPECT_EQ(fill.getParent(), &bar);
    EXPECT_EQ(fill.getMidpoint(), (Vec2{0.f, 0.f}));
    EXPECT_EQ(fill.getBarChangeRate(), (Vec2{0.f, 1.f}));
    EXPECT_EQ(fill.getPercentage(), 0.f);
    layer.frame.showProgressBar();
    // Progress is a percentage, not a fraction, and reaches the fill unchanged.
    layer.frame.setProgress(40.f);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(fill.getPercentage(), 40.f);

    FrameTestLayer& without = start();
    // The default config asks for no bar, so none is made and the getter gives null; callers have
    // to check before they use it.
    EXPECT_EQ(without.frame.progressBar(), nullptr);
    without.frame.setProgress(50.f);  // a scene without a bar may still report progress
}

}  // namespace
