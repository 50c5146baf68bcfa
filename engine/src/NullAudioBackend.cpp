#include "NullAudioBackend.h"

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

bool NullAudioBackend::playEffect(const std::string& fullPath, bool loop) {
    (void)fullPath;
    (void)loop;
    return true;
}

}  // namespace eng
