/*
 * Defines the blend presets and two frame queries, each of which reads the whole frame back
 * through readFrame().
 */
#include "engine/Render.h"

#include <cstring>

namespace eng {

const BlendFunc BlendFunc::NORMAL{GL_ONE_, GL_ONE_MINUS_SRC_ALPHA_};
const BlendFunc BlendFunc::ADDITIVE{GL_ONE_, GL_ONE_};
const BlendFunc BlendFunc::ERASER{GL_ZERO_, GL_ONE_MINUS_SRC_ALPHA_};

bool Renderer::frameSize(int& width, int& height) {
    std::vector<uint8_t> rgba;
    return readFrame(rgba, width, height);
}

bool Renderer::readFramePixel(int x, int y, uint8_t rgba[4]) {
    std::vector<uint8_t> frame;
    int w = 0, h = 0;
    if (!readFrame(frame, w, h) || x < 0 || y < 0 || x >= w || y >= h ||
        frame.size() != size_t(w) * size_t(h) * 4)
        return false;
    // Four bytes per pixel, row after row: at width 10, pixel (3, 2) starts at byte 92.
    std::memcpy(rgba, &frame[(size_t(y) * size_t(w) + size_t(x)) * 4], 4);
    return true;
}

}  // namespace eng
