/*
 * Draws part of a sprite as a progress bar. The percentage, midpoint and change rate give a shown
 * rectangle in the timer's own space; draw() cuts the sprite's quad to that rectangle and
 * interpolates texture coordinates at the cut corners, so the picture is cropped and not squeezed.
 * The setters clamp their input, which keeps the shown part inside the content box.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Shown interval [min, max] of one axis, as fractions of the sprite's size.
void shownSpan(float midpoint, float rate, float fraction, float& lo, float& hi) {
    // A rate of 0 keeps the axis at full length and a rate of 1 makes it follow the fraction. With
    // midpoint 0.5, rate 1 and fraction 0.25 the length is 0.25 and the span runs from 0.375 to
    // 0.625; with midpoint 0 it would grow from the low edge, 0 to 0.25.
    const float length = 1.f - rate * (1.f - fraction);
    lo = midpoint * (1.f - length);
    hi = lo + length;
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

}  // namespace

ProgressTimer::ProgressTimer() {
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    auto timer = std::make_shared<ProgressTimer>();
    timer->setSprite(std::move(sprite));
    return timer;
}

std::shared_ptr<ProgressTimer> ProgressTimer::create(const std::string& picture) {
    return create(Sprite::create(picture));
}

void ProgressTimer::setPercentage(float percent) {
    // NaN would pass std::clamp unchanged and poison every later step.
    assignShown(percentage_, std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f));
}

void ProgressTimer::setMidpoint(Vec2 m) {
    assignShown(midpoint_, Vec2{clamp01(m.x), clamp01(m.y)});
}

void ProgressTimer::setBarChangeRate(Vec2 r) {
    assignShown(changeRate_, Vec2{clamp01(r.x), clamp01(r.y)});
}

void ProgressTimer::setSprite(std::shared_ptr<Sprite> sprite) {
    // The comparison has to come before the move below, which replaces the old sprite and empties
    // the argument.
    if (sprite != sprite_ && showsChanges()) DrawRevision::bump();
    sprite_ = std::move(sprite);
    setContentSize(sprite_ ? sprite_->getContentSize() : Size{});
}

const std::string& ProgressTimer::getPicture() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    return sprite_ ? sprite_->getPicture() : kNone;
}

Rect ProgressTimer::shownRect() const {
    const Size size = getContentSize();
    const float fraction = percentage_ / 100.f;
    float x0, x1, y0, y1;
    shownSpan(midpoint_.x, changeRate_.x, fraction, x0, x1);
    shownSpan(midpoint_.y, changeRate_.y, fraction, y0, y1);
    return {x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height};
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world) {
    if (!sprite_ || !sprite_->getTexture()) return;
    const Rect shown = shownRect();
    if (shown.size.width <= 0.f || shown.size.height <= 0.f) return;

    // The sprite's quad in its own space; a trimmed frame may cover less than
    // the whole content box, and a rotated or flipped one maps its corners to
    // the texture differently, which the corner-by-corner mapping keeps.
    Vertex quad[4];
    // The identity transform keeps the quad in local space, where it can be compared with the
    // shown rectangle; `world` is applied only to the final corners.
    sprite_->quadVertices(Affine::identity(), quad);
    float qx0 = quad[0].pos.x, qx1 = quad[0].pos.x, qy0 = quad[0].pos.y, qy1 = quad[0].pos.y;
    for (const Vertex& v : quad) {
        qx0 = std::min(qx0, v.pos.x);
        qx1 = std::max(qx1, v.pos.x);
        qy0 = std::min(qy0, v.pos.y);
        qy1 = std::max(qy1, v.pos.y);
    }
    // A flat quad has nothing to draw and would make uvAt() divide by zero.
    if (qx1 <= qx0 || qy1 <= qy0) return;
    // Corner texture coordinates by place: bottom-left, bottom-right, top-left, top-right.
    Vec2 uv[4];
    for (const Vertex& v : quad) {
        // Corners are sorted by which side of the centre they lie on, so the order in which the
        // sprite lists its vertices doesn't matter.
        const int right = v.pos.x > (qx0 + qx1) * 0.5f ? 1 : 0;
        const int top = v.pos.y > (qy0 + qy1) * 0.5f ? 1 : 0;
        uv[top * 2 + right] = v.uv;
    }

    // Only the overlap of the shown part and the quad is drawn; where a trimmed frame leaves a
    // gap, the overlap can be empty.
    const float x0 = std::max(shown.getMinX(), qx0), x1 = std::min(shown.getMaxX(), qx1);
    const float y0 = std::max(shown.getMinY(), qy0), y1 = std::min(shown.getMaxY(), qy1);
    if (x1 <= x0 || y1 <= y0) return;

    // Blends the four corner coordinates, first along x and then along y, which also holds for
    // rotated and flipped frames.
    auto uvAt = [&](float x, float y) {
        const float s = (x - qx0) / (qx1 - qx0), t = (y - qy0) / (qy1 - qy0);
        return lerp(lerp(uv[0], uv[1], s), lerp(uv[2], uv[3], s), t);
    };
    const float alpha = getOpacity() / 255.f;
    const Color3B tint = getColor();
    // Applies the timer's own opacity and tint on top of the sprite's vertex colour. With opacity
    // 128 and red tint 128, a red of 255 becomes 64, while an alpha of 255 becomes 128 because the
    // tint leaves alpha alone.
    auto colour = [&](Color4B c) {
        auto scale = [](uint8_t v, float f) { return uint8_t(std::lround(v * f)); };
        // Premultiplied: the opacity scales every channel.
        return Color4B{scale(c.r, alpha * tint.r / 255.f), scale(c.g, alpha * tint.g / 255.f),
                       scale(c.b, alpha * tint.b / 255.f), scale(c.a, alpha)};
    };
    const Color4B c = colour(quad[0].color);
    const Vertex out[4] = {
        {world.apply({x0, y0}), c, uvAt(x0, y0)},
        {world.apply({x1, y0}), c, uvAt(x1, y0)},
        {world.apply({x0, y1}), c, uvAt(x0, y1)},
        {world.apply({x1, y1}), c, uvAt(x1, y1)},
    };
    // Two triangles sharing the diagonal from bottom-right to top-left, both wound the same way.
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(sprite_->getTexture().get(), out, 4, kIndices, 6,
                           sprite_->getBlendFunc());
}

}  // namespace eng
