// Sanitizer builds of the play tests. Once SDL_mixer has streamed an MP3 cut
// short, LeakSanitizer's record of the main thread's dynamic TLS holds a bogus
// range, and the leak check at exit dies reading it (only when run from ctest,
// whose processes are laid out differently). Without that record leaks are
// still checked; dynamic TLS blocks are just not taken as roots, which could
// only add reports, never hide one.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
