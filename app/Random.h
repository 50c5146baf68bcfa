#pragma once
// The game's one source of random numbers in [0, 1). Each number is asked of
// the host activity; the game keeps no generator and no seed.

namespace Utilities {

class Random {
public:
    // The one instance, created on first use and never deleted.
    static Random* getInstance();

    // One call into the host; 0.0 when the host has no such method.
    float getRandomZerotoOne();

    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

private:
    Random() = default;
};

}  // namespace Utilities
