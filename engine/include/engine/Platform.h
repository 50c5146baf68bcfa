#pragma once
// The drawing surface: a real window, or SDL's offscreen driver for headless
// runs (OpenGL through Mesa, no display). Creating one installs its renderer
// into the director. Every frame is drawn into a 640 x 960 screen canvas first,
// then stretched to the window (exact fit), so frames read back at design size.

#include <memory>
#include <string>

#include "engine/Geometry.h"

struct SDL_Window;

namespace eng {

struct PlatformConfig {
    bool headless = false;
    int windowWidth = 0;  // 0: fit the screen's height in portrait (window mode)
    int windowHeight = 0;
    bool resizable = true;
    std::string title = "Oven Frolic";
};

// What pollEvents saw besides input (input goes to the director's queue).
struct PlatformEvents {
    bool quit = false;          // window closed
    bool toBackground = false;  // minimised or hidden this poll
    bool toForeground = false;  // restored or shown again this poll
};

class Platform {
public:
    // nullptr (logged) when no renderer can be made.
    static std::unique_ptr<Platform> create(const PlatformConfig& config);
    ~Platform();

    // Mouse is the one touch; Escape and Backspace are the back key.
    PlatformEvents pollEvents();
    // Shows the last drawn frame in the window (no-op headless).
    void present();
    SDL_Window* window() const { return window_; }
    // The display's frame period (1/60 s when it does not say).
    double refreshSeconds() const;
    Size windowPixels() const;

private:
    Platform() = default;
    SDL_Window* window_ = nullptr;
    bool headless_ = false;
    bool mouseDown_ = false;
};

}  // namespace eng
