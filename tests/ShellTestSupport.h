#pragma once
// A small harness for scene tests: a fresh director, a desktop host whose random
// answers can be forced, and a recorder of what the game asked of the engine
// (sounds, music, volumes, host calls, scene changes), each with its game time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/LaterFiles.h"
#include "engine/Audio.h"
#include "engine/DesktopHost.h"
#include "engine/Director.h"
#include "engine/HostChannel.h"
#include "engine/Observer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace shelltest {

struct Event {
    double time;
    std::string kind;    // "sound", "music", "volume", "host", "scene", ...
    std::string detail;  // the sound's path, "music 0.3", "SendAnalyticsInfo MM_RateBtn"
};

class Recorder : public eng::EngineObserver {
public:
    void onScene(const std::string& name) override { add("scene", name); }
    void onSound(const std::string& path, bool loop) override {
        add(loop ? "sound-loop" : "sound", path);
    }
    void onSoundStop(const std::string& path) override { add("sound-stop", path); }
    void onSoundPauseAll() override { add("sound-pause-all", ""); }
    void onSoundResumeAll() override { add("sound-resume-all", ""); }
    void onMusic(const std::string& path, bool loop) override {
        add("music", path + (loop ? " loop" : " once"));
    }
    void onMusicPause() override { add("music-pause", ""); }
    void onMusicResume() override { add("music-resume", ""); }
    void onVolume(const std::string& which, float v) override {
        char text[32];
        std::snprintf(text, sizeof text, "%s %g", which.c_str(), v);
        add("volume", text);
    }
    void onHostCall(const std::string& method, const std::vector<std::string>& args,
                    const float*) override {
        std::string text = method;
        for (const auto& a : args) text += " " + a;
        add("host", text);
    }

    std::vector<Event> events;

    std::vector<std::string> of(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == kind) out.push_back(e.detail);
        return out;
    }
    int count(const std::string& kind, const std::string& detail) const {
        return int(std::count_if(events.begin(), events.end(), [&](const Event& e) {
            return e.kind == kind && e.detail == detail;
        }));
    }
    // Index of the first matching event, or -1.
    int indexOf(const std::string& kind, const std::string& detail) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].kind == kind && events[i].detail == detail) return int(i);
        return -1;
    }
    void clear() { events.clear(); }

private:
    void add(std::string kind, std::string detail) {
        events.push_back(
            {eng::Director::getInstance().getTotalTime(), std::move(kind), std::move(detail)});
    }
};

class SceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        auto& director = eng::Director::getInstance();
        director.reset();
        director.setDesignResolution({640.f, 960.f});
        director.setFrameSize({640.f, 960.f});
        LaterFiles::getInstance().reset();
        eng::AudioEngine::init(true);
        auto& audio = eng::AudioEngine::getInstance();
        audio.stopBackgroundMusic();
        audio.setBackgroundMusicVolume(1.f);
        audio.setEffectsVolume(1.f);
        host_ = std::make_shared<eng::DesktopHost>(7u);
        host_->setOutput(nullptr);
        eng::HostChannel::set(host_);
        eng::setObserver(&recorder_);
    }

    void TearDown() override {
        eng::Director::getInstance().reset();
        if (!fileRoot_.empty()) {
            eng::FileUtils::getInstance().setSearchRoots(savedRoots_);
            std::filesystem::remove_all(fileRoot_);
        }
        eng::setObserver(nullptr);
        eng::HostChannel::set(nullptr);
    }

    void run(std::shared_ptr<eng::Scene> scene) {
        eng::Director::getInstance().runWithScene(std::move(scene));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance().mainLoop(kFrame);
    }
    void wait(float seconds) { frames(int(std::lround(seconds / kFrame))); }

    // Touches at design points (the frame size equals the design size, y flipped).
    static eng::Vec2 view(eng::Vec2 p) { return {p.x, 960.f - p.y}; }
    void down(eng::Vec2 p) {
        eng::Director::getInstance().queueTouchBegan(1, view(p));
        frames(1);
    }
    void up(eng::Vec2 p) {
        eng::Director::getInstance().queueTouchEnded(1, view(p));
        frames(1);
    }
    void tap(eng::Vec2 p) {
        down(p);
        up(p);
    }
    void back() {
        eng::Director::getInstance().queueBackKey();
        frames(1);
    }
    void forceRandom(std::vector<float> values) { host_->queueRandom(values); }

    // Makes these resource files exist (their contents do not matter to the
    // silent audio backend), in a folder that is the only resource root.
    void provideFiles(const std::vector<std::string>& paths) {
        namespace fs = std::filesystem;
        if (fileRoot_.empty()) {
            fileRoot_ =
                (fs::temp_directory_path() / ("shelltest-" + std::to_string(::getpid()))).string();
            savedRoots_ = eng::FileUtils::getInstance().searchRoots();
        }
        for (const auto& path : paths) {
            const fs::path file = fs::path(fileRoot_) / path;
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << "placeholder";
        }
        eng::FileUtils::getInstance().setSearchRoots({fileRoot_});
    }

    std::string runningSceneName() const {
        eng::Scene* s = eng::Director::getInstance().getRunningScene();
        return s ? s->getName() : std::string();
    }

    Recorder recorder_;
    std::shared_ptr<eng::DesktopHost> host_;
    std::string fileRoot_;
    std::vector<std::string> savedRoots_;
};

// Gives a node a size, as the placeholder or real picture would, so that its
// box can be hit whether or not the picture files are present.
template <class S>
void giveSize(S& sprite, float w, float h) {
    sprite.setTextureRect({0.f, 0.f, w, h});
}

// The first sprite (depth first, in child order) showing `picture`, or nullptr.
inline eng::Sprite* findSprite(eng::Node& root, const std::string& picture) {
    if (auto* sprite = dynamic_cast<eng::Sprite*>(&root); sprite && sprite->getPicture() == picture)
        return sprite;
    for (const auto& child : root.getChildren())
        if (eng::Sprite* found = findSprite(*child, picture)) return found;
    return nullptr;
}

}  // namespace shelltest
