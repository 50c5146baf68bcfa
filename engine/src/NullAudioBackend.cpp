#include "NullAudioBackend.h"

#include <limits>

namespace eng {

// The engine has already checked that the file exists; without a decoder there
// is nothing more to check.
bool NullAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    (void)fullPath;
    (void)loop;
    musicLoaded_ = true;
    return true;
}

bool NullAudioBackend::loadEffect(const std::string& fullPath) {
    (void)fullPath;
    return true;
}

int NullAudioBackend::playEffect(const std::string& fullPath, bool loop) {
    (void)fullPath;
    (void)loop;
    if (nextChannel_ == std::numeric_limits<int>::max()) nextChannel_ = 0;
    return nextChannel_++;
}

}  // namespace eng
