#include "SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/Log.h"

namespace eng {

namespace {

constexpr int kChannels = 32;  // enough for a scene's overlapping effects

int mixerVolume(float volume) {
    return int(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

void SdlAudioBackend::ChunkDeleter::operator()(Mix_Chunk* c) const {
    Mix_FreeChunk(c);
}

void SdlAudioBackend::MusicDeleter::operator()(_Mix_Music* m) const {
    Mix_FreeMusic(m);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio subsystem (%s); sound is off", SDL_GetError());
        return nullptr;
    }
    // MP3 is all the game uses; other formats SDL_mixer reads without a plugin.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("audio: no MP3 decoder (%s); MP3 files will not play", Mix_GetError());
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open a sound device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
    // Chunks and music must go before the device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    chunks_.clear();
    music_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    if (!music_ || musicPath_ != fullPath) {
        Mix_HaltMusic();
        music_.reset(Mix_LoadMUS(fullPath.c_str()));
        musicPath_ = music_ ? fullPath : std::string();
        if (!music_) return false;
    }
    return Mix_PlayMusic(music_.get(), loop ? -1 : 0) == 0;
}

void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void SdlAudioBackend::stopMusic() {
    Mix_HaltMusic();
}

// Mix_PlayingMusic is also true while paused, which is what the engine promises.
bool SdlAudioBackend::isMusicPlaying() const {
    return music_ && Mix_PlayingMusic() != 0;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) return it->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(fullPath.c_str(), "rb"), 1);
    if (chunk == nullptr) return nullptr;
    chunks_.emplace(fullPath, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk));
    return chunk;
}

bool SdlAudioBackend::loadEffect(const std::string& fullPath) {
    return chunkFor(fullPath) != nullptr;
}

int SdlAudioBackend::playEffect(const std::string& fullPath, bool loop) {
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (chunk == nullptr) return -1;
    // -1 when every channel is busy: this effect is dropped.
    return Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
}

void SdlAudioBackend::stopEffect(int channel) {
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    Mix_Volume(-1, mixerVolume(volume));
}

}  // namespace eng
