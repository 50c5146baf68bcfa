#pragma once
// The floor a frame is measured against: bare SDL calls drawing only what the
// picture needs. A frame's draws are recorded once; then every draw that
// leaves the target as it was is dropped (nothing but zero colour under a
// blend that keeps the destination, or no area), and every textured quad is
// cut down to the part of its texture that holds pixels (a texel of margin, as
// linear filtering reaches that far). What stays is drawn with the same
// textures, positions and blend functions into a target of the screen's size.

#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Render.h"
#include "engine/Texture.h"

namespace bench {

// Keeps every draw it is given, in design points, and draws nothing.
class DrawRecorder final : public eng::Renderer {
public:
    struct Draw {
        eng::Texture* texture = nullptr;
        std::vector<eng::Vertex> vertices;
        std::vector<int> indices;  // empty: every three vertices
        eng::BlendFunc blend;
        // The clip a scroll view set for it (design points), if any.
        bool clipped = false;
        eng::Rect clip;
    };

    void drawTriangles(eng::Texture* texture, const eng::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, eng::BlendFunc blend) override;
    // A frame that draws into a canvas while it is drawn is not a plain picture.
    void pushTarget(eng::Canvas&) override { ++targetsPushed_; }
    void popTarget() override {}
    void clearTarget(eng::Color4F) override {}
    void pushClip(const eng::Rect& area) override;
    void popClip() override;
    int drawCallCount() const override { return int(draws_.size()); }
    bool readFrame(std::vector<uint8_t>&, int&, int&) override { return false; }

    const std::vector<Draw>& draws() const { return draws_; }
    int targetsPushed() const { return targetsPushed_; }

private:
    std::vector<Draw> draws_;
    std::vector<eng::Rect> clips_;  // nested ones already intersected
    int targetsPushed_ = 0;
};

class PictureFloor {
public:
    // Builds the floor of a recorded frame on `renderer`. Canvas textures are
    // read back now to find their filled part, and drawn as they are: a bare
    // program that paints needs a target texture too (sampling one costs
    // Mesa's llvmpipe more than sampling a static texture, so a static copy
    // would be a floor no painting program can reach).
    PictureFloor(SDL_Renderer* renderer, const std::vector<DrawRecorder::Draw>& draws,
                 eng::Size design);
    ~PictureFloor();
    PictureFloor(const PictureFloor&) = delete;
    PictureFloor& operator=(const PictureFloor&) = delete;

    // Clears the target to black and draws the floor into it (no waiting).
    void draw();
    SDL_Texture* target() const { return target_; }

    int recordedDraws() const { return recorded_; }
    int drawsKept() const { return int(draws_.size()); }
    // Texels of pictures the floor draws, summed over its quads (before cuts,
    // and after them), as a measure of fill.
    double areaBefore() const { return areaBefore_; }
    double areaAfter() const { return areaAfter_; }

private:
    struct Source {
        SDL_Texture* texture = nullptr;  // nullptr: the picture holds no pixels
        SDL_Rect used{};                 // texels that are not fully transparent
        int width = 0;
        int height = 0;
    };
    struct Draw {
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_BlendMode blend;
        bool clipped = false;
        SDL_Rect clip{};
    };
    const Source& sourceFor(eng::Texture& texture);

    SDL_Renderer* renderer_;
    SDL_Texture* target_ = nullptr;
    std::unordered_map<eng::Texture*, Source> sources_;
    std::vector<Draw> draws_;
    int recorded_ = 0;
    double areaBefore_ = 0.0;
    double areaAfter_ = 0.0;
};

// Compares the floor's picture with the engine's frame (both RGBA rows from the
// top): the number of pixels where a channel differs by more than `tolerance`.
long differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance);
// Reads a target texture back (RGBA rows from the top).
std::vector<uint8_t> readBack(SDL_Renderer* renderer, SDL_Texture* target, int width, int height);

}  // namespace bench
