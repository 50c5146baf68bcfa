#pragma once
// Tells the browser page what the game is doing that the page (and its tests)
// cannot see in the canvas: the running scene and whether the music plays.
// Each change becomes one call of Module.ovfReport(what, value) in the page:
// ("scene", "MenuScene"), ("music", "playing" | "paused" | "stopped"),
// ("volume music" | "volume effects", "0.3"), ("sound", its file).

#include <functional>
#include <string>

#include "engine/Observer.h"

namespace eng {

class PageObserver : public EngineObserver {
public:
    using Report = std::function<void(const std::string& what, const std::string& value)>;

    // The page's Module.ovfReport in the browser build; elsewhere nowhere.
    PageObserver();
    explicit PageObserver(Report report) : report_(std::move(report)) {}

    void onScene(const std::string& name) override { send("scene", name); }
    void onSound(const std::string& path, bool) override { send("sound", path); }
    void onMusic(const std::string&, bool) override { send("music", "playing"); }
    void onMusicPause() override { send("music", "paused"); }
    void onMusicResume() override { send("music", "playing"); }
    void onMusicStop() override { send("music", "stopped"); }
    void onVolume(const std::string& which, float v) override;

private:
    void send(const char* what, const std::string& value) {
        if (report_) report_(what, value);
    }
    Report report_;
};

}  // namespace eng
