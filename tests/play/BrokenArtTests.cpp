// Missing and broken art: every file of one kind (pictures, sheets, particle
// descriptions, sound effects, music) removed, cut short or replaced with
// random bytes, in a copy of the resource set that is the only search root;
// then every scene of the table is built and played at random. The game must
// keep going, name each broken file in the log at most once (however often it
// is asked for), keep its way back to the title screen where the pictures are
// whole, and draw nothing where a picture would not load.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GameSession.h"
#include "RandomPlayer.h"
#include "app/ActivitySceneFrame.h"
#include "app/MenuScene.h"
#include "app/SceneRegistry.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Observer.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "resources/checker/ResourceManifest.h"

namespace play {
namespace {

namespace fs = std::filesystem;

enum class Part { Picture, Sheet, Particle, Sound, Music };
enum class Damage { Removed, Truncated, Garbage };

struct BrokenArtCase {
    Part part;
    Damage damage;
    // Files every run asks for, which must then be named exactly once: those
    // whose damage no decoder can read past (a sound cut short still plays
    // what is left, so it need not be named).
    std::vector<std::string> namedOnce;
};

std::string partName(Part p) {
    switch (p) {
        case Part::Picture:
            return "Picture";
        case Part::Sheet:
            return "Sheet";
        case Part::Particle:
            return "Particle";
        case Part::Sound:
            return "Sound";
        case Part::Music:
            return "Music";
    }
    return "?";
}

std::string damageName(Damage d) {
    switch (d) {
        case Damage::Removed:
            return "Removed";
        case Damage::Truncated:
            return "Truncated";
        case Damage::Garbage:
            return "Garbage";
    }
    return "?";
}

void PrintTo(const BrokenArtCase& c, std::ostream* os) {
    *os << partName(c.part) << damageName(c.damage);
}

bool isPart(const res::ManifestEntry& e, Part part) {
    switch (part) {
        case Part::Picture:
            return e.kind == res::ResourceKind::Picture;
        case Part::Sheet:
            return e.kind == res::ResourceKind::Sheet;
        case Part::Particle:
            return e.kind == res::ResourceKind::Particle;
        case Part::Sound:
            return e.kind == res::ResourceKind::Sound && e.path != MenuScene::kMusic;
        case Part::Music:
            return e.kind == res::ResourceKind::Sound && e.path == MenuScene::kMusic;
    }
    return false;
}

// Where the programs find a file today: real art first, then its placeholder.
std::string sourceOf(const std::string& path) {
    const fs::path art = fs::path(OVF_SOURCE_RESOURCES_DIR) / path;
    if (fs::is_regular_file(art)) return art.string();
    return (fs::path(OVF_GENERATED_RESOURCES_DIR) / path).string();
}

std::vector<uint8_t> readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of the whole resource set (links to the files) with every file of
// one part damaged; removed on destruction.
class DamagedResourceSet {
public:
    DamagedResourceSet(const res::ResourceManifest& manifest, Part part, Damage damage) {
        // A root of its own per case: log lines that name full paths stay apart.
        root_ = fs::temp_directory_path() / ("ovf-broken-art-" + std::to_string(::getpid()) + "-" +
                                             partName(part) + damageName(damage));
        fs::remove_all(root_);
        std::mt19937 rng(1234u);
        for (const res::ManifestEntry& e : manifest.entries()) {
            const fs::path target = root_ / e.path;
            fs::create_directories(target.parent_path());
            if (!isPart(e, part)) {
                fs::create_symlink(sourceOf(e.path), target);
                continue;
            }
            damaged_.push_back(e.path);
            if (damage == Damage::Removed) continue;
            std::vector<uint8_t> bytes = readAll(sourceOf(e.path));
            if (damage == Damage::Truncated) {
                bytes.resize(std::max<size_t>(1, bytes.size() / 3));
            } else {
                for (uint8_t& b : bytes) b = uint8_t(rng());
            }
            std::ofstream(target, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    ~DamagedResourceSet() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    DamagedResourceSet(const DamagedResourceSet&) = delete;
    DamagedResourceSet& operator=(const DamagedResourceSet&) = delete;

    std::string root() const { return root_.string(); }
    const std::vector<std::string>& damaged() const { return damaged_; }

private:
    fs::path root_;
    std::vector<std::string> damaged_;
};

class LogCollector : public eng::EngineObserver {
public:
    void onLog(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;

    std::vector<std::string> naming(const std::string& path) const {
        std::vector<std::string> found;
        for (const auto& l : lines)
            if (l.find(path) != std::string::npos) found.push_back(l);
        return found;
    }
};

// Pixels of the frame that are not the clear colour (opaque black).
long drawnPixels() {
    auto& director = eng::Director::getInstance();
    director.mainLoop(0.f);
    director.drawPendingFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!director.getRenderer()->readFrame(rgba, w, h)) return -1;
    long drawn = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0 || rgba[i + 3] != 255) ++drawn;
    return drawn;
}

class BrokenArt : public ::testing::TestWithParam<BrokenArtCase> {
protected:
    void SetUp() override { installCrashReporter(); }
    void TearDown() override { setBreadcrumb("broken art: after the test"); }
};

constexpr int kEventsPerScene = 120;

TEST_P(BrokenArt, EveryScenePlaysOnNamingEachFileOnce) {
    const BrokenArtCase& c = GetParam();
    std::string error;
    const auto manifest =
        res::ResourceManifest::load(std::string(OVF_SOURCE_RESOURCES_DIR) + "/manifest", &error);
    ASSERT_TRUE(manifest) << error;
    DamagedResourceSet set(*manifest, c.part, c.damage);
    ASSERT_FALSE(set.damaged().empty());

    LogCollector logs;
    eng::ObserverScope observed(&logs);
    runner::GameSession session;
    runner::GameSession::Setup setup;
    setup.headless = true;
    setup.seed = 5;
    // The splash asks for little: what it loaded is forgotten below.
    setup.firstScene = "SplashScene";
    setup.hostOut = nullptr;
    ASSERT_TRUE(session.start(setup, error)) << error;
    eng::FileUtils::getInstance().setSearchRoots({set.root()});
    eng::TextureCache::getInstance().removeAll();
    eng::SpriteFrameCache::getInstance().removeAll();
    // A real mixer (on SDL's silent driver) decodes the sounds; the silent
    // backend would only see that the files exist.
    eng::AudioEngine::init(false);
    logs.lines.clear();

    auto& director = eng::Director::getInstance();
    std::map<std::string, long> drawnAtStart;
    for (const std::string& scene : sceneNames()) {
        SCOPED_TRACE(scene);
        director.replaceScene(makeSceneByName(scene));
        director.mainLoop(1.f / 60.f);
        if (c.part == Part::Picture) drawnAtStart[scene] = drawnPixels();

        PlayPlan plan;
        plan.seed = seedFor(scene);
        plan.events = kEventsPerScene;
        RandomPlayer player(plan);
        const std::string problem = player.play();
        EXPECT_EQ(problem, "");
        if (c.part != Part::Picture) {
            // Sizeless buttons cannot be hit: only whole pictures keep the way back.
            const std::string stuck = findWayToMenu();
            EXPECT_EQ(stuck, "") << player.recentEvents();
        }
    }

    // Each broken file named at most once, however often it was asked for.
    long named = 0;
    for (const std::string& path : set.damaged()) {
        const auto lines = logs.naming(path);
        named += lines.empty() ? 0 : 1;
        EXPECT_LE(lines.size(), 1u)
            << path << " is named " << lines.size() << " times, first: " << lines.front()
            << "\nthen: " << lines.back();
    }
    for (const std::string& path : c.namedOnce) EXPECT_EQ(logs.naming(path).size(), 1u) << path;
    // Nothing drawn where no picture would load.
    for (const auto& [scene, drawn] : drawnAtStart) EXPECT_EQ(drawn, 0) << scene;

    std::cout << "broken art " << partName(c.part) << " " << damageName(c.damage) << ": "
              << set.damaged().size() << " files damaged, " << named << " named in the log, "
              << logs.lines.size() << " log lines\n";
}

const std::string kYes = "common/quitedialogue/yes_button.png";
const std::string kStars = ActivitySceneFrame::kStarParticle;
const std::string kClick = ActivitySceneFrame::kButtonSound;
const std::string kMusic = MenuScene::kMusic;

INSTANTIATE_TEST_SUITE_P(EveryKind, BrokenArt,
                         ::testing::Values(BrokenArtCase{Part::Picture, Damage::Removed, {kYes}},
                                           BrokenArtCase{Part::Picture, Damage::Truncated, {kYes}},
                                           BrokenArtCase{Part::Picture, Damage::Garbage, {kYes}},
                                           BrokenArtCase{Part::Sheet, Damage::Removed, {}},
                                           BrokenArtCase{Part::Sheet, Damage::Truncated, {}},
                                           BrokenArtCase{Part::Sheet, Damage::Garbage, {}},
                                           BrokenArtCase{Part::Particle, Damage::Removed, {kStars}},
                                           BrokenArtCase{
                                               Part::Particle, Damage::Truncated, {kStars}},
                                           BrokenArtCase{Part::Particle, Damage::Garbage, {kStars}},
                                           BrokenArtCase{Part::Sound, Damage::Removed, {kClick}},
                                           BrokenArtCase{Part::Sound, Damage::Truncated, {}},
                                           BrokenArtCase{Part::Sound, Damage::Garbage, {kClick}},
                                           BrokenArtCase{Part::Music, Damage::Removed, {kMusic}},
                                           BrokenArtCase{Part::Music, Damage::Truncated, {}},
                                           BrokenArtCase{Part::Music, Damage::Garbage, {kMusic}}),
                         [](const ::testing::TestParamInfo<BrokenArtCase>& info) {
                             return partName(info.param.part) + damageName(info.param.damage);
                         });

}  // namespace
}  // namespace play
