/*
 * Plays music and effects through one replaceable backend held by a process-wide engine. A play
 * request is reported to the observer first, then its path is resolved to a full path, and only
 * then does the backend see it. A path that fails is remembered and refused until the backend is
 * replaced. Volumes are kept here as well, so that each new backend can be given them, and started
 * loops are listed so that they can be stopped and reported one by one.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "AudioBackend.h"
#include "NullAudioBackend.h"
#include "SdlAudioBackend.h"
#include "engine/Log.h"
#include "engine/Observer.h"
#include "engine/Texture.h"

namespace eng {

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

// The null backend stands in from the start, so backend_ can be used before init() has run.
AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioEngine::~AudioEngine() = default;

bool AudioEngine::init(bool silent) {
    AudioEngine& engine = getInstance();
    // The old device must close before SDL_mixer can open a new one.
    engine.backend_.reset();
    std::unique_ptr<AudioBackend> backend;
    if (!silent) backend = SdlAudioBackend::open();
    // No backend at this point means that silence was asked for or that the device did not open.
    // Both end with the null backend, and the return value tells the caller whether anything can
    // be heard.
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    engine.useBackend(std::move(backend));
    return engine.isAudible();
}

void AudioEngine::initOpeningLater() {
    AudioEngine& engine = getInstance();
    engine.backend_.reset();
    engine.useBackend(SdlAudioBackend::openLater());
}

bool AudioEngine::openDevice() {
    return getInstance().backend_->openDevice();
}

void AudioEngine::end() {
    AudioEngine& engine = getInstance();
    engine.backend_.reset();
    engine.useBackend(std::make_unique<NullAudioBackend>());
}

bool AudioEngine::isAudible() const {
    return backend_->isAudible();
}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    // The old device took its channels with it.
    loops_.clear();
    // A file that failed on the old backend gets a new try on this one.
    failed_.clear();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::reportFailure(const std::string& path, const char* what) {
    failed_.insert(path);
    log("audio: \"%s\" %s; it will not play", path.c_str(), what);
}

std::string AudioEngine::resolve(const std::string& path) {
    // An empty result tells the caller not to play. Known failures leave here before
    // reportFailure(), so a bad path played on every frame is logged once and not each time.
    if (failed_.count(path) != 0) return {};
    // An empty path is not looked up at all; it goes straight to the "not found" report.
    std::string full = path.empty() ? std::string() : FileUtils::getInstance().fullPathFor(path);
    if (full.empty()) reportFailure(path, "was not found");
    return full;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (EngineObserver* o = observer()) o->onMusic(path, loop);
    const std::string full = resolve(path);
    if (full.empty()) return;
    if (!backend_->playMusic(full, loop)) reportFailure(path, "cannot be decoded");
}

void AudioEngine::pauseBackgroundMusic() {
    if (EngineObserver* o = observer()) o->onMusicPause();
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (EngineObserver* o = observer()) o->onMusicResume();
    backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    if (EngineObserver* o = observer()) o->onMusicStop();
    backend_->stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (takeVolume(volume, musicVolume_, "music")) backend_->setMusicVolume(musicVolume_);
}

bool AudioEngine::takeVolume(float volume, float& kept, const char* which) {
    // NaN has to be turned away first: comparisons with it are false, so std::clamp would let it
    // through. Other values are limited, 1.7 to 1.0 and -0.2 to 0.0, and the observer is told the
    // limited value, not the requested one.
    if (std::isnan(volume)) {
        log("audio: %s volume is not a number; kept at %.2f", which, double(kept));
        return false;
    }
    kept = std::clamp(volume, 0.f, 1.f);
    if (EngineObserver* o = observer()) o->onVolume(which, kept);
    return true;
}

void AudioEngine::preloadEffect(const std::string& path) {
    const std::string full = resolve(path);
    if (full.empty()) return;
    if (!backend_->loadEffect(full)) reportFailure(path, "cannot be decoded");
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    if (EngineObserver* o = observer()) o->onSound(path, loop);
    const int channel = startEffect(path, loop);
    // A loop counts as started whether or not it could play (missing file, no
    // free channel), as the observer was told: its stop is then told too, so
    // a trace reads the same on every host.
    if (loop) {
        // A channel held by a loop is only reused once that loop has ended.
        if (channel >= 0)
            std::erase_if(loops_, [channel](const Loop& l) { return l.channel == channel; });
        // The channel is -1 for a loop that could not play.
        loops_.push_back({path, channel});
    }
    // 0 means that nothing plays. Otherwise the caller gets a running number, not the channel, and
    // a failed start uses up no number.
    return channel < 0 ? 0 : nextEffectId_++;
}

int AudioEngine::startEffect(const std::string& path, bool loop) {
    const std::string full = resolve(path);
    if (full.empty()) return -1;
    // The backend requires a successful loadEffect() before playEffect(), so it is called on each
    // play and not just in preloadEffect(). Finding no free channel also gives -1, but does not
    // mark the path as failed, so the same effect may play later.
    if (!backend_->loadEffect(full)) {
        reportFailure(path, "cannot be decoded");
        return -1;
    }
    return backend_->playEffect(full, loop);
}

void AudioEngine::stopLoopingEffects() {
    // Taken first: an observer may play or stop sounds in turn.
    const std::vector<Loop> loops = std::move(loops_);
    loops_.clear();
    for (const Loop& l : loops) {
        if (EngineObserver* o = observer()) o->onSoundStop(l.path);
        backend_->stopEffect(l.channel);
    }
}

std::vector<std::string> AudioEngine::liveLoops() const {
    std::vector<std::string> paths;
    paths.reserve(loops_.size());
    for (const Loop& l : loops_) paths.push_back(l.path);
    return paths;
}

void AudioEngine::stopAllEffects() {
    if (EngineObserver* o = observer()) o->onSoundStopAll();
    // The loops are dropped without an onSoundStop() for each, as onSoundStopAll() has already
    // told the observer about all of them.
    loops_.clear();
    backend_->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    if (EngineObserver* o = observer()) o->onSoundPauseAll();
    backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    if (EngineObserver* o = observer()) o->onSoundResumeAll();
    backend_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    if (takeVolume(volume, effectsVolume_, "effects")) backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace eng
