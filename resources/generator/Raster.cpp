/*
 * Stores a picture as floating-point pixels that start fully transparent. Shape calls go through
 * cover, which samples the shape and passes a coverage from 0 to 1 to blend or to the eraser;
 * paint and blit blend whole pixels instead. Alpha stays straight throughout, and rgba8 converts
 * to bytes at the end.
 */
#include "resources/generator/Raster.h"

#include <algorithm>
#include <cmath>

namespace res {

Rgba Rgba::hex(const std::string& text, float alpha) {
    // Mid grey is the result for text that is not seven characters starting with '#'. "#ff8000"
    // gives 1, 0.502 and 0.
    Rgba c{0.5f, 0.5f, 0.5f, alpha};
    if (text.size() == 7 && text[0] == '#') {
        unsigned v = unsigned(std::stoul(text.substr(1), nullptr, 16));
        c.r = float((v >> 16) & 255) / 255.f;
        c.g = float((v >> 8) & 255) / 255.f;
        c.b = float(v & 255) / 255.f;
    }
    return c;
}

Raster::Raster(int width, int height)
    : w_(width), h_(height), px_(size_t(width) * height, Rgba{0, 0, 0, 0}) {}

// Does no range check, so callers must clip x and y first.
void Raster::blend(int x, int y, Rgba c, float coverage) {
    float sa = c.a * coverage;
    if (sa <= 0.f) return;
    Rgba& d = px_[size_t(y) * w_ + x];
    float oa = sa + d.a * (1.f - sa);
    if (oa <= 0.f) return;
    // Dividing by the resulting alpha keeps the colour straight. Half-transparent red over an
    // empty pixel gives 1 * 0.5 / 0.5 = 1, still full red at alpha 0.5, rather than red darkened
    // by the empty pixel's black.
    d.r = (c.r * sa + d.r * d.a * (1.f - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1.f - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1.f - sa)) / oa;
    d.a = oa;
}

template <typename Apply>
void Raster::cover(const Box& bounds, const Inside& inside, Apply apply) {
    // Widened by a pixel against rounding, then clipped to the raster, so shapes may hang over the
    // edge. The upper ends are exclusive.
    int x0 = std::max(0, int(std::floor(bounds.x0)) - 1),
        x1 = std::min(w_, int(std::ceil(bounds.x1)) + 1);
    int y0 = std::max(0, int(std::floor(bounds.y0)) - 1),
        y1 = std::min(h_, int(std::ceil(bounds.y1)) + 1);
    // Centres of the thirds of a pixel, giving nine samples; six hits mean a coverage of 0.667.
    static const float offs[3] = {1.f / 6, 0.5f, 5.f / 6};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (float oy : offs)
                for (float ox : offs) hits += inside(float(x) + ox, float(y) + oy) ? 1 : 0;
            if (hits) apply(x, y, float(hits) / 9.f);
        }
}

void Raster::fill(const Box& bounds, const Inside& inside, Rgba colour) {
    cover(bounds, inside, [&](int x, int y, float coverage) { blend(x, y, colour, coverage); });
}

void Raster::erase(const Box& bounds, const Inside& inside) {
    // Lowers alpha and leaves the colour, so full coverage ends at 0 and a half-covered edge keeps
    // half its opacity.
    cover(bounds, inside, [&](int x, int y, float coverage) { at(x, y).a *= 1.f - coverage; });
}

void Raster::paint(const std::function<Rgba(float, float)>& colourAt) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) blend(x, y, colourAt(float(x) + 0.5f, float(y) + 0.5f), 1.f);
}

void Raster::blit(const Raster& src, int x, int y) {
    for (int sy = 0; sy < src.h_; ++sy)
        for (int sx = 0; sx < src.w_; ++sx) {
            int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= w_ || dy >= h_) continue;
            blend(dx, dy, src.at(sx, sy), 1.f);
        }
}

Raster Raster::rotatedClockwise() const {
    Raster out(h_, w_);
    // Source (x, y) lands at (h - 1 - y, x).
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.px_[size_t(x) * out.w_ + (h_ - 1 - y)] = at(x, y);
    return out;
}

void Raster::scaleAlpha(float f) {
    for (auto& p : px_) p.a *= f;
}

void Raster::flatten(Rgba backdrop) {
    for (auto& p : px_) {
        p.r = p.r * p.a + backdrop.r * (1 - p.a);
        p.g = p.g * p.a + backdrop.g * (1 - p.a);
        p.b = p.b * p.a + backdrop.b * (1 - p.a);
        // Has to follow the three colour lines, which still need the old alpha.
        p.a = 1;
    }
}

std::vector<uint8_t> Raster::rgba8() const {
    std::vector<uint8_t> out(px_.size() * 4);
    // Clamps before rounding, because a value outside 0 to 1 would wrap around in a byte.
    auto q = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        out[i * 4 + 0] = q(px_[i].r);
        out[i * 4 + 1] = q(px_[i].g);
        out[i * 4 + 2] = q(px_[i].b);
        out[i * 4 + 3] = q(px_[i].a);
    }
    return out;
}

}  // namespace res
