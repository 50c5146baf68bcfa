/*
 * Offers an off-screen texture to paint into, shown in the scene through a sprite. begin() pushes
 * the canvas as the renderer's target and end() pops it; drawNode(), drawStamps() and clear() do
 * both themselves when no drawing is open, so they work alone or in a batch between the two.
 * Painting bumps DrawRevision, which is how the director learns that the screen needs a new frame.
 */
#include "engine/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Director.h"
#include "engine/Log.h"

namespace eng {

namespace {

Renderer* rendererFor(const char* what) {
    Renderer* r = Director::getInstance().getRenderer();
    if (!r) log("canvas %s: no renderer, nothing done", what);
    return r;
}

}  // namespace

// Sizes below 1 become 1, so the texture always has at least one pixel. The canvas starts in the
// middle of the window, with its sprite in the middle of its own content area.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      texture_(Texture::createRenderTarget(width_, height_)),
      sprite_(Sprite::createWithTexture(texture_)) {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({float(width_), float(height_)});
    const Size win = Director::getInstance().getWinSize();
    setPosition(win.width * 0.5f, win.height * 0.5f);
    sprite_->setPosition(width_ * 0.5f, height_ * 0.5f);
}

std::shared_ptr<Canvas> Canvas::create(int width, int height) {
    return std::shared_ptr<Canvas>(new Canvas(width, height));
}

Canvas::~Canvas() {
    if (drawing_) end();
}

void Canvas::draw(Renderer& renderer, const Affine& world) {
    sprite_->visit(renderer, world);
}

void Canvas::begin() {
    Renderer* r = rendererFor("begin");
    if (!r || drawing_) return;
    r->pushTarget(*this);
    drawing_ = true;
    // Whatever is drawn until end() changes the picture.
    DrawRevision::bump();
}

void Canvas::end() {
    // Without a begin() of its own, the canvas must not pop a target that someone else pushed.
    if (!drawing_) return;
    drawing_ = false;
    // existing(): a canvas may die after the director at exit.
    if (Director* d = Director::existing())
        if (Renderer* r = d->getRenderer()) r->popTarget();
}

void Canvas::drawNode(Node& node) {
    Renderer* r = rendererFor("drawNode");
    if (!r) return;
    const bool wrap = !drawing_;
    if (wrap) begin();
    DrawRevision::bump();
    node.visit(*r, Affine::identity());
    if (wrap) end();
}

void Canvas::drawStamps(Sprite& stamp, const std::vector<Vec2>& points) {
    Renderer* r = rendererFor("drawStamps");
    if (!r || points.empty() || !stamp.getTexture()) return;
    std::vector<Vertex> vertices(points.size() * 4);
    std::vector<int> indices(points.size() * 6);
    const Affine base = stamp.nodeToParentTransform();
    const Vec2 at = stamp.getPosition();
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    for (size_t i = 0; i < points.size(); ++i) {
        // The base transform already contains the stamp's own position, so each quad is moved only
        // by the difference: with the stamp at (10, 10) and a point at (13, 10), the shift is (3,
        // 0).
        const Vec2 d = points[i] - at;
        stamp.quadVertices(Affine::translation(d.x, d.y) * base, &vertices[i * 4]);
        // Both triangles share the edge between corners 1 and 2, so four vertices serve six
        // indices. The second stamp starts at vertex 4 and gets 4, 5, 6, 6, 5, 7.
        for (int k = 0; k < 6; ++k) indices[i * 6 + k] = int(i * 4) + kQuad[k];
    }
    const bool wrap = !drawing_;
    if (wrap) begin();
    DrawRevision::bump();
    r->drawTriangles(stamp.getTexture().get(), vertices.data(), int(vertices.size()),
                     indices.data(), int(indices.size()), stamp.getBlendFunc());
    if (wrap) end();
}

void Canvas::drawStroke(Sprite& stamp, Vec2 from, Vec2 to) {
    const float d = from.distance(to);
    std::vector<Vec2> points;
    // Places one stamp per unit of length, beginning at the start and leaving out the end: a
    // length of 3 gives the fractions 0, 1/3 and 2/3. When both ends are equal the length is 0, so
    // the loop body with its division is never entered and nothing is drawn.
    for (int i = 0; float(i) < d; ++i) points.push_back(from + (to - from) * (float(i) / d));
    drawStamps(stamp, points);
}

void Canvas::clear(Color4F colour) {
    Renderer* r = rendererFor("clear");
    if (!r) return;
    const bool wrap = !drawing_;
    if (wrap) begin();
    DrawRevision::bump();
    r->clearTarget(colour);
    if (wrap) end();
}

bool Canvas::readPixels(std::vector<uint8_t>& rgba) {
    Renderer* r = rendererFor("readPixels");
    return r && r->readTarget(*this, rgba);
}

bool Canvas::writePixels(const std::vector<uint8_t>& rgba) {
    Renderer* r = rendererFor("writePixels");
    DrawRevision::bump();
    return r && r->writeTarget(*this, rgba);
}

bool Canvas::saveToFile(const std::string& pngPath) {
    std::vector<uint8_t> px;
    if (!readPixels(px)) return false;
    // PNG files hold straight alpha.
    for (size_t i = 0; i < px.size(); i += 4) {
        const unsigned a = px[i + 3];
        // The colours were multiplied by alpha and are now divided by it, rounded to nearest: 64
        // at alpha 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0 would divide by zero and alpha
        // 255 would change nothing, so both are skipped.
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c)
            px[i + c] = uint8_t(std::min(255u, (px[i + c] * 255u + a / 2) / a));
    }
    // The surface uses the memory of px without copying it, so px has to outlive the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), width_, height_, 32, width_ * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("cannot save canvas to %s: %s", pngPath.c_str(), SDL_GetError());
        return false;
    }
    const int rc = IMG_SavePNG(s, pngPath.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        log("cannot save canvas to %s: %s", pngPath.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
