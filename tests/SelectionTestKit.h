#pragma once
// What the counter and seated-customer tests share: placeholder pictures of
// known sizes on disk, a host whose random answers the test queues (0.0 when
// none is queued), an observer that records sounds, host calls and log lines,
// and a headless director driven frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../engine/tests/TestPictures.h"
#include "engine/Director.h"
#include "engine/HostChannel.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Observer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace kit {

struct Picture {
    std::string path;
    int width;
    int height;
};

// Writes each picture under `root` and makes `root` the only resource root.
inline void usePictures(const std::string& root, const std::vector<Picture>& pictures) {
    namespace fs = std::filesystem;
    for (const Picture& p : pictures) {
        const fs::path file = fs::path(root) / p.path;
        fs::create_directories(file.parent_path());
        const auto png = eng::test::makePng(p.width, p.height, 200, 120, 60);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    eng::FileUtils::getInstance().setSearchRoots({root});
}

struct HostCall {
    std::string method;
    std::vector<std::string> args;
};

class Recorder : public eng::EngineObserver {
public:
    std::vector<std::string> sounds;
    std::vector<HostCall> hostCalls;
    std::vector<std::string> logs;
    std::vector<std::string> scenes;

    void onSound(const std::string& path, bool) override { sounds.push_back(path); }
    void onHostCall(const std::string& method, const std::vector<std::string>& args,
                    const float*) override {
        hostCalls.push_back({method, args});
    }
    void onLog(const std::string& line) override { logs.push_back(line); }
    void onScene(const std::string& name) override { scenes.push_back(name); }

    int soundCount(const std::string& path) const {
        return int(std::count(sounds.begin(), sounds.end(), path));
    }
    int hostCount(const std::string& method) const {
        return int(std::count_if(hostCalls.begin(), hostCalls.end(),
                                 [&](const HostCall& c) { return c.method == method; }));
    }
    // Host methods in call order, without the random numbers.
    std::vector<std::string> hostMethods() const {
        std::vector<std::string> out;
        for (const HostCall& c : hostCalls)
            if (c.method != "getRandomZerotoOne") out.push_back(c.method);
        return out;
    }
    bool logged(const std::string& text) const {
        return std::any_of(logs.begin(), logs.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    void clear() {
        sounds.clear();
        hostCalls.clear();
        logs.clear();
        scenes.clear();
    }
};

// Answers every void method; random numbers come from the queue, then 0.0.
class QueueHost : public eng::HostChannel {
public:
    std::deque<float> randoms;

protected:
    bool invokeVoid(const Call&) override { return true; }
    std::optional<float> invokeFloat(const Call& call) override {
        if (call.method != "getRandomZerotoOne") return std::nullopt;
        if (randoms.empty()) return 0.f;
        const float r = randoms.front();
        randoms.pop_front();
        return r;
    }
};

// A random value that int(r x spread) turns into `index`.
inline float randomForIndex(int index, int spread) {
    return (float(index) + 0.5f) / float(spread);
}

inline void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance().mainLoop(1.f / 60.f);
}
inline void wait(float seconds) {
    frames(int(seconds * 60.f + 0.5f));
}

// Design point to window pixels (the window is the design size, y down).
inline eng::Vec2 toView(eng::Vec2 design) {
    return {design.x, 960.f - design.y};
}

inline void tap(eng::Vec2 p) {
    auto& d = eng::Director::getInstance();
    d.queueTouchBegan(0, toView(p));
    frames(1);
    d.queueTouchEnded(0, toView(p));
    frames(1);
}
inline eng::Vec2 centreOf(const eng::Node* node) {
    return node->worldBoundingBox().center();
}
inline void tapOn(const eng::Node* node) {
    tap(centreOf(node));
}
inline void back() {
    eng::Director::getInstance().queueBackKey();
    frames(1);
}

// The first layer of class L in the running scene.
template <class L>
L* runningLayer() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* layer = dynamic_cast<L*>(child.get())) return layer;
    return nullptr;
}

}  // namespace kit
