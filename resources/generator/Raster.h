#pragma once
// An RGBA picture being drawn, straight (not premultiplied) alpha, row 0 at the
// top. Shapes are filled by coverage: each pixel is sampled 3 x 3 times, so edges
// are smooth and the outside stays truly transparent.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace res {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    static Rgba hex(const std::string& text, float alpha = 1.f);  // "#rrggbb"
    Rgba darker(float f) const { return {r * f, g * f, b * f, a}; }
    Rgba lighter(float f) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
    Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
    float luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// A point inside the shape? In pixel coordinates, y down.
using Inside = std::function<bool(float x, float y)>;

struct Box {
    float x0, y0, x1, y1;
};

class Raster {
public:
    Raster(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    // Source-over of `colour` where `inside` holds, weighted by coverage; only
    // pixels within `bounds` are visited.
    void fill(const Box& bounds, const Inside& inside, Rgba colour);
    // Removes the picture where `inside` holds, by coverage (holes, cut-outs).
    void erase(const Box& bounds, const Inside& inside);
    // Per-pixel colour from a function of the pixel centre (gradients, glows).
    void paint(const std::function<Rgba(float x, float y)>& colourAt);
    // Composites `src` with its top-left corner at (x, y).
    void blit(const Raster& src, int x, int y);
    // The same picture turned 90 degrees clockwise.
    Raster rotatedClockwise() const;
    // Multiplies every alpha by `f` (translucent pictures).
    void scaleAlpha(float f);
    // Sets every alpha to 1 over a solid backdrop colour (JPEG has no alpha).
    void flatten(Rgba backdrop);

    // 8-bit straight-alpha RGBA, row 0 at the top.
    std::vector<uint8_t> rgba8() const;
    const Rgba& at(int x, int y) const { return px_[size_t(y) * w_ + x]; }
    Rgba& at(int x, int y) { return px_[size_t(y) * w_ + x]; }

private:
    template <typename Apply>
    void cover(const Box& bounds, const Inside& inside, Apply apply);
    void blend(int x, int y, Rgba c, float coverage);

    int w_, h_;
    std::vector<Rgba> px_;
};

}  // namespace res
