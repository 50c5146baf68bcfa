// The renderer leaves out work no pixel shows: draws of nothing but zero
// colour, and the parts of quads over transparent texels (a canvas holding
// only a small dish). Each case draws the same picture with that knowledge
// and without it (the texture's filled box forced to the whole picture) and
// expects the very same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "HeadlessScreen.h"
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
using test::Rgba;

constexpr int kW = 640, kH = 960;

// Changes the texture it is given and returns the same pointer, so whatever else shares that
// texture loses the tight box too. The far edges of a box are exclusive, which makes width and
// height the whole picture.
std::shared_ptr<Texture> wholeBoxed(std::shared_ptr<Texture> t) {
    t->setFilledBox({0, 0, t->width(), t->height()});
    return t;
}

class UnseenWorkTest : public test::HeadlessScreenTest {
protected:
    // The frame of a scene holding just `node` over a grey background.
    static std::vector<uint8_t> frameOf(const std::shared_ptr<Node>& node) {
        auto scene = Scene::create("S");
        // All four bytes are 90, alpha included, which is a valid premultiplied colour.
        auto grey = std::vector<uint8_t>(size_t(kW) * kH * 4, 90);
        scene->addChild(
            Sprite::createWithTexture(std::make_shared<Texture>(kW, kH, std::move(grey))), -1);
        // The background is the only child at this point; once the node is added, front() need not
        // be it.
        scene->getChildren().front()->setPosition(kW / 2.f, kH / 2.f);
        scene->addChild(node);
        Director::getInstance().runWithScene(scene);
        auto px = frame();
        // Detached before the reset, so that the caller's node comes back without a parent and
        // free of the scene that made the shot.
        node->removeFromParent();
        Director::getInstance().reset();
        return px;
    }
};

// Needs no screen, since the box is worked out from plain bytes. Its far edges are exclusive: the
// single texel (3,4) gives {3, 4, 4, 5}, and no texel at all gives the empty default box.
TEST(FilledBox, IsTheBoxOfEveryTexelThatIsNotFullyTransparent) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> texels;  // (x, y) set to a faint colour
        TexelBox box;
    };
    // The later cases put the leftmost or rightmost texel in a row other than the first filled
    // one, so a search that trusts the first row's extent fails.
    const Case cases[] = {
        {"none", {}, {}},
        {"one texel", {{3, 4}}, {3, 4, 4, 5}},
        {"corners", {{0, 0}, {9, 7}}, {0, 0, 10, 8}},
        {"a diagonal", {{2, 1}, {3, 2}, {4, 3}, {5, 4}}, {2, 1, 6, 5}},
        {"wider in the middle", {{4, 1}, {1, 3}, {8, 3}, {4, 6}}, {1, 1, 9, 7}},
        {"the right edge only lower down", {{2, 0}, {9, 5}}, {2, 0, 10, 6}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> px(10 * 8 * 4, 0);
        // Alpha stays 0 here, so the box must count any channel that is not zero: a premultiplied
        // texel with colour but no alpha still adds light when drawn.
        for (auto [x, y] : c.texels) px[(size_t(y) * 10 + x) * 4 + 2] = 1;  // blue only
        EXPECT_EQ(Texture::filledBoxOf(px.data(), 10, 8), c.box) << c.name;
    }
    std::vector<uint8_t> full(10 * 8 * 4, 255);
    EXPECT_EQ(Texture::filledBoxOf(full.data(), 10, 8), (TexelBox{0, 0, 10, 8}));
}

TEST_F(UnseenWorkTest, QuadsCutToTheirFilledTexelsDrawTheSameBytes) {
    struct Case {
        const char* name;
        float x, y, scaleX, scaleY, rotation;
        bool flip;
        BlendFunc blend;
    };
    const Case cases[] = {
        {"upright, whole pixels", 300, 400, 1, 1, 0, false, BlendFunc::NORMAL},
        {"half-pixel position", 300.5f, 400.5f, 1, 1, 0, false, BlendFunc::NORMAL},
        {"shrunk unevenly (a dish layer)", 311.3f, 297.8f, 0.835f, 0.4675f, 0, false,
         BlendFunc::NORMAL},
        {"enlarged four times", 320.3f, 480.6f, 4, 4, 0, false, BlendFunc::NORMAL},
        {"enlarged and turned", 320, 480, 2.3f, 1.7f, -7, false, BlendFunc::NORMAL},
        {"mirrored and turned", 200.25f, 600.75f, 1.1f, 0.9f, 33, true, BlendFunc::ADDITIVE},
        {"partly off screen", 10, 950, 3, 3, 12, false, BlendFunc::NORMAL},
    };
    const int w = 120, h = 90;
    // With a rim of 25 the filled texels are 25 to 94 across and 25 to 64 down, so more than half
    // of the quad can be cut away.
    const auto px = busyPixels(w, h, {.rim = 25});
    for (const Case& c : cases) {
        std::vector<uint8_t> shots[2];
        // Pass 0 keeps the tight box and pass 1 forces the whole picture. Each pass makes its own
        // texture, because wholeBoxed changes the one it is given.
        for (int whole = 0; whole < 2; ++whole) {
            auto texture = std::make_shared<Texture>(w, h, px);
            // Checks that there is something to cut; if the box were already the whole picture,
            // both shots would match without testing anything.
            EXPECT_EQ(texture->filledBox(), (TexelBox{25, 25, w - 25, h - 25}));
            auto sprite = Sprite::createWithTexture(whole ? wholeBoxed(texture) : texture);
            sprite->setPosition(c.x, c.y);
            sprite->setScaleX(c.scaleX);
            sprite->setScaleY(c.scaleY);
            sprite->setRotation(c.rotation);
            sprite->setFlipX(c.flip);
            sprite->setBlendFunc(c.blend);
            shots[whole] = frameOf(sprite);
        }
        EXPECT_EQ(differingBytes(shots[0], shots[1]), 0u) << c.name;
    }
}

// A skipped draw and a drawn one that changes nothing look alike in the pixels, so each case
// checks the draw count as well as the colour.
TEST_F(UnseenWorkTest, ZeroColourIsSkippedOnlyUnderBlendsItCannotChange) {
    struct Case {
        const char* name;
        BlendFunc blend;
        bool drawn;
        Rgba after;  // the canvas pixel under the quad
    };
    const Case cases[] = {
        {"normal", BlendFunc::NORMAL, false, {200, 100, 50, 255}},
        {"additive", BlendFunc::ADDITIVE, false, {200, 100, 50, 255}},
        {"eraser", BlendFunc::ERASER, false, {200, 100, 50, 255}},
        // dst * src colour: a zero source clears what it covers.
        {"multiply", {GL_ZERO_, GL_SRC_COLOR_}, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto canvas = Canvas::create(kW, kH);
        canvas->clear({200 / 255.f, 100 / 255.f, 50 / 255.f, 1.f});
        auto sprite = Sprite::createWithTexture(
            std::make_shared<Texture>(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)));
        // Opacity 0 turns the white texels into zero colour, so it is the sprite's opacity and not
        // its texture that leaves nothing to draw.
        sprite->setOpacity(0);
        sprite->setBlendFunc(c.blend);
        sprite->setPosition(100, 100);
        // Begun just before the draw, so that the count checked below belongs to this one
        // drawNode.
        renderer().beginFrame();
        canvas->drawNode(*sprite);
        EXPECT_EQ(renderer().drawCallCount(), c.drawn ? 1 : 0) << c.name;
        std::vector<uint8_t> px;
        ASSERT_TRUE(canvas->readPixels(px));
        EXPECT_EQ(test::pixelAt(px, kW, 100, kH - 1 - 100), c.after) << c.name;
    }
}

TEST_F(UnseenWorkTest, OpaquePicturesReplaceWhatTheyCoverAndEverythingElseStillBlends) {
    struct Case {
        const char* name;
        uint8_t textureAlpha;  // of every texel (colour premultiplied: 200 * alpha)
        uint8_t opacity;
        BlendFunc blend;
    };
    const Case cases[] = {
        {"opaque", 255, 255, BlendFunc::NORMAL},
        {"opaque at half opacity", 255, 128, BlendFunc::NORMAL},
        {"translucent picture", 128, 255, BlendFunc::NORMAL},
        {"opaque, added", 255, 255, BlendFunc::ADDITIVE},
    };
    // The same colour as the canvas is cleared to below: 0.2, 0.4 and 0.6 of 255 are 51, 102 and
    // 153.
    const Rgba under{51, 102, 153, 255};
    for (const Case& c : cases) {
        // Premultiplied and rounded to the nearest: at alpha 128 it is (25600 + 127) / 255 = 100.
        // An opaque picture keeps 200.
        const auto v = uint8_t((200 * c.textureAlpha + 127) / 255);
        std::vector<uint8_t> px;
        for (int i = 0; i < 16 * 16; ++i) px.insert(px.end(), {v, v, v, c.textureAlpha});
        auto texture = std::make_shared<Texture>(16, 16, std::move(px));
        EXPECT_EQ(texture->isOpaque(), c.textureAlpha == 255) << c.name;
        auto canvas = Canvas::create(kW, kH);
        canvas->clear({0.2f, 0.4f, 0.6f, 1.f});
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setOpacity(c.opacity);
        sprite->setBlendFunc(c.blend);
        sprite->setPosition(100, 100);
        canvas->drawNode(*sprite);
        std::vector<uint8_t> out;
        ASSERT_TRUE(canvas->readPixels(out));
        // Premultiplied: the source scaled by opacity, over (or onto) the canvas.
        const float o = c.opacity / 255.f;
        const float srcA = c.textureAlpha / 255.f * o;
        // Works out one channel as the blend should. The opaque picture at opacity 128 over 51
        // gives 200 * 0.502 + 51 * 0.498, rounded to 126. Added at full opacity, 200 + 102 is held
        // at 255.
        auto mix = [&](uint8_t dst) {
            const float src = v * o;
            const float keep = c.blend == BlendFunc::ADDITIVE ? 1.f : 1.f - srcA;
            return uint8_t(std::min(255.f, std::round(src + dst * keep)));
        };
        const Rgba expected{mix(under.r), mix(under.g), mix(under.b), 255};
        // A difference of 2 is allowed, as the renderer may round at other steps than this sum
        // does.
        EXPECT_TRUE(test::near(test::pixelAt(out, kW, 100, kH - 1 - 100), expected, 2))
            << c.name << ": " << test::pixelAt(out, kW, 100, kH - 1 - 100) << " not " << expected;
    }
}

TEST_F(UnseenWorkTest, ACanvasBoxGrowsWithDrawsAndTightensAfterErasing) {
    // "Left alone for a frame" counts drawn frames: draw the still ones too.
    Director::getInstance().setSkipsUnchangedFrames(false);
    auto canvas = Canvas::create(kW, kH);
    // Asks the canvas anew each time, so every check sees the box as it is at that moment.
    auto box = [&canvas] { return canvas->texture()->filledBox(); };
    renderer().beginFrame();
    canvas->clear();
    EXPECT_TRUE(box().empty());
    auto dot = Sprite::createWithTexture(
        std::make_shared<Texture>(10, 10, std::vector<uint8_t>(10 * 10 * 4, 255)));
    dot->setPosition(105, 905);  // texels 100..109 from the left, 50..59 from the top
    canvas->drawNode(*dot);
    // Checked by bounds and not for equality: the box must hold the whole dot but may be a little
    // larger.
    const TexelBox grown = box();
    EXPECT_LE(grown.x0, 100);
    EXPECT_LE(grown.y0, 50);
    EXPECT_GE(grown.x1, 110);
    EXPECT_GE(grown.y1, 60);
    EXPECT_LT(grown.x1 - grown.x0, 16) << "the box is the draw's, not the canvas's";

    // Erasing all of it leaves the box as it was until the canvas has been
    // left alone for a frame and is drawn again.
    auto eraser = Sprite::createWithTexture(
        std::make_shared<Texture>(kW, kH, std::vector<uint8_t>(size_t(kW) * kH * 4, 255)));
    eraser->setPosition(kW / 2.f, kH / 2.f);
    eraser->setBlendFunc(BlendFunc::ERASER);
    canvas->drawNode(*eraser);
    // The eraser covers the whole canvas, so this also shows that erasing does not widen the box
    // to the size of the eraser.
    EXPECT_EQ(box(), grown);
    auto scene = Scene::create("S");
    scene->addChild(canvas);
    Director::getInstance().runWithScene(scene);
    // More than one frame is needed: the canvas has to go a frame without being drawn into and
    // then be drawn again before its box is tightened.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(box().empty());
    canvas->removeFromParent();
}

TEST_F(UnseenWorkTest, AnErasedCanvasDrawsTheSameBytesOnceItsBoxIsTight) {
    // A dish in the middle of a screen canvas: a full cover with the dish
    // erased out, then everything but the dish erased, as the pizza does.
    Director::getInstance().setSkipsUnchangedFrames(false);
    auto canvas = Canvas::create(kW, kH);
    std::vector<uint8_t> cover = busyPixels(kW, kH);
    // Fills the whole canvas, and busyPixels without a rim leaves no texel fully transparent, so
    // the box found later can only come from the erasing.
    canvas->writePixels(cover);
    std::vector<uint8_t> mask(size_t(kW) * kH * 4, 255);
    // The eraser removes where the mask is solid and keeps where it is zero, so the hole is what
    // survives: columns 150 to 479 and rows 300 to 619 from the top, or {150, 300, 480, 620} with
    // exclusive far edges.
    for (int y = 300; y < 620; ++y)
        for (int x = 150; x < 480; ++x) std::fill_n(&mask[(size_t(y) * kW + x) * 4], 4, 0);
    auto cutOut = Sprite::createWithTexture(std::make_shared<Texture>(kW, kH, mask));
    cutOut->setPosition(kW / 2.f, kH / 2.f);
    cutOut->setBlendFunc(BlendFunc::ERASER);
    canvas->drawNode(*cutOut);

    auto layer = Node::create();
    // Uneven scales and a position between pixels make the dish's edges go through filtering,
    // where a box cut too close would change the bytes.
    layer->setScaleX(0.835f);
    layer->setScaleY(0.4675f);
    layer->setPosition(52.7f, 81.9f);
    layer->addChild(canvas);
    auto scene = Scene::create("S");
    scene->addChild(layer);
    Director::getInstance().runWithScene(scene);
    for (int i = 0; i < 3; ++i) frame();
    const TexelBox tight = canvas->texture()->filledBox();
    EXPECT_EQ(tight, (TexelBox{150, 300, 480, 620}));
    // Taken while the box is tight. The next shot differs from it only in the box, which is forced
    // to the whole canvas without touching a texel.
    const auto cut = frame();
    canvas->texture()->setFilledBox({0, 0, kW, kH});
    const auto whole = frame();
    EXPECT_EQ(differingBytes(cut, whole), 0u);
    layer->removeFromParent();
}

}  // namespace
}  // namespace eng
