#pragma once
// Plays a parsed script against the director with a fixed clock (1/60 s a
// frame) and writes what it sees to the trace.
//
// Exit statuses: 0 the script ran to its end (or the game ended itself);
// 1 an expect-... failed (the script still runs to its end); 2 a command could
// not be carried out (the message, naming the line, goes to `errors`).

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Script.h"
#include "Trace.h"
#include "engine/Geometry.h"

namespace eng {
class Renderer;
}

namespace runner {

class ScriptRunner {
public:
    static constexpr float kFrameTime = 1.f / 60.f;

    struct Hooks {
        // Makes the host's random source answer these values next.
        std::function<void(const std::vector<float>&)> queueRandom;
    };

    ScriptRunner(Trace& trace, std::ostream& errors, Hooks hooks = {});

    int run(const Script& script);

    // True once the game ended itself (the trace then ends with `end`).
    bool gameEnded() const { return ended_; }

    // Design point (y up) to window pixels (y down), where touches are queued.
    static eng::Vec2 toView(eng::Vec2 design);

private:
    enum class Flow { Go, Stop };

    Flow runList(const std::vector<Command>& list);
    Flow runOne(const Command& c);
    Flow frames(long long n);
    Flow touch(int kind, eng::Vec2 at);
    Flow touchOn(const Command& c, int kind);
    Flow shot(const Command& c);
    Flow pixel(const Command& c);
    void expect(const Command& c, bool ok, const std::string& found);
    void expectPicture(const Command& c);
    Flow fail(const Command& c, const std::string& what);
    // The renderer, with the frame stepped to drawn; nullptr (and `error`) without one.
    eng::Renderer* drawnFrame(std::string& error) const;

    Trace& trace_;
    std::ostream& errors_;
    Hooks hooks_;
    bool haveTouch_ = false;
    eng::Vec2 lastTouch_;
    bool expectFailed_ = false;
    bool broken_ = false;
    bool ended_ = false;
    // Shots read into this, kept between calls (a frame is 2.4 MB).
    std::vector<uint8_t> shotPixels_;
};

}  // namespace runner
