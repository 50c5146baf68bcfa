#pragma once
// The renderer on an SDL_Renderer (OpenGL driver). Frames are drawn into a
// screen-sized target texture, to be read back, or, in a window nobody reads
// back, straight into the window's back buffer at the picture's place.

#include <memory>
#include <vector>

#include "engine/Backdrop.h"
#include "engine/Render.h"
#include "engine/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;
struct SDL_Rect;

namespace eng {

class SdlRenderer final : public Renderer {
public:
    struct Options {
        bool vsync = false;         // presents wait for the display's refresh
        bool drawToWindow = false;  // no screen texture: frames go to the back buffer
    };
    // nullptr (logged) when SDL cannot make an accelerated renderer with targets.
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window, Size designSize,
                                               Options options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendFunc blend) override;
    void pushTarget(Canvas& canvas) override;
    void popTarget() override;
    void clearTarget(Color4F colour) override;
    void pushClip(const Rect& area) override;
    void popClip() override;
    int drawCallCount() const override { return drawCalls_; }
    bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool frameSize(int& width, int& height) override;
    bool readFramePixel(int x, int y, uint8_t rgba[4]) override;
    void beginFrame() override;
    void endFrame() override;
    bool readTarget(Canvas& canvas, std::vector<uint8_t>& rgba) override;
    bool writeTarget(Canvas& canvas, const std::vector<uint8_t>& rgba) override;

    // Draws whose every triangle puts texels onto target pixels one to one at
    // a whole-pixel offset sample nearest texels: the same bytes as linear
    // filtering there, for less work. On by default; off draws all linearly.
    void setNearestWhereExact(bool on) { nearestWhereExact_ = on; }
    // Draws of an opaque picture at full opacity under the normal blend
    // replace what they cover instead of blending: the same bytes without
    // reading the target. On by default; off blends every draw.
    void setUnblendedWhereOpaque(bool on) { unblendedWhereOpaque_ = on; }
    // Frames begun so far (tests tell a frame drawn again from one left as it was).
    unsigned framesBegun() const { return frames_; }

    // Shows the last frame: the back buffer, or the screen texture stretched
    // over the whole window (exact fit).
    void present();
    // Where frames drawn to the window go, in window pixels. Every draw of a
    // frame is scissored to it: nothing the game parks beside its box shows.
    void setWindowPicture(int x, int y, int width, int height);
    // Covers the window outside the picture with the backdrop continued and
    // the veils over it (drawToWindow only), after the frame is drawn and
    // before it is shown. Without a backdrop picture the bars stay black.
    void drawSurround(const Backdrop& backdrop, const std::vector<Veil>& veils);
    SDL_Renderer* sdl() const { return renderer_; }

private:
    SdlRenderer(SDL_Renderer* r, Size designSize, Options options);
    // The window is the target: no canvas pushed, drawing to the window.
    bool drawingToWindow() const { return options_.drawToWindow && targets_.empty(); }
    // The current target's size in pixels.
    int targetWidth() const;
    int targetHeight() const;
    // Where the current target's pixels start: the picture's place in the window.
    int originX() const { return drawingToWindow() ? pictureX_ : 0; }
    int originY() const { return drawingToWindow() ? pictureY_ : 0; }
    // The GPU texture; a new render target is cleared to transparent first.
    SDL_Texture* gpuFor(Texture& texture);
    Texture& currentTarget() const;
    void bindCurrentTarget();
    bool readTexture(Texture& target, std::vector<uint8_t>& rgba);
    // Reads the window's picture (drawToWindow), `area` in picture pixels.
    bool readWindow(const SDL_Rect* area, void* out, int pitch);
    // Reads `area` (nullptr: all) of a target into `out`, rows `pitch` bytes apart.
    bool readTexels(Texture& target, const SDL_Rect* area, void* out, int pitch);
    // Switches the GPU copy's filter when it differs.
    void setFilter(Texture& texture, SDL_Texture* gpu, bool nearest);
    // Reads a loose canvas box back when the canvas has been left alone.
    void tightenFilledBox(Texture& texture);
    // Scissors the next draws to the box (target pixels); nullptr for none.
    void setClip(const TexelBox* box);
    // Draws surround quads: textured, or plain colour where the texture is
    // null; blended by `blend`, or replacing what they cover when it is null.
    void drawQuads(const std::vector<SurroundQuad>& quads, Color4B colour, const BlendFunc* blend);

    SDL_Renderer* renderer_;
    Size design_;
    Options options_;
    // The picture's place in the window (drawToWindow).
    int pictureX_ = 0, pictureY_ = 0, pictureW_ = 0, pictureH_ = 0;
    std::shared_ptr<Texture> screen_;
    // Targets pushed by canvases; held so a canvas dying mid-draw leaves no dangling target.
    std::vector<std::shared_ptr<Texture>> targets_;
    std::vector<SDL_Vertex> scratch_;
    // Clips pushed by nodes, each with the depth of the target it was pushed on.
    struct PushedClip {
        size_t targetDepth;
        TexelBox box;
    };
    std::vector<PushedClip> clips_;
    int drawCalls_ = 0;
    bool clipped_ = false;
    bool nearestWhereExact_ = true;
    bool unblendedWhereOpaque_ = true;
    unsigned frames_ = 0;
};

}  // namespace eng
