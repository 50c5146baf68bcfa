// The instruction dialogue a mini-game opens with: the dimmer and the pop-in
// half a second after the start, OK closing it once and starting the game,
// and the dimmer it shares with the quit dialogue.

#include <gtest/gtest.h>

#include "KitchenTestPictures.h"
#include "ShellTestSupport.h"
#include "app/SceneElement.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "kitchen/InstructionDialogue.h"

namespace {

using eng::Vec2;

// Puts an instruction dialogue on a small layer, moves the clock on by measured waits and taps,
// and checks scale, visibility, sounds and the number of game starts. The layer passes its touches
// to the dialogue and hears back through onOk. A static switch decides whether the layer lends the
// dialogue a dimmer, and it has to be set before start(), since init reads it while the scene is
// being built.
constexpr const char* kDialoguePicture = "minigame/dialogue.png";
constexpr const char* kButtonSound = "sounds/btnsound.mp3";
constexpr const char* kPopUpSound = "sounds/tool_comes in-1.mp3";

// A mini-game's layer: a dimmer of its own at z 3 (as the frame makes it),
// the instructions over it, and a count of game starts.
class IntroLayer : public eng::Layer {
public:
    // Static because Scene::withLayer makes the layer itself, leaving no moment to set a member
    // before init. SetUp puts it back to true, so a test that turns it off does not affect the
    // next one.
    static inline bool shareDimmer = true;

    bool init() override {
        InstructionDialogueConfig intro;
        intro.picture = kDialoguePicture;
        if (shareDimmer) {
            sharedDimmer = addSceneElement(
                *this, {.picture = "common/black_bg.png", .position = {320.f, 480.f}, .z = 3});
            intro.dimmer = sharedDimmer;
            // Differs from the z 3 the dimmer was added with, so the test that reads back 5 proves
            // that the dialogue moved it.
            intro.dimmerZ = 5;
        }
        intro.onOk = [this] { ++starts; };
        dialogue.build(*this, std::move(intro));
        setTouchEnabled(true);
        return true;
    }
    void onTouchBegan(const eng::Touch& t) override { dialogue.touchBegan(t.getLocation()); }

    InstructionDialogue dialogue;
    std::shared_ptr<eng::Sprite> sharedDimmer;
    int starts = 0;
};

class InstructionDialogueTest : public shelltest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        pictures_.add(kDialoguePicture, 496, 400);
        pictures_.add(InstructionDialogue::kOkButtonPicture, 180, 70);
        pictures_.add(InstructionDialogue::kDimmerPicture, 640, 960);
        IntroLayer::shareDimmer = true;
    }

    // The layer pointer is taken before the scene is moved into run(). The returned reference does
    // not own the layer, so it is good only as long as the scene lives.
    IntroLayer& start() {
        auto scene = eng::Scene::withLayer<IntroLayer>("IntroLayer");
        auto* layer = dynamic_cast<IntroLayer*>(scene->getChildren().at(0).get());
        run(std::move(scene));
        frames(1);
        return *layer;
    }
    // Where OK shows once the dialogue stands at full size.
    static Vec2 okButtonAt(const InstructionDialogue& d) {
        // The button's position counts from the dialogue's lower left corner and the dialogue's
        // from its centre, so half the 496 x 400 picture comes off. With the dialogue at (320,
        // 480), a button at (248, 60) shows at (320, 340). This holds at scale 1 only.
        return d.dialogue()->getPosition() + d.okButton()->getPosition() -
               Vec2{496.f / 2.f, 400.f / 2.f};
    }

private:
    kitchentest::PictureFolder pictures_{"intro"};
};

TEST_F(InstructionDialogueTest, PopsInWithTheDimmerHalfASecondAfterTheStart) {
    IntroLayer& layer = start();
    const InstructionDialogue& d = layer.dialogue;
    tap(okButtonAt(d));  // nothing to press yet
    wait(0.4f);
    EXPECT_FALSE(d.dimmer()->isVisible());
    EXPECT_FLOAT_EQ(d.dialogue()->getScale(), 0.f);
    // Closed also covers the time before the first pop-in, not just the time after OK.
    EXPECT_TRUE(d.isClosed());
    EXPECT_EQ(recorder_.count("sound", kPopUpSound), 0);

    wait(0.1f);
    EXPECT_TRUE(d.dimmer()->isVisible());
    EXPECT_EQ(recorder_.count("sound", kPopUpSound), 1);
    wait(0.3f);
    EXPECT_FLOAT_EQ(d.dialogue()->getScale(), 1.f);
    EXPECT_FALSE(d.isClosed());
    EXPECT_EQ(layer.starts, 0);
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 0);
}

TEST_F(InstructionDialogueTest, OkClosesItHidesTheDimmerAndStartsTheGameOnce) {
    IntroLayer& layer = start();
    const InstructionDialogue& d = layer.dialogue;
    wait(1.f);
    tap({60.f, 60.f});  // beside the dialogue
    EXPECT_EQ(layer.starts, 0);

    tap(okButtonAt(d));
    EXPECT_EQ(layer.starts, 1);
    EXPECT_TRUE(d.isOkPressed());
    EXPECT_FALSE(d.dimmer()->isVisible());
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 1);
    EXPECT_FALSE(d.isClosed()) << "still shrinking";
    // The shrinking dialogue draws its button towards the centre, so the point is worked out
    // afresh through the current scale; okButtonAt would give the full-size place.
    tap(d.dialogue()->convertToWorldSpace(d.okButton()->getPosition()));
    EXPECT_EQ(layer.starts, 1) << "a second tap while it closes starts nothing";

    wait(0.2f);
    EXPECT_TRUE(d.isClosed());
    EXPECT_FLOAT_EQ(d.dialogue()->getScale(), 0.f);
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 1);
}

TEST_F(InstructionDialogueTest, OkPressedWhileItPopsInLeavesItClosed) {
    IntroLayer& layer = start();
    const InstructionDialogue& d = layer.dialogue;
    // Early in the pop-in: the close would end before the pop-in does.
    wait(0.55f);
    // These two bounds make sure the tap lands in the middle of the pop-in; otherwise the test
    // could pass without meeting the overlap it is about.
    ASSERT_GT(d.dialogue()->getScale(), 0.f);
    ASSERT_LT(d.dialogue()->getScale(), 0.5f);
    tap(d.dialogue()->convertToWorldSpace(d.okButton()->getPosition()));
    EXPECT_EQ(layer.starts, 1);
    wait(1.f);
    EXPECT_TRUE(d.isClosed()) << "the pop-in did not stand it up again";
    EXPECT_FALSE(d.dimmer()->isVisible());
}

TEST_F(InstructionDialogueTest, SharesTheScenesDimmerAtTheScenesZOrMakesItsOwn) {
    IntroLayer& shared = start();
    EXPECT_EQ(shared.dialogue.dimmer(), shared.sharedDimmer);
    EXPECT_EQ(shared.sharedDimmer->getLocalZOrder(), 5);
    EXPECT_EQ(shared.dialogue.dialogue()->getLocalZOrder(), 4);
    eng::Director::getInstance().reset();

    // Has to come before the second start(), whose init reads it.
    IntroLayer::shareDimmer = false;
    IntroLayer& own = start();
    const auto& dimmer = own.dialogue.dimmer();
    ASSERT_NE(dimmer, nullptr);
    EXPECT_EQ(dimmer->getParent(), &own);
    EXPECT_EQ(dimmer->getPicture(), InstructionDialogue::kDimmerPicture);
    EXPECT_EQ(dimmer->getLocalZOrder(), 3);
    EXPECT_FALSE(dimmer->isVisible());
    wait(0.6f);
    EXPECT_TRUE(dimmer->isVisible());
}

}  // namespace
