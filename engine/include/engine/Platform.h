#pragma once
// The drawing surface: a real window, or SDL's offscreen driver for headless
// runs (OpenGL through Mesa, no display). Creating one installs its renderer
// into the director.
//
// Headless, every frame is drawn into a 640 x 960 screen canvas, which the
// runner reads back. In a window (the desktop's, the page's canvas), frames
// are drawn straight into the window's back buffer, at 2:3 in the middle of
// the window, and presents wait on vsync. A window of another shape shows the
// running scene's backdrop continued around the picture (Backdrop.h), while
// the game's own drawing stays inside it.
//
// Pictures come at the content scale the window's drawable asks for: the 2x
// set on a dense or large one (contentScaleFor), the 1x set elsewhere and
// always headless.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backdrop.h"
#include "engine/Geometry.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

struct PlatformConfig {
    bool headless = false;
    int windowWidth = 0;  // 0: fit the screen's height in portrait (window mode)
    int windowHeight = 0;
    bool resizable = true;
    // Escape and Backspace may end the game (on the title); a page says no:
    // its keyboard's Escape is no way to close it.
    bool keyboardBackMayEnd = true;
    std::string title = "Oven Frolic";
};

// What pollEvents saw besides input (input goes to the director's queue).
struct PlatformEvents {
    bool quit = false;          // window closed
    bool toBackground = false;  // minimised or hidden this poll
    bool toForeground = false;  // restored or shown again this poll
    bool exposed = false;       // the window lost its picture (uncovered, resized)
};

// Where the design picture sits in a window, in window pixels.
struct PictureBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureBox&) const = default;
};

// The largest box of the design's shape centred in the window (the whole
// window when their shapes agree to the pixel).
PictureBox letterbox(int windowWidth, int windowHeight, Size design);
// The content scale for a window whose drawable has `drawable` pixels over
// `window` units and shows the design picture in `picture` (drawable pixels):
// 2 where the 2x set is there and the screen is dense (1.5 drawable pixels or
// more to a window unit: a phone's page, a high-density laptop) or the
// picture large (1.5 pixels or more to a point); else 1.
int contentScaleFor(Size drawable, Size window, const PictureBox& picture, Size design,
                    bool has2xSet);
// The window size to ask for: `want` shrunk, keeping its shape, to fit in
// `room` (the display's usable area less a title bar); unchanged if it fits.
void fitWindowSize(int& width, int& height, int roomWidth, int roomHeight);

class Platform {
public:
    // nullptr (logged) when no renderer can be made.
    static std::unique_ptr<Platform> create(const PlatformConfig& config);
    // Points SDL at its offscreen video and dummy audio drivers, each where
    // this build of SDL has it (a page has neither: it draws on its canvas).
    static void useHeadlessDrivers();
    ~Platform();

    // The mouse and fingers are touches (the director keeps the first one
    // only); Escape and Backspace are the back key.
    PlatformEvents pollEvents();
    // Shows the last drawn frame in the window, the backdrop's margins around
    // it (no-op headless).
    void present();
    SDL_Window* window() const { return window_; }
    // The drawable's size: the window's on an ordinary screen, more on a
    // high-density one.
    Size windowPixels() const;
    // The design picture's place in the window, in drawable pixels.
    PictureBox picture() const { return picture_; }
    // The display's frame period (1/60 s when it does not say).
    double refreshSeconds() const;
    // The content scale chosen for the window (1 headless).
    int contentScale() const { return contentScale_; }
    // The backdrop drawn around the picture when it was last shown.
    const std::string& surroundPicture() const { return backdrop_.picture; }

private:
    Platform() = default;
    void handle(const SDL_Event& e, PlatformEvents& out);
    // The window's size changed: new letterbox for drawing and for touches.
    void layOut();
    // A window point in picture pixels; false for a touch beginning on a bar
    // (later points of a touch are clamped to the picture instead).
    bool toPicture(float x, float y, bool began, Vec2& out) const;
    float mouseX(int x) const;
    float mouseY(int y) const;
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    // Ends the touch where it was last seen (its release never came).
    void touchLost(int id);
    // Ends every touch in progress where it was last seen.
    void endAllTouches();
    int fingerTouchId(int64_t finger, bool add);

    // Finds the running scene's backdrop and draws it outside the picture.
    void drawSurround();

    SDL_Window* window_ = nullptr;
    bool headless_ = false;
    bool keyboardBackMayEnd_ = true;
    PictureBox picture_;
    int contentScale_ = 1;
    BackdropFinder backdrops_;
    Backdrop backdrop_;
    bool minimized_ = false;
    bool hidden_ = false;
    // Touches in progress: id, last point in picture pixels.
    struct ActiveTouch {
        int id;
        Vec2 last;
    };
    std::vector<ActiveTouch> touches_;
    // Fingers in progress and the touch ids they were given (the mouse is 0).
    std::vector<std::pair<int64_t, int>> fingers_;
    int nextFingerId_ = 1;
};

}  // namespace eng
