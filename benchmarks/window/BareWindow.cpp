// The floor the game's window is measured against: a bare SDL program that
// opens a window with a vsync renderer and, each frame, either clears and
// presents (`clear`) or also stretches a 640x960 picture over the window
// (`stretch`). Frames are paced by vsync, or by a timer when presenting does
// not block (as under Xvfb).
//
// usage: ovf_bare_window clear|stretch WIDTHxHEIGHT [--no-vsync]
// With OVF_FRAME_STATS set it prints, like the game, "first frame MS" once and
// "frames PRESENTED STEPS SECONDS" every second. OVF_LAUNCH_NS (CLOCK_REALTIME
// nanoseconds when the launcher started the program) makes the first frame's
// time count from the launch.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

double monotonicNow() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

double msSinceLaunch(double startedAt) {
    if (const char* launch = std::getenv("OVF_LAUNCH_NS")) {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        const double nowNs = double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
        return (nowNs - std::strtod(launch, nullptr)) / 1e6;
    }
    return (monotonicNow() - startedAt) * 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    const double startedAt = monotonicNow();
    if (argc < 3 || (std::strcmp(argv[1], "clear") != 0 && std::strcmp(argv[1], "stretch") != 0)) {
        std::fprintf(stderr, "usage: ovf_bare_window clear|stretch WIDTHxHEIGHT [--no-vsync]\n");
        return 2;
    }
    const bool stretch = std::strcmp(argv[1], "stretch") == 0;
    int w = 0, h = 0;
    if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return 2;
    const bool vsync = !(argc > 3 && std::strcmp(argv[3], "--no-vsync") == 0);
    const bool stats = std::getenv("OVF_FRAME_STATS") != nullptr;

    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_OPENGL);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer) return 1;
    SDL_Texture* picture = nullptr;
    if (stretch) {
        // A picture with detail, so the stretch samples real texels.
        std::vector<Uint32> pixels(640 * 960);
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 640; ++x)
                pixels[size_t(y * 640 + x)] = 0xff000000u | Uint32(x * 255 / 640) << 16 |
                                              Uint32(y * 255 / 960) << 8 | Uint32((x ^ y) & 255);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    640, 960);
        SDL_UpdateTexture(picture, nullptr, pixels.data(), 640 * 4);
    }

    const double interval = 1.0 / 60.0;
    double nextFrame = monotonicNow();
    double lastReport = nextFrame;
    const double loopStart = nextFrame;
    unsigned frames = 0;
    bool running = true;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (picture) SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        const double before = monotonicNow();
        SDL_RenderPresent(renderer);
        const double after = monotonicNow();
        if (++frames == 1 && stats)
            std::fprintf(stderr, "first frame %.1f\n", msSinceLaunch(startedAt));
        // A present that returned at once did not wait for the display.
        nextFrame += interval;
        if (after - before < 0.25 * interval && nextFrame > after)
            SDL_Delay(Uint32((nextFrame - after) * 1000.0));
        else if (nextFrame < after)
            nextFrame = after;
        if (stats && after - lastReport >= 1.0) {
            lastReport = after;
            std::fprintf(stderr, "frames %u %u %.3f\n", frames, frames, after - loopStart);
        }
    }
    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
