#pragma once
// One counter for everything a frame shows. Every change that can alter the
// drawn picture counts one (a node's transform or look, the tree, a sprite's
// picture, a canvas drawn into, a particle step, a transition step, the
// running scene, the surface); the director draws a frame only when the count
// has moved since the frame it drew last. Counting too often costs a frame;
// missing a count would show a stale picture, so anything new that the
// renderer reads while drawing must count its changes here.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace eng {

class DrawRevision {
public:
    static uint64_t current() { return value_; }
    static void bump() { ++value_; }

    // Bit for bit: NaN set again is the same, -0 over 0 is not (it may draw
    // differently).
    template <class T>
    static bool same(const T& a, const T& b) {
        // Padding bytes could only make equal values look different: a frame
        // too many, never one missed.
        static_assert(std::is_trivially_copyable_v<T>);
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // Assigns `value` and counts a change when it is not the same.
    template <class T>
    static void assign(T& field, const T& value) {
        if (same(field, value)) return;
        field = value;
        bump();
    }

private:
    inline static uint64_t value_ = 1;
};

}  // namespace eng
