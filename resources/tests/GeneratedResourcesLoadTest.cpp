// Every generated file loads through the engine: pictures as textures of the
// listed size, sheets into the frame cache, particle descriptions with their
// texture, sounds decoded by SDL_mixer (each name a different sound).

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "resources/checker/ResourceChecker.h"
#include "resources/checker/ResourceManifest.h"

namespace {

// Walks the manifest's rows by kind, hands each listed file to the engine or to SDL_mixer, and
// compares what comes back with the row. SetUp reads the manifest afresh for each test and points
// the engine's file lookup at the generated folder; ofKind then selects rows from the fixture's
// copy. Picture and sound tests build full paths from kGenerated. Sheets and particles are passed
// by their manifest path, so they depend on the search root set in SetUp.
const std::string kGenerated = OVF_GENERATED_RESOURCES_DIR;

class GeneratedResources : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto loaded = res::ResourceManifest::load(res::sourceManifestPath(), &error);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with an
        // empty manifest.
        ASSERT_TRUE(loaded) << error;
        manifest_ = *loaded;
        // Only the placeholders: real art under resources/ must not hide a broken one.
        eng::FileUtils::getInstance().setSearchRoots({kGenerated});
    }

    // The result points into manifest_, so it must not outlive the fixture or a reassignment of
    // manifest_. The order is the manifest's own.
    std::vector<const res::ManifestEntry*> ofKind(res::ResourceKind kind) const {
        std::vector<const res::ManifestEntry*> out;
        for (const auto& e : manifest_.entries())
            if (e.kind == kind) out.push_back(&e);
        return out;
    }

    res::ResourceManifest manifest_;
};

TEST_F(GeneratedResources, PicturesLoadAtTheirListedSize) {
    auto pictures = ofKind(res::ResourceKind::Picture);
    // Without this an empty list would pass, since the loop below would check nothing.
    ASSERT_FALSE(pictures.empty());
    for (const auto* e : pictures) {
        auto tex = eng::Texture::loadFile(kGenerated + "/" + e->path);
        // Fatal because tex is dereferenced next; a size mismatch is only recorded, so the
        // remaining pictures are still compared.
        ASSERT_TRUE(tex) << e->path;
        EXPECT_EQ(tex->width(), e->width) << e->path;
        EXPECT_EQ(tex->height(), e->height) << e->path;
    }
}

TEST_F(GeneratedResources, TransparentPicturesHaveRealAlphaAndBackgroundsAreOpaque) {
    // The bite mark and the brush cut where they are opaque and leave the rest.
    struct Case {
        const char* path;
        bool opaqueCentre;
        // True demands an alpha of exactly 0 at pixel (0, 0); false accepts any other alpha there.
        bool clearCorner;
    };
    const Case cases[] = {
        {"pizzacookingscene/bite_cake mark.png", true, true},
        {"common/brush2_16x16.png", true, true},
        {"common/hand.png", true, true},
        {"doughmakingscene/pizzadoughrolling/pizza dough_rolling ping_big.png", true, true},
        {"doughmakingscene/pizzadoughrolling/bg.jpg", true, false},
    };
    for (const auto& c : cases) {
        auto tex = eng::Texture::loadFile(kGenerated + "/" + c.path);
        ASSERT_TRUE(tex) << c.path;
        // Pixels are rows of 4 bytes with alpha last. In a picture 16 wide, pixel (8, 8) has its
        // alpha at (8 * 16 + 8) * 4 + 3 = 547.
        auto alpha = [&](int x, int y) {
            return tex->pixels()[(size_t(y) * tex->width() + x) * 4 + 3];
        };
        EXPECT_EQ(alpha(tex->width() / 2, tex->height() / 2), 255) << c.path;
        EXPECT_EQ(alpha(0, 0) == 0, c.clearCorner) << c.path;
    }
}

TEST_F(GeneratedResources, SheetsFillTheFrameCacheWithTheirFrames) {
    auto sheets = ofKind(res::ResourceKind::Sheet);
    std::set<std::string> formats;
    bool anyRotated = false;
    for (const auto* e : sheets) {
        formats.insert(e->lookValue("format"));
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(e->path))
            << e->path;
        for (const auto& f : e->frames) {
            // Frames are looked up by bare name in the shared cache, without the sheet's path, so
            // the sheet has to be added first.
            auto frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(f.name);
            ASSERT_TRUE(frame) << f.name;
            // The listed size is expected for rotated frames too: width and height are not swapped
            // here, and the turn shows only in the rotated flag.
            EXPECT_EQ(frame->rect.size.width, f.width) << f.name;
            EXPECT_EQ(frame->rect.size.height, f.height) << f.name;
            EXPECT_EQ(frame->rotated, f.rotated) << f.name;
            ASSERT_TRUE(frame->texture) << f.name;
            EXPECT_EQ(frame->texture->width(), e->width) << f.name;
            anyRotated = anyRotated || frame->rotated;
        }
    }
    // An exact match: at least one sheet of each format must exist and no other value may appear.
    // It also fails when the manifest has no sheets at all.
    EXPECT_EQ(formats, (std::set<std::string>{"2", "3"}));
    EXPECT_TRUE(anyRotated);
}

TEST_F(GeneratedResources, ParticleDescriptionsLoadWithTheirOwnTexture) {
    auto particles = ofKind(res::ResourceKind::Particle);
    bool anyEmbedded = false;
    for (const auto* e : particles) {
        auto system = eng::ParticleSystem::create(e->path);
        ASSERT_TRUE(system) << e->path;
        EXPECT_GT(system->getTotalParticles(), 0) << e->path;
        EXPECT_GT(system->getLife(), 0.f) << e->path;
        EXPECT_NE(system->getTexture(), eng::ParticleSystem::softDotTexture())
            << e->path << " fell back to the soft dot";
        anyEmbedded = anyEmbedded || e->hasLook("embedded");
    }
    // Keeps the embedded-texture path covered: if no particle row had "embedded" any more, or
    // there were no particles, this would fail.
    EXPECT_TRUE(anyEmbedded);
}

TEST_F(GeneratedResources, SoundsDecodeAndDifferByName) {
    // Decoding needs an open mixer, not a sound card; the game's own format,
    // so nothing is resampled.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    // SDL reads the driver variable during init, so it has to be set before this call. The last
    // argument 0 above leaves a driver already chosen in the environment alone.
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Asks for the format the device really opened with, as the length computed below depends on
    // it.
    Mix_QuerySpec(&rate, &format, &channels);
    std::set<std::vector<Uint8>> seen;
    for (const auto* e : ofKind(res::ResourceKind::Sound)) {
        Mix_Chunk* chunk = Mix_LoadWAV((kGenerated + "/" + e->path).c_str());
        ASSERT_NE(chunk, nullptr) << e->path << ": " << Mix_GetError();
        // Each sound's length is its source's (resources/sound/); none is a stub.
        double seconds = double(chunk->alen) / (rate * channels * 2);
        // alen counts bytes, and a 16-bit sample takes 2: at 44100 Hz in stereo, 44100 * 2 * 2 =
        // 176400 bytes make one second.
        EXPECT_GT(seconds, 0.1) << e->path;
        EXPECT_LT(seconds, 60.0) << e->path;
        // A stretch from the middle tells the sounds apart.
        size_t mid = chunk->alen / 2 & ~size_t(3), take = std::min<size_t>(2048, chunk->alen - mid);
        // The middle is rounded down to a multiple of 4, the start of a whole stereo frame: alen
        // 10006 gives 5003, then 5000. The length is capped so that a short chunk is not read past
        // its end. insert reports false when the same bytes are already in the set.
        EXPECT_TRUE(
            seen.insert(std::vector<Uint8>(chunk->abuf + mid, chunk->abuf + mid + take)).second)
            << e->path << " sounds like another one";
        Mix_FreeChunk(chunk);
    }
    // Chunks are freed before the mixer closes, and the mixer closes before SDL shuts down.
    Mix_CloseAudio();
    SDL_Quit();
}

}  // namespace
