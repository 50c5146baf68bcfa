#include "SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

namespace {

SDL_BlendFactor sdlFactor(uint32_t gl) {
    switch (gl) {
        case GL_ZERO_:
            return SDL_BLENDFACTOR_ZERO;
        case GL_ONE_:
            return SDL_BLENDFACTOR_ONE;
        case GL_SRC_COLOR_:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case GL_ONE_MINUS_SRC_COLOR_:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case GL_SRC_ALPHA_:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case GL_ONE_MINUS_SRC_ALPHA_:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case GL_DST_ALPHA_:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case GL_ONE_MINUS_DST_ALPHA_:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case GL_DST_COLOR_:
            return SDL_BLENDFACTOR_DST_COLOR;
        case GL_ONE_MINUS_DST_COLOR_:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        default:
            return SDL_BLENDFACTOR_ONE;
    }
}

bool isKnownFactor(uint32_t gl) {
    return gl == GL_ZERO_ || gl == GL_ONE_ ||
           (gl >= GL_SRC_COLOR_ && gl <= GL_ONE_MINUS_DST_COLOR_);
}

SDL_BlendMode sdlBlend(BlendFunc b) {
    // The same pair for colour and alpha, as GL's glBlendFunc does.
    const SDL_BlendFactor s = sdlFactor(b.src), d = sdlFactor(b.dst);
    return SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, s, d, SDL_BLENDOPERATION_ADD);
}

// A source of zero leaves dst * D; these D are then one, so the target stays.
bool zeroSourceKeepsTarget(BlendFunc b) {
    return b.dst == GL_ONE_ || b.dst == GL_ONE_MINUS_SRC_ALPHA_ || b.dst == GL_ONE_MINUS_SRC_COLOR_;
}

// Where the target is transparent these leave it so: the source is scaled by
// zero or by the target itself.
bool cannotFillTransparent(BlendFunc b) {
    return b.src == GL_ZERO_ || b.src == GL_DST_COLOR_ || b.src == GL_DST_ALPHA_;
}

// These can take a pixel's last alpha away (erasers, masks); the others only add.
bool canErase(BlendFunc b) {
    return !(b.src == GL_ONE_ && (b.dst == GL_ONE_ || b.dst == GL_ONE_MINUS_SRC_ALPHA_));
}

bool allTransparent(const Vertex* v, int n) {
    for (int i = 0; i < n; ++i)
        if (v[i].color.r | v[i].color.g | v[i].color.b | v[i].color.a) return false;
    return true;
}

bool allOpaque(const Vertex* v, int n) {
    for (int i = 0; i < n; ++i)
        if (v[i].color.a != 255) return false;
    return true;
}

TexelBox boundsOf(const SDL_Vertex* v, int n) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    // A pixel of margin over the rasteriser's rounding.
    return {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
            int(std::ceil(y1)) + 1};
}

TexelBox intersect(const TexelBox& a, const TexelBox& b) {
    const TexelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                     std::min(a.y1, b.y1)};
    return r.empty() ? TexelBox{} : r;
}

bool contains(const TexelBox& outer, const TexelBox& inner) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
           inner.y1 <= outer.y1;
}

// For a sprite's quad (corners 0 1 2 3, drawn {0, 1, 2, 2, 1, 3}, a
// parallelogram whose texture coordinates run along its sides): the box, in
// target pixels, of the part of it that samples the texture's filled texels.
// Outside it every sample is transparent. False when the quad is not of that shape.
bool filledPartOfQuad(const SDL_Vertex* v, const Texture& texture, TexelBox& out) {
    const SDL_FPoint o = v[0].position, uvo = v[0].tex_coord;
    const SDL_FPoint da{v[1].position.x - o.x, v[1].position.y - o.y};
    const SDL_FPoint db{v[2].position.x - o.x, v[2].position.y - o.y};
    if (std::abs(o.x + da.x + db.x - v[3].position.x) > 1e-3f ||
        std::abs(o.y + da.y + db.y - v[3].position.y) > 1e-3f)
        return false;
    const SDL_FPoint ta{v[1].tex_coord.x - uvo.x, v[1].tex_coord.y - uvo.y};
    const SDL_FPoint tb{v[2].tex_coord.x - uvo.x, v[2].tex_coord.y - uvo.y};
    bool aAlongU;
    if (ta.y == 0.f && tb.x == 0.f && ta.x != 0.f && tb.y != 0.f)
        aAlongU = true;
    else if (ta.x == 0.f && tb.y == 0.f && ta.y != 0.f && tb.x != 0.f)
        aAlongU = false;
    else
        return false;
    // Linear filtering reaches half a texel out; one texel of margin covers it.
    const TexelBox& box = texture.filledBox();
    const float w = float(texture.width()), h = float(texture.height());
    const float u0 = float(box.x0 - 1) / w, u1 = float(box.x1 + 1) / w;
    const float v0 = float(box.y0 - 1) / h, v1 = float(box.y1 + 1) / h;
    auto range = [](float lo, float hi, float origin, float step, float& r0, float& r1) {
        float a = (lo - origin) / step, b = (hi - origin) / step;
        if (a > b) std::swap(a, b);
        r0 = std::max(0.f, a);
        r1 = std::min(1.f, b);
        return r0 < r1;
    };
    float s0, s1, t0, t1;  // along u, along v
    const float du = aAlongU ? ta.x : tb.x, dv = aAlongU ? tb.y : ta.y;
    if (!range(u0, u1, uvo.x, du, s0, s1) || !range(v0, v1, uvo.y, dv, t0, t1)) {
        out = {};
        return true;
    }
    const float a0 = aAlongU ? s0 : t0, a1 = aAlongU ? s1 : t1;
    const float b0 = aAlongU ? t0 : s0, b1 = aAlongU ? t1 : s1;
    SDL_Vertex corners[4];
    const float as[4] = {a0, a1, a0, a1}, bs[4] = {b0, b0, b1, b1};
    for (int i = 0; i < 4; ++i)
        corners[i].position = {o.x + da.x * as[i] + db.x * bs[i],
                               o.y + da.y * as[i] + db.y * bs[i]};
    out = boundsOf(corners, 4);
    return true;
}

bool isQuad(int vertexCount, const int* indices, int indexCount) {
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    return vertexCount == 4 && indices && indexCount == 6 &&
           std::equal(indices, indices + 6, kQuad);
}

// True when every triangle maps texels onto target pixels one to one, axis
// aligned, at a whole-pixel offset: each pixel centre then samples a texel
// centre, where linear filtering reads that texel alone, as nearest does.
// Position minus texel is the same for a triangle's three corners only when
// its map is a pure translation.
bool mapsTexelsOntoPixels(const SDL_Vertex* v, int vertexCount, const int* indices, int indexCount,
                          const Texture& texture) {
    // Room for float rounding of texture coordinates, well under the 2e-3
    // pixel at which linear filtering starts to blend a neighbour in (llvmpipe).
    constexpr float kSlack = 1e-4f;
    const float tw = float(texture.width()), th = float(texture.height());
    auto offset = [&](int i, SDL_FPoint& o) {
        o = {v[i].position.x - v[i].tex_coord.x * tw, v[i].position.y - v[i].tex_coord.y * th};
        return std::abs(o.x - std::round(o.x)) <= kSlack &&
               std::abs(o.y - std::round(o.y)) <= kSlack;
    };
    auto same = [](SDL_FPoint a, SDL_FPoint b) {
        return std::round(a.x) == std::round(b.x) && std::round(a.y) == std::round(b.y);
    };
    const int corners = indices ? indexCount : vertexCount;
    for (int k = 0; k + 2 < corners; k += 3) {
        SDL_FPoint o[3];
        for (int j = 0; j < 3; ++j) {
            const int i = indices ? indices[k + j] : k + j;
            if (i < 0 || i >= vertexCount || !offset(i, o[j])) return false;
        }
        if (!same(o[0], o[1]) || !same(o[0], o[2])) return false;
    }
    return true;
}

// Vertex positions are target pixels only while SDL adds no scale of its own
// (a logical size or render scale on the window; targets have none).
bool drawsAtPixelScale(SDL_Renderer* r) {
    float x = 1.f, y = 1.f;
    SDL_RenderGetScale(r, &x, &y);
    return x == 1.f && y == 1.f;
}

uint8_t toByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window, Size designSize,
                                                 Options options) {
    if (!window) return nullptr;
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        log("cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    auto out = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, designSize, options));
    if (options.drawToWindow) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        out->setWindowPicture(0, 0, w, h);
    } else if (!out->gpuFor(*out->screen_)) {
        return nullptr;
    }
    out->beginFrame();
    return out;
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, Size designSize, Options options)
    : renderer_(r),
      design_(designSize),
      options_(options),
      screen_(Texture::createRenderTarget(int(designSize.width), int(designSize.height))) {
    Texture::rendererCreated(renderer_);
    screen_->setPath("<screen>");
}

SdlRenderer::~SdlRenderer() {
    targets_.clear();
    screen_->releaseGpu();
    // SDL frees every texture of the renderer with it; the copies textures still
    // point at are forgotten through the generation (the caches may already be
    // gone when this runs at exit).
    Texture::rendererDestroyed(renderer_);
    SDL_DestroyRenderer(renderer_);
}

SDL_Texture* SdlRenderer::gpuFor(Texture& texture) {
    const bool fresh = !texture.hasGpuFor(renderer_);
    SDL_Texture* t = texture.gpuTexture(renderer_);
    if (t && fresh && texture.isRenderTarget()) {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, t);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, previous);
        texture.setFilledBox({});
    }
    return t;
}

Texture& SdlRenderer::currentTarget() const {
    return targets_.empty() ? *screen_ : *targets_.back();
}

int SdlRenderer::targetWidth() const {
    return drawingToWindow() ? pictureW_ : currentTarget().width();
}

int SdlRenderer::targetHeight() const {
    return drawingToWindow() ? pictureH_ : currentTarget().height();
}

void SdlRenderer::setWindowPicture(int x, int y, int width, int height) {
    pictureX_ = x;
    pictureY_ = y;
    pictureW_ = std::max(width, 1);
    pictureH_ = std::max(height, 1);
    if (drawingToWindow()) bindCurrentTarget();
}

void SdlRenderer::bindCurrentTarget() {
    if (drawingToWindow()) {
        SDL_SetRenderTarget(renderer_, nullptr);
        // The whole window, not the picture: SDL maps finger events into the
        // viewport and clamps them to it, which would make a touch beside the
        // picture one on its edge. The picture's place is an offset and a scissor.
        SDL_RenderSetViewport(renderer_, nullptr);
    } else {
        SDL_SetRenderTarget(renderer_, gpuFor(currentTarget()));
    }
    setClip(nullptr);
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount, BlendFunc blend) {
    if (!vertices || vertexCount <= 0) return;
    if (indices ? indexCount < 3 : vertexCount < 3) return;
    Texture& target = currentTarget();
    if (texture == &target) {
        log("a canvas cannot be drawn into itself");
        return;
    }
    if (!isKnownFactor(blend.src) || !isKnownFactor(blend.dst)) {
        log("unknown blend function (%u, %u); drawing normally", blend.src, blend.dst);
        blend = BlendFunc::NORMAL;
    }
    // Nothing but zero colour (opacity 0) changes no pixel under these blends.
    const bool transparentIsNothing = zeroSourceKeepsTarget(blend);
    if (transparentIsNothing && allTransparent(vertices, vertexCount)) return;
    SDL_Texture* t = nullptr;
    if (texture) {
        tightenFilledBox(*texture);
        if (transparentIsNothing && texture->filledBox().empty()) return;
        t = gpuFor(*texture);
        if (!t) return;
    }
    // Design points (y up) to target pixels (y down).
    const int targetW = targetWidth(), targetH = targetHeight();
    const int ox = originX(), oy = originY();
    const float th = float(targetH);
    const float sx = float(targetW) / design_.width, sy = th / design_.height;
    scratch_.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        scratch_[i].position = {float(ox) + v.pos.x * sx, float(oy) + th - v.pos.y * sy};
        scratch_[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
        scratch_[i].tex_coord = {v.uv.x, v.uv.y};
    }
    const TexelBox whole{ox, oy, ox + targetW, oy + targetH};
    TexelBox reach = intersect(boundsOf(scratch_.data(), vertexCount), whole);
    if (reach.empty()) return;
    bool clip = false;
    if (!clips_.empty() && clips_.back().targetDepth == targets_.size()) {
        const TexelBox& pushed = clips_.back().box;
        clip = !contains(pushed, reach);
        reach = intersect(reach, pushed);
        if (reach.empty()) return;
    }
    // Only the part of a quad over its texture's filled texels can change a
    // pixel: the rest is scissored away, which leaves every other pixel as the
    // whole draw would (a canvas of a small dish is mostly empty).
    if (texture && transparentIsNothing && isQuad(vertexCount, indices, indexCount)) {
        TexelBox part;
        if (filledPartOfQuad(scratch_.data(), *texture, part)) {
            part = intersect(part, whole);
            if (part.empty()) return;
            clip = clip || !contains(part, reach);
            reach = intersect(reach, part);
            if (reach.empty()) return;
        }
    }
    setClip(clip ? &reach : nullptr);
    // An opaque picture at full opacity replaces what it covers: blending it
    // gives the same bytes at the cost of reading the target.
    const bool replaces = unblendedWhereOpaque_ && texture && texture->isOpaque() &&
                          blend == BlendFunc::NORMAL && allOpaque(vertices, vertexCount);
    const SDL_BlendMode mode = replaces ? SDL_BLENDMODE_NONE : sdlBlend(blend);
    if (t) {
        setFilter(
            *texture, t,
            nearestWhereExact_ && drawsAtPixelScale(renderer_) &&
                mapsTexelsOntoPixels(scratch_.data(), vertexCount, indices, indexCount, *texture));
        SDL_SetTextureBlendMode(t, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (SDL_RenderGeometry(renderer_, t, scratch_.data(), vertexCount, indices,
                           indices ? indexCount : 0) != 0) {
        log("draw failed: %s", SDL_GetError());
        return;
    }
    if (!cannotFillTransparent(blend)) target.growFilledBox(reach);
    target.markChanged(frames_, canErase(blend));
    ++drawCalls_;
}

void SdlRenderer::tightenFilledBox(Texture& texture) {
    // Only a canvas left alone for a whole frame: reading back one that is
    // painted every frame would cost more than drawing it whole.
    if (!texture.isRenderTarget() || !texture.isFilledBoxLoose()) return;
    if (texture.lastChangeFrame() + 1 >= frames_) return;
    std::vector<uint8_t> rgba;
    if (!readTexture(texture, rgba)) return;
    texture.setFilledBox(Texture::filledBoxOf(rgba.data(), texture.width(), texture.height()));
}

void SdlRenderer::setClip(const TexelBox* box) {
    // The window holds more than the picture: the picture is the least clip.
    const TexelBox picture{pictureX_, pictureY_, pictureX_ + pictureW_, pictureY_ + pictureH_};
    if (!box && drawingToWindow()) box = &picture;
    if (!box) {
        if (clipped_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipped_ = false;
        return;
    }
    const SDL_Rect r{box->x0, box->y0, box->x1 - box->x0, box->y1 - box->y0};
    SDL_RenderSetClipRect(renderer_, &r);
    clipped_ = true;
}

void SdlRenderer::pushClip(const Rect& area) {
    const int targetW = targetWidth(), targetH = targetHeight();
    const float th = float(targetH);
    const float sx = float(targetW) / design_.width, sy = th / design_.height;
    // Pixels whose centres lie inside the rectangle, as the rasteriser fills them.
    auto edge = [](float v) { return int(std::floor(v + 0.5f)); };
    const int ox = originX(), oy = originY();
    const float x0 = area.getMinX() * sx, x1 = area.getMaxX() * sx;
    const float y0 = th - area.getMaxY() * sy, y1 = th - area.getMinY() * sy;
    TexelBox box = intersect({ox + edge(x0), oy + edge(y0), ox + edge(x1), oy + edge(y1)},
                             {ox, oy, ox + targetW, oy + targetH});
    if (!clips_.empty() && clips_.back().targetDepth == targets_.size())
        box = intersect(box, clips_.back().box);
    clips_.push_back({targets_.size(), box});
}

void SdlRenderer::popClip() {
    if (clips_.empty()) {
        log("popClip without a pushClip");
        return;
    }
    clips_.pop_back();
}

void SdlRenderer::pushTarget(Canvas& canvas) {
    std::shared_ptr<Texture> tex = canvas.texture();
    if (!tex || !gpuFor(*tex)) {
        log("canvas has no drawable texture");
        // Still push, so begin/end stay paired; draws then land nowhere visible.
    }
    targets_.push_back(tex ? tex : screen_);
    bindCurrentTarget();
}

void SdlRenderer::popTarget() {
    if (targets_.empty()) return;
    targets_.pop_back();
    bindCurrentTarget();
}

void SdlRenderer::clearTarget(Color4F c) {
    // Premultiplied like everything else.
    const uint8_t r = toByte(c.r * c.a), g = toByte(c.g * c.a), b = toByte(c.b * c.a),
                  a = toByte(c.a);
    if (drawingToWindow()) {
        // A clear takes the whole window, bars too, which stay black.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (r | g | b | (a ^ 255)) {
            const SDL_Rect picture{pictureX_, pictureY_, pictureW_, pictureH_};
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, r, g, b, a);
            SDL_RenderFillRect(renderer_, &picture);
        }
    } else {
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_RenderClear(renderer_);
    }
    Texture& target = currentTarget();
    target.markChanged(frames_, false);
    target.setFilledBox((r | g | b | a) ? TexelBox{0, 0, target.width(), target.height()}
                                        : TexelBox{});
}

void SdlRenderer::beginFrame() {
    drawCalls_ = 0;
    ++frames_;
    targets_.clear();
    clips_.clear();
    bindCurrentTarget();
}

void SdlRenderer::endFrame() {
    SDL_RenderFlush(renderer_);
}

void SdlRenderer::setFilter(Texture& texture, SDL_Texture* gpu, bool nearest) {
    if (texture.isGpuNearest() == nearest) return;
    // The filter belongs to the texture, not to a draw: draws of it still
    // queued must be made with the filter they were given.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(gpu, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    texture.setGpuNearest(nearest);
}

bool SdlRenderer::readTexels(Texture& target, const SDL_Rect* area, void* out, int pitch) {
    SDL_Texture* t = gpuFor(target);
    if (!t) return false;
    SDL_SetRenderTarget(renderer_, t);
    const int rc = SDL_RenderReadPixels(renderer_, area, SDL_PIXELFORMAT_RGBA32, out, pitch);
    bindCurrentTarget();
    if (rc != 0) {
        log("cannot read pixels: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::readTexture(Texture& target, std::vector<uint8_t>& rgba) {
    // Every byte is overwritten: a kept buffer of the right size is not cleared first.
    const size_t bytes = size_t(target.width()) * size_t(target.height()) * 4;
    if (rgba.size() != bytes) rgba.resize(bytes);
    return readTexels(target, nullptr, rgba.data(), target.width() * 4);
}

bool SdlRenderer::readWindow(const SDL_Rect* area, void* out, int pitch) {
    // The picture in the back buffer, at its size in the window (before it is presented).
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    const SDL_Rect inWindow =
        area ? SDL_Rect{pictureX_ + area->x, pictureY_ + area->y, area->w, area->h}
             : SDL_Rect{pictureX_, pictureY_, pictureW_, pictureH_};
    const int rc = SDL_RenderReadPixels(renderer_, &inWindow, SDL_PIXELFORMAT_RGBA32, out, pitch);
    bindCurrentTarget();
    if (rc != 0) {
        log("cannot read pixels: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (options_.drawToWindow) {
        width = pictureW_;
        height = pictureH_;
        rgba.resize(size_t(width) * size_t(height) * 4);
        return readWindow(nullptr, rgba.data(), width * 4);
    }
    width = screen_->width();
    height = screen_->height();
    return readTexture(*screen_, rgba);
}

bool SdlRenderer::frameSize(int& width, int& height) {
    width = options_.drawToWindow ? pictureW_ : screen_->width();
    height = options_.drawToWindow ? pictureH_ : screen_->height();
    return true;
}

bool SdlRenderer::readFramePixel(int x, int y, uint8_t rgba[4]) {
    int width = 0, height = 0;
    frameSize(width, height);
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const SDL_Rect one{x, y, 1, 1};
    return options_.drawToWindow ? readWindow(&one, rgba, 4) : readTexels(*screen_, &one, rgba, 4);
}

bool SdlRenderer::readTarget(Canvas& canvas, std::vector<uint8_t>& rgba) {
    std::shared_ptr<Texture> tex = canvas.texture();
    return tex && readTexture(*tex, rgba);
}

bool SdlRenderer::writeTarget(Canvas& canvas, const std::vector<uint8_t>& rgba) {
    std::shared_ptr<Texture> tex = canvas.texture();
    if (!tex) return false;
    if (rgba.size() != size_t(tex->width()) * size_t(tex->height()) * 4) {
        log("canvas pixels have the wrong size (%zu bytes for %dx%d)", rgba.size(), tex->width(),
            tex->height());
        return false;
    }
    SDL_Texture* t = gpuFor(*tex);
    if (!t) return false;
    if (SDL_UpdateTexture(t, nullptr, rgba.data(), tex->width() * 4) != 0) {
        log("cannot write canvas pixels: %s", SDL_GetError());
        return false;
    }
    tex->markChanged(frames_, false);
    tex->setFilledBox(Texture::filledBoxOf(rgba.data(), tex->width(), tex->height()));
    return true;
}

void SdlRenderer::drawSurround(const Backdrop& backdrop, const std::vector<Veil>& veils) {
    if (!options_.drawToWindow) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const Rect box{float(pictureX_), float(pictureY_), float(pictureW_), float(pictureH_)};
    if (box.size.width >= float(w) && box.size.height >= float(h)) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipped_ = false;
    if (backdrop.box || backdrop.hasMargins())
        drawQuads(surroundQuads(backdrop, box, w, h, design_), {255, 255, 255, 255}, nullptr);
    for (const Veil& veil : veils) {
        Backdrop over;
        over.box = veil.texture;
        drawQuads(surroundQuads(over, box, w, h, design_), veil.colour, &veil.blend);
    }
    bindCurrentTarget();
}

void SdlRenderer::drawQuads(const std::vector<SurroundQuad>& quads, Color4B colour,
                            const BlendFunc* blend) {
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    const SDL_BlendMode mode = blend ? sdlBlend(*blend) : SDL_BLENDMODE_NONE;
    const SDL_Color c{colour.r, colour.g, colour.b, colour.a};
    for (const SurroundQuad& q : quads) {
        SDL_Texture* t = nullptr;
        if (q.texture) {
            t = gpuFor(*q.texture);
            if (!t) continue;
            setFilter(*q.texture, t, false);
            SDL_SetTextureBlendMode(t, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        const SDL_Vertex v[4] = {{{q.x0, q.y0}, c, {q.u0, q.v0}},
                                 {{q.x1, q.y0}, c, {q.u1, q.v0}},
                                 {{q.x0, q.y1}, c, {q.u0, q.v1}},
                                 {{q.x1, q.y1}, c, {q.u1, q.v1}}};
        if (SDL_RenderGeometry(renderer_, t, v, 4, kQuad, 6) != 0)
            logOnce("cannot draw the backdrop's margins: %s", SDL_GetError());
    }
}

void SdlRenderer::present() {
    if (options_.drawToWindow) {
        SDL_RenderPresent(renderer_);
        bindCurrentTarget();
        return;
    }
    SDL_Texture* screen = gpuFor(*screen_);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (screen) {
        SDL_SetTextureBlendMode(screen, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, screen, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    bindCurrentTarget();
}

}  // namespace eng
