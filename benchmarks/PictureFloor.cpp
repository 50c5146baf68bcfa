/*
 * Reduces recorded engine draws to a small set of SDL geometry meant to give the same picture, as
 * a floor to time the engine against. DrawRecorder stores each call's triangles with the clip in
 * force. PictureFloor's constructor then does the costly part: it finds the used area of each
 * texture, drops draws without effect, trims quads and flips y. draw() merely replays the result,
 * so it can be timed alone. The destructor frees just the target, so the textures replayed must be
 * kept alive elsewhere while draw() is in use.
 */
#include "PictureFloor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

// The default covers GL_ONE and also turns any unlisted value into one.
SDL_BlendFactor factor(uint32_t gl) {
    switch (gl) {
        case eng::GL_ZERO_:
            return SDL_BLENDFACTOR_ZERO;
        case eng::GL_SRC_COLOR_:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case eng::GL_ONE_MINUS_SRC_COLOR_:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case eng::GL_SRC_ALPHA_:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case eng::GL_ONE_MINUS_SRC_ALPHA_:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case eng::GL_DST_ALPHA_:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case eng::GL_ONE_MINUS_DST_ALPHA_:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case eng::GL_DST_COLOR_:
            return SDL_BLENDFACTOR_DST_COLOR;
        case eng::GL_ONE_MINUS_DST_COLOR_:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        default:
            return SDL_BLENDFACTOR_ONE;
    }
}

SDL_BlendMode blendMode(eng::BlendFunc b) {
    const SDL_BlendFactor s = factor(b.src), d = factor(b.dst);
    return SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, s, d, SDL_BLENDOPERATION_ADD);
}

// Source colour zero leaves dst * D; these D are one when the source is zero.
bool keepsDestinationUnderZero(eng::BlendFunc b) {
    // With another factor, such as zero or source alpha, an empty source pixel can still change
    // the target, so those draws must be neither dropped nor trimmed.
    return b.dst == eng::GL_ONE_ || b.dst == eng::GL_ONE_MINUS_SRC_ALPHA_ ||
           b.dst == eng::GL_ONE_MINUS_SRC_COLOR_;
}

// Under a source factor of one, a colour with zero alpha still adds light, so all four channels
// have to be zero.
bool isZero(const eng::Color4B& c) {
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
}

// Twice the signed area of triangle a b c, which is the full area of the parallelogram it spans.
float cross(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// One sprite-shaped quad: corners 0 1 2 3 drawn as {0, 1, 2, 2, 1, 3}.
struct Quad {
    eng::Vertex v[4];
};

// Cuts a parallelogram quad whose texture coordinates run along its sides down
// to the texture rectangle [u0, u1] x [v0, v1]. False when nothing is left;
// the quad stays whole when its shape does not allow a cut.
bool cutQuad(Quad& q, float u0, float v0, float u1, float v1) {
    // A copy, because the corners are overwritten at the end while the new ones are still being
    // worked out from the old.
    const eng::Vertex o = q.v[0];
    const eng::Vec2 da = q.v[1].pos - o.pos, db = q.v[2].pos - o.pos;
    const eng::Vec2 ta = q.v[1].uv - o.uv, tb = q.v[2].uv - o.uv;
    const eng::Vec2 far = o.pos + da + db;
    // In a parallelogram the fourth corner is the first plus both sides; 0.01 leaves room for
    // rounding. Other shapes stay whole, since the fractions below would miss their last corner.
    if (std::abs(far.x - q.v[3].pos.x) > 0.01f || std::abs(far.y - q.v[3].pos.y) > 0.01f)
        return true;
    // The new corners take corner 0's colour, so a quad with a colour gradient would change its
    // look if cut.
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&q.v[i].color, &o.color, sizeof o.color) != 0) return true;
    // a runs along u and b along v, or the other way round (a turned frame).
    float du, dv, ou = o.uv.x, ov = o.uv.y;
    bool aAlongU;
    if (ta.y == 0.f && tb.x == 0.f && ta.x != 0.f && tb.y != 0.f) {
        aAlongU = true;
        du = ta.x;
        dv = tb.y;
    } else if (ta.x == 0.f && tb.y == 0.f && ta.y != 0.f && tb.x != 0.f) {
        aAlongU = false;
        du = tb.x;
        dv = ta.y;
    } else {
        return true;
    }
    // Turns a texture range into fractions of a side, clamped so that a cut never enlarges the
    // quad. Used u 0.25 to 0.5 gives 0.25 to 0.5 on a plain quad; on a mirrored one (origin 1,
    // step -1) it gives 0.75 and 0.5, which the swap puts in order.
    auto range = [](float lo, float hi, float origin, float step, float& r0, float& r1) {
        float a = (lo - origin) / step, b = (hi - origin) / step;
        if (a > b) std::swap(a, b);
        r0 = std::max(0.f, a);
        r1 = std::min(1.f, b);
        return r0 < r1;
    };
    float s0, s1, t0, t1;  // along u, along v
    // An empty range means that the quad shows none of the used area, for instance another part of
    // a shared sheet.
    if (!range(u0, u1, ou, du, s0, s1) || !range(v0, v1, ov, dv, t0, t1)) return false;
    // Back from texture axes to the quad's sides: in a turned frame side a runs along v and so
    // takes the t range.
    const float a0 = aAlongU ? s0 : t0, a1 = aAlongU ? s1 : t1;
    const float b0 = aAlongU ? t0 : s0, b1 = aAlongU ? t1 : s1;
    // Position and texture coordinate move by the same fractions, so the picture stays where it
    // was and just its empty border goes.
    auto at = [&](float a, float b) {
        eng::Vertex v = o;
        v.pos = o.pos + da * a + db * b;
        v.uv = o.uv + ta * a + tb * b;
        return v;
    };
    q.v[0] = at(a0, b0);
    q.v[1] = at(a1, b0);
    q.v[2] = at(a0, b1);
    q.v[3] = at(a1, b1);
    return true;
}

bool isQuadList(const DrawRecorder::Draw& d) {
    // Six indices for every four vertices, in one fixed pattern: the second quad must read 4 5 6 6
    // 5 7. Draws without indices fail here and are kept untrimmed.
    if (d.vertices.size() % 4 != 0 || d.indices.size() != d.vertices.size() / 4 * 6) return false;
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    for (size_t i = 0; i < d.indices.size(); ++i)
        if (d.indices[i] != int(i / 6 * 4) + kQuad[i % 6]) return false;
    return true;
}

double quadArea(const Quad& q) {
    return std::abs(cross(q.v[0].pos, q.v[1].pos, q.v[2].pos));
}

}  // namespace

void DrawRecorder::drawTriangles(eng::Texture* texture, const eng::Vertex* vertices,
                                 int vertexCount, const int* indices, int indexCount,
                                 eng::BlendFunc blend) {
    if (!vertices || vertexCount <= 0) return;
    Draw d;
    d.texture = texture;
    // The arrays are copied, so they need not outlive the call. The texture stays a bare pointer
    // and must still exist when a PictureFloor is built from the draws.
    d.vertices.assign(vertices, vertices + vertexCount);
    if (indices) d.indices.assign(indices, indices + indexCount);
    d.blend = blend;
    if (!clips_.empty()) {
        d.clipped = true;
        // The top of the stack is enough, because pushClip() has already cut it to the clips
        // around it.
        d.clip = clips_.back();
    }
    draws_.push_back(std::move(d));
}

void DrawRecorder::pushClip(const eng::Rect& area) {
    eng::Rect c = area;
    if (!clips_.empty()) {
        const eng::Rect& outer = clips_.back();
        const float x0 = std::max(c.getMinX(), outer.getMinX());
        const float y0 = std::max(c.getMinY(), outer.getMinY());
        const float x1 = std::min(c.getMaxX(), outer.getMaxX());
        const float y1 = std::min(c.getMaxY(), outer.getMaxY());
        // Outer x 0 to 100 with inner 80 to 150 leaves x 80, width 20. Areas that do not meet get
        // size zero, not a negative one.
        c = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    clips_.push_back(c);
}

void DrawRecorder::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// Leaves `target` bound on the renderer, so a caller that draws next must set its own.
std::vector<uint8_t> readBack(SDL_Renderer* renderer, SDL_Texture* target, int width, int height) {
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), width * 4);
    return px;
}

long differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    // -1 marks pictures of different size, apart from 0 for a match.
    if (a.size() != b.size()) return -1;
    long n = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        for (int c = 0; c < 4; ++c) {
            // A pixel counts once, however many channels differ. With tolerance 2, 10 against 12
            // passes and 10 against 13 counts.
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                ++n;
                break;
            }
        }
    }
    return n;
}

const PictureFloor::Source& PictureFloor::sourceFor(eng::Texture& texture) {
    // Scanning a texture is slow, so each one is scanned once and then found by its address.
    if (auto it = sources_.find(&texture); it != sources_.end()) return it->second;
    Source s;
    s.width = texture.width();
    s.height = texture.height();
    std::vector<uint8_t> copy;
    const std::vector<uint8_t>* px = &texture.pixels();
    // What was drawn into a render target is on the GPU, so it is read back from there.
    if (texture.isRenderTarget()) {
        SDL_Texture* gpu = texture.gpuTexture(renderer_);
        copy = readBack(renderer_, gpu, s.width, s.height);
        px = &copy;
    }
    // The box starts inside out, so the first used pixel sets all four sides; x1 still at -1
    // afterwards means an empty picture.
    int x0 = s.width, y0 = s.height, x1 = -1, y1 = -1;
    for (int y = 0; y < s.height; ++y) {
        const uint8_t* row = px->data() + size_t(y) * s.width * 4;
        for (int x = 0; x < s.width; ++x) {
            const uint8_t* p = row + x * 4;
            if ((p[0] | p[1] | p[2] | p[3]) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 >= 0) {
        // Both ends are inclusive, hence the + 1: columns 3 to 7 are 5 wide. An empty picture gets
        // no texture, which the constructor takes as the sign to drop its draws.
        s.used = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        s.texture = texture.gpuTexture(renderer_);
    }
    return sources_.emplace(&texture, s).first->second;
}

PictureFloor::PictureFloor(SDL_Renderer* renderer, const std::vector<DrawRecorder::Draw>& draws,
                           eng::Size design)
    : renderer_(renderer), recorded_(int(draws.size())) {
    const int w = int(design.width), h = int(design.height);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target_) std::abort();
    auto toTarget = [h](const eng::Vertex& v) {
        SDL_Vertex s;
        s.position = {v.pos.x, float(h) - v.pos.y};
        s.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        s.tex_coord = {v.uv.x, v.uv.y};
        return s;
    };
    for (const DrawRecorder::Draw& d : draws) {
        const bool zeroKeeps = keepsDestinationUnderZero(d.blend);
        const Source* src = d.texture ? &sourceFor(*d.texture) : nullptr;
        if (src && !src->texture && zeroKeeps) continue;  // a picture of nothing
        Draw out;
        out.texture = src ? src->texture : nullptr;
        out.blend = blendMode(d.blend);
        if (d.clipped) {
            // The pixels whose centres lie inside, as the engine's clip takes them.
            auto edge = [](float v) { return int(std::floor(v + 0.5f)); };
            // A clip from 10.4 to 20.6 gives edges 10 and 21, so pixels 10 to 20: their centres,
            // 10.5 to 20.5, lie inside.
            const int x0 = edge(d.clip.getMinX()), x1 = edge(d.clip.getMaxX());
            // Flipping y makes the clip's upper edge the smaller row, so getMaxY() gives y0.
            const int y0 = edge(float(h) - d.clip.getMaxY()),
                      y1 = edge(float(h) - d.clip.getMinY());
            if (x1 <= x0 || y1 <= y0) continue;
            out.clipped = true;
            out.clip = {x0, y0, x1 - x0, y1 - y0};
        }
        if (isQuadList(d)) {
            for (size_t i = 0; i < d.vertices.size(); i += 4) {
                Quad q;
                std::copy_n(d.vertices.begin() + long(i), 4, q.v);
                if (zeroKeeps && isZero(q.v[0].color) && isZero(q.v[1].color) &&
                    isZero(q.v[2].color) && isZero(q.v[3].color))
                    continue;
                const double whole = quadArea(q);
                if (whole == 0.0) continue;
                // Quads cut away entirely below still count here, so the two sums show how much
                // fill the trimming saves. Draws that are not quad lists enter neither.
                areaBefore_ += whole;
                if (src && zeroKeeps) {
                    // One texel of margin: linear filtering reaches that far.
                    const SDL_Rect& r = src->used;
                    // A used area at x 10, 20 wide, in a texture 64 wide gives 9/64 to 31/64. At
                    // the texture's edge the margin may pass 0 or 1; cutQuad() clamps it to the
                    // quad.
                    const float u0 = float(r.x - 1) / float(src->width);
                    const float u1 = float(r.x + r.w + 1) / float(src->width);
                    const float v0 = float(r.y - 1) / float(src->height);
                    const float v1 = float(r.y + r.h + 1) / float(src->height);
                    if (!cutQuad(q, u0, v0, u1, v1)) continue;
                }
                areaAfter_ += quadArea(q);
                // Dropped quads leave no gap, so indices are counted anew from the vertices kept
                // so far.
                const int base = int(out.vertices.size());
                for (const eng::Vertex& v : q.v) out.vertices.push_back(toTarget(v));
                for (int k : {0, 1, 2, 2, 1, 3}) out.indices.push_back(base + k);
            }
        } else {
            bool allZero = true;
            for (const eng::Vertex& v : d.vertices) allZero = allZero && isZero(v.color);
            if (zeroKeeps && allZero) continue;
            for (const eng::Vertex& v : d.vertices) out.vertices.push_back(toTarget(v));
            out.indices = d.indices;
        }
        // A draw that lost all its quads disappears; the rest keep their order, on which the
        // blending depends.
        if (!out.vertices.empty()) draws_.push_back(std::move(out));
    }
}

PictureFloor::~PictureFloor() {
    SDL_DestroyTexture(target_);
}

void PictureFloor::draw() {
    SDL_SetRenderTarget(renderer_, target_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const Draw& d : draws_) {
        // The clip stays set on the renderer, so it is set or cleared for each draw, and once more
        // after the last.
        SDL_RenderSetClipRect(renderer_, d.clipped ? &d.clip : nullptr);
        // SDL takes the blend from the texture, or from the renderer when there is none. It is set
        // again for each draw because one texture may appear with different blends.
        if (d.texture)
            SDL_SetTextureBlendMode(d.texture, d.blend);
        else
            SDL_SetRenderDrawBlendMode(renderer_, d.blend);
        SDL_RenderGeometry(renderer_, d.texture, d.vertices.data(), int(d.vertices.size()),
                           d.indices.empty() ? nullptr : d.indices.data(), int(d.indices.size()));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace bench
