// Pictures at a content scale: the 2x set's pictures have twice the texels
// and the same size in points, and the host's choice of set.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HeadlessScreen.h"
#include "TestPictures.h"
#include "engine/DrawRevision.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng {
namespace {

// Straight-alpha copy of premultiplied rows (what a PNG file holds).
std::vector<uint8_t> unpremultiplied(std::vector<uint8_t> px) {
    // Expects whole pixels of four bytes. Division rounds to nearest: colour 50 at alpha 100 gives
    // (12750 + 50) / 100 = 128. Alpha 0 yields 0 instead of a division by zero, and the cap holds
    // a colour larger than its alpha at 255.
    for (size_t i = 0; i < px.size(); i += 4) {
        const unsigned a = px[i + 3];
        for (int c = 0; c < 3; ++c)
            px[i + c] = a ? uint8_t(std::min(255u, (px[i + c] * 255 + a / 2) / a)) : 0;
    }
    return px;
}

// Each texel made a 2 x 2 block: the 1x picture at 2x with nothing added.
std::vector<uint8_t> doubled(const std::vector<uint8_t>& px, int w, int h) {
    // Both sides double, so there are four times the bytes. Integer halving picks the source:
    // output texel (3, 1) copies (1, 0).
    std::vector<uint8_t> out(px.size() * 4);
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x)
            for (int c = 0; c < 4; ++c)
                out[(size_t(y) * size_t(2 * w) + size_t(x)) * 4 + size_t(c)] =
                    px[(size_t(y / 2) * size_t(w) + size_t(x / 2)) * 4 + size_t(c)];
    return out;
}

// The two folders are written once and serve the whole suite, while the roots, the scale and the
// cache belong to shared singletons and are set anew before each test. A test that adds a file to
// either folder has to remove it again.
class ContentScaleTest : public test::HeadlessScreenTest {
protected:
    static void SetUpTestSuite() {
        // This static function hides the base class's own, so the base has to be called by hand,
        // here and in the teardown.
        test::HeadlessScreenTest::SetUpTestSuite();
        one_ = std::make_unique<test::TempDir>("ovf-scale-1x");
        two_ = std::make_unique<test::TempDir>("ovf-scale-2x");
        std::filesystem::create_directories(one_->file("pics"));
        std::filesystem::create_directories(two_->file("pics"));
        // Doubling happens after the conversion to straight alpha, so the two files hold exactly
        // equal texels.
        const std::vector<uint8_t> busy = unpremultiplied(test::busyPixels(8, 6));
        ASSERT_TRUE(test::writePng(one_->file("pics/busy.png"), 8, 6, busy));
        ASSERT_TRUE(test::writePng(two_->file("pics/busy.png"), 16, 12, doubled(busy, 8, 6)));
        // Only at 1x.
        ASSERT_TRUE(test::writePng(one_->file("pics/plain.png"), 4, 4,
                                   unpremultiplied(test::busyPixels(4, 4))));
        // A 2x file that is not twice its 1x picture.
        ASSERT_TRUE(test::writePng(one_->file("pics/odd.png"), 4, 4,
                                   unpremultiplied(test::busyPixels(4, 4))));
        // 10 texels at 2x would be 5 points, but the 1x picture is 4 points wide.
        ASSERT_TRUE(test::writePng(two_->file("pics/odd.png"), 10, 10,
                                   unpremultiplied(test::busyPixels(10, 10))));
    }
    static void TearDownTestSuite() {
        FileUtils::getInstance().setSearchRoots({});
        FileUtils::getInstance().setDenseRoots({});
        // The singletons outlive this suite, so they go back to their plain state, and the
        // textures are dropped before the base class tears down the screen.
        TextureCache::getInstance().setContentScale(1);
        TextureCache::getInstance().removeAll();
        one_.reset();
        two_.reset();
        test::HeadlessScreenTest::TearDownTestSuite();
    }
    void SetUp() override {
        test::HeadlessScreenTest::SetUp();
        FileUtils::getInstance().setSearchRoots({one_->path()});
        FileUtils::getInstance().setDenseRoots({two_->path()});
        TextureCache::getInstance().setContentScale(1);
        TextureCache::getInstance().removeAll();
    }

    // The busy picture drawn once, texel-aligned, from a fresh cache at `scale`.
    std::vector<uint8_t> busyFrame(int scale) {
        // Emptied before the scale is set, so the picture is loaded fresh and not swapped in
        // place; that path has its own test.
        TextureCache::getInstance().removeAll();
        TextureCache::getInstance().setContentScale(scale);
        auto scene = Scene::create();
        auto s = Sprite::create("pics/busy.png");
        // The picture is 8 x 6 points, so its edges fall on whole pixels: 96 to 104 across and 98
        // to 104 up.
        s->setPosition({100.f, 101.f});
        scene->addChild(s);
        Director::getInstance().runWithScene(scene);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(s->getContentSize().width, 8.f);
        EXPECT_EQ(s->getTexture()->width(), 8 * scale);
        std::vector<uint8_t> px = frame();
        // Lets go of the scene before the next call empties the cache again.
        Director::getInstance().reset();
        return px;
    }

    static inline std::unique_ptr<test::TempDir> one_, two_;
};

TEST_F(ContentScaleTest, ThePictureOfThe2xSetShowsAtTheSameSizeInPoints) {
    // Four equal texels for each of the frame's pixels: the very same bytes.
    const std::vector<uint8_t> at1 = busyFrame(1);
    const std::vector<uint8_t> at2 = busyFrame(2);
    EXPECT_EQ(test::differingBytes(at1, at2), 0u);
}

TEST_F(ContentScaleTest, AChangeOfScaleLoadsTheOtherSetInPlace) {
    TextureCache& cache = TextureCache::getInstance();
    auto busy = Sprite::create("pics/busy.png");
    auto plain = Sprite::create("pics/plain.png");
    auto odd = Sprite::create("pics/odd.png");
    // Kept only to compare addresses later; the sprite owns the texture.
    const Texture* held = busy->getTexture().get();
    const uint64_t before = DrawRevision::current();

    // Nothing touches the sprites themselves: all they show below comes from textures changed
    // underneath them.
    cache.setContentScale(2);
    EXPECT_NE(DrawRevision::current(), before) << "the pictures changed: a frame must be drawn";
    struct Case {
        const char* name;
        const Sprite& sprite;
        int texels;
        float scale, points;
    } at2[] = {
        {"with a 2x picture", *busy, 16, 2.f, 8.f},
        {"without one", *plain, 4, 1.f, 4.f},
        {"whose 2x picture has another size in points", *odd, 4, 1.f, 4.f},
    };
    // Points are texels divided by the texture's scale: 16 / 2 = 8 for the first. The odd picture
    // would come to 10 / 2 = 5 points where 4 are wanted, so it stays with its 1x file.
    for (const Case& c : at2) {
        EXPECT_EQ(c.sprite.getTexture()->width(), c.texels) << c.name;
        EXPECT_EQ(c.sprite.getTexture()->contentScale(), c.scale) << c.name;
        EXPECT_EQ(c.sprite.getTexture()->size().width, c.points) << c.name;
        EXPECT_EQ(c.sprite.getContentSize().width, c.points) << c.name;
    }
    EXPECT_EQ(busy->getTexture().get(), held) << "sprites keep their texture";

    cache.setContentScale(1);
    EXPECT_EQ(busy->getTexture()->width(), 8);
    EXPECT_EQ(busy->getTexture()->contentScale(), 1.f);
}

TEST_F(ContentScaleTest, APicturesTwoXIsItsOwnRootsOnly) {
    // Real art delivered in a root of its own, without a 2x set, before the rendered one.
    test::TempDir real("ovf-scale-real");
    std::filesystem::create_directories(real.file("pics"));
    ASSERT_TRUE(
        test::writePng(real.file("pics/busy.png"), 8, 6, std::vector<uint8_t>(8 * 6 * 4, 200)));
    // And a picture the host holds at 2x alone (the page on a dense screen).
    ASSERT_TRUE(
        test::writePng(two_->file("pics/only2x.png"), 6, 6, std::vector<uint8_t>(6 * 6 * 4, 90)));
    FileUtils& files = FileUtils::getInstance();
    files.setSearchRoots({real.path(), one_->path()});
    // Dense roots pair with search roots by position: the real art has none, the second root has
    // the 2x set.
    files.setDenseRoots({"", two_->path()});
    struct Case {
        const char* path;
        std::string want;
    } cases[] = {
        {"pics/busy.png", ""},   // real art wins, at 1x
        {"pics/plain.png", ""},  // no 2x picture
        {"pics/only2x.png", two_->file("pics/only2x.png")},
        {"pics/none.png", ""},
    };
    // The busy picture exists in the 2x folder, yet the answer is empty, because its 1x file is
    // found in the first root and that root has no dense partner. A picture found at 1x nowhere
    // can still come from a dense root.
    for (const Case& c : cases) EXPECT_EQ(files.densePathFor(c.path), c.want) << c.path;
    TextureCache::getInstance().setContentScale(2);
    EXPECT_EQ(TextureCache::getInstance().addImage("pics/busy.png")->contentScale(), 1.f);
    // 6 texels at scale 2.
    EXPECT_EQ(TextureCache::getInstance().addImage("pics/only2x.png")->size().width, 3.f);
    // The folder is shared by the suite, so the extra file must not stay.
    std::filesystem::remove(two_->file("pics/only2x.png"));
}

TEST(ContentScaleFor, TheHostTakesThe2xSetForDenseOrLargeScreens) {
    const Size design{640.f, 960.f};
    struct Case {
        const char* name;
        // The drawable is in pixels and the window in points, so their ratio is the density: 1170
        // / 390 = 3.
        Size drawable, window;
        PictureBox picture;
        bool has2x;
        int want;
    } cases[] = {
        {"a phone's page at 3x, upright", {1170, 2532}, {390, 844}, {0, 387, 1170, 1755}, true, 2},
        {"the same phone on its side", {2532, 1170}, {844, 390}, {876, 0, 780, 1170}, true, 2},
        {"a page at 1.5x", {540, 1110}, {360, 740}, {0, 150, 540, 810}, true, 2},
        {"a page at 1.25x", {450, 925}, {360, 740}, {0, 125, 450, 675}, true, 1},
        {"a laptop at 1x", {1280, 720}, {1280, 720}, {400, 0, 480, 720}, true, 1},
        {"a window over a large screen", {1440, 2160}, {1440, 2160}, {0, 0, 1440, 2160}, true, 2},
        {"a window just under 1.5 pixels a point",
         {959, 1438},
         {959, 1438},
         {0, 0, 958, 1438},
         true,
         1},
        {"no 2x set", {1170, 2532}, {390, 844}, {0, 387, 1170, 1755}, false, 1},
        {"a window not yet sized", {0, 0}, {0, 0}, {0, 0, 0, 0}, true, 1},
    };
    // Either measure can be enough. The 1.5x page has a picture of only 540 / 640 = 0.84 pixels a
    // design point but a density of 540 / 360 = 1.5. The large window has density 1 but 1440 / 640
    // = 2.25 pixels a point. At 958 / 640, just under 1.5, with density 1, the answer is 1. An
    // unsized window must also give 1, although its ratios would be 0 / 0.
    for (const Case& c : cases)
        EXPECT_EQ(contentScaleFor(c.drawable, c.window, c.picture, design, c.has2x), c.want)
            << c.name;
}

}  // namespace
}  // namespace eng
