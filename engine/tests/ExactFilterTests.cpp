// Draws that put texels onto pixels one to one at whole-pixel offsets sample
// nearest texels; every other draw stays linear. Each case draws the same
// picture with that choice and with every draw linear and expects the very
// same bytes. Also: one pixel read back alone is the pixel of the whole frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "HeadlessScreen.h"
#include "SdlRenderer.h"
#include "TestPictures.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng {
namespace {

using test::busyPixels;
using test::differingBytes;

// The size every case takes the headless frame to have. The background, the canvas and the last
// valid pixel (639, 959) are tied to it, and kW also serves as the row length when a pixel is
// looked up in a frame.
constexpr int kW = 640, kH = 960;

class ExactFilterTest : public test::HeadlessScreenTest {
protected:
    // The cast is to a reference, so a renderer of another type throws std::bad_cast here instead
    // of yielding a null pointer.
    static SdlRenderer& sdl() { return dynamic_cast<SdlRenderer&>(renderer()); }
    void TearDown() override {
        // Put back before the base class tears down, so a case that stops during the linear pass
        // does not end with the switch off.
        sdl().setNearestWhereExact(true);
        HeadlessScreenTest::TearDown();
    }

    // A scene with a busy background (drawn exactly) and what `fill` adds.
    static std::shared_ptr<Scene> sceneWith(const std::function<void(Scene&)>& fill) {
        auto scene = Scene::create("S");
        auto back =
            Sprite::createWithTexture(std::make_shared<Texture>(kW, kH, busyPixels(kW, kH)));
        // Both sides are even, so centring at (320, 480) puts the corners on (0, 0) and (640, 960)
        // and the background itself counts as an exact draw. Order -1 keeps it beneath what `fill`
        // adds.
        back->setPosition(kW / 2.f, kH / 2.f);
        scene->addChild(back, -1);
        fill(*scene);
        return scene;
    }

    // The frame of a freshly built scene, drawn with and without nearest texels.
    static void expectSameBytes(const std::function<std::shared_ptr<Scene>()>& build,
                                const char* name) {
        // Index 0 is the all-linear picture, index 1 the one with nearest texels allowed. The
        // exact pass runs last, so a texture the caller keeps still shows that pass's filter
        // afterwards.
        std::vector<uint8_t> shots[2];
        for (int exact = 0; exact < 2; ++exact) {
            sdl().setNearestWhereExact(exact == 1);
            // `build` runs once per pass, so both passes start from a new scene. The frame has to
            // be read before reset() clears the director for the next pass.
            Director::getInstance().runWithScene(build());
            shots[exact] = frame();
            Director::getInstance().reset();
        }
        // EXPECT rather than ASSERT lets a table of cases run on after one differs; the name tells
        // which one it was.
        EXPECT_EQ(differingBytes(shots[0], shots[1]), 0u) << name;
    }
};

TEST_F(ExactFilterTest, OnlyTexelForPixelDrawsSampleNearestAndTheBytesStayTheSame) {
    struct Case {
        const char* name;
        int w, h;
        float x, y, scaleX, scaleY, rotation;
        bool flipX, flipY;
        bool nearest;
    };
    // Positions are sprite centres, so size and position together decide where the corners fall.
    // 120 wide at 300 starts at 300 - 60 = 240, a whole pixel; 121 wide starts at 239.5 there and
    // at 240 only when moved to 300.5. Half turns and mirroring also land on whole pixels but run
    // the texels backwards, and are expected to stay linear. The last row spans x from -40 to 80
    // and y from 905 to 995: being cut by the screen edge does not change the offsets.
    const Case cases[] = {
        {"even size at a whole point", 120, 90, 300, 400, 1, 1, 0, false, false, true},
        {"odd size at a half point", 121, 91, 300.5f, 400.5f, 1, 1, 0, false, false, true},
        {"odd size at a whole point (corners on half pixels)", 121, 91, 300, 400, 1, 1, 0, false,
         false, false},
        {"half-pixel position", 120, 90, 300.5f, 400, 1, 1, 0, false, false, false},
        {"a little off whole pixels", 120, 90, 300.01f, 400, 1, 1, 0, false, false, false},
        {"enlarged twice", 120, 90, 300, 400, 2, 2, 0, false, false, false},
        {"shrunk", 120, 90, 300, 400, 0.5f, 0.5f, 0, false, false, false},
        {"scaled in y only", 120, 90, 300, 400, 1, 1.25f, 0, false, false, false},
        {"turned a quarter", 120, 90, 300, 400, 1, 1, 90, false, false, false},
        {"turned half round", 120, 90, 300, 400, 1, 1, 180, false, false, false},
        {"turned a little", 120, 90, 300, 400, 1, 1, 3, false, false, false},
        {"mirrored", 120, 90, 300, 400, 1, 1, 0, true, false, false},
        {"upside down", 120, 90, 300, 400, 1, 1, 0, false, true, false},
        {"partly off screen", 120, 90, 20, 950, 1, 1, 0, false, false, true},
    };
    for (const Case& c : cases) {
        // Kept outside the builder so the texture outlives the scene. Each build replaces it, so
        // it refers to the latest scene's picture.
        std::shared_ptr<Texture> picture;
        auto build = [&] {
            return sceneWith([&](Scene& s) {
                picture = std::make_shared<Texture>(c.w, c.h, busyPixels(c.w, c.h));
                auto sprite = Sprite::createWithTexture(picture);
                sprite->setPosition(c.x, c.y);
                sprite->setScaleX(c.scaleX);
                sprite->setScaleY(c.scaleY);
                sprite->setRotation(c.rotation);
                sprite->setFlipX(c.flipX);
                sprite->setFlipY(c.flipY);
                s.addChild(sprite);
            });
        };
        expectSameBytes(build, c.name);
        sdl().setNearestWhereExact(true);
        Director::getInstance().runWithScene(build());
        // The pixels are not needed; the frame is taken so that the sprite has been drawn before
        // its texture's filter is looked at.
        frame();
        EXPECT_EQ(picture->isGpuNearest(), c.nearest) << c.name;
        Director::getInstance().reset();
    }
}

TEST_F(ExactFilterTest, APartOfASheetAtWholePixelsSamplesNearest) {
    // Sheet frames at texel offsets that are not powers of two, as atlases are.
    std::shared_ptr<Texture> sheet = std::make_shared<Texture>(300, 210, busyPixels(300, 210));
    // The first part touches the sheet's origin and the last ends at its far corner: 157 + 143 =
    // 300 and 113 + 97 = 210.
    const Rect parts[] = {{0, 0, 37, 53}, {41, 7, 100, 101}, {157, 113, 143, 97}};
    for (const Rect& part : parts) {
        auto build = [&] {
            return sceneWith([&](Scene& s) {
                auto sprite = Sprite::createWithTexture(sheet);
                sprite->setTextureRect(part);
                // Anchoring at the corner keeps the edges on whole pixels whatever the part's
                // size. Centred, the 37-wide part would start at 203 - 18.5 = 184.5 and no longer
                // be an exact draw.
                sprite->setAnchorPoint({0, 0});
                sprite->setPosition(203, 311);
                s.addChild(sprite);
            });
        };
        expectSameBytes(build, "a sheet part");
        EXPECT_TRUE(sheet->isGpuNearest()) << part.origin.x << "," << part.origin.y;
    }
}

TEST_F(ExactFilterTest, ATextureDrawnBothWaysInOneFrameKeepsEachDrawsFilter) {
    // The filter is the texture's: switching it must not reach draws still queued.
    auto shared = std::make_shared<Texture>(64, 48, busyPixels(64, 48));
    // A second texture placed between draws of the first, so the sequence changes texture as well
    // as filter.
    auto other = std::make_shared<Texture>(50, 30, busyPixels(50, 30));
    auto build = [&] {
        return sceneWith([&](Scene& s) {
            struct Place {
                std::shared_ptr<Texture> texture;
                float x, y, scale;
                uint8_t opacity;
            };
            // The order matters, as neighbours take turns between exact and linear. `shared` at
            // (100, 100) covers x 68 to 132 and is exact; at scale 1.7 it is not. The last two
            // overlap: the copy at scale 3 covers x 304 to 496 and the exact one lies on top at
            // 370 to 434. Only bytes are compared, because one filter flag per texture cannot tell
            // about several draws.
            const Place places[] = {
                {shared, 100, 100, 1, 255},    {shared, 150.5f, 130, 1.7f, 200},
                {other, 200, 300, 1, 255},     {shared, 220, 320, 1, 180},
                {other, 230.25f, 330, 1, 255}, {shared, 400, 500, 3, 255},
                {shared, 402, 502, 1, 255},
            };
            for (const Place& p : places) {
                auto sprite = Sprite::createWithTexture(p.texture);
                sprite->setPosition(p.x, p.y);
                sprite->setScale(p.scale);
                sprite->setOpacity(p.opacity);
                s.addChild(sprite);
            }
        });
    };
    expectSameBytes(build, "switching filters within a frame");
}

TEST_F(ExactFilterTest, ACanvasShownAtItsPlaceSamplesNearestWithTheSameBytes) {
    std::shared_ptr<Canvas> canvas;
    auto build = [&] {
        return sceneWith([&](Scene& s) {
            canvas = Canvas::create(kW, kH);
            auto dab =
                Sprite::createWithTexture(std::make_shared<Texture>(40, 40, busyPixels(40, 40)));
            // The canvas gets one turned, enlarged dab and then one exact dab, covering x 380 to
            // 420, so its own picture is made with both kinds of draw before it is shown.
            dab->setScale(2.3f);
            dab->setRotation(17);
            dab->setPosition(250.3f, 610.8f);
            canvas->drawNode(*dab);
            dab->setScale(1);
            dab->setRotation(0);
            dab->setPosition(400, 200);
            canvas->drawNode(*dab);
            s.addChild(canvas);
        });
    };
    expectSameBytes(build, "a canvas at the screen centre");
    // This canvas comes from the second pass of expectSameBytes, the one with the switch on. It is
    // given no position above, so the result also rests on where Canvas::create puts it.
    EXPECT_TRUE(canvas->texture()->isGpuNearest());
}

TEST_F(ExactFilterTest, OnePixelReadAloneIsThatPixelOfTheWholeFrame) {
    Director::getInstance().runWithScene(sceneWith([](Scene&) {}));
    // Read once, before any single pixel, as the reference for all the points below.
    const std::vector<uint8_t> whole = frame();
    int w = 0, h = 0;
    ASSERT_TRUE(renderer().frameSize(w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    // The four corners catch an offset of one at the edges; the uneven points such as (517, 33)
    // catch swapped axes or rows counted from the wrong end.
    const std::pair<int, int> points[] = {{0, 0},     {639, 0}, {0, 959}, {639, 959},
                                          {320, 480}, {1, 958}, {517, 33}};
    for (auto [x, y] : points) {
        uint8_t p[4] = {};
        ASSERT_TRUE(renderer().readFramePixel(x, y, p)) << x << "," << y;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((test::Rgba{p[0], p[1], p[2], p[3]}), test::pixelAt(whole, kW, x, y))
            << x << "," << y;
    }
    uint8_t p[4];
    // One step outside each edge: valid x runs from 0 to 639 and y from 0 to 959. Only the refusal
    // is checked, so `p` needs no starting value.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {640, 0}, {0, 960}})
        EXPECT_FALSE(renderer().readFramePixel(x, y, p)) << x << "," << y;
}

}  // namespace
}  // namespace eng
