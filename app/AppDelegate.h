#pragma once
// The application object: configures the director and starts the splash, and
// stops and resumes the game when the app goes to the background and back.

#include "engine/Application.h"

class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    static constexpr float kDesignWidth = 640.f;
    static constexpr float kDesignHeight = 960.f;
    static constexpr double kFrameSeconds = 1.0 / 60.0;
};
