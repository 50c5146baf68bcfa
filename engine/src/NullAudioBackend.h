#pragma once
// Plays nothing: no device (headless runs, machines without sound). It keeps
// the music state the game can ask about; a track played once counts as
// playing until it is stopped, since nothing tells when it would have ended.

#include "AudioBackend.h"

namespace eng {

class NullAudioBackend : public AudioBackend {
public:
    bool isAudible() const override { return false; }

    bool playMusic(const std::string& fullPath, bool loop) override;
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override { musicLoaded_ = false; }
    bool isMusicPlaying() const override { return musicLoaded_; }
    void setMusicVolume(float volume) override { (void)volume; }

    bool loadEffect(const std::string& fullPath) override;
    int playEffect(const std::string& fullPath, bool loop) override;
    void stopEffect(int channel) override { (void)channel; }
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float volume) override { (void)volume; }

private:
    bool musicLoaded_ = false;
    // Each effect its own channel, as if there were always one free.
    int nextChannel_ = 0;
};

}  // namespace eng
