/*
 * Checks the director's frame skipping in two separate ways. afterFrame has the running scene
 * visit a DrawList, which turns each draw call into words, and compares those words with the
 * recording held for the same revision and scene. check works on pixels: it forces a redraw and
 * compares the result with the picture the director had kept. The two share no state but the
 * director's, and both expect to be called after a frame step.
 */
#include "FrameChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/Director.h"
#include "engine/DrawRevision.h"
#include "engine/Scene.h"

namespace play {

namespace {

bool readFrame(std::vector<uint8_t>& rgba) {
    int w = 0, h = 0;
    eng::Renderer* r = eng::Director::getInstance().getRenderer();
    return r && r->readFrame(rgba, w, h) && w > 0 && rgba.size() == size_t(w) * size_t(h) * 4;
}

}  // namespace

void DrawList::drawTriangles(eng::Texture* texture, const eng::Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount, eng::BlendFunc blend) {
    // The texture enters by address, so another texture at the same vertices shows as a
    // difference, but changed pixels inside one texture do not.
    words_.push_back(reinterpret_cast<uintptr_t>(texture));
    words_.push_back(blend.src);
    words_.push_back(blend.dst);
    add(vertices, sizeof(eng::Vertex) * size_t(vertexCount));
    if (indices) add(indices, sizeof(int) * size_t(indexCount));
}

std::vector<uint64_t> DrawList::take(eng::Scene& scene) {
    words_.clear();
    scene.visit(*this, eng::Affine::identity());
    // Moving leaves words_ in an unspecified state, which is why each take begins with clear().
    return std::move(words_);
}

void DrawList::add(const void* data, size_t bytes) {
    const size_t at = words_.size();
    // Rounds up to whole words and zeroes them first, so unused tail bytes compare equal: three
    // ints are 12 bytes, (12 + 7) / 8 = 2 words, the last 4 bytes zero.
    words_.resize(at + (bytes + 7) / 8, 0);
    std::memcpy(&words_[at], data, bytes);
}

void FrameChecker::afterFrame(const std::string& where) {
    auto& director = eng::Director::getInstance();
    eng::Scene* scene = director.getRunningScene();
    // A transition counts each of its steps; its scenes are not the running one.
    if (!scene || director.isInTransition()) {
        // Drops the recording's revision, so the first frame after a transition starts a new
        // recording instead of being compared with an old one.
        listRevision_ = 0;
        return;
    }
    std::vector<uint64_t> list = recorder_.take(*scene);
    const uint64_t revision = eng::DrawRevision::current();
    if (revision == listRevision_ && scene == listScene_) {
        ++stillFrames_;
        // Only the first five differences are reported. list_ stays as it was, so later still
        // frames are measured against the same recording.
        if (list != list_ && missed_++ < 5)
            ADD_FAILURE() << where << ": the frame's draws changed with no change counted";
        return;
    }
    list_ = std::move(list);
    listRevision_ = revision;
    listScene_ = scene;
}

void FrameChecker::check(const std::string& where) {
    auto& director = eng::Director::getInstance();
    // Without a step there is no new frame, skipping or not.
    if (director.getFrameCount() == checkedFrame_) return;
    checkedFrame_ = director.getFrameCount();
    ++checks_;
    if (director.drawPendingFrame()) return;  // drawn afresh: nothing kept
    ++kept_;
    // The kept picture is read once per drawn frame.
    if (keptAt_ != director.getDrawnFrameCount() && !readFrame(keptPicture_)) {
        ADD_FAILURE() << where << ": the kept frame could not be read";
        return;
    }
    director.redrawFrame();
    if (!readFrame(freshPicture_)) {
        ADD_FAILURE() << where << ": the fresh frame could not be read";
        return;
    }
    // Taken after the redraw, so the count belongs to the picture that the swap below makes the
    // kept one.
    keptAt_ = director.getDrawnFrameCount();
    if (freshPicture_ != keptPicture_ && stale_++ < 5) {
        size_t first = 0;
        const size_t n = std::min(freshPicture_.size(), keptPicture_.size());
        while (first < n && freshPicture_[first] == keptPicture_[first]) ++first;
        // Four bytes make a pixel and 640 pixels a row: byte 2570 is pixel 642, reported as (2,
        // 1).
        ADD_FAILURE() << where << ": the kept frame differs from a fresh draw, first at pixel ("
                      << (first / 4) % 640 << ", " << (first / 4) / 640 << " from the top)";
    }
    std::swap(keptPicture_, freshPicture_);
}

}  // namespace play
