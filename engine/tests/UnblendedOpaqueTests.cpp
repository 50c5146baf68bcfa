// Opaque pictures at full opacity under the normal blend are drawn without
// blending. Each case draws the same picture that way and with every draw
// blended, over a busy translucent background, and expects the very same bytes.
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

constexpr int kW = 640, kH = 960;

class UnblendedOpaqueTest : public test::HeadlessScreenTest {
protected:
    static SdlRenderer& sdl() { return dynamic_cast<SdlRenderer&>(renderer()); }
    void TearDown() override {
        sdl().setUnblendedWhereOpaque(true);
        HeadlessScreenTest::TearDown();
    }

    // The frame of a scene of a translucent background and what `fill` adds,
    // drawn with and without the shortcut.
    static void expectSameBytes(const std::function<void(Scene&)>& fill, const char* name) {
        std::vector<uint8_t> shots[2];
        for (int on = 0; on < 2; ++on) {
            sdl().setUnblendedWhereOpaque(on == 1);
            auto scene = Scene::create("S");
            auto back =
                Sprite::createWithTexture(std::make_shared<Texture>(kW, kH, busyPixels(kW, kH)));
            back->setPosition(kW / 2.f, kH / 2.f);
            scene->addChild(back, -1);
            fill(*scene);
            Director::getInstance().runWithScene(scene);
            shots[on] = frame();
            Director::getInstance().reset();
        }
        EXPECT_EQ(differingBytes(shots[0], shots[1]), 0u) << name;
    }
};

TEST_F(UnblendedOpaqueTest, OpaquePicturesGiveTheSameBytesUnblendedHoweverTheyAreDrawn) {
    struct Case {
        const char* name;
        bool opaque;
        float x, y, scale, rotation;
        uint8_t opacity;
        Color3B tint;
        BlendFunc blend;
    };
    const Color3B white{255, 255, 255};
    const Case cases[] = {
        {"at whole pixels", true, 300, 400, 1, 0, 255, white, BlendFunc::NORMAL},
        {"between pixels, enlarged", true, 300.37f, 400.81f, 1.7f, 0, 255, white,
         BlendFunc::NORMAL},
        {"shrunk", true, 300.5f, 400, 0.43f, 0, 255, white, BlendFunc::NORMAL},
        // Edges of a turned picture are where filtering meets the clamp.
        {"turned", true, 300.2f, 400.6f, 1.3f, 23, 255, white, BlendFunc::NORMAL},
        {"tinted", true, 300.2f, 400, 1.1f, 7, 255, {200, 90, 30}, BlendFunc::NORMAL},
        {"half opacity", true, 300.2f, 400, 1.1f, 7, 128, white, BlendFunc::NORMAL},
        {"added", true, 300.2f, 400, 1.1f, 7, 255, white, BlendFunc::ADDITIVE},
        {"translucent texels", false, 300.2f, 400, 1.1f, 7, 255, white, BlendFunc::NORMAL},
    };
    for (const Case& c : cases) {
        auto picture =
            std::make_shared<Texture>(97, 61, busyPixels(97, 61, {.translucent = !c.opaque}));
        ASSERT_EQ(picture->isOpaque(), c.opaque) << c.name;
        expectSameBytes(
            [&](Scene& s) {
                auto sprite = Sprite::createWithTexture(picture);
                sprite->setPosition(c.x, c.y);
                sprite->setScale(c.scale);
                sprite->setRotation(c.rotation);
                sprite->setOpacity(c.opacity);
                sprite->setColor(c.tint);
                sprite->setBlendFunc(c.blend);
                s.addChild(sprite);
            },
            c.name);
    }
}

TEST_F(UnblendedOpaqueTest, APartOfASheetWithTransparentNeighboursStillBlends) {
    // Opaque texels in the middle of a sheet whose rim is transparent: the
    // frame's linear samples reach the rim, so the sheet as a whole decides.
    auto sheet =
        std::make_shared<Texture>(80, 60, busyPixels(80, 60, {.translucent = false, .rim = 10}));
    EXPECT_FALSE(sheet->isOpaque());
    expectSameBytes(
        [&](Scene& s) {
            auto sprite = Sprite::createWithTexture(sheet);
            sprite->setTextureRect({10, 10, 60, 40});
            sprite->setPosition(200.3f, 300.7f);
            sprite->setScale(2.2f);
            s.addChild(sprite);
        },
        "a sheet part");
}

TEST_F(UnblendedOpaqueTest, AnOpaquePictureDrawnIntoATranslucentCanvasGivesTheSameBytes) {
    auto picture = std::make_shared<Texture>(50, 40, busyPixels(50, 40, {.translucent = false}));
    expectSameBytes(
        [&](Scene& s) {
            auto canvas = Canvas::create(kW, kH);
            canvas->clear({0.3f, 0.1f, 0.5f, 0.4f});
            auto sprite = Sprite::createWithTexture(picture);
            sprite->setPosition(320.4f, 480.2f);
            sprite->setScale(1.9f);
            sprite->setRotation(-11);
            canvas->drawNode(*sprite);
            s.addChild(canvas);
        },
        "into a canvas");
}

}  // namespace
}  // namespace eng
