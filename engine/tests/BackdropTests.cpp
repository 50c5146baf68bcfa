// The backdrop continued around the picture: which picture a scene's backdrop
// is, where its margins go on a window of any shape, and the window itself.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessScreen.h"
#include "SdlRenderer.h"
#include "engine/Backdrop.h"
#include "engine/Layer.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace eng {
namespace {

// A picture file of one colour (another on its edges if `edge` is given):
// PNG, or JPEG by its ending.
void writeSolid(const std::string& path, int w, int h, test::Rgba c,
                std::optional<test::Rgba> edge = std::nullopt) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The edge is one pixel wide on each side; without an edge colour those pixels get the
            // main one.
            const bool onEdge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const test::Rgba p = onEdge && edge ? *edge : c;
            px.insert(px.end(), {p.r, p.g, p.b, p.a});
        }
    if (path.ends_with(".png")) {
        // A failed ASSERT returns from this helper only; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(test::writePng(path, w, h, px));
        return;
    }
    // The surface borrows px instead of copying it, so it has to be freed before the vector goes
    // out of scope.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// Each side has its own colour, so a single probed pixel tells which margin was drawn there.
constexpr test::Rgba kBox{120, 120, 120, 255}, kTop{0, 0, 255, 255}, kBottom{255, 255, 0, 255},
    kLeft{255, 0, 0, 255}, kRight{0, 255, 0, 255}, kParked{255, 0, 255, 255};

// Pictures: a backdrop drawn with bleed (solid margins of four colours), an
// opaque one without, a translucent full-screen one, and a small marker.
class BackdropPictures {
public:
    // Sizes are a tenth of the design's 640 x 960. The top and bottom margins span the box and
    // both side margins, 54 + 64 + 54 = 172, so they cover the corners too.
    BackdropPictures() : dir_("ovf-backdrop") {
        writeSolid(dir_.file("bg/bled.jpg"), 64, 96, kBox);
        writeSolid(dir_.file("margins/bg/bled.top.jpg"), 172, 22, kTop);
        writeSolid(dir_.file("margins/bg/bled.bottom.jpg"), 172, 22, kBottom);
        writeSolid(dir_.file("margins/bg/bled.left.jpg"), 54, 96, kLeft);
        writeSolid(dir_.file("margins/bg/bled.right.jpg"), 54, 96, kRight);
        writeSolid(dir_.file("bg/plain.png"), 64, 96, kBox);
        writeSolid(dir_.file("bg/glass.png"), 64, 96, {60, 60, 60, 128});
        // A frame over the whole box: opaque on its edges, clear inside.
        writeSolid(dir_.file("bg/frame.png"), 64, 96, {0, 0, 0, 0}, test::Rgba{90, 40, 10, 255});
        writeSolid(dir_.file("marker.png"), 20, 20, kParked);
        FileUtils::getInstance().setSearchRoots({dir_.path()});
    }
    // The cache outlives the fixture, so it is emptied here: the next test writes the same names
    // to its own folder and must not get these textures, nor a remembered failure.
    ~BackdropPictures() {
        FileUtils::getInstance().setSearchRoots({});
        TextureCache::getInstance().removeAll();
    }

private:
    test::TempDir dir_;
};

// A full-screen sprite of a 64 x 96 picture.
std::shared_ptr<Sprite> screenSprite(const std::string& picture) {
    // Scaled by 10, the picture measures 640 x 960; centred on (320, 480) it covers the design box
    // exactly.
    auto s = Sprite::create(picture);
    s->setPosition({320.f, 480.f});
    s->setScale(10.f);
    return s;
}

TEST(MarginPath, IsThePicturesPathUnderMarginsWithoutItsEnding) {
    EXPECT_EQ(marginPath("mainscene/bg.jpg", "top"), "margins/mainscene/bg.top.jpg");
    EXPECT_EQ(marginPath("carracingminigame/bg.png", "left"),
              "margins/carracingminigame/bg.left.jpg");
    // The dot in the folder name must not be taken for the start of an ending.
    EXPECT_EQ(marginPath("a.b/bg", "right"), "margins/a.b/bg.right.jpg");
}

// Each case builds a scene and states the backdrop's path and the paths of the veils over it. An
// empty path means that no backdrop was found.
TEST(BackdropFinder, TakesTheTopPictureWithMarginsOrOpaqueOverTheBoxAndTheVeilsOverIt) {
    BackdropPictures pictures;
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;
        std::string picture;
        std::vector<std::string> veils;
    } cases[] = {
        {"the backdrop with margins",
         [](Scene& s) {
             // The marker is drawn later, but it is small and has no margin files, so it is
             // neither the backdrop nor a veil.
             s.addChild(screenSprite("bg/bled.jpg"));
             s.addChild(Sprite::create("marker.png"));
         },
         "bg/bled.jpg",
         {}},
        {"margins need not cover the box (a scrolling tile)",
         [](Scene& s) {
             // Left at its own 64 x 96, the tile covers only y 852..948 of the box. Having margin
             // files is enough to make it the backdrop.
             auto tile = Sprite::create("bg/bled.jpg");
             tile->setPosition({320.f, 900.f});
             s.addChild(tile);
         },
         "bg/bled.jpg",
         {}},
        {"a hidden backdrop is passed over",
         [](Scene& s) {
             // The visible picture is added first and so lies below the hidden one; the search has
             // to go on past the hidden sprite to reach it.
             s.addChild(screenSprite("bg/plain.png"));
             auto hidden = screenSprite("bg/bled.jpg");
             hidden->setVisible(false);
             s.addChild(hidden);
         },
         "bg/plain.png",
         {}},
        {"so is a transparent one, but not its children",
         [](Scene& s) {
             // Opacity 0 rules out the parent alone. The child has margins and is still expected
             // to be found, so the search must go down into a transparent sprite.
             auto clear = screenSprite("bg/plain.png");
             clear->setOpacity(0);
             clear->addChild(Sprite::create("bg/bled.jpg"));
             s.addChild(clear);
         },
         "bg/bled.jpg",
         {}},
        {"the topmost is the backdrop; children below zero are drawn first",
         [](Scene& s) {
             auto layer = Layer::create();
             layer->addChild(screenSprite("bg/plain.png"));
             s.addChild(layer);
             // Added last but at order -1, so it is drawn before the layer. The opaque picture
             // inside the layer ends up on top and wins, even though this one has margins.
             s.addChild(screenSprite("bg/bled.jpg"), -1);
         },
         "bg/plain.png",
         {}},
        {"an opaque picture short of the box is none",
         [](Scene& s) {
             // At scale 9 the picture is 576 x 864, which leaves 32 points free at each side and
             // 48 above and below, so being opaque does not help it.
             auto small = screenSprite("bg/plain.png");
             small->setScale(9.f);
             s.addChild(small);
         },
         "",
         {}},
        {"a dimmer over the backdrop is a veil, under it nothing",
         [](Scene& s) {
             // The same dimmer is placed below and above the backdrop; just one veil is expected,
             // the one drawn after it.
             s.addChild(screenSprite("bg/glass.png"));
             s.addChild(screenSprite("bg/bled.jpg"));
             s.addChild(screenSprite("bg/glass.png"));
         },
         "bg/bled.jpg",
         {"bg/glass.png"}},
        {"a picture opaque on its edges is no veil (a frame, a canvas's sprite)",
         [](Scene& s) {
             s.addChild(screenSprite("bg/bled.jpg"));
             s.addChild(screenSprite("bg/frame.png"));
             // A render target is not flagged opaque even when it fills the box, because its
             // content is not known from pixels. It must still not be taken for a veil.
             auto canvas = Sprite::createWithTexture(Texture::createRenderTarget(640, 960));
             canvas->setPosition({320.f, 480.f});
             s.addChild(canvas);
         },
         "bg/bled.jpg",
         {}},
        {"nor is a dimmer short of the box, nor one with no backdrop under it",
         [](Scene& s) {
             // The first dimmer is too small and the second covers the box, but with no backdrop
             // under it there is nothing to dim outside either.
             auto small = screenSprite("bg/glass.png");
             small->setScale(9.f);
             s.addChild(small);
             s.addChild(screenSprite("bg/glass.png"));
         },
         "",
         {}},
    };
    for (const Case& c : cases) {
        auto scene = Scene::create();
        c.build(*scene);
        BackdropFinder finder;
        // The scene is searched as built, without running it in the director; the size is the
        // design box that pictures are measured against.
        const SurroundLook look = finder.find(*scene, {640.f, 960.f});
        EXPECT_EQ(look.picture, c.picture) << c.name;
        std::vector<std::string> veils;
        // A veil without a texture would show up as an empty string and fail the comparison
        // instead of crashing the test.
        for (const Veil& v : look.veils) veils.push_back(v.texture ? v.texture->path() : "");
        EXPECT_EQ(veils, c.veils) << c.name;
    }
}

TEST(BackdropFinder, AVeilKeepsItsSpritesTintAndOpacity) {
    BackdropPictures pictures;
    auto scene = Scene::create();
    scene->addChild(screenSprite("bg/bled.jpg"));
    auto dimmer = screenSprite("bg/glass.png");
    dimmer->setColor({255, 128, 0});
    dimmer->setOpacity(102);
    scene->addChild(dimmer);
    BackdropFinder finder;
    const SurroundLook look = finder.find(*scene, {640.f, 960.f});
    ASSERT_EQ(look.veils.size(), 1u);
    const Color4B c = look.veils[0].colour;
    // The veil's colour is premultiplied by its opacity of 102, with the rounding that
    // quadVertices uses: 255 gives 102, 128 gives (13056 + 127) / 255 = 51, and 0 stays 0.
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{102, 51, 0, 102}));
}

// A one-second fade darkens the outgoing scene during its first half and uncovers the incoming one
// during its second. At 0.25 s and 0.75 s the black is therefore at 0.5, over different scenes,
// and at 1 s it is gone. A slide has no black, and half way through it still reports the outgoing
// scene.
TEST(TransitionShownScene, IsTheSceneUnderTheChangeAndTheBlackOverIt) {
    auto out = Scene::create("out");
    auto in = Scene::create("in");
    struct Case {
        bool fade;
        float elapsed;
        const Scene* want;
        float black;
    } cases[] = {
        {true, 0.25f, out.get(), 0.5f},
        {true, 0.75f, in.get(), 0.5f},
        {true, 1.f, in.get(), 0.f},
        {false, 0.5f, out.get(), 0.f},
    };
    for (const Case& c : cases) {
        auto t = c.fade ? Transition::fade(1.f, in) : Transition::slideInTop(1.f, in);
        t->start(out);
        t->step(c.elapsed);
        // Starts outside the valid range, so a shownScene that leaves it unwritten fails the check
        // below.
        float black = -1.f;
        EXPECT_EQ(t->shownScene(black), c.want) << c.fade << " " << c.elapsed;
        EXPECT_NEAR(black, c.black, 1e-5f) << c.fade << " " << c.elapsed;
    }
}

TEST(BackdropFinder, LoadsAllFourMarginsOrNone) {
    BackdropPictures pictures;
    BackdropFinder finder;
    const Backdrop bled = finder.load("bg/bled.jpg");
    ASSERT_TRUE(bled.hasMargins());
    EXPECT_EQ(bled.left->size(), (Size{54.f, 96.f}));
    const Backdrop plain = finder.load("bg/plain.png");
    // Without margin files the picture itself is still loaded as the box, which is what the
    // surround then has to be made from.
    EXPECT_FALSE(plain.hasMargins());
    ASSERT_TRUE(plain.box);
    // An empty name is accepted and gives an empty backdrop.
    EXPECT_TRUE(finder.load("").picture.empty());
}

// How many quads cover the window pixel's centre, and the one that does.
int coverage(const std::vector<SurroundQuad>& quads, float x, float y, const SurroundQuad** hit) {
    int n = 0;
    for (const SurroundQuad& q : quads) {
        // The right and bottom edges are exclusive, so a point on the border of two neighbouring
        // quads counts once.
        if (x >= q.x0 && x < q.x1 && y >= q.y0 && y < q.y1) {
            ++n;
            *hit = &q;
        }
    }
    return n;
}

// The texture coordinate the quad gives a window point.
float uAt(const SurroundQuad& q, float x) {
    // Interpolates linearly across the quad. With u 0..1 over x 1520..1925, the point 1722.5 gives
    // 202.5 / 405 = 0.5; a quad with equal ends gives the same u everywhere.
    return q.u0 + (q.u1 - q.u0) * (x - q.x0) / (q.x1 - q.x0);
}

// Samples windows of several shapes and counts the quads over each sampled pixel: one outside the
// box, none inside.
TEST(SurroundQuads, CoverTheWindowOutsideTheBoxOnceEach) {
    // Only the sizes matter here; the constructor fills the missing pixels with zeros.
    auto tex = [](int w, int h) { return std::make_shared<Texture>(w, h, std::vector<uint8_t>{}); };
    Backdrop bled;
    // Full-size margins reach 540 points beside the box and 220 above and below it. In 1280 x 720
    // a point is 0.75 pixels, so 405 pixels of bleed cover bars of 400. In 2560 x 720 the bars are
    // 1040 wide, and the rest has to come from stretched edges.
    bled.box = tex(640, 960);
    bled.top = tex(1720, 220);
    bled.bottom = tex(1720, 220);
    bled.left = tex(540, 960);
    bled.right = tex(540, 960);
    Backdrop plain;
    plain.box = bled.box;
    struct Case {
        const char* name;
        int w, h;
        const Backdrop& backdrop;
    } cases[] = {
        {"a laptop, 16:9", 1280, 720, bled},
        {"a phone upright, 19.5:9", 390, 844, bled},
        {"wider than the bleed reaches (32:9)", 2560, 720, bled},
        {"taller than it reaches", 400, 1400, bled},
        {"without margins", 1280, 720, plain},
        {"without margins, tall", 390, 844, plain},
    };
    const Size design{640.f, 960.f};
    for (const Case& c : cases) {
        const PictureBox b = letterbox(c.w, c.h, design);
        const Rect box{float(b.x), float(b.y), float(b.width), float(b.height)};
        const auto quads = surroundQuads(c.backdrop, box, c.w, c.h, design);
        int wrong = 0;
        // Every third pixel in both directions keeps the test quick; a gap or overlap narrower
        // than that could slip between the samples.
        for (int y = 0; y < c.h; y += 3) {
            for (int x = 0; x < c.w; x += 3) {
                const bool inBox = x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
                const SurroundQuad* hit = nullptr;
                // Tests the pixel's centre, where rasterising decides coverage, so quad edges with
                // fractions do not give false hits. The comparison adds 1 for each wrong pixel.
                wrong += coverage(quads, float(x) + 0.5f, float(y) + 0.5f, &hit) != (inBox ? 0 : 1);
            }
        }
        EXPECT_EQ(wrong, 0) << c.name << ": pixels covered never, or twice, or inside the box";
        for (const SurroundQuad& q : quads) {
            // Coordinates within 0..1 mean that stretching repeats an edge texel instead of
            // relying on a wrap mode.
            EXPECT_TRUE(q.u0 >= 0.f && q.u1 <= 1.f && q.v0 >= 0.f && q.v1 <= 1.f) << c.name;
            // Without margins the box picture is the only texture there is, so each quad has to
            // use it.
            if (!c.backdrop.hasMargins()) {
                EXPECT_EQ(q.texture, plain.box.get()) << c.name;
            }
        }
    }
    // The box exactly filling its window leaves nothing to cover.
    EXPECT_TRUE(surroundQuads(bled, {0, 0, 640, 960}, 640, 960, design).empty());
}

TEST(SurroundQuads, PlaceTheMarginsAgainstTheBoxAndStretchTheirEdgesBeyond) {
    auto tex = [](int w, int h) { return std::make_shared<Texture>(w, h, std::vector<uint8_t>{}); };
    Backdrop bled;
    bled.box = tex(640, 960);
    bled.top = tex(1720, 220);
    bled.bottom = tex(1720, 220);
    bled.left = tex(540, 960);
    bled.right = tex(540, 960);
    // 2560 x 720: 0.75 pixels a point, the box at 1040..1520; the bleed reaches
    // 405 pixels beside it, the window 1040.
    const auto quads = surroundQuads(bled, {1040, 0, 480, 720}, 2560, 720, {640.f, 960.f});
    // Set again by each coverage call; the ASSERT on exactly one hit makes it valid before it is
    // read.
    const SurroundQuad* hit = nullptr;
    struct Probe {
        const char* name;
        float x;
        const Texture* texture;
        float u;
    } probes[] = {
        {"against the box on the left: the left margin's right edge", 1039.5f, bled.left.get(),
         1.f},
        {"where the bleed ends", 635.5f, bled.left.get(), 0.f},
        {"beyond it: the edge stretched", 10.5f, bled.left.get(), 0.f},
        {"against the box on the right", 1520.5f, bled.right.get(), 0.f},
        {"half way into the right margin", 1722.5f, bled.right.get(), 0.5f},
    };
    // Probes sit at pixel centres, half a pixel from the edge they test, so u is off by 0.5 / 405
    // = 0.0012; the tolerance of 0.003 allows for that.
    for (const Probe& p : probes) {
        ASSERT_EQ(coverage(quads, p.x, 360.f, &hit), 1) << p.name;
        EXPECT_EQ(hit->texture, p.texture) << p.name;
        EXPECT_NEAR(uAt(*hit, p.x), p.u, 0.003f) << p.name;
    }
}

// A real window (SDL's offscreen driver) of another shape than the design's.
class SurroundWindowTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it.
    void open(int w, int h) {
        PlatformConfig config;
        config.windowWidth = w;
        config.windowHeight = h;
        config.resizable = false;
        platform_ = Platform::create(config);
        ASSERT_NE(platform_, nullptr);
        Director::getInstance().reset();
    }
    // The order matters: the scenes go first, then the GPU copies while their renderer still
    // exists, and the platform last. The pictures are a member and so outlive all three steps.
    void TearDown() override {
        Director::getInstance().reset();
        TextureCache::getInstance().releaseGpuAll();
        platform_.reset();
    }
    // Draws the scene (if given) after `dt`, shows it, and reads the whole window back.
    std::vector<uint8_t> shown(std::shared_ptr<Scene> scene, int& w, int& h, float dt = 0.f) {
        // A null scene leaves the running one in place, which lets a test step a transition that
        // has already begun.
        if (scene) Director::getInstance().runWithScene(std::move(scene));
        Director::getInstance().mainLoop(dt);
        platform_->present();
        auto* r = static_cast<SdlRenderer*>(Director::getInstance().getRenderer());
        SDL_GetRendererOutputSize(r->sdl(), &w, &h);
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        // Reading pixels takes them from the current target and is measured from the viewport, so
        // both are put back to the whole window first.
        SDL_SetRenderTarget(r->sdl(), nullptr);
        SDL_RenderSetViewport(r->sdl(), nullptr);
        EXPECT_EQ(SDL_RenderReadPixels(r->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4),
                  0)
            << SDL_GetError();
        return px;
    }
    // A marker parked beside the box, where a scene keeps what slides in later.
    static std::shared_ptr<Sprite> parked() {
        // The marker is 80 points wide once scaled and centred at x -120, so it spans -160..-80,
        // entirely left of the box.
        auto s = Sprite::create("marker.png");
        s->setPosition({-120.f, 480.f});
        s->setScale(4.f);
        return s;
    }
    BackdropPictures pictures_;
    std::unique_ptr<Platform> platform_;
};

// At 900 x 600 a point is 0.625 pixels and the box takes x 250..650; at 300 x 600 it takes y
// 75..525. The probes are chosen on both sides of these edges. The tolerance of 6 leaves room for
// JPEG loss and rounding.
TEST_F(SurroundWindowTest, TheMarginsFillTheWindowAroundTheBoxAndNothingParkedShows) {
    struct Case {
        const char* name;
        int w, h;
        bool dimmed;
        // Window points and the colour each must show.
        std::vector<std::pair<std::pair<int, int>, test::Rgba>> probes;
    } cases[] = {
        {"wide",
         900,
         600,
         false,
         {{{100, 300}, kLeft}, {{20, 20}, kLeft}, {{450, 300}, kBox}, {{880, 580}, kRight}}},
        // Half of the red left under the dimmer's grey at half its opacity.
        {"wide, dimmed", 900, 600, true, {{{100, 300}, {157, 30, 30, 255}}}},
        // (Tall but short enough for the offscreen display, which would shrink it.)
        {"tall",
         300,
         600,
         false,
         {{{150, 30}, kTop}, {{150, 300}, kBox}, {{150, 570}, kBottom}, {{5, 5}, kTop}}},
    };
    for (const Case& c : cases) {
        open(c.w, c.h);
        auto scene = Scene::create();
        scene->addChild(screenSprite("bg/bled.jpg"));
        scene->addChild(parked());
        if (c.dimmed) scene->addChild(screenSprite("bg/glass.png"));
        int w = 0, h = 0;
        const std::vector<uint8_t> px = shown(scene, w, h);
        // If the offscreen display had shrunk the window, the probes would point at the wrong
        // places, so the case stops here.
        ASSERT_EQ(w, c.w);
        EXPECT_EQ(platform_->surroundPicture(), "bg/bled.jpg") << c.name;
        for (const auto& [at, want] : c.probes) {
            EXPECT_PRED3(test::near, test::pixelAt(px, w, at.first, at.second), want, 6)
                << c.name << " at " << at.first << "," << at.second;
        }
        // Called by hand so that each case opens a fresh window; the test framework calls it once
        // more at the end, so its steps have to bear repeating.
        TearDown();
    }
}

TEST_F(SurroundWindowTest, AFadeDarkensTheMarginsWithTheBox) {
    open(900, 600);
    auto first = Scene::create();
    first->addChild(screenSprite("bg/bled.jpg"));
    int w = 0, h = 0;
    shown(first, w, h);
    auto next = Scene::create();
    next->addChild(screenSprite("bg/plain.png"));
    Director::getInstance().replaceScene(Transition::fade(1.f, next));
    // Starts the transition without moving it on, so the 0.25 s given below is the whole elapsed
    // time.
    Director::getInstance().mainLoop(0.f);
    // A quarter of the way: the first scene under black at half its opacity.
    const std::vector<uint8_t> px = shown(nullptr, w, h, 0.25f);
    // Black at half opacity halves both: the margin's red goes from 255 to 128 and the box's grey
    // from 120 to 60. A margin left at full red would mean that the fade stops at the box.
    EXPECT_PRED3(test::near, test::pixelAt(px, w, 100, 300), (test::Rgba{128, 0, 0, 255}), 6);
    EXPECT_PRED3(test::near, test::pixelAt(px, w, 450, 300), (test::Rgba{60, 60, 60, 255}), 6);
}

TEST_F(SurroundWindowTest, WithoutABackdropTheBarsStayBlackAndTheGameStaysInItsBox) {
    open(900, 600);
    auto scene = Scene::create();
    scene->addChild(parked());
    int w = 0, h = 0;
    const std::vector<uint8_t> px = shown(scene, w, h);
    EXPECT_EQ(platform_->surroundPicture(), "");
    // The marker would lie at window x 150..200 (the box starts at 250).
    int shows = 0;
    // Only the left bar is scanned, because that is where the marker is parked; a single pixel of
    // it would make the count differ from zero.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 250; ++x)
            shows += test::pixelAt(px, w, x, y) != test::Rgba{0, 0, 0, 255};
    EXPECT_EQ(shows, 0) << "pixels outside the box are not black";
}

}  // namespace
}  // namespace eng
