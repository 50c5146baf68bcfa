#pragma once
// The renderer on an SDL_Renderer (OpenGL driver). Every frame is drawn into a
// screen-sized target texture; present() stretches it to the window.

#include <memory>
#include <vector>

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
    // nullptr (logged) when SDL cannot make an accelerated renderer with targets.
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window, Size designSize);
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
    // Frames begun so far (tests tell a frame drawn again from one left as it was).
    unsigned framesBegun() const { return frames_; }

    // Stretches the last frame over the whole window (exact fit) and shows it.
    void present();
    SDL_Renderer* sdl() const { return renderer_; }

private:
    SdlRenderer(SDL_Renderer* r, Size designSize);
    // The GPU texture; a new render target is cleared to transparent first.
    SDL_Texture* gpuFor(Texture& texture);
    Texture& currentTarget() const;
    void bindCurrentTarget();
    bool readTexture(Texture& target, std::vector<uint8_t>& rgba);
    // Reads `area` (nullptr: all) of a target into `out`, rows `pitch` bytes apart.
    bool readTexels(Texture& target, const SDL_Rect* area, void* out, int pitch);
    // Switches the GPU copy's filter when it differs.
    void setFilter(Texture& texture, SDL_Texture* gpu, bool nearest);
    // Reads a loose canvas box back when the canvas has been left alone.
    void tightenFilledBox(Texture& texture);
    // Scissors the next draws to the box (target pixels); nullptr for none.
    void setClip(const TexelBox* box);

    SDL_Renderer* renderer_;
    Size design_;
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
    unsigned frames_ = 0;
};

}  // namespace eng
