// Every looping sound of the table, played looping by the game's audio engine
// on SDL's disk driver (which writes what it would play to a file): what comes
// out repeats sample for sample at the decoded length, so SDL_mixer's decoding
// adds no gap, no padding and no resampling at the seam.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/Texture.h"

namespace {

namespace fs = std::filesystem;

const std::string kGenerated = OVF_GENERATED_RESOURCES_DIR;

struct Loop {
    std::string path;
    bool music;  // played as the background music, else as a looping effect
};

// The rows of sounds.table marked loop: "path | source | loop | level | encoding".
std::vector<Loop> tableLoops() {
    std::ifstream in(std::string(OVF_PROJECT_SOURCE_DIR) + "/resources/sound/sounds.table");
    std::vector<Loop> loops;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        size_t start = 0, at;
        while ((at = line.find(" | ", start)) != std::string::npos) {
            cols.push_back(line.substr(start, at - start));
            start = at + 3;
        }
        cols.push_back(line.substr(start));
        if (cols.size() == 5 && cols[2] == "loop")
            loops.push_back({cols[0], cols[4].find("stereo") != std::string::npos});
    }
    return loops;
}

std::vector<int16_t> readSamples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

class SoundLoops : public ::testing::Test {
protected:
    void SetUp() override {
        out_ = fs::temp_directory_path() / ("ovf-loop-" + std::to_string(getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as it can, not in real time
        eng::FileUtils::getInstance().setSearchRoots({kGenerated});
    }
    void TearDown() override {
        eng::AudioEngine::end();
        std::error_code ec;
        fs::remove(out_, ec);
    }

    // Frames the decoder makes of the file, in the device's format.
    static size_t decodedFrames(const std::string& path, int channels) {
        Mix_Chunk* chunk = Mix_LoadWAV((kGenerated + "/" + path).c_str());
        if (chunk == nullptr) return 0;
        size_t frames = chunk->alen / (2 * size_t(channels));
        Mix_FreeChunk(chunk);
        return frames;
    }

    fs::path out_;
};

TEST_F(SoundLoops, RepeatSampleForSampleThroughTheEngine) {
    auto loops = tableLoops();
    ASSERT_GE(loops.size(), 7u);
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.path);
        ASSERT_TRUE(eng::AudioEngine::init(false)) << "the disk driver did not open";
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
        ASSERT_EQ(rate, 44100) << "the device would resample";
        ASSERT_EQ(format, AUDIO_S16SYS);
        size_t period = decodedFrames(loop.path, channels);
        ASSERT_GT(period, 4410u);

        // The driver writes silence as fast as it can until something plays.
        std::error_code ec;
        const uintmax_t before = fs::file_size(out_, ec);
        auto& audio = eng::AudioEngine::getInstance();
        if (loop.music)
            audio.playBackgroundMusic(loop.path, true);
        else
            ASSERT_NE(audio.playEffect(loop.path, true), 0u);
        // Until the file holds two whole turns and a little to spare.
        const uintmax_t want = before + (2 * period + 8192 + 44100) * uintmax_t(channels) * 2;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((fs::file_size(out_, ec) < want || ec) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        eng::AudioEngine::end();

        std::vector<int16_t> s = readSamples(out_);
        size_t first = 0;
        while (first < s.size() && s[first] == 0) ++first;
        first -= first % size_t(channels);
        size_t span = (period + 4096) * size_t(channels);
        ASSERT_GE(s.size(), first + period * size_t(channels) + span)
            << "the driver wrote too little";
        size_t mismatches = 0, firstBad = 0;
        for (size_t i = first; i < first + span; ++i)
            if (s[i] != s[i + period * size_t(channels)] && mismatches++ == 0) firstBad = i;
        EXPECT_EQ(mismatches, 0u) << "first differs " << (firstBad - first) / size_t(channels)
                                  << " frames in, of a period of " << period;
    }
}

}  // namespace
