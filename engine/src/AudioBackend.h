#pragma once
// What the audio engine asks of a sound backend. Paths are full file paths;
// the engine resolves resource paths, remembers failures and tells the
// observer, so backends only play.

#include <string>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool isAudible() const = 0;
    // Opens a device left closed at creation; false when none can be opened.
    virtual bool openDevice() { return isAudible(); }

    // False when the file cannot be decoded.
    virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    // Paused counts as playing.
    virtual bool isMusicPlaying() const = 0;
    // 0..1
    virtual void setMusicVolume(float volume) = 0;

    // False when the file cannot be decoded.
    virtual bool loadEffect(const std::string& fullPath) = 0;
    // Called after a successful loadEffect. The channel the effect plays on
    // (>= 0), or -1 when no channel is free.
    virtual int playEffect(const std::string& fullPath, bool loop) = 0;
    // Ends what plays on a channel playEffect returned.
    virtual void stopEffect(int channel) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // 0..1
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace eng
