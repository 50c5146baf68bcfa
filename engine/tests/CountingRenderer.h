/*
 * Stands in for a real renderer: each drawTriangles call appends one Batch, beginFrame empties the
 * list, and drawCallCount is its length, so the count covers the current frame.
 */
#pragma once
// A renderer for tests: records each triangle batch instead of drawing it.

#include <vector>

#include "engine/Render.h"

namespace eng::test {

class CountingRenderer : public Renderer {
public:
    struct Batch {
        Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        BlendFunc blend;
    };

    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendFunc blend) override {
        Batch b;
        b.texture = texture;
        b.vertices.assign(vertices, vertices + vertexCount);
        // Null indices leave the list empty. Vertices and indices are copied, so the caller may
        // reuse its arrays afterwards.
        if (indices) b.indices.assign(indices, indices + indexCount);
        b.blend = blend;
        batches.push_back(std::move(b));
    }
    void pushTarget(Canvas&) override {}
    void popTarget() override {}
    void clearTarget(Color4F) override {}
    void beginFrame() override { batches.clear(); }
    int drawCallCount() const override { return int(batches.size()); }
    bool readFrame(std::vector<uint8_t>&, int&, int&) override { return false; }

    std::vector<Batch> batches;
};

}  // namespace eng::test
