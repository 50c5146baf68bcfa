// The window's side of input and layout: SDL events pushed into the queue as
// the system would send them, read by the platform, delivered by the director.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Platform.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace eng {
namespace {

TEST(Letterbox, KeepsTheDesignShapeCentredInTheWindow) {
    struct Case {
        int w, h;
        PictureBox want;
    } cases[] = {
        {640, 960, {0, 0, 640, 960}},     // the design itself
        {614, 921, {0, 0, 614, 921}},     // 2:3 to the pixel: filled whole
        {720, 1080, {0, 0, 720, 1080}},   //
        {1280, 720, {400, 0, 480, 720}},  // wide: bars left and right
        {900, 600, {250, 0, 400, 600}},   //
        {640, 1280, {0, 160, 640, 960}},  // tall: bars above and below
        {641, 960, {0, 0, 640, 960}},     // an odd pixel more: a bar of none and one
        {1, 1, {0, 0, 1, 1}},             // never an empty picture
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(letterbox(c.w, c.h, {640.f, 960.f}), c.want) << c.w << "x" << c.h;
}

TEST(FitWindowSize, ShrinksOnlyWhatDoesNotFitKeepingItsShape) {
    struct Case {
        int w, h, roomW, roomH, wantW, wantH;
    } cases[] = {
        {640, 960, 1920, 972, 640, 960},     // fits: unchanged
        {2000, 1000, 1920, 972, 1920, 960},  // too wide
        {640, 1920, 1920, 972, 324, 972},    // too tall
        {4000, 4000, 1920, 972, 972, 972},   // both: the tighter side wins
        {1920, 972, 1920, 972, 1920, 972},   // exactly the room
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        fitWindowSize(w, h, c.roomW, c.roomH);
        EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h;
    }
}

// A layer that notes every touch as "began 3 (320,480)".
class TouchJournal : public Layer {
public:
    TouchJournal() { setTouchEnabled(true); }
    void onTouchBegan(const Touch& t) override { note("began", t); }
    void onTouchMoved(const Touch& t) override { note("moved", t); }
    void onTouchEnded(const Touch& t) override { note("ended", t); }
    std::vector<std::string> lines;

private:
    void note(const char* what, const Touch& t) {
        lines.push_back(std::string(what) + " (" + std::to_string(int(t.location.x)) + "," +
                        std::to_string(int(t.location.y)) + ")");
        ids.push_back(t.id);
    }

public:
    std::vector<int> ids;
};

class PlatformInputTest : public ::testing::Test {
protected:
    void open(PlatformConfig config) {
        platform_ = Platform::create(config);
        ASSERT_NE(platform_, nullptr);
        Director& director = Director::getInstance();
        director.reset();
        auto scene = Scene::create();
        layer_ = std::make_shared<TouchJournal>();
        scene->addChild(layer_);
        director.runWithScene(scene);
        director.mainLoop(0.f);
        poll();  // whatever the window sent on its own
        layer_->lines.clear();
        layer_->ids.clear();
    }
    void SetUp() override {
        PlatformConfig config;
        config.headless = true;
        open(config);
    }
    void TearDown() override {
        Director::getInstance().reset();
        layer_.reset();
        platform_.reset();
    }

    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        push(e);
    }
    static void mouseMotion(int x, int y, bool held, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        push(e);
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    static void windowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        push(e);
    }
    PlatformEvents poll() { return platform_->pollEvents(); }
    // Reads the queue and runs a frame, so the director delivers what came.
    std::vector<std::string> deliver() {
        poll();
        Director::getInstance().mainLoop(1.f / 60.f);
        auto lines = layer_->lines;
        layer_->lines.clear();
        return lines;
    }

    using Lines = std::vector<std::string>;
    std::unique_ptr<Platform> platform_;
    std::shared_ptr<TouchJournal> layer_;
};

TEST_F(PlatformInputTest, ALostReleaseEndsTheTouchSoTheNextPressCounts) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 160);
    EXPECT_EQ(deliver(), (Lines{"began (100,800)"}));
    // Pressed again with no release between: the old touch ends where it was.
    mouseButton(SDL_MOUSEBUTTONDOWN, 200, 260);
    EXPECT_EQ(deliver(), (Lines{"ended (100,800)", "began (200,700)"}));
    mouseButton(SDL_MOUSEBUTTONUP, 210, 260);
    EXPECT_EQ(deliver(), (Lines{"ended (210,700)"}));

    // The mouse moves with its button up: the release went elsewhere.
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 160);
    mouseMotion(120, 160, true);
    mouseMotion(300, 160, false);
    mouseButton(SDL_MOUSEBUTTONDOWN, 50, 60);
    EXPECT_EQ(deliver(),
              (Lines{"began (100,800)", "moved (120,800)", "ended (120,800)", "began (50,900)"}));
}

TEST_F(PlatformInputTest, LosingFocusEndsTheTouchWithoutPausing) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 160);
    EXPECT_EQ(deliver(), (Lines{"began (100,800)"}));
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    mouseButton(SDL_MOUSEBUTTONUP, 300, 300);  // arrives late: nothing left to end
    const PlatformEvents events = poll();
    EXPECT_FALSE(events.toBackground);
    Director::getInstance().mainLoop(1.f / 60.f);
    EXPECT_EQ(layer_->lines, (Lines{"ended (100,800)"}));
    layer_->lines.clear();
    mouseButton(SDL_MOUSEBUTTONDOWN, 200, 160);
    EXPECT_EQ(deliver(), (Lines{"began (200,800)"}));
}

TEST_F(PlatformInputTest, FingersAreTouchesAndTheSecondOneIsIgnored) {
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 78, 0.25f, 0.25f);  // a second finger
    finger(SDL_FINGERMOTION, 78, 0.3f, 0.3f);
    finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f);
    finger(SDL_FINGERUP, 78, 0.3f, 0.3f);
    finger(SDL_FINGERUP, 77, 0.75f, 0.5f);
    EXPECT_EQ(deliver(), (Lines{"began (320,480)", "moved (480,480)", "ended (480,480)"}));
    ASSERT_EQ(layer_->ids.size(), 3u);
    EXPECT_NE(layer_->ids[0], 0) << "a finger is not the mouse";
    EXPECT_EQ(layer_->ids[0], layer_->ids[2]);

    // SDL's copies (mouse from touch, touch from mouse) are not touches of their own.
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    mouseButton(SDL_MOUSEBUTTONDOWN, 320, 480, SDL_TOUCH_MOUSEID);
    mouseButton(SDL_MOUSEBUTTONUP, 320, 480, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(deliver(), (Lines{"began (320,480)", "ended (320,480)"}));
}

TEST_F(PlatformInputTest, HiddenOrMinimisedIsTheBackground) {
    struct Case {
        const char* name;
        std::vector<Uint8> events;
        bool toBackground, toForeground;
    } cases[] = {
        {"hidden", {SDL_WINDOWEVENT_HIDDEN}, true, false},
        {"shown again", {SDL_WINDOWEVENT_SHOWN}, false, true},
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, true, false},
        {"hidden as well", {SDL_WINDOWEVENT_HIDDEN}, false, false},
        {"shown but still minimised", {SDL_WINDOWEVENT_SHOWN}, false, false},
        {"restored", {SDL_WINDOWEVENT_RESTORED}, false, true},
        {"focus lost and gained",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         false,
         false},
        {"hidden and shown in one poll",
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
         false,
         false},
    };
    for (const Case& c : cases) {
        for (Uint8 e : c.events) windowEvent(e);
        const PlatformEvents got = poll();
        EXPECT_EQ(got.toBackground, c.toBackground) << c.name;
        EXPECT_EQ(got.toForeground, c.toForeground) << c.name;
    }
}

// A window of another shape: the picture letterboxed, touches through the same box.
class LetterboxedWindowTest : public PlatformInputTest {
protected:
    void SetUp() override {
        PlatformConfig config;
        config.windowWidth = 900;
        config.windowHeight = 600;
        open(config);
    }
};

TEST_F(LetterboxedWindowTest, TouchesMapThroughThePicture) {
    ASSERT_EQ(platform_->picture(), (PictureBox{250, 0, 400, 600}));
    // The picture's centre, its corners, then a drag out over the bar.
    // (Moves of one frame reach the game as one: each goes in a frame of its own.)
    mouseButton(SDL_MOUSEBUTTONDOWN, 450, 300);
    mouseMotion(250, 0, true);
    EXPECT_EQ(deliver(), (Lines{"began (320,480)", "moved (0,960)"}));
    mouseMotion(100, 700, true);  // over the left bar and below the window: clamped
    mouseButton(SDL_MOUSEBUTTONUP, 100, 700);
    EXPECT_EQ(deliver(), (Lines{"moved (0,0)", "ended (0,0)"}));
    // A press on a bar is no touch at all, nor is what follows it.
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 300);
    mouseMotion(450, 300, true);
    mouseButton(SDL_MOUSEBUTTONUP, 450, 300);
    mouseButton(SDL_MOUSEBUTTONDOWN, 649, 599);  // the picture's last pixel
    EXPECT_EQ(deliver(), (Lines{"began (638,1)"}));
}

// Fingers come as fractions of the window, through SDL's renderer, which maps
// them into its viewport: the picture's place must not be that viewport.
TEST_F(LetterboxedWindowTest, FingersMapThroughThePictureAndOnABarAreNoTouch) {
    Director::getInstance().mainLoop(0.f);  // a frame drawn: the renderer's state as in play
    finger(SDL_FINGERDOWN, 7, 0.1f, 0.5f);  // on the left bar
    finger(SDL_FINGERUP, 7, 0.1f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 8, 250.f / 900.f, 0.f);  // the picture's top-left corner
    EXPECT_EQ(deliver(), (Lines{"began (320,480)", "moved (0,960)"}));
    finger(SDL_FINGERMOTION, 8, 0.05f, 0.9f);  // out over the bar: clamped
    finger(SDL_FINGERUP, 8, 0.05f, 0.9f);
    EXPECT_EQ(deliver(), (Lines{"moved (0,96)", "ended (0,96)"}));
}

TEST_F(LetterboxedWindowTest, FramesAreDrawnAtThePicturesSize) {
    Director::getInstance().mainLoop(0.f);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(Director::getInstance().getRenderer()->readFrame(rgba, w, h));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 600);
}

}  // namespace
}  // namespace eng
