// The audio engine with the silent backend and with SDL_mixer on SDL's dummy
// device: what the observer sees, files that fail, volumes and music state.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RecordingObserver.h"
#include "engine/Audio.h"
#include "engine/Texture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A short mono 16-bit PCM tone.
std::vector<uint8_t> makeWav(float seconds) {
    // 0.2 s at this rate makes 4410 samples, or 8820 bytes of sound at two bytes each.
    const uint32_t rate = 22050;
    const uint32_t samples = uint32_t(seconds * float(rate));
    std::vector<uint8_t> wav;
    // Writes the low byte first, as WAV requires: 22050 is 0x5622 and becomes 22 56 00 00 in four
    // bytes.
    auto put = [&wav](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(uint8_t(v >> (8 * i)));
    };
    // Byte by byte: g++ 12 misreads a four-byte insert into an empty vector as an overflow.
    auto tag = [&wav](const char* t) {
        for (int i = 0; i < 4; ++i) wav.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the head of the data chunk, then the samples.
    put(36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample. They must agree with
    // the mono 16-bit format above.
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        const double s = std::sin(2.0 * M_PI * 440.0 * double(i) / double(rate));
        // The amplitude of 8000 fits well into 16 bits. Going through int16_t keeps the two's
        // complement form of negative samples: -8000 is 0xE0C0 and is written as C0 E0.
        put(uint32_t(int16_t(s * 8000.0)) & 0xFFFF, 2);
    }
    return wav;
}

// Runs every case once silent and once on SDL's dummy sound device.
class AudioTest : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        // The last argument leaves a driver already set in the environment as it is. It has to
        // happen before the first init opens a device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id keeps test programs running at the same time out of each other's files,
        // which matters because the whole directory is removed at the end.
        dir_ = fs::temp_directory_path() / ("ovf-audio-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "sounds");
        write("sounds/tone.wav", makeWav(0.2f));
        // This file exists and can be read, so it fails in the decoder, unlike the names that are
        // missing from the directory.
        write("sounds/broken.mp3", std::vector<uint8_t>(600, 0x5A));
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    // The search roots are saved before they are replaced, so TearDown can put them back. It runs
    // after a skip as well, so the engine is also ended then.
    void SetUp() override {
        savedRoots_ = FileUtils::getInstance().searchRoots();
        FileUtils::getInstance().setSearchRoots({dir_.string()});
        const bool silent = GetParam();
        // The result tells whether there is a real device: false is right for the silent run, but
        // in the other run it means that the dummy device would not open.
        const bool audible = AudioEngine::init(silent);
        if (!silent && !audible) GTEST_SKIP() << "SDL's dummy sound device is not available";
        EXPECT_EQ(audible, !silent);
        // Volumes outlive a restart of the engine, so a test that set them to 0 would otherwise
        // pass that on to the next one.
        audio().setBackgroundMusicVolume(1.f);
        audio().setEffectsVolume(1.f);
        // Setting the volumes was recorded too. Clearing here makes events[0] the first call of
        // the test itself.
        trace_.events.clear();
        trace_.logs.clear();
    }
    void TearDown() override {
        AudioEngine::end();
        FileUtils::getInstance().setSearchRoots(savedRoots_);
    }

    static void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }

    // Static because the suite-wide set-up fills it before there is a fixture object. The suites
    // derived from this one use the same variable, each creating and removing the directory in
    // turn.
    static inline fs::path dir_;
    std::vector<std::string> savedRoots_;
    test::RecordingObserver trace_;
};

TEST_P(AudioTest, EveryCallReachesTheObserverInOrder) {
    audio().playBackgroundMusic("sounds/tone.wav", true);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic();
    audio().playBackgroundMusic("sounds/tone.wav");
    audio().playEffect("sounds/tone.wav");
    audio().playEffect("sounds/tone.wav", true);
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().stopAllEffects();
    audio().setBackgroundMusicVolume(0.3f);
    audio().setEffectsVolume(0.f);

    // The calls that gave no loop argument show the defaults: music plays once and an effect does
    // not loop. Volumes are written with two decimals.
    const std::vector<std::string> expected = {
        "music sounds/tone.wav loop",
        "music-pause",
        "music-resume",
        "music-stop",
        "music sounds/tone.wav once",
        "sound sounds/tone.wav",
        "sound-loop sounds/tone.wav",
        "sound-pause-all",
        "sound-resume-all",
        "sound-stop-all",
        "volume music 0.30",
        "volume effects 0.00",
    };
    EXPECT_EQ(trace_.events, expected);
    EXPECT_TRUE(trace_.logs.empty());
}

TEST_P(AudioTest, PlayingEffectsGivesDistinctIds) {
    const unsigned first = audio().playEffect("sounds/tone.wav");
    const unsigned second = audio().playEffect("sounds/tone.wav");
    // 0 is the answer for a sound that could not be played, so a real id must be above it, on the
    // silent backend as well.
    EXPECT_GT(first, 0u);
    EXPECT_GT(second, 0u);
    EXPECT_NE(first, second);
}

TEST_P(AudioTest, LoopsAreKnownUntilStoppedAndEachStopIsTold) {
    audio().playEffect("sounds/tone.wav", true);
    audio().playEffect("sounds/tone.wav");
    audio().playEffect("sounds/tone.wav", true);
    // Nothing plays, but the game started it: its stop is told as its start was.
    audio().playEffect("sounds/none.mp3", true);
    // The list keeps the order of starting and holds a path once per loop, so the tone is there
    // twice. The effect played once in between is not in it.
    EXPECT_EQ(audio().liveLoops(),
              (std::vector<std::string>{"sounds/tone.wav", "sounds/tone.wav", "sounds/none.mp3"}));

    trace_.events.clear();
    audio().stopLoopingEffects();
    EXPECT_TRUE(audio().liveLoops().empty());
    EXPECT_EQ(trace_.events,
              (std::vector<std::string>{"sound-stop sounds/tone.wav", "sound-stop sounds/tone.wav",
                                        "sound-stop sounds/none.mp3"}));
    // Already stopped: nothing more to tell.
    audio().stopLoopingEffects();
    EXPECT_EQ(trace_.events.size(), 3u);

    // Stopping all ends the loops as well; they are not stopped twice.
    audio().playEffect("sounds/tone.wav", true);
    audio().stopAllEffects();
    EXPECT_TRUE(audio().liveLoops().empty());
    // Drops the record of stopping all, so that a second stop of the same loop would be the one
    // thing left to see.
    trace_.events.clear();
    audio().stopLoopingEffects();
    EXPECT_TRUE(trace_.events.empty());
}

TEST_P(AudioTest, MissingFileIsLoggedOnceAndStillTraced) {
    EXPECT_EQ(audio().playEffect("sounds/none.mp3"), 0u);
    EXPECT_EQ(audio().playEffect("sounds/none.mp3"), 0u);
    audio().preloadEffect("sounds/none.mp3");
    audio().playBackgroundMusic("sounds/nomusic.mp3", true);
    audio().playBackgroundMusic("sounds/nomusic.mp3", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    // One message per path: the second play and the preload of the same missing effect add none.
    ASSERT_EQ(trace_.logs.size(), 2u);
    EXPECT_NE(trace_.logs[0].find("sounds/none.mp3"), std::string::npos);
    EXPECT_NE(trace_.logs[1].find("sounds/nomusic.mp3"), std::string::npos);
    // Two effects and two music calls make four; the preload leaves no event.
    EXPECT_EQ(trace_.events.size(), 4u);  // the game's calls are traced all the same
    // Other sounds are not affected.
    EXPECT_GT(audio().playEffect("sounds/tone.wav"), 0u);
}

TEST_P(AudioTest, MusicCountsAsPlayingUntilStoppedEvenWhilePaused) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Looping, because the tone lasts just 0.2 s and must not run out by itself while the state is
    // checked.
    audio().playBackgroundMusic("sounds/tone.wav", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_P(AudioTest, VolumesAreHeldToTheUnitRange) {
    struct Case {
        float given;
        float kept;
    };
    for (const Case c : {Case{0.3f, 0.3f}, Case{-0.5f, 0.f}, Case{1.7f, 1.f}, Case{0.f, 0.f}}) {
        audio().setBackgroundMusicVolume(c.given);
        audio().setEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.kept) << c.given;
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), c.kept) << c.given;
    }
    // Each case records music first, then effects. Index 2 is the music of the second case, -0.5
    // held to 0, and index 5 the effects of the third, 1.7 held to 1. The trace shows the value
    // kept, not the one given.
    EXPECT_EQ(trace_.events[2], "volume music 0.00");
    EXPECT_EQ(trace_.events[5], "volume effects 1.00");
}

TEST_P(AudioTest, NotANumberVolumeIsRefusedWithAMessage) {
    audio().setBackgroundMusicVolume(0.3f);
    // NaN compares false with every number, so a plain range check does not catch it. The earlier
    // volume must stay, and the refused call leaves a message but no event.
    audio().setBackgroundMusicVolume(std::nanf(""));
    audio().setEffectsVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.f);
    EXPECT_EQ(trace_.logs.size(), 2u);
    EXPECT_EQ(trace_.events.size(), 1u);
}

TEST_P(AudioTest, VolumesSurviveARestartOfTheDevice) {
    audio().setBackgroundMusicVolume(0.f);
    audio().setEffectsVolume(0.f);
    // A second init without an end before it, on the same backend.
    AudioEngine::init(GetParam());
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(SilentAndDummyDevice, AudioTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Silent" : "DummyDevice"; });

// The device opened after the first frame: what was asked before it opened
// reaches the observer at once and the device when it opens.
class AudioOpeningLaterTest : public AudioTest {
protected:
    void SetUp() override {
        // The base opens the device first, which finds out whether the dummy device works at all;
        // then the engine is set up again without opening one.
        AudioTest::SetUp();
        // A skip in the base returns from the base's SetUp alone, so this one has to check for
        // itself before it goes on.
        if (IsSkipped()) return;
        AudioEngine::initOpeningLater();
        trace_.events.clear();
    }
};

TEST_P(AudioOpeningLaterTest, WhatWasAskedStartsWhenTheDeviceOpens) {
    audio().setBackgroundMusicVolume(0.5f);
    audio().playBackgroundMusic("sounds/tone.wav", true);
    audio().pauseBackgroundMusic();
    audio().playEffect("sounds/tone.wav", true);
    // The engine answers from what the game asked for, while the mixer, asked directly in the next
    // check, has nothing playing yet.
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "nothing plays before the device opens";
    EXPECT_EQ(trace_.events,
              (std::vector<std::string>{"volume music 0.50", "music sounds/tone.wav loop",
                                        "music-pause", "sound-loop sounds/tone.wav"}));

    ASSERT_TRUE(AudioEngine::openDevice());
    EXPECT_TRUE(audio().isAudible());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1) << "paused before the device opened";
    // An argument of -1 reads the volume without changing it. The 0.5 set before opening must
    // arrive as half of the mixer's range.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    // With -1 the mixer returns the number of channels that are playing, so a loop started twice
    // by the second open would show as 2.
    EXPECT_EQ(Mix_Playing(-1), 1) << "the looping effect";
    EXPECT_EQ(trace_.events.size(), 4u) << "opening adds nothing to the trace";
    EXPECT_TRUE(AudioEngine::openDevice()) << "a second open changes nothing";
    EXPECT_EQ(Mix_Playing(-1), 1);
    // The loop plays on the channel it was given while it waited.
    audio().stopLoopingEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_P(AudioOpeningLaterTest, WhatWasStoppedBeforeTheDeviceOpensNeverStarts) {
    audio().playBackgroundMusic("sounds/tone.wav", true);
    audio().playEffect("sounds/tone.wav", true);
    audio().stopBackgroundMusic();
    audio().stopAllEffects();
    // Started after the stop of all effects, so that stopping the loops has a waiting one of its
    // own to cancel.
    audio().playEffect("sounds/tone.wav", true);
    audio().stopLoopingEffects();
    ASSERT_TRUE(AudioEngine::openDevice());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// These tests ask SDL_mixer directly what plays, so they run just with the dummy device.
INSTANTIATE_TEST_SUITE_P(DummyDevice, AudioOpeningLaterTest, ::testing::Values(false),
                         [](const auto&) { return "DummyDevice"; });

// Only a decoder can tell a broken file from a good one.
class AudioDecodingTest : public AudioTest {};

TEST_P(AudioDecodingTest, UndecodableFileIsLoggedOnceAndSkipped) {
    EXPECT_EQ(audio().playEffect("sounds/broken.mp3"), 0u);
    EXPECT_EQ(audio().playEffect("sounds/broken.mp3"), 0u);
    audio().playBackgroundMusic("sounds/broken.mp3", true);
    audio().playBackgroundMusic("sounds/broken.mp3", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // One message for the path, whichever call met it first.
    ASSERT_EQ(trace_.logs.size(), 1u);
    EXPECT_NE(trace_.logs[0].find("sounds/broken.mp3"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DummyDevice, AudioDecodingTest, ::testing::Values(false),
                         [](const auto&) { return "DummyDevice"; });

}  // namespace
}  // namespace eng
