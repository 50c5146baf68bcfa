#pragma once
// Sound through SDL_mixer: music streamed by Mix_LoadMUS, effects decoded
// whole into chunks and cached by path.

#include <memory>
#include <string>
#include <unordered_map>

#include "AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

class SdlAudioBackend : public AudioBackend {
public:
    // nullptr (logged) when no device can be opened.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool isAudible() const override { return true; }

    bool playMusic(const std::string& fullPath, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool loadEffect(const std::string& fullPath) override;
    int playEffect(const std::string& fullPath, bool loop) override;
    void stopEffect(int channel) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    SdlAudioBackend() = default;
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* m) const;
    };
    Mix_Chunk* chunkFor(const std::string& fullPath);

    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
    std::unique_ptr<_Mix_Music, MusicDeleter> music_;
    std::string musicPath_;
};

}  // namespace eng
