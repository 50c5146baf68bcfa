#pragma once
// Checks that frames the director leaves undrawn, because nothing shown
// changed, never show a stale picture: a kept frame must be byte for byte the
// frame a fresh draw of the same moment gives (what drawing every frame would
// show), and a frame's draws may differ from those of the frame before only
// when a change was counted. Failures are reported to the running test.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Render.h"

namespace eng {
class Scene;
}

namespace play {

// What a frame draws, call by call, without drawing it.
class DrawList : public eng::Renderer {
public:
    void drawTriangles(eng::Texture* texture, const eng::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, eng::BlendFunc blend) override;
    void pushTarget(eng::Canvas&) override { words_.push_back(1); }
    void popTarget() override { words_.push_back(2); }
    void clearTarget(eng::Color4F c) override { add(&c, sizeof c); }
    void pushClip(const eng::Rect& area) override { add(&area, sizeof area); }
    void popClip() override { words_.push_back(3); }
    int drawCallCount() const override { return 0; }
    bool readFrame(std::vector<uint8_t>&, int&, int&) override { return false; }

    // The draws of a frame of `scene` now.
    std::vector<uint64_t> take(eng::Scene& scene);

private:
    void add(const void* data, size_t bytes);
    std::vector<uint64_t> words_;
};

class FrameChecker {
public:
    // After a frame step: on a frame where no change was counted, its draws
    // must be those of the frame before. `where` names the place in messages.
    void afterFrame(const std::string& where);
    // Where a frame could be read back: draws the pending frame as a read
    // does, and when the director keeps the frame it drew last, compares that
    // with a fresh draw. Nothing to do without a step since the last check.
    void check(const std::string& where);

    int checks() const { return checks_; }
    int kept() const { return kept_; }
    int stillFrames() const { return stillFrames_; }

private:
    std::vector<uint8_t> keptPicture_;
    std::vector<uint8_t> freshPicture_;
    unsigned keptAt_ = ~0u;
    unsigned checkedFrame_ = 0;
    int checks_ = 0;
    int kept_ = 0;
    int stale_ = 0;
    DrawList recorder_;
    std::vector<uint64_t> list_;
    uint64_t listRevision_ = 0;
    const eng::Scene* listScene_ = nullptr;
    int missed_ = 0;
    int stillFrames_ = 0;
};

}  // namespace play
