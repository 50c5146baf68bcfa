/*
 * Does the 2D arithmetic on points, rectangles and affine maps. A map sends (x, y) to (a*x + c*y +
 * tx, b*x + d*y + ty), and a product applies its right-hand factor first. inverse() answers a
 * singular map with NaN throughout, which Rect::containsPoint() then turns into a miss.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};

float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}

bool Rect::containsPoint(Vec2 p) const {
    // NaN compares false everywhere, so a point through a singular transform is outside.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

Affine Affine::rotationCW(float degrees) {
    // The minus makes positive degrees clockwise with y up: 90 sends (1, 0) to (0, -1).
    const float rad = -degrees * float(M_PI) / 180.f;
    const float c = std::cos(rad), s = std::sin(rad);
    return {c, s, -s, c, 0, 0};
}

Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Affine::isSingular() const {
    // A uniform scale of 1e-7 gives 1e-14 and so counts as singular.
    return std::fabs(determinant()) < 1e-12f;
}

Affine Affine::inverse() const {
    if (isSingular()) {
        const float n = std::numeric_limits<float>::quiet_NaN();
        return {n, n, n, n, n, n};
    }
    const float det = determinant();
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // Undoes the translation in the inverted axes: scale 2 with tx 10 gives ia 0.5 and a new tx of
    // -5, so 14 returns to 2.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Affine::applyToRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    // Rotation can make any corner the extreme one, so all four are compared.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
