#pragma once
// Background music and sound effects. Paths are resource paths
// ("sounds/btnsound.mp3") resolved through FileUtils. Every call reaches the
// observer, whether or not a sound device is open, so the headless trace is the
// same with and without sound. A missing or undecodable file is logged once and
// then skipped; the game goes on.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

class AudioBackend;

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // (Re)starts audio: `silent` (or no usable device) gives the null backend,
    // which plays nothing but keeps every state the game can ask about. Drops
    // cached sounds and the memory of files that failed. True when a real
    // device is open. Before the first init the engine is silent.
    static bool init(bool silent);
    // As init, but a real device opens only at openDevice(), off the way to
    // the first frame; what is asked of it until then starts once it is open.
    static void initOpeningLater();
    // Opens the device initOpeningLater left closed (else nothing). False when
    // no device could be opened (sound stays off).
    static bool openDevice();
    // Closes the device; the engine stays usable, silent.
    static void end();
    // True when sound actually comes out (an SDL_mixer device is open).
    bool isAudible() const;

    // --- background music: one track at a time -------------------------------
    // Replaces the current track. loop: repeat until stopped.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void pauseBackgroundMusic();
    // A paused track continues where it was; it does not restart.
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    // True from play until the track ends or is stopped; a paused track counts
    // as playing (so a screen shown again does not restart it).
    bool isBackgroundMusicPlaying() const;
    // 0..1, clamped.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // --- effects -------------------------------------------------------------
    // Decodes the file now so the first play does not wait.
    void preloadEffect(const std::string& path);
    // An id (> 0) for the effect started, 0 when nothing plays (missing file).
    // loop: repeat until stopLoopingEffects or stopAllEffects.
    unsigned playEffect(const std::string& path, bool loop = false);
    // Ends every looping effect still playing, each told to the observer as
    // one stop; effects played once go on to their end. A scene leaving the
    // stage calls it so that none of its loops plays over the next scene.
    void stopLoopingEffects();
    // The paths of the looping effects started and not stopped since (paused
    // ones and ones whose file would not play included), oldest first; a path
    // looped twice is listed twice.
    std::vector<std::string> liveLoops() const;
    void stopAllEffects();
    void pauseAllEffects();
    // Paused effects continue where they were.
    void resumeAllEffects();
    // 0..1, clamped; applies to the effects playing and to those to come.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    void useBackend(std::unique_ptr<AudioBackend> backend);
    // Full path of a loadable file, or empty (logged the first time).
    std::string resolve(const std::string& path);
    void reportFailure(const std::string& path, const char* what);
    // False (logged) for NaN; otherwise keeps the volume held to 0..1 and
    // tells the observer.
    bool takeVolume(float volume, float& kept, const char* which);
    // The backend's channel, or -1 when nothing plays.
    int startEffect(const std::string& path, bool loop);

    struct Loop {
        std::string path;
        int channel;
    };

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Loop> loops_;
    std::unordered_set<std::string> failed_;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    unsigned nextEffectId_ = 1;
};

}  // namespace eng
