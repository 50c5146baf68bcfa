#pragma once
// What the headless runner traces. One observer at a time; none by default.

#include <string>
#include <vector>

namespace eng {

class EngineObserver {
public:
    virtual ~EngineObserver() = default;
    virtual void onScene(const std::string& name) { (void)name; }
    virtual void onSound(const std::string& path, bool loop) {
        (void)path;
        (void)loop;
    }
    // One effect the game ended by itself (a looping effect of a scene left).
    virtual void onSoundStop(const std::string& path) { (void)path; }
    virtual void onSoundStopAll() {}
    virtual void onSoundPauseAll() {}
    virtual void onSoundResumeAll() {}
    virtual void onMusic(const std::string& path, bool loop) {
        (void)path;
        (void)loop;
    }
    virtual void onMusicPause() {}
    virtual void onMusicResume() {}
    virtual void onMusicStop() {}
    // which: "music" or "effects"
    virtual void onVolume(const std::string& which, float v) {
        (void)which;
        (void)v;
    }
    // A host method call with its string arguments; `result` set for float results.
    virtual void onHostCall(const std::string& method, const std::vector<std::string>& args,
                            const float* result) {
        (void)method;
        (void)args;
        (void)result;
    }
    virtual void onLog(const std::string& line) { (void)line; }
};

void setObserver(EngineObserver* o);
EngineObserver* observer();

// Sets the observer for a scope and detaches it on every way out.
struct ObserverScope {
    explicit ObserverScope(EngineObserver* o) { setObserver(o); }
    ~ObserverScope() { setObserver(nullptr); }
    ObserverScope(const ObserverScope&) = delete;
    ObserverScope& operator=(const ObserverScope&) = delete;
};

}  // namespace eng
