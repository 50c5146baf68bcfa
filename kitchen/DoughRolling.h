#pragma once
// The rolling mechanism the dough rolling scenes share: each brisk stroke of the pin,
// with its marker over the dough's rolling area, grows the dough a step until full size.

#include <cmath>

#include "engine/Node.h"

namespace dough_rolling {

constexpr float kFullScale = 1.f;
constexpr float kGrowthPerStroke = 0.003f;
// A move of more than this many points in x or y per event counts as rolling.
constexpr float kBriskDelta = 7.f;

// The rolling area is a child of the dough, so the area that counts grows with it; the
// marker is a child of the pin.
inline bool isPinOnDough(const eng::Node& dough, const eng::Node& rollingArea, const eng::Node& pin,
                         const eng::Node& pinMarker) {
    const eng::Vec2 world = pin.convertToWorldSpace(pinMarker.getPosition());
    return rollingArea.boundingBox().containsPoint(dough.convertToNodeSpace(world));
}

// One move of the held pin, by delta; returns whether the dough grew.
inline bool stroke(eng::Node& dough, const eng::Node& rollingArea, const eng::Node& pin,
                   const eng::Node& pinMarker, eng::Vec2 delta) {
    const bool brisk = std::fabs(delta.x) > kBriskDelta || std::fabs(delta.y) > kBriskDelta;
    if (!isPinOnDough(dough, rollingArea, pin, pinMarker) || dough.getScale() >= kFullScale ||
        !brisk)
        return false;
    dough.setScale(dough.getScale() + kGrowthPerStroke);
    return true;
}

// How far the dough has come from startScale to full size, in percent.
inline float percentRolled(const eng::Node& dough, float startScale) {
    return (dough.getScale() - startScale) / (kFullScale - startScale) * 100.f;
}

inline bool isRolledOut(const eng::Node& dough) {
    return dough.getScale() >= kFullScale;
}

}  // namespace dough_rolling
