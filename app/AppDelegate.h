#pragma once
// The application object: configures the director and starts the splash, and
// stops and resumes the game when the app goes to the background and back.

#include <functional>
#include <memory>

#include "engine/Application.h"
#include "engine/Scene.h"

class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    static constexpr float kDesignWidth = 640.f;
    static constexpr float kDesignHeight = 960.f;
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // Starts with this scene instead of the splash (the runner's --scene).
    void setFirstScene(std::function<std::shared_ptr<eng::Scene>()> make) {
        firstScene_ = std::move(make);
    }

private:
    std::function<std::shared_ptr<eng::Scene>()> firstScene_;
};
