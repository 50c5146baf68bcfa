// sound-probe for the page tests: plays one sound of the game's data, looping,
// through the engine's audio on the page's audio device, then returns to the
// browser with the sound still playing. The test pulls what the device would
// play from SDL's audio node, so it hears the page's own decoding and mixing.
//
// usage: sound-probe PATH music|effect   (PATH as the game names it, "sounds/...")
// Prints "sound-probe: playing PATH" once it plays (the page cannot see
// main's exit status while the runtime lives on).
#include <iostream>
#include <string>

#include "engine/Audio.h"
#include "engine/Texture.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[2]) != "music" && std::string(argv[2]) != "effect")) {
        std::cerr << "usage: sound-probe PATH music|effect\n";
        return 2;
    }
    eng::FileUtils::getInstance().setSearchRoots({"/resources"});
    if (!eng::AudioEngine::init(false)) {
        std::cerr << "sound-probe: no audio device\n";
        return 1;
    }
    auto& audio = eng::AudioEngine::getInstance();
    if (std::string(argv[2]) == "music") {
        audio.playBackgroundMusic(argv[1], true);
        if (!audio.isBackgroundMusicPlaying()) return 1;
    } else if (audio.playEffect(argv[1], true) == 0) {
        return 1;
    }
    std::cout << "sound-probe: playing " << argv[1] << std::endl;
    // The runtime outlives main (no EXIT_RUNTIME), and so do the device and
    // the sound: nothing is torn down.
    return 0;
}
