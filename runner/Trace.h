#pragma once
// The headless runner's trace: one event a line, "T KIND DETAIL", T the game
// time in seconds with three decimals. Installed as the engine's observer, it
// records scenes, sounds, music, volumes, host calls and log lines; the script
// runner adds pixels, dumps, expectations and the end.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Observer.h"

namespace runner {

class Trace : public eng::EngineObserver {
public:
    // `clock` gives the game time; by default the director's total time.
    explicit Trace(std::ostream& out, std::function<double()> clock = {});

    // One line of the given kind; an empty detail writes "T KIND".
    void line(const std::string& kind, const std::string& detail = "");

    void onScene(const std::string& name) override;
    void onSound(const std::string& path, bool loop) override;
    void onSoundStop(const std::string& path) override;
    void onSoundStopAll() override;
    void onSoundPauseAll() override;
    void onSoundResumeAll() override;
    void onMusic(const std::string& path, bool loop) override;
    void onMusicPause() override;
    void onMusicResume() override;
    void onVolume(const std::string& which, float v) override;
    void onHostCall(const std::string& method, const std::vector<std::string>& args,
                    const float* result) override;
    void onLog(const std::string& line) override;

    // A number as short as it goes: 0.3, 12, -1.5 (up to six significant digits).
    static std::string number(double v);
    // Double quotes with `\n`, `"` and `\` escaped.
    static std::string quoted(const std::string& text);

private:
    std::ostream& out_;
    std::function<double()> clock_;
};

}  // namespace runner
