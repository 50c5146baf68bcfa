#pragma once
// Sound through SDL_mixer: music streamed by Mix_LoadMUS, effects decoded
// whole into chunks and cached by path. The device may open later than the
// backend is made (opening it takes about 100 ms, kept off the way to the
// first frame); until then the backend keeps what it is asked to play and
// starts it when the device opens.

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

class SdlAudioBackend : public AudioBackend {
public:
    // nullptr (logged) when no device can be opened.
    static std::unique_ptr<SdlAudioBackend> open();
    // A backend whose device opens at openDevice().
    static std::unique_ptr<SdlAudioBackend> openLater();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // True until an attempt to open the device has failed.
    bool isAudible() const override { return !failed_; }
    bool openDevice() override;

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

    bool open_ = false;
    bool failed_ = false;
    // What was asked before the device opened.
    struct Waiting {
        std::string music;  // empty: none
        bool musicLoops = false;
        bool musicPaused = false;
        std::vector<std::string> preloads;
        // Path (empty once stopped) and whether it loops; the index is its channel.
        std::vector<std::pair<std::string, bool>> effects;
        bool effectsPaused = false;
        float musicVolume = 1.f;
        float effectsVolume = 1.f;
    } waiting_;
};

}  // namespace eng
