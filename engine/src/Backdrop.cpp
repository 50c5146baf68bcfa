/*
 * Works out what to draw in the window around the design box, so that the scene's background seems
 * to go on past its edges. BackdropFinder::find walks the scene in draw order and reports the
 * background picture's path and the translucent layers over it; load turns such a path into
 * textures, and surroundQuads turns those into textured quads in window coordinates. Lookups by
 * picture path are kept in the finder, so repeated walks neither touch the files nor scan the
 * pixels again.
 */
#include "engine/Backdrop.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

namespace {

// The order is shared: load fills its sides by this index, and surroundQuads lists its regions,
// covers and textures in the same order.
constexpr const char* kSides[4] = {"top", "bottom", "left", "right"};

// Whether the sprite, as drawn, spans the whole design box.
bool coversTheBox(const Sprite& s, Size design) {
    // The world box is compared directly with 0..design, so the scene's world coordinates must be
    // design points.
    const Rect r = s.worldBoundingBox();
    // Half a point of slack for float rounding of a picture placed exactly.
    constexpr float kSlack = 0.5f;
    return r.getMinX() <= kSlack && r.getMinY() <= kSlack && r.getMaxX() >= design.width - kSlack &&
           r.getMaxY() >= design.height - kSlack;
}

// The same with nothing showing through.
bool coversTheBoxOpaque(const Sprite& s, Size design) {
    // All three must hold: a texture without transparency, a sprite at full opacity, and a box
    // covered from edge to edge. The cheap tests come first.
    const std::shared_ptr<Texture>& t = s.getTexture();
    return t && t->isOpaque() && s.getOpacity() == 255 && coversTheBox(s, design);
}

// Breakpoints of [g0, g1] at the piece's edges c0 and c1 where they fall inside.
std::vector<float> splits(float g0, float g1, float c0, float c1) {
    // Needs c0 <= c1, as each edge is compared with the last point taken. A region from -50 to 530
    // and a picture from 0 to 480 give {-50, 0, 480, 530}. An edge on or outside the region's ends
    // adds nothing, so no cell gets zero width from it.
    std::vector<float> at{g0};
    for (float c : {c0, c1})
        if (c > at.back() && c < g1) at.push_back(c);
    at.push_back(g1);
    return at;
}

}  // namespace

std::string marginPath(const std::string& picture, const char* side) {
    const size_t slash = picture.find_last_of('/');
    const size_t dot = picture.find_last_of('.');
    // A dot counts as an ending only after the last slash: "ui/menu.png" with "top" gives
    // "margins/ui/menu.top.jpg", while "v1.2/menu" keeps its whole name and gives
    // "margins/v1.2/menu.top.jpg".
    const bool hasEnding = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return "margins/" + (hasEnding ? picture.substr(0, dot) : picture) + "." + side + ".jpg";
}

bool BackdropFinder::hasMargins(const std::string& picture) {
    if (picture.empty()) return false;
    auto it = margins_.find(picture);
    if (it != margins_.end()) return it->second;
    // All four sides must exist; one missing file counts as no margins. The answer is remembered
    // either way, so files added later go unnoticed by this finder.
    bool all = true;
    for (const char* side : kSides)
        all = all && FileUtils::getInstance().hasFile(marginPath(picture, side));
    margins_[picture] = all;
    return all;
}

bool BackdropFinder::hasTranslucentEdges(const Texture& t) {
    auto it = translucentEdges_.find(t.path());
    // Textures without a path share the empty key, so their result is neither read from the map
    // nor stored in it and they are scanned each time.
    if (it != translucentEdges_.end() && !t.path().empty()) return it->second;
    const std::vector<uint8_t>& px = t.pixels();
    const int w = t.width(), h = t.height();
    bool translucent = !px.empty() && w > 0 && h > 0;
    // Pixels are four bytes each with alpha last, in rows of w.
    auto alpha = [&](int x, int y) { return px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; };
    // True only if every pixel on the outer border lets something through; a single alpha of 255
    // ends both loops. A texture with no pixels kept counts as not translucent.
    for (int x = 0; translucent && x < w; ++x)
        translucent = alpha(x, 0) < 255 && alpha(x, h - 1) < 255;
    for (int y = 0; translucent && y < h; ++y)
        translucent = alpha(0, y) < 255 && alpha(w - 1, y) < 255;
    if (!t.path().empty()) translucentEdges_[t.path()] = translucent;
    return translucent;
}

SurroundLook BackdropFinder::find(const Node& scene, Size design) {
    // Draw order: children below zero, the node, then the others; a hidden
    // node hides its subtree, opacity belongs to the node alone.
    struct Walk {
        BackdropFinder& finder;
        Size design;
        SurroundLook look;
        void visit(const Node& node) {
            if (!node.isVisible()) return;
            const std::vector<Node*> order = node.sortedChildren();
            size_t i = 0;
            for (; i < order.size() && order[i]->getLocalZOrder() < 0; ++i) visit(*order[i]);
            if (const auto* s = dynamic_cast<const Sprite*>(&node)) sprite(*s);
            for (; i < order.size(); ++i) visit(*order[i]);
        }
        void sprite(const Sprite& s) {
            const std::shared_ptr<Texture>& t = s.getTexture();
            if (!t || s.getOpacity() == 0) return;
            // The last match in draw order wins. A picture with margins need not be opaque or
            // cover the box to become the background.
            if (finder.hasMargins(t->path()) || coversTheBoxOpaque(s, design)) {
                look.picture = t->path();
                look.veils.clear();  // what was over the box lies under this one now
                return;
            }
            // A veil needs a background already found beneath it, and it must reach the box's
            // edges and be see-through there; otherwise its look would not carry on outside.
            if (look.picture.empty() || !coversTheBox(s, design) || !finder.hasTranslucentEdges(*t))
                return;
            const uint8_t a = s.getOpacity();
            const Color3B c = s.getColor();
            // Colours are multiplied by the opacity and rounded to nearest: 200 at opacity 128
            // gives (25600 + 127) / 255 = 100.
            auto pm = [a](uint8_t v) { return uint8_t((unsigned(v) * a + 127) / 255); };
            look.veils.push_back({t, {pm(c.r), pm(c.g), pm(c.b), a}, s.getBlendFunc()});
        }
    };
    Walk walk{*this, design, {}};
    walk.visit(scene);
    return walk.look;
}

Backdrop BackdropFinder::load(const std::string& picture) {
    Backdrop b;
    if (picture.empty()) return b;
    TextureCache& cache = TextureCache::getInstance();
    b.picture = picture;
    b.box = cache.addImage(picture);
    if (hasMargins(picture)) {
        std::shared_ptr<Texture>* sides[4] = {&b.top, &b.bottom, &b.left, &b.right};
        for (int i = 0; i < 4; ++i) *sides[i] = cache.addImage(marginPath(picture, kSides[i]));
        // A margin that will not load: the box's own edges instead.
        if (!b.hasMargins()) b.top = b.bottom = b.left = b.right = nullptr;
    }
    return b;
}

std::vector<SurroundQuad> surroundQuads(const Backdrop& backdrop, const Rect& box, int windowWidth,
                                        int windowHeight, Size design) {
    std::vector<SurroundQuad> out;
    if (box.size.width <= 0.f || box.size.height <= 0.f || design.width <= 0.f ||
        design.height <= 0.f)
        return out;
    const float W = design.width, H = design.height;
    // Window pixels per design point. The box is in window pixels with y down, while regions and
    // covers below are in points with y up.
    const float kx = box.size.width / W, ky = box.size.height / H;
    // The window's edges in design points (y up).
    const float left = -box.origin.x / kx, right = (float(windowWidth) - box.origin.x) / kx;
    // With H = 320, ky = 2 and the box 40 pixels down, the window's top edge lies at 320 + 40 / 2
    // = 340 points.
    const float top = H + box.origin.y / ky;
    const float bottom = H - (float(windowHeight) - box.origin.y) / ky;

    struct Piece {
        Texture* texture;
        Rect covers;  // where its picture lies, in points
        Rect region;  // the part of the window it fills, in points
        bool shows;   // the window has room there
    };
    std::vector<Piece> pieces;
    // Top and bottom run the window's full width and take the corners; left and right are only as
    // high as the box. No two regions overlap, so nothing is blended twice.
    const Rect regions[4] = {{left, H, right - left, top - H},
                             {left, bottom, right - left, -bottom},
                             {left, 0.f, -left, H},
                             {W, 0.f, right - W, H}};
    // A side without room has an empty or negative region, which must not reach the cell loop.
    const bool shows[4] = {box.origin.y > 0.f,
                           box.origin.y + box.size.height<float(windowHeight), box.origin.x> 0.f,
                           box.origin.x + box.size.width < float(windowWidth)};
    if (backdrop.hasMargins()) {
        const Size t = backdrop.top->size(), b = backdrop.bottom->size();
        const Size l = backdrop.left->size(), r = backdrop.right->size();
        // Each margin picture touches the box with its inner edge and is centred along it, at its
        // own size in points.
        const Rect covers[4] = {{W / 2 - t.width / 2, H, t.width, t.height},
                                {W / 2 - b.width / 2, -b.height, b.width, b.height},
                                {-l.width, H / 2 - l.height / 2, l.width, l.height},
                                {W, H / 2 - r.height / 2, r.width, r.height}};
        Texture* textures[4] = {backdrop.top.get(), backdrop.bottom.get(), backdrop.left.get(),
                                backdrop.right.get()};
        for (int i = 0; i < 4; ++i)
            pieces.push_back({textures[i], covers[i], regions[i], shows[i]});
    } else {
        // Here the picture covers just the box and every region lies outside it, so the clamping
        // below stretches the box's edge texels outward. On the left, u is 0 at both ends while v
        // runs from 0 to 1.
        for (int i = 0; i < 4; ++i)
            pieces.push_back({backdrop.box.get(), {0.f, 0.f, W, H}, regions[i], shows[i]});
    }

    for (const Piece& p : pieces) {
        if (!p.shows || p.covers.size.width <= 0.f || p.covers.size.height <= 0.f) continue;
        const Rect& g = p.region;
        const Rect& c = p.covers;
        // Each cell lies wholly inside the picture or wholly beside it along
        // each axis, so its texture coordinates run linearly or stand still
        // at the edge texel.
        auto u = [&](float x) { return std::clamp((x - c.getMinX()) / c.size.width, 0.f, 1.f); };
        auto v = [&](float y) { return std::clamp((c.getMaxY() - y) / c.size.height, 0.f, 1.f); };
        const std::vector<float> xs = splits(g.getMinX(), g.getMaxX(), c.getMinX(), c.getMaxX());
        const std::vector<float> ys = splits(g.getMinY(), g.getMaxY(), c.getMinY(), c.getMaxY());
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            for (size_t j = 0; j + 1 < ys.size(); ++j) {
                const float xa = xs[i], xb = xs[i + 1], ya = ys[j], yb = ys[j + 1];
                SurroundQuad q;
                q.texture = p.texture;
                q.x0 = box.origin.x + xa * kx;
                q.x1 = box.origin.x + xb * kx;
                // Flips y back to window pixels: 340 points in the example above becomes 40 + (320
                // - 340) * 2 = 0, the window's top. v is 0 at the picture's top, so v0 belongs to
                // yb.
                q.y0 = box.origin.y + (H - yb) * ky;  // the cell's top
                q.y1 = box.origin.y + (H - ya) * ky;
                q.u0 = u(xa);
                q.u1 = u(xb);
                q.v0 = v(yb);
                q.v1 = v(ya);
                // The quad holds a bare texture pointer, so the backdrop must outlive the returned
                // list.
                out.push_back(q);
            }
        }
    }
    return out;
}

}  // namespace eng
