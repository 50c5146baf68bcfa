#pragma once
// How a scene hands over to the one that replaces it: at once, through black,
// or with the new scene sliding in from the top.

#include <functional>
#include <memory>

#include "engine/Scene.h"

using SceneFactory = std::function<std::shared_ptr<eng::Scene>()>;

struct SceneChange {
    enum class Kind { Immediate, Fade, SlideInTop };

    Kind kind = Kind::Immediate;
    float seconds = 0.f;

    static constexpr SceneChange immediate() { return {}; }
    static constexpr SceneChange fade(float seconds) { return {Kind::Fade, seconds}; }
    static constexpr SceneChange slideInTop(float seconds) { return {Kind::SlideInTop, seconds}; }

    // Asks the director to replace the running scene with `next`, wrapped in
    // this change's transition. The swap happens at the end of the frame.
    // A null scene is logged and ignored.
    void replaceWith(std::shared_ptr<eng::Scene> next) const;
    // Builds the scene first (its layer initialises at once), then replaces.
    void replaceWith(const SceneFactory& makeNext) const;
};
