// Eating the donut: the look it was given, bites cut out of its picture in
// the shape of the bite mark, redo back to the whole donut pixel for pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DonutLineTestKit.h"
#include "donut/DonutEatingScene.h"
#include "donut/DonutExtraToppingScene.h"
#include "engine/Canvas.h"
#include "engine/Texture.h"

using eng::Vec2;

namespace {

constexpr const char* kBiteMark = "pizzacookingscene/bite_cake mark.png";
constexpr float kBiteScale = 2.5f;
constexpr const char* kBiteSound = "sounds/birthday_cake bite.mp3";
constexpr const char* kRestoredSound = "sounds/task complete task.mp3";
// On the donut's ring, right of its hole.
constexpr Vec2 kOnTheRing{414.f, 304.f};

class DonutEatingSceneTest : public donuttest::DonutSceneTest {
protected:
    DonutEatingScene& startEating() {
        scene_ = &start<DonutEatingScene>(DonutEatingScene::scene());
        return *scene_;
    }
    DonutEatingScene& eating() { return *scene_; }
    std::vector<uint8_t> picture() {
        std::vector<uint8_t> px;
        EXPECT_TRUE(eating().eatenPicture().readPixels(px));
        return px;
    }

    DonutEatingScene* scene_ = nullptr;
};

uint8_t alphaAt(const std::vector<uint8_t>& px, int width, int x, int y) {
    return px[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3];
}

TEST_F(DonutEatingSceneTest, TheDonutWearsTheGlazeAndDecorationItWasGiven) {
    struct Case {
        int topping, decoration;
        int glazeShown, decorationShown;
    };
    const Case cases[] = {
        {1, 1, 1, 1},
        {2, 3, 2, 3},
        {4, 5, 4, 5},
        // Values no scene writes fall back to the kiwi glaze and the first decoration.
        {0, 0, 1, 1},
        {5, 6, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topping << ", " << c.decoration);
        DonutExtraToppingScene::toppingSelected = c.topping;
        DonutExtraToppingScene::decorationSelected = c.decoration;
        startEating();
        EXPECT_EQ(eating().glaze().getPicture(),
                  DonutExtraToppingScene::glazePicture(c.glazeShown));
        EXPECT_EQ(eating().decoration().getPicture(),
                  DonutExtraToppingScene::decorationPicture(c.decorationShown));
        // Only its picture is on the table.
        EXPECT_FALSE(eating().donut().isVisible());
    }
    EXPECT_EQ(DonutExtraToppingScene::glazePicture(2),
              std::string("donutdoughmakingscene/donuttopping/donut topping_strawberry.png"));
    EXPECT_EQ(
        DonutExtraToppingScene::decorationPicture(5),
        std::string(
            "donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_5.png"));
}

TEST_F(DonutEatingSceneTest, ABiteClearsTheShapeOfTheBiteMarkAndNothingElse) {
    startEating();
    const std::vector<uint8_t> before = picture();
    tap(kOnTheRing);
    EXPECT_EQ(events.count("sound", kBiteSound), 1);
    const std::vector<uint8_t> after = picture();

    auto mark = eng::TextureCache::getInstance().addImage(kBiteMark);
    ASSERT_NE(mark, nullptr);
    const int mw = mark->width(), mh = mark->height();
    const int w = eating().eatenPicture().pixelWidth(), h = eating().eatenPicture().pixelHeight();
    // The mark's box in canvas pixels (rows from the top).
    const float left = kOnTheRing.x - mw * kBiteScale / 2.f;
    const float top = float(h) - (kOnTheRing.y + mh * kBiteScale / 2.f);
    // The mark's alpha around the texel under a canvas pixel: every one of the
    // 3 x 3 texels opaque (1), every one clear (0), or an edge (-1).
    auto markUnder = [&](int x, int y) {
        const int u = int((x + 0.5f - left) / kBiteScale), v = int((y + 0.5f - top) / kBiteScale);
        int opaque = 0, clear = 0;
        for (int dv = -1; dv <= 1; ++dv) {
            for (int du = -1; du <= 1; ++du) {
                const int uu = u + du, vv = v + dv;
                const uint8_t a = (uu < 0 || vv < 0 || uu >= mw || vv >= mh)
                                      ? 0
                                      : alphaAt(mark->pixels(), mw, uu, vv);
                opaque += a == 255;
                clear += a == 0;
            }
        }
        return opaque == 9 ? 1 : clear == 9 ? 0 : -1;
    };

    int bitten = 0, kept = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            const bool inBox =
                x >= left && x < left + mw * kBiteScale && y >= top && y < top + mh * kBiteScale;
            const int under = inBox ? markUnder(x, y) : 0;
            if (under == 1) {
                ASSERT_EQ(after[i + 3], 0) << "not bitten at " << x << ", " << y;
                bitten += before[i + 3] > 0;
            } else if (under == 0) {
                ASSERT_TRUE(std::equal(&after[i], &after[i + 4], &before[i]))
                    << "changed at " << x << ", " << y;
                kept += inBox;
            }
        }
    }
    // The bite took real donut, and the mark's clear corners kept theirs.
    EXPECT_GT(bitten, 2000);
    EXPECT_GT(kept, 0);
}

TEST_F(DonutEatingSceneTest, RedoBringsBackTheWholeDonutExactly) {
    startEating();
    const std::vector<uint8_t> whole = picture();
    for (Vec2 p : {kOnTheRing, Vec2{250.f, 330.f}, Vec2{319.f, 420.f}}) tap(p);
    EXPECT_NE(picture(), whole);
    EXPECT_EQ(events.count("sound", kBiteSound), 3);

    tap(eating().table().redoButton().getPosition());
    EXPECT_EQ(events.count("sound", kRestoredSound), 1);
    EXPECT_EQ(picture(), whole);
    // And it can be eaten again.
    tap(kOnTheRing);
    EXPECT_NE(picture(), whole);
}

TEST_F(DonutEatingSceneTest, RedoWaitsWhileTheGreatJobDialogueIsOpen) {
    startEating();
    tap(kOnTheRing);
    const std::vector<uint8_t> bitten = picture();
    tap(eating().table().doneButton().getPosition());
    wait(0.3f);
    ASSERT_TRUE(eating().table().isGreatJobOpen());
    events.clear();
    tap(eating().table().redoButton().getPosition());
    EXPECT_EQ(picture(), bitten);
    EXPECT_EQ(events.count("sound", kRestoredSound), 0);
    // Done again replays the confetti and the applause.
    tap(eating().table().doneButton().getPosition());
    EXPECT_EQ(events.count("sound", "sounds/Applause.mp3"), 1);
}

TEST_F(DonutEatingSceneTest, ATapInTheBiteAreaOffTheDonutStillChewsAndSoundsABite) {
    startEating();
    const std::vector<uint8_t> whole = picture();
    // Inside the area's box (the donut's outline, 2.5 times), outside the donut.
    const Vec2 corner = eating().table().eatArea()->boundingBox().origin + Vec2{8.f, 8.f};
    tap(corner);
    EXPECT_EQ(events.count("sound", kBiteSound), 1);
    EXPECT_EQ(picture(), whole);
    EXPECT_FALSE(eating().table().tapHint()->isVisible());
    wait(0.1f);
    EXPECT_TRUE(eating().table().customer().mouth()->isVisible());
}

}  // namespace
