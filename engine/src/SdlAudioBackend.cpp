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
    auto backend = openLater();
    if (!backend->openDevice()) return nullptr;
    return backend;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::openLater() {
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

bool SdlAudioBackend::openDevice() {
    if (open_ || failed_) return open_;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio subsystem (%s); sound is off", SDL_GetError());
        failed_ = true;
        return false;
    }
    // MP3 is all the game uses; other formats SDL_mixer reads without a plugin.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("audio: no MP3 decoder (%s); MP3 files will not play", Mix_GetError());
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open a sound device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = true;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;

    // What was asked meanwhile, in the state it was left in.
    Waiting w = std::move(waiting_);
    waiting_ = {};
    setMusicVolume(w.musicVolume);
    setEffectsVolume(w.effectsVolume);
    for (const std::string& path : w.preloads)
        if (!loadEffect(path))
            log("audio: \"%s\" cannot be decoded; it will not play", path.c_str());
    if (!w.music.empty()) {
        if (!playMusic(w.music, w.musicLoops))
            log("audio: \"%s\" cannot be decoded; it will not play", w.music.c_str());
        else if (w.musicPaused)
            pauseMusic();
    }
    for (size_t channel = 0; channel < w.effects.size(); ++channel) {
        const auto& [path, loops] = w.effects[channel];
        if (path.empty()) continue;  // stopped while waiting
        if (Mix_Chunk* chunk = chunkFor(path)) Mix_PlayChannel(int(channel), chunk, loops ? -1 : 0);
    }
    if (w.effectsPaused) pauseAllEffects();
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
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
    if (!open_) {
        waiting_.music = fullPath;
        waiting_.musicLoops = loop;
        waiting_.musicPaused = false;
        return true;  // decoded once the device is open
    }
    if (!music_ || musicPath_ != fullPath) {
        Mix_HaltMusic();
        music_.reset(Mix_LoadMUS(fullPath.c_str()));
        musicPath_ = music_ ? fullPath : std::string();
        if (!music_) return false;
    }
    return Mix_PlayMusic(music_.get(), loop ? -1 : 0) == 0;
}

void SdlAudioBackend::pauseMusic() {
    if (!open_) {
        waiting_.musicPaused = true;
        return;
    }
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (!open_) {
        waiting_.musicPaused = false;
        return;
    }
    Mix_ResumeMusic();
}

void SdlAudioBackend::stopMusic() {
    if (!open_) {
        waiting_.music.clear();
        return;
    }
    Mix_HaltMusic();
}

// Mix_PlayingMusic is also true while paused, which is what the engine promises.
bool SdlAudioBackend::isMusicPlaying() const {
    if (!open_) return !waiting_.music.empty();
    return music_ && Mix_PlayingMusic() != 0;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    if (!open_) {
        waiting_.musicVolume = volume;
        return;
    }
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
    if (!open_) {
        // Decoding needs the device's format; until then the file is taken on trust.
        if (!failed_) waiting_.preloads.push_back(fullPath);
        return true;
    }
    return chunkFor(fullPath) != nullptr;
}

int SdlAudioBackend::playEffect(const std::string& fullPath, bool loop) {
    if (!open_) {
        // Each waits for a channel of its own, the one it will play on; a
        // burst before the device opens plays no more than there are channels.
        if (failed_ || waiting_.effects.size() >= size_t(kChannels)) return -1;
        waiting_.effects.emplace_back(fullPath, loop);
        return int(waiting_.effects.size()) - 1;
    }
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (chunk == nullptr) return -1;
    // -1 when every channel is busy: this effect is dropped.
    return Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
}

void SdlAudioBackend::stopEffect(int channel) {
    if (!open_) {
        // Its channel stays taken, so the others keep theirs.
        if (channel >= 0 && size_t(channel) < waiting_.effects.size())
            waiting_.effects[size_t(channel)].first.clear();
        return;
    }
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioBackend::stopAllEffects() {
    if (!open_) {
        for (auto& effect : waiting_.effects) effect.first.clear();
        return;
    }
    Mix_HaltChannel(-1);
}

void SdlAudioBackend::pauseAllEffects() {
    if (!open_) {
        waiting_.effectsPaused = true;
        return;
    }
    Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    if (!open_) {
        waiting_.effectsPaused = false;
        return;
    }
    Mix_Resume(-1);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    if (!open_) {
        waiting_.effectsVolume = volume;
        return;
    }
    Mix_Volume(-1, mixerVolume(volume));
}

}  // namespace eng
