/*
 * Reduces geometric primitives to point-in-shape tests that Raster samples. Apart from radial,
 * which computes a colour per pixel through Raster::paint, the drawing goes through Raster::fill
 * with a bounding box, a lambda and a colour. Calls composite over what is already there, so order
 * matters: the outlined variants lay down the line colour first and put a smaller fill on top.
 */
#pragma once
// Drawing helpers shared by the placeholder shapes: filled ellipses, rounded
// boxes, polygons, thick strokes and wavy outlines over one raster, with an
// outline thickness that suits the picture's size.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "resources/generator/PictureShapes.h"
#include "resources/generator/Raster.h"

namespace res {

inline constexpr float kPi = 3.14159265f;

struct Pt {
    float x, y;
};

// Drawing helpers over one raster; t is the outline thickness for its size.
struct Pen {
    // Held by reference, so the raster must outlive the Pen.
    Raster& r;
    // W and H are the raster's size; t is a 22nd of the shorter side but at least 1.5. A 110 x 220
    // picture gets 5, a 22 x 22 one gets 1.5 instead of 1.
    float W, H, t;
    explicit Pen(Raster& raster)
        : r(raster),
          W(float(raster.width())),
          H(float(raster.height())),
          t(std::max(1.5f, std::min(float(raster.width()), float(raster.height())) / 22.f)) {}

    void ellipse(float cx, float cy, float rx, float ry, Rgba c) {
        // Keeps the divisions below defined, and lets outlinedEllipse pass rx - t unchecked: when
        // t eats up the radius, the inner ellipse vanishes and the whole shape shows the line
        // colour.
        if (rx <= 0 || ry <= 0) return;
        r.fill(
            {cx - rx, cy - ry, cx + rx, cy + ry},
            [=](float x, float y) {
                float dx = (x - cx) / rx, dy = (y - cy) / ry;
                return dx * dx + dy * dy <= 1.f;
            },
            c);
    }
    void outlinedEllipse(float cx, float cy, float rx, float ry, Rgba fill, Rgba line) {
        ellipse(cx, cy, rx, ry, line);
        ellipse(cx, cy, rx - t, ry - t, fill);
    }
    void roundRect(float x0, float y0, float x1, float y1, float rad, Rgba c) {
        if (x1 <= x0 || y1 <= y0) return;
        // Capped at half the shorter side so opposite corners cannot overlap: a 40 x 10 box with
        // rad 20 gets 5 and becomes a pill.
        rad = std::min({rad, (x1 - x0) / 2, (y1 - y0) / 2});
        r.fill(
            {x0, y0, x1, y1},
            [=](float x, float y) {
                if (x < x0 || x > x1 || y < y0 || y > y1) return false;
                // qx and qy measure how far the point reaches into a corner zone and are 0 between
                // them, so the circle test rounds just the corners. With a box from 0 to 10 and
                // rad 3, (1, 1) gives 4 + 4 <= 9 and is inside, while (0.5, 0.5) gives 12.5 and is
                // outside.
                float qx = std::max({x0 + rad - x, 0.f, x - (x1 - rad)});
                float qy = std::max({y0 + rad - y, 0.f, y - (y1 - rad)});
                return qx * qx + qy * qy <= rad * rad;
            },
            c);
    }
    void outlinedRoundRect(float x0, float y0, float x1, float y1, float rad, Rgba fill,
                           Rgba line) {
        roundRect(x0, y0, x1, y1, rad, line);
        // The inner radius shrinks by t as well, so both arcs share a centre and the line keeps
        // its width around the corner.
        roundRect(x0 + t, y0 + t, x1 - t, y1 - t, std::max(0.f, rad - t), fill);
    }
    void poly(const std::vector<Pt>& p, Rgba c) {
        // Starts inverted so the first point sets all four sides. With no points it stays
        // inverted, no pixel is visited, and p.size() - 1 is never evaluated.
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (auto q : p)
            b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x),
                 std::max(b.y1, q.y)};
        r.fill(
            b,
            [p](float x, float y) {
                bool in = false;
                // Even-odd rule: each edge crossed to the right of the point flips the answer. j
                // trails i and starts at the last point, which closes the polygon.
                for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                    if ((p[i].y > y) != (p[j].y > y) &&
                        x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                        in = !in;
                return in;
            },
            c);
    }
    // A thick line from a to b with round ends.
    void stroke(Pt a, Pt b, float width, Rgba c) {
        float hw = width / 2;
        r.fill(
            {std::min(a.x, b.x) - hw, std::min(a.y, b.y) - hw, std::max(a.x, b.x) + hw,
             std::max(a.y, b.y) + hw},
            [=](float x, float y) {
                float vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
                // Position of the nearest point along the segment, clamped so the ends come out
                // round. From (0, 0) to (10, 0), the point (12, 1) gives 1.2, clamped to 1, and is
                // measured from b. When a equals b the stroke is a dot.
                float s =
                    len2 > 0 ? std::clamp(((x - a.x) * vx + (y - a.y) * vy) / len2, 0.f, 1.f) : 0.f;
                float dx = x - (a.x + s * vx), dy = y - (a.y + s * vy);
                return dx * dx + dy * dy <= hw * hw;
            },
            c);
    }
    // An ellipse whose edge waves `lobes` times (sauce, flour heaps, bites).
    void wavy(float cx, float cy, float rx, float ry, int lobes, float depth, Rgba c) {
        r.fill(
            {cx - rx, cy - ry, cx + rx, cy + ry},
            [=](float x, float y) {
                float dx = (x - cx) / rx, dy = (y - cy) / ry;
                float a = std::atan2(dy, dx);
                // The edge swings between 1 - depth and 1, so depth 0.2 keeps it within 0.8 to 1
                // of the radii and inside the box. A whole number of lobes makes the wave meet
                // itself where atan2 jumps from pi to -pi.
                float edge = 1.f - depth * (0.5f + 0.5f * std::sin(float(lobes) * a));
                return dx * dx + dy * dy <= edge * edge;
            },
            c);
    }
    void star(float cx, float cy, float ro, float ri, int points, Rgba c) {
        std::vector<Pt> p;
        for (int i = 0; i < points * 2; ++i) {
            // Starts straight up, since y points down, and alternates outer and inner radius. Five
            // points give ten vertices 36 degrees apart.
            float a = -kPi / 2 + float(i) * kPi / float(points);
            float rad = i % 2 ? ri : ro;
            p.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
        }
        poly(p, c);
    }
    void radial(float cx, float cy, float rx, float ry, Rgba c, float power) {
        r.paint([=](float x, float y) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            float d = std::sqrt(dx * dx + dy * dy);
            // Zero from the rim outwards, which also keeps pow away from a negative base. With
            // power 2, halfway out leaves a quarter of the colour's alpha.
            float a = d >= 1.f ? 0.f : std::pow(1.f - d, power);
            return c.withAlpha(c.a * a);
        });
    }
};

inline Rgba white() {
    return {1, 1, 1, 1};
}
inline Rgba dark() {
    return {0.15f, 0.12f, 0.1f, 1};
}

// Registration of the two shape families (UiShapes.cpp, KitchenShapes.cpp).
void addUiShapes(std::map<std::string, ShapeFunction>& shapes);
void addKitchenShapes(std::map<std::string, ShapeFunction>& shapes);

}  // namespace res
