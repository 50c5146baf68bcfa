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
    //
    // The scene left is done with at once, not when the transition ends: its
    // looping effects stop, and its whole tree is paused, so that no action
    // callback, per-frame update or timer of it can start a sound or a step
    // of its game again while it is still drawn (it stands still as it slides
    // or fades out). Nodes moved out of it before (a dish model) go on.
    void replaceWith(std::shared_ptr<eng::Scene> next) const;
    // Builds the next scene (its layer initialises at once), then leaves the
    // running one as above and replaces it.
    void replaceWith(const SceneFactory& makeNext) const;

    // What both do to the scene being left; for tests and for scenes that
    // must be quiet before they build their successor.
    static void leaveRunningScene();

private:
    void request(std::shared_ptr<eng::Scene> next) const;
};
