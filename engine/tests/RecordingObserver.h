/*
 * Turns engine callbacks into short text lines that a test can compare with what it expects.
 * Sounds, music, volume changes and host calls go into one list, which keeps their order relative
 * to each other, while log lines go into a second list. Neither list is emptied here; a test that
 * checks several steps clears them itself.
 */
#pragma once
// Records what reaches the engine observer, one string per event, in the
// trace's words. Installed for its lifetime.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Observer.h"

namespace eng::test {

class RecordingObserver : public EngineObserver {
public:
    RecordingObserver() { setObserver(this); }
    // Leaves no observer at all rather than the one before it, so the lifetimes of two recorders
    // must not overlap.
    ~RecordingObserver() override { setObserver(nullptr); }
    // A copy would not be the installed observer, yet its destructor would still remove the one
    // that is.
    RecordingObserver(const RecordingObserver&) = delete;
    RecordingObserver& operator=(const RecordingObserver&) = delete;

    void onSound(const std::string& path, bool loop) override {
        events.push_back((loop ? "sound-loop " : "sound ") + path);
    }
    void onSoundStop(const std::string& path) override { events.push_back("sound-stop " + path); }
    void onSoundStopAll() override { events.push_back("sound-stop-all"); }
    void onSoundPauseAll() override { events.push_back("sound-pause-all"); }
    void onSoundResumeAll() override { events.push_back("sound-resume-all"); }
    void onMusic(const std::string& path, bool loop) override {
        events.push_back("music " + path + (loop ? " loop" : " once"));
    }
    void onMusicPause() override { events.push_back("music-pause"); }
    void onMusicResume() override { events.push_back("music-resume"); }
    void onMusicStop() override { events.push_back("music-stop"); }
    void onVolume(const std::string& which, float v) override {
        char text[32];
        // Two decimals whatever the value: 0.5 is written 0.50, and expected lines must match
        // that.
        std::snprintf(text, sizeof text, "%.2f", double(v));
        events.push_back("volume " + which + " " + text);
    }
    // Arguments are put in quotes so that an empty one still shows. A null result leaves out the
    // arrow: method m with arguments a and b and result 2.5 gives host m "a" "b" -> 2.5, and
    // without a result the line ends after "b".
    void onHostCall(const std::string& method, const std::vector<std::string>& args,
                    const float* result) override {
        std::string line = "host " + method;
        for (const std::string& a : args) line += " \"" + a + "\"";
        if (result != nullptr) {
            char text[32];
            std::snprintf(text, sizeof text, " -> %g", double(*result));
            line += text;
        }
        events.push_back(line);
    }
    void onLog(const std::string& line) override { logs.push_back(line); }

    std::vector<std::string> events;
    std::vector<std::string> logs;
};

}  // namespace eng::test
