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

// Sanitizer builds of the tests. Once SDL_mixer has streamed some MP3s (one cut
// short, say), LeakSanitizer's record of the main thread's dynamic TLS can hold
// a bogus range, and the leak check at exit dies reading it (seen under ctest,
// whose processes are laid out differently). Without that record leaks are
// still checked; dynamic TLS blocks are just not taken as roots, which could
// only add reports, never hide one.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
