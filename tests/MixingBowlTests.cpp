// The mixing bowl's parts the pizza dough does not use, on a small bowl of
// three ingredients (flour, an egg, sugar) mixed with a whirring hand mixer:
// cracking the egg, a pour redirected away from the bowl, the mixer's whirr
// and spray, and a completion that waits for the mixer to leave.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "DoughScenesTestKit.h"
#include "KitchenTestKit.h"
#include "app/ActivitySceneFrame.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "kitchen/MixingBowl.h"

using eng::Vec2;
using Ingredient = MixingBowl::Ingredient;

namespace {

// Describes a small mixing bowl in constant tables, builds it on a test layer and plays it through
// presses, moves and releases. The steps run in order: flour is poured, the egg is cracked on its
// ghost, sugar is poured, and then the mixer slides in to stir. The layer's hooks open each next
// step, so a test has to finish one ingredient before it reaches for another. The pictures and the
// mixer's sheet are written in SetUp, because the layer loads them in init.
enum : int { kFlour, kEgg, kSugar };
// Positions in kLayers, so the two have to keep the same order. The dough is the one layer with no
// ingredient of its own.
enum : int { kFlourLayer, kYolkLayer, kSugarLayer, kDoughLayer };

constexpr const char* kMixerSheet = "kitchentest/mixersheet.plist";
// Two frames of 100 x 120 lie side by side in a 200 x 120 picture, the second starting at x = 100.
// Their names have to fit the whirrFrames pattern with the numbers 1 and 2, and the picture is
// named without a folder because it lies beside this sheet.
constexpr const char* kMixerSheetText = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>Mixer0001.png</key><dict>
    <key>frame</key><string>{{0,0},{100,120}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{0,0},{100,120}}</string>
    <key>sourceSize</key><string>{100,120}</string>
  </dict>
  <key>Mixer0002.png</key><dict>
    <key>frame</key><string>{{100,0},{100,120}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{0,0},{100,120}}</string>
    <key>sourceSize</key><string>{100,120}</string>
  </dict>
</dict>
<key>metadata</key><dict>
  <key>format</key><integer>2</integer>
  <key>textureFileName</key><string>mixersheet.png</string>
  <key>size</key><string>{200,120}</string>
</dict>
</dict></plist>)";

constexpr SceneElement kBowl{.picture = "doughmakingscene/dough making_bowl.png",
                             .position = {347.40854f, 421.81903f},
                             .z = 1};
// Has no picture, so markerSize gives it an area. It shares its centre with the mixing area below,
// which is three times as wide: a pour has to be aimed more closely than a stir.
constexpr SceneElement kPourTarget{
    .position = {233.71097f, 264.99857f}, .z = 1, .markerSize = {100.f, 100.f}};
constexpr SceneElement kMixingArea{
    .position = {233.71097f, 264.99857f}, .z = 1, .markerSize = {300.f, 300.f}};
constexpr SceneElement kContents{.picture = "doughmakingscene/dough making_bowl_water.png",
                                 .position = {237.10489f, 265.20892f}};

// The yolk starts hidden because cracking the egg shows it and grows it, whereas the flour waits
// at opacity 0 to be faded in.
constexpr MixingBowl::BowlLayer kLayers[] = {
    {.picture = "doughmakingscene/dough making_bowl_flour.png", .z = 1},
    {.picture = "kitchentest/yolk.png", .z = 1, .hidden = true},
    {.picture = "doughmakingscene/dough making_bowl_sugar.png", .z = 1},
    {.picture = "doughmakingscene/dough making_bowl_Dough Completed.png"},
};
// Holds layer numbers rather than ingredient numbers, and not in the order of kLayers: the sugar
// comes ahead of the yolk.
constexpr int kMixingList[] = {kFlourLayer, kSugarLayer, kYolkLayer, kDoughLayer};

constexpr Vec2 kPourMotion[] = {{422.44135f, 650.21045f}};
// Where the redirected flour goes instead of the bowl.
constexpr Vec2 kSieve{150.f, 600.f};

// The order is that of kFlour, kEgg and kSugar, which the tests use as indices. The egg has no
// pour fields because it is cracked instead; its result is set up in the Egg part of the config.
constexpr Ingredient kIngredients[] = {
    {.icon = "doughmakingscene/tools/dough making_flour small.png",
     .tool = "doughmakingscene/dough making_flour big.png",
     .shelfPosition = {114.f, 854.975f},
     .stream = {.description = "kitchentest/spray.plist"},
     .pourPosition = {422.44135f, 545.21045f},
     .pourMotion = kPourMotion,
     .pourSound = "sounds/grain_flour_pouring sound.mp3",
     .bowlLayer = kFlourLayer},
    {.icon = "doughmakingscene/tools/dough making_jug small.png",
     .tool = "kitchentest/egg.png",
     .shelfPosition = {395.77835f, 826.1992f},
     .kind = Ingredient::Kind::Egg},
    {.icon = "doughmakingscene/tools/dough making_sugar small.png",
     .tool = "doughmakingscene/dough making_sugar big.png",
     .shelfPosition = {538.7335f, 849.1036f},
     .pourPosition = {472.44135f, 490.21045f},
     .pourMotion = kPourMotion,
     .pourSound = "sounds/grain_flour_pouring sound.mp3",
     .bowlLayer = kSugarLayer},
};

// The ghost and the broken shell share this point, so the shell appears where the egg was sitting.
// The falling yolk starts 50 points below it.
constexpr Vec2 kEggGhost{235.77835f, 637.7485f};
constexpr Vec2 kMixerRest{220.f, 720.f};

// Hosts the bowl and its frame, and chains the steps through the bowl's hooks. redirectFlour is
// read once in init and so has to be set before it, while sieveInPlace is read again at pouring
// time and may change in the middle of a drag.
class BowlLayer : public eng::Layer {
public:
    bool redirectFlour = false;
    bool sieveInPlace = false;
    int sieveEffects = 0;
    int completions = 0;

    bool init() override {
        if (!eng::Layer::init()) return false;
        // Comes before the bowl is built, since the stirrer takes its first look from the frame
        // Mixer0001.png in this sheet.
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kMixerSheet);
        frame.addBanner(*this);
        MixingBowl::Config config{
            .bowl = kBowl,
            .pourTarget = kPourTarget,
            .mixingArea = kMixingArea,
            .contents = kContents,
            .layers = kLayers,
            .mixingList = kMixingList,
            .ingredients = kIngredients,
            .egg = MixingBowl::Egg{.ghost = {.picture = "kitchentest/egg.png",
                                             .position = kEggGhost,
                                             .z = 1,
                                             .visible = false},
                                   .fallingYolk = {.picture = "kitchentest/yolk.png",
                                                   .position = {235.77835f, 587.7485f},
                                                   .z = 1,
                                                   .visible = false},
                                   .broken = {.picture = "kitchentest/broken.png",
                                              .position = kEggGhost,
                                              .z = 1,
                                              .visible = false},
                                   .yolkLayer = kYolkLayer},
            .stirrer = {.spriteFrame = "Mixer0001.png",
                        .tip = {.position = {58.f, 26.f}, .markerSize = {50.f, 50.f}},
                        .start = {.widths = -0.5f, .y = 720.f},
                        .rest = {.x = kMixerRest.x, .y = kMixerRest.y},
                        .needsToolsEnabled = false,
                        .loopSound = "sounds/juicer.mp3",
                        .whirrFrames = "Mixer000%d.png",
                        .whirrFrameCount = 2,
                        .spray = MixingBowl::Stream{.description = "kitchentest/spray.plist",
                                                    .position = {56.f, -5.f},
                                                    .look = {.scaleY = -1.f, .duration = -1.f}},
                        .completesAfterLeaving = true},
        };
        // Step numbers are one more than the index of the ingredient they wait for. Flour is 0, so
        // 0 + 2 opens step 2, the egg's. Sugar is last and opens no further step: the tools are
        // enabled by hand and the mixing starts.
        config.poured = [this](int i) {
            bowl.finishPour(i);
            if (i == kSugar) {
                bowl.enableTools();
                bowl.startMixing();
            } else {
                bowl.openStep(i + 2);
            }
        };
        // The egg ends here and not in poured, so it opens the sugar's step itself: 2 + 1 = 3.
        config.eggDone = [this] { bowl.openStep(kSugar + 1); };
        config.completed = [this] {
            ++completions;
            frame.celebrateCompletion();
        };
        bowl.build(*this, frame, std::move(config));
        // Follows build, which gives the bowl its ingredients. The target and the permission are
        // functions, so their answers can change after this call.
        if (redirectFlour) {
            bowl.redirectPour(kFlour, {.target = [] { return kSieve; },
                                       .canPour = [this] { return sieveInPlace; },
                                       .effect = [this] { ++sieveEffects; }});
        }
        ActivitySceneFrameConfig frameConfig;
        // The bar exists from the start but stays out of sight until the mixer is picked up.
        frameConfig.progressBar = ActivitySceneFrameConfig::ProgressBar::Hidden;
        frame.build(*this, frameConfig);
        return true;
    }
    void onTouchBegan(const eng::Touch& t) override {
        bowl.pickIngredient(t.getLocation());
        frame.touchBegan(t.getLocation());
        bowl.crackEgg(t.getLocation());
        bowl.pickStirrer(t.getLocation());
    }
    void onTouchMoved(const eng::Touch& t) override {
        bowl.carryTools(t.getLocation());
        bowl.stir(t);
    }
    void onTouchEnded(const eng::Touch& t) override {
        frame.touchEnded(t.getLocation());
        bowl.dropTools();
        bowl.releaseStirrer();
    }

    ActivitySceneFrame frame;
    MixingBowl bowl;
};

class MixingBowlTest : public doughtest::DoughSceneTest {
protected:
    void SetUp() override {
        DoughSceneTest::SetUp();
        namespace fs = std::filesystem;
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root_ = (fs::temp_directory_path() / ("ovf-bowl-" + std::to_string(::getpid()))).string();
        // Copied before usePictures and set again below with the new folder at the end, so the
        // roots that were there before stay in the list and come first.
        auto roots = eng::FileUtils::getInstance().searchRoots();
        kit::usePictures(root_, {{"kitchentest/mixersheet.png", 200, 120},
                                 {"kitchentest/egg.png", 80, 100},
                                 {"kitchentest/yolk.png", 80, 70},
                                 {"kitchentest/broken.png", 100, 100}});
        std::ofstream(fs::path(root_) / kMixerSheet) << kMixerSheetText;
        roots.push_back(root_);
        eng::FileUtils::getInstance().setSearchRoots(roots);
        // The frame cache is shared by the whole program, so frames left under the same names by
        // an earlier test would otherwise still be there.
        eng::SpriteFrameCache::getInstance().removeAll();
    }
    void TearDown() override {
        std::filesystem::remove_all(root_);
        eng::SpriteFrameCache::getInstance().removeAll();
        DoughSceneTest::TearDown();
    }

    // The flag is set between making the layer and its init, the only time at which it has an
    // effect. The director's scene owns the layer behind the returned reference.
    BowlLayer& start(bool redirectFlour = false) {
        layer_ = &kitchentest::runTestLayer<BowlLayer>(
            [&](BowlLayer& l) { l.redirectFlour = redirectFlour; });
        frames(1);
        return *layer_;
    }
    MixingBowl& bowl() { return layer_->bowl; }
    Vec2 iconAt(int i) { return bowl().icon(i).getPosition(); }

    // The two seconds cover the pour and the opening of the next step, so the next ingredient can
    // be picked as soon as this returns.
    void pourInto(int i, Vec2 target) {
        press(iconAt(i));
        move(target);
        release();
        wait(2.f);
    }
    // Does not wait, because the egg settles as soon as it is carried to the ghost and stays there
    // until it is tapped.
    void putEggOnGhost() {
        press(iconAt(kEgg));
        move(kEggGhost);
        release();
    }
    // Flour, egg and sugar in, the mixer slid in.
    void fillBowl() {
        pourInto(kFlour, bowl().pourTarget());
        putEggOnGhost();
        tap(kEggGhost);
        wait(2.f);
        pourInto(kSugar, bowl().pourTarget());
        // Leaves time for the mixer to slide from outside the left edge to its rest, where the
        // tests pick it up.
        wait(0.6f);
    }
    // The finger point that puts the mixer's tip on the middle of the bowl.
    Vec2 mixPoint() {
        const Vec2 centre = bowl().bowl().convertToWorldSpace(bowl().mixingArea().getPosition());
        const eng::Size mixer = bowl().stirrer().getContentSize();
        // The tip counts from the mixer's lower left corner and the finger holds its centre, so
        // their difference comes off the target. For a 100 x 120 mixer with its tip at (58, 26)
        // that is (8, -34), which puts the finger 8 left of the bowl's middle and 34 above it.
        return centre -
               (bowl().stirrerTip().getPosition() - Vec2{mixer.width / 2.f, mixer.height / 2.f});
    }

    std::string root_;
    BowlLayer* layer_ = nullptr;
};

TEST_F(MixingBowlTest, TheEggSitsOnItsGhostAndCracksOnlyThereIntoTheBowl) {
    start();
    // The egg's step opens only after the flour is in, so without this pour the egg could not be
    // picked.
    pourInto(kFlour, bowl().pourTarget());
    eng::Sprite& egg = bowl().tool(kEgg);

    // Dropped on the way: back to the shelf, the ghost gone with it.
    press(iconAt(kEgg));
    EXPECT_TRUE(bowl().eggGhost()->isVisible());
    EXPECT_EQ(egg.getRotation(), 0.f);
    move({500.f, 500.f});
    release();
    EXPECT_FALSE(egg.isVisible());
    EXPECT_FALSE(bowl().eggGhost()->isVisible());
    EXPECT_TRUE(bowl().icon(kEgg).isVisible());

    // A tap on the carried egg does nothing; on the ghost it settles.
    press(iconAt(kEgg));
    move({500.f, 500.f});
    // Called directly for its result: away from the ghost the egg is not ready, so the touch is
    // turned down.
    EXPECT_FALSE(bowl().crackEgg(egg.getPosition()));
    move(kEggGhost + Vec2{20.f, 0.f});
    // Twenty points off is close enough. The egg leaves the finger (tag 0) and snaps to the
    // ghost's exact point, and the tools stay locked until it has been cracked.
    EXPECT_EQ(egg.getTag(), 0);
    EXPECT_EQ(egg.getPosition(), kEggGhost);
    EXPECT_TRUE(bowl().isEggReadyToCrack());
    EXPECT_FALSE(bowl().areToolsEnabled());
    release();
    EXPECT_TRUE(egg.isVisible());

    recorder.clear();
    tap(kEggGhost);
    EXPECT_EQ(recorder.count("sound", "sounds/Egg Crack.mp3"), 1);
    EXPECT_FALSE(egg.isVisible());
    EXPECT_TRUE(bowl().brokenEgg()->isVisible());
    EXPECT_TRUE(bowl().layer(kYolkLayer).isVisible());
    // The layer shows at once but starts almost at nothing, and it grows to full size within the
    // second waited below.
    EXPECT_LT(bowl().layer(kYolkLayer).getScale(), 0.1f);
    // A second tap cannot crack it again.
    tap(kEggGhost);
    EXPECT_EQ(recorder.count("sound", "sounds/Egg Crack.mp3"), 1);

    wait(1.f);
    EXPECT_EQ(bowl().layer(kYolkLayer).getScale(), 1.f);
    EXPECT_EQ(bowl().fallingYolk()->getOpacity(), 0);
    // The yolk is in the bowl, yet the step is still the egg's. It moves on only when the broken
    // shell has left past the right edge, 1.9 seconds after the tap in this test.
    EXPECT_EQ(bowl().step(), kEgg + 1);
    wait(0.4f);
    EXPECT_EQ(recorder.count("sound", "sounds/tool_comes in-1.mp3"), 1);
    wait(0.5f);
    EXPECT_GT(bowl().brokenEgg()->getPositionX(), 640.f);
    EXPECT_EQ(bowl().step(), kSugar + 1);
    EXPECT_TRUE(bowl().areToolsEnabled());
}

TEST_F(MixingBowlTest, ARedirectedPourAimsAtItsOwnTargetOnlyOnceItMayPour) {
    BowlLayer& layer = start(true);
    eng::Sprite& bag = bowl().tool(kFlour);

    // Over the bowl nothing happens; over the sieve only once it is in place.
    press(iconAt(kFlour));
    move(bowl().pourTarget());
    EXPECT_EQ(bag.getTag(), 1);
    move(kSieve);
    EXPECT_EQ(bag.getTag(), 1);
    EXPECT_EQ(bag.getRotation(), 0.f);
    layer.sieveInPlace = true;
    // Setting the flag alone starts nothing, because the bowl asks for permission when the bag
    // moves. Hence this one-point move over the sieve.
    move(kSieve + Vec2{1.f, 0.f});
    EXPECT_EQ(bag.getTag(), 0);
    EXPECT_EQ(layer.sieveEffects, 1);
    release();
    wait(2.f);
    // The sieve's effect stands in for the bowl's fade-in.
    EXPECT_EQ(bowl().layer(kFlourLayer).getOpacity(), 0);
    // A redirected pour still ends in the poured hook, so the egg's step opens as it does after a
    // plain one.
    EXPECT_EQ(bowl().step(), kEgg + 1);
}

TEST_F(MixingBowlTest, TheMixerWhirrsWhileHeldAndSpraysOnlyWhileItMixes) {
    start();
    fillBowl();
    eng::Sprite& mixer = bowl().stirrer();
    ASSERT_EQ(mixer.getPosition(), kMixerRest);
    eng::ParticleSystem& spray = *bowl().stirrerSpray();
    EXPECT_EQ(spray.getScaleY(), -1.f);
    EXPECT_FALSE(spray.isActive());

    recorder.clear();
    press(mixer.getPosition());
    EXPECT_EQ(mixer.getTag(), 1);
    EXPECT_EQ(recorder.count("sound-loop", "sounds/juicer.mp3"), 1);
    // Active and visible are separate here: the spray runs for as long as the mixer is held, but
    // shows only while the dough is being stirred.
    EXPECT_TRUE(spray.isActive());
    EXPECT_TRUE(layer_->frame.progressBar()->isVisible());

    // Held still: it whirrs on, the dough does not.
    move(mixPoint());
    // Settles the mixer after the long move to the bowl, so the opacity read next is one that
    // standing still should leave alone. Moves of one point are too small to count as stirring.
    moveBy({1.f, 0.f});
    const uint8_t held = bowl().resultOpacity();
    std::set<std::string> shown;
    for (int i = 0; i < 12; ++i) {
        moveBy({1.f, 0.f});
        shown.insert(mixer.getSpriteFrame()->name);
    }
    // Twelve moves are enough for the whirr to show both frames of the sheet; a set counts each
    // name once.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FALSE(spray.isVisible());
    EXPECT_EQ(bowl().resultOpacity(), held);

    strokes({10.f, 0.f}, 60);
    EXPECT_TRUE(spray.isVisible());
    EXPECT_GT(bowl().resultOpacity(), held);
    moveBy({1.f, 0.f});  // stops it, and the bar shows where it stopped
    EXPECT_FALSE(spray.isVisible());
    // Opacity runs from 0 to 255 and the bar from 0 to 100, so an opacity of 51 would stand at 20.
    EXPECT_NEAR(layer_->frame.progressFill()->getPercentage(),
                float(bowl().resultOpacity()) / 255.f * 100.f, 0.01f);

    release();
    EXPECT_FALSE(spray.isActive());
    EXPECT_EQ(recorder.count("sound-stop-all", ""), 1);
    wait(0.25f);
    EXPECT_EQ(mixer.getPosition(), kMixerRest);
    // With no action left the whirr has ended too, not just the slide back to the rest.
    EXPECT_EQ(mixer.getNumberOfRunningActions(), 0);
}

TEST_F(MixingBowlTest, TheMixerLeavesFirstAndTheCompletionFollowsOnce) {
    BowlLayer& layer = start();
    fillBowl();
    press(bowl().stirrer().getPosition());
    move(mixPoint());
    // Far more strokes than the 60 that mix the dough only in part, so the mixing is sure to be
    // finished; the assert below stops the test if it is not.
    strokes({10.f, 0.f}, 320);
    ASSERT_TRUE(bowl().isMixingDone());
    EXPECT_FALSE(bowl().stirrerSpray()->isVisible());  // the dough is full

    release();
    EXPECT_FALSE(layer.frame.progressBar()->isVisible());
    EXPECT_EQ(layer.completions, 0);
    // Still too early: the mixer is on its way out. The next wait makes it 0.35 seconds, by which
    // time it is past the left edge and the completion has been counted.
    wait(0.2f);
    EXPECT_EQ(layer.completions, 0);
    wait(0.15f);
    EXPECT_EQ(layer.completions, 1);
    EXPECT_LT(bowl().stirrer().getPositionX(), 0.f);
    EXPECT_TRUE(layer.frame.nextButton()->isVisible());

    // The tools are put away: the shelf and the mixer take no more touches.
    EXPECT_FALSE(bowl().areToolsEnabled());
    // Pressing and releasing again after the end must not run the completion a second time, which
    // the unchanged count of 1 shows.
    tap(bowl().bowl().getPosition());
    wait(0.5f);
    EXPECT_EQ(layer.completions, 1);
}

}  // namespace
