#pragma once
// One row of a scene's element table (picture, position, z, initial state) and
// the helper that builds it, so a scene's layout reads as data:
//
//   constexpr SceneElement kBowl{.picture = "doughmakingscene/bowl.png",
//                                .position = {347.4f, 421.8f}, .z = 2};
//   bowl_ = addSceneElement(*this, kBowl);

#include <memory>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

struct SceneElement {
    // nullptr: an untextured, hidden marker of `markerSize`, used only for its box.
    const char* picture = nullptr;
    eng::Vec2 position{};
    int z = 0;
    int tag = -1;  // -1: left unset
    bool visible = true;
    float scale = 1.f;
    eng::Size markerSize{};
};

// Creates the sprite, applies the row and adds it to `parent`. A missing picture
// gives an empty sprite (logged by the engine); the scene goes on.
std::shared_ptr<eng::Sprite> addSceneElement(eng::Node& parent, const SceneElement& element);

// A bar across the screen: the row's picture turned a quarter, with a fill
// behind it that grows along the bar's own height, so across the screen from
// the left.
struct TurnedBar {
    std::shared_ptr<eng::Sprite> bar;
    std::shared_ptr<eng::ProgressTimer> fill;
};
TurnedBar addTurnedBar(eng::Node& parent, const SceneElement& bar, const char* fillPicture,
                       float percent);
