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
    if (!isKnownFactor(b.src) || !isKnownFactor(b.dst)) {
        log("unknown blend function (%u, %u); drawing normally", b.src, b.dst);
        b = BlendFunc::NORMAL;
    }
    // The same pair for colour and alpha, as GL's glBlendFunc does.
    const SDL_BlendFactor s = sdlFactor(b.src), d = sdlFactor(b.dst);
    return SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, s, d, SDL_BLENDOPERATION_ADD);
}

uint8_t toByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window, Size designSize) {
    if (!window) return nullptr;
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        log("cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    auto out = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, designSize));
    if (!out->gpuFor(*out->screen_)) return nullptr;
    out->beginFrame();
    return out;
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, Size designSize)
    : renderer_(r),
      design_(designSize),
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
    }
    return t;
}

Texture& SdlRenderer::currentTarget() const {
    return targets_.empty() ? *screen_ : *targets_.back();
}

void SdlRenderer::bindCurrentTarget() {
    SDL_SetRenderTarget(renderer_, gpuFor(currentTarget()));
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
    SDL_Texture* t = nullptr;
    if (texture) {
        t = gpuFor(*texture);
        if (!t) return;
    }
    // Design points (y up) to target pixels (y down).
    const float th = float(target.height());
    const float sx = float(target.width()) / design_.width, sy = th / design_.height;
    scratch_.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        scratch_[i].position = {v.pos.x * sx, th - v.pos.y * sy};
        scratch_[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
        scratch_[i].tex_coord = {v.uv.x, v.uv.y};
    }
    const SDL_BlendMode mode = sdlBlend(blend);
    if (t) {
        SDL_SetTextureBlendMode(t, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (SDL_RenderGeometry(renderer_, t, scratch_.data(), vertexCount, indices,
                           indices ? indexCount : 0) != 0) {
        log("draw failed: %s", SDL_GetError());
        return;
    }
    ++drawCalls_;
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
    SDL_SetRenderDrawColor(renderer_, toByte(c.r * c.a), toByte(c.g * c.a), toByte(c.b * c.a),
                           toByte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::beginFrame() {
    drawCalls_ = 0;
    targets_.clear();
    bindCurrentTarget();
}

void SdlRenderer::endFrame() {
    SDL_RenderFlush(renderer_);
}

bool SdlRenderer::readTexture(Texture& target, std::vector<uint8_t>& rgba) {
    SDL_Texture* t = gpuFor(target);
    if (!t) return false;
    rgba.assign(size_t(target.width()) * size_t(target.height()) * 4, 0);
    SDL_SetRenderTarget(renderer_, t);
    const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                        target.width() * 4);
    bindCurrentTarget();
    if (rc != 0) {
        log("cannot read pixels: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = screen_->width();
    height = screen_->height();
    return readTexture(*screen_, rgba);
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
    return true;
}

void SdlRenderer::present() {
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
