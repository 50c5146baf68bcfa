#pragma once
// The drawing interface nodes draw through. Coordinates are design points
// (y up); the backend maps them to its target (the screen or a canvas).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Texture;
class Canvas;

// OpenGL blend factor values, as particle descriptions write them.
enum GLBlend : uint32_t {
    GL_ZERO_ = 0,
    GL_ONE_ = 1,
    GL_SRC_COLOR_ = 0x0300,
    GL_ONE_MINUS_SRC_COLOR_ = 0x0301,
    GL_SRC_ALPHA_ = 0x0302,
    GL_ONE_MINUS_SRC_ALPHA_ = 0x0303,
    GL_DST_ALPHA_ = 0x0304,
    GL_ONE_MINUS_DST_ALPHA_ = 0x0305,
    GL_DST_COLOR_ = 0x0306,
    GL_ONE_MINUS_DST_COLOR_ = 0x0307,
};

struct BlendFunc {
    uint32_t src = GL_ONE_;
    uint32_t dst = GL_ONE_MINUS_SRC_ALPHA_;
    constexpr bool operator==(const BlendFunc&) const = default;

    static const BlendFunc NORMAL;    // one, one minus source alpha (premultiplied)
    static const BlendFunc ADDITIVE;  // one, one: the colour is already scaled by its alpha
    static const BlendFunc ERASER;    // zero, one minus source alpha: cuts by alpha
};

// Colour is premultiplied (r, g, b already scaled by a).
struct Vertex {
    Vec2 pos;
    Color4B color;
    Vec2 uv;  // 0..1, v down the picture
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // One batched draw of triangles (3 vertices each, or by index when given).
    // texture nullptr draws plain colour.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendFunc blend) = 0;

    // Canvas targets: draws between push and pop land in the canvas.
    virtual void pushTarget(Canvas& canvas) = 0;
    virtual void popTarget() = 0;
    virtual void clearTarget(Color4F colour) = 0;

    // Draws until the matching popClip land only inside `area` (design points of
    // the current target; nested clips intersect). A clip belongs to the target
    // it was pushed on: canvases pushed meanwhile draw unclipped. Backends that
    // cannot clip ignore it.
    virtual void pushClip(const Rect& area) { (void)area; }
    virtual void popClip() {}

    // The director brackets each frame's drawing with these; beginFrame resets the
    // draw-call count and targets the screen.
    virtual void beginFrame() {}
    virtual void endFrame() {}

    // Canvas pixels, RGBA rows from the top, premultiplied (width * height * 4
    // bytes). false when the backend cannot do it.
    virtual bool readTarget(Canvas& canvas, std::vector<uint8_t>& rgba) {
        (void)canvas;
        (void)rgba;
        return false;
    }
    virtual bool writeTarget(Canvas& canvas, const std::vector<uint8_t>& rgba) {
        (void)canvas;
        (void)rgba;
        return false;
    }

    // Number of draw submissions since the last frame began (batching checks).
    virtual int drawCallCount() const = 0;

    // The frame being drawn, as RGBA rows from the top; 640 x 960 pixels.
    // `rgba` is resized only when its size differs, so a kept buffer is reused.
    virtual bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // The size readFrame gives, without reading; false when there is no frame.
    virtual bool frameSize(int& width, int& height);
    // One pixel of that frame (column x, row y from the top), premultiplied
    // RGBA; false outside it. This fallback reads the whole frame; backends
    // read just the pixel.
    virtual bool readFramePixel(int x, int y, uint8_t rgba[4]);
};

}  // namespace eng
