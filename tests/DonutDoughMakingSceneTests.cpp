// The donut dough on the shared mixing bowl: flour, water, the egg and sugar in
// that order, then the hand mixer rubbed briskly inside the bowl.

#include <gtest/gtest.h>

#include "DonutLineTestKit.h"
#include "donut/DonutDoughMakingScene.h"
#include "engine/ProgressTimer.h"

using eng::Vec2;
using Scene = DonutDoughMakingScene;

namespace {

class DonutDoughMakingSceneTest : public donuttest::DonutSceneTest {
protected:
    Scene& startDough() {
        run(Scene::scene());
        frames(1);
        scene_ = kit::runningLayer<Scene>();
        EXPECT_NE(scene_, nullptr);
        return *scene_;
    }
    const MixingBowl& bowl() { return scene_->bowl(); }
    void pour(int ingredient) {
        drag(bowl().icon(ingredient).getPosition(), bowl().pourTarget(), 6);
        release();
        wait(1.8f);
    }
    void crackTheEgg() {
        drag(bowl().icon(Scene::kEgg).getPosition(), bowl().eggGhost()->getPosition(), 6);
        release();
        tap(bowl().eggGhost()->getPosition());
        wait(2.f);
    }
    void allIn() {
        pour(Scene::kFlour);
        pour(Scene::kWater);
        crackTheEgg();
        pour(Scene::kSugar);
    }

    Scene* scene_ = nullptr;
};

TEST_F(DonutDoughMakingSceneTest, FlourWaterEggAndSugarGoInInThatOrderThenTheMixerComes) {
    startDough();
    EXPECT_EQ(events.count("host", "SendAnalyticsInfo DonutMakingActivity_Start"), 1);
    EXPECT_FALSE(scene_->frame().progressBar()->isVisible());

    // The water is not due yet: the flour's icon wiggles and nothing is picked.
    press(bowl().icon(Scene::kWater).getPosition());
    frames(6);
    EXPECT_NE(bowl().icon(Scene::kFlour).getRotation(), 0.f);
    EXPECT_TRUE(bowl().icon(Scene::kWater).isVisible());
    release();

    pour(Scene::kFlour);
    EXPECT_EQ(bowl().step(), 2);
    pour(Scene::kWater);
    EXPECT_EQ(bowl().step(), 3);
    crackTheEgg();
    EXPECT_EQ(bowl().step(), 4);
    events.clear();
    pour(Scene::kSugar);
    // 1 s after the sugar's pour the mixer slides in, 0.5 s to its place.
    EXPECT_EQ(events.count("sound", "sounds/tool_comes in-1.mp3"), 0);
    wait(0.8f);
    EXPECT_EQ(events.count("sound", "sounds/tool_comes in-1.mp3"), 1);
    wait(0.6f);
    EXPECT_EQ(bowl().stirrer().getPosition(), (Vec2{220.f, 720.f}));
}

TEST_F(DonutDoughMakingSceneTest, AWrongIconWigglesTheDueOneUntilTheSugarIsDue) {
    struct Case {
        const char* what;
        int poured;   // ingredients in the bowl before the touch
        int touched;  // the icon touched (used ones are hidden, their spot still counts)
        int wiggles;  // the icon that wiggles; -1 none
    };
    const Case cases[] = {
        {"the used flour's spot while the egg is due", 2, Scene::kFlour, Scene::kEgg},
        {"the sugar while the egg is due", 2, Scene::kSugar, Scene::kEgg},
        {"the used water's spot while the sugar is due", 3, Scene::kWater, -1},
        {"the used egg's spot while the sugar is due", 3, Scene::kEgg, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startDough();
        if (c.poured >= 1) pour(Scene::kFlour);
        if (c.poured >= 2) pour(Scene::kWater);
        if (c.poured >= 3) crackTheEgg();
        ASSERT_EQ(bowl().step(), c.poured + 1);
        press(bowl().icon(c.touched).getPosition());
        frames(6);
        for (int i = 0; i < Scene::kIngredientCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(bowl().icon(i).getRotation() != 0.f, i == c.wiggles);
        }
        release();
        EXPECT_EQ(bowl().step(), c.poured + 1);
    }
}

TEST_F(DonutDoughMakingSceneTest, BriskMixingMakesTheDoughAndTheNextButtonFollowsTheMixerOut) {
    startDough();
    allIn();
    wait(1.4f);
    press(bowl().stirrer().getPosition());
    EXPECT_TRUE(scene_->frame().progressBar()->isVisible());
    EXPECT_EQ(events.count("sound-loop", "sounds/juicer.mp3"), 1);
    // The mixer's tip on the middle of the bowl.
    const eng::Size mixer = bowl().stirrer().getContentSize();
    const Vec2 tipFromCentre =
        bowl().stirrerTip().getPosition() - Vec2{mixer.width / 2.f, mixer.height / 2.f};
    move(bowl().bowl().convertToWorldSpace(bowl().mixingArea().getPosition()) - tipFromCentre);
    // Barely moving, nothing mixes.
    strokes({2.f, 2.f}, 4);
    const uint8_t still = bowl().resultOpacity();
    wait(1.f);
    EXPECT_EQ(bowl().resultOpacity(), still);
    strokes({10.f, 0.f}, 320);
    EXPECT_TRUE(bowl().isMixingDone());
    EXPECT_EQ(bowl().resultOpacity(), 255);
    EXPECT_FLOAT_EQ(scene_->frame().progressFill()->getPercentage(), 100.f);
    EXPECT_FALSE(scene_->frame().nextButton()->isVisible());

    forceRandom({0.f});
    release();
    EXPECT_FALSE(scene_->frame().progressBar()->isVisible());
    wait(0.4f);
    EXPECT_EQ(events.count("sound", "sounds/Activity Complete_1.mp3"), 1);
    EXPECT_TRUE(scene_->frame().nextButton()->isVisible());
    EXPECT_LT(bowl().stirrer().boundingBox().getMaxX(), 1.f);
}

}  // namespace
