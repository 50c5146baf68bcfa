// Linked into every test program: no display and no sound device are needed.
// Runs before main, so SDL sees it; a value already set by the caller wins.
#include <cstdlib>

namespace {
const bool kHeadlessEnvironment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
