#pragma once
// The splash: one picture for 3 s, then a fade to the title screen.

#include <memory>

#include "engine/Layer.h"
#include "engine/Scene.h"

class SplashScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    // Fades (0.5 s) to a new title screen.
    void changeScene();

    static constexpr float kShowSeconds = 3.f;
    static constexpr float kFadeSeconds = 0.5f;

private:
    float width_ = 0.f;
    float height_ = 0.f;
};
