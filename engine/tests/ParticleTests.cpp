/*
 * Checks particle systems from loading to drawing. The fixture tests write description files and
 * pictures to a temp folder and compare what the loader makes of them, including damaged input and
 * its fallbacks. The emission and motion tests step a system by hand with a plain emitter whose
 * randomness is switched off, so counts and positions follow from rate, life and duration. The
 * drawing tests visit systems with a counting renderer and look at the batches, and one reads
 * pixels from a headless frame. Singletons such as the texture cache, file search roots and
 * director are shared between tests, so tests put them back when done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "CountingRenderer.h"
#include "DataDecode.h"
#include "RecordingObserver.h"
#include "TestPictures.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/Platform.h"
#include "engine/Scene.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A temp folder with description files and pictures, removed afterwards.
class ParticleFiles : public ::testing::Test {
protected:
    // The test's own name is part of the folder name, so tests of this fixture never write into
    // each other's folder. The texture cache outlives a single test, so it is emptied before as
    // well as after; otherwise a picture loaded earlier could answer for one that should be read
    // from disk.
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("ovf_particles_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        TextureCache::getInstance().removeAll();
    }
    void TearDown() override {
        TextureCache::getInstance().removeAll();
        fs::remove_all(dir_);
    }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed out. Binary mode keeps line ends as given.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p.string();
    }

    // A description with the given extra <key>/<value> lines.
    static std::string description(const std::string& entries) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" +
               entries + "</dict></plist>\n";
    }

    fs::path dir_;
};

std::string real(const char* key, double v) {
    // std::to_string writes a double with six decimals, so 0.5 becomes 0.500000 and 1e9 becomes
    // 1000000000.000000. Smaller fractions would be lost.
    return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>\n";
}
std::string integer(const char* key, int v) {
    return std::string("<key>") + key + "</key><integer>" + std::to_string(v) + "</integer>\n";
}
std::string str(const char* key, const std::string& v) {
    return std::string("<key>") + key + "</key><string>" + v + "</string>\n";
}

// A system that emits `rate` still particles per second, each living `life` s.
std::shared_ptr<ParticleSystem> steadyEmitter(float rate, float life, float duration, int total) {
    // With the variances of life and position, the speed and the gravity all zero, particles are
    // born at the emitter and stay there. The living count is then plain arithmetic on rate, life,
    // duration and total. Tests that need motion or colour set those afterwards.
    auto s = ParticleSystem::createEmpty();
    s->setTotalParticles(total);
    s->setEmissionRate(rate);
    s->setLife(life);
    s->setLifeVar(0.f);
    s->setDuration(duration);
    s->setSpeed(0.f);
    s->setSpeedVar(0.f);
    s->setGravity({0.f, 0.f});
    s->setPosVar({0.f, 0.f});
    return s;
}

void run(ParticleSystem& s, float seconds, float step = 0.1f) {
    // Adding a half rounds to the nearest whole number of steps, so a quotient that falls just
    // short of a whole number does not lose a step. 0.5 s at 0.1 gives 5 updates, 0.3 s at 1/60
    // gives 18, and 0 s gives none.
    for (int i = 0, n = int(seconds / step + 0.5f); i < n; ++i) s.update(step);
}

TEST_F(ParticleFiles, DescriptionLoadsEveryKeyAndATextureBesideIt) {
    // Width and height differ so that swapping them would show. The description below names the
    // picture without a folder, so it has to be looked up next to the description.
    write("dot.png", test::makePng(4, 2, 255, 0, 0));
    const std::string path = write(
        "stars.plist",
        description(integer("maxParticles", 50) + real("duration", 2.5) +
                    integer("emitterType", 0) + real("angle", 45) + real("angleVariance", 10) +
                    real("speed", 120) + real("speedVariance", 20) + real("gravityx", 3) +
                    real("gravityy", -200) + real("radialAcceleration", 5) +
                    real("radialAccelVariance", 1) + real("tangentialAcceleration", 7) +
                    real("tangentialAccelVariance", 2) + real("particleLifespan", 2) +
                    real("particleLifespanVariance", 0.5) + real("startParticleSize", 30) +
                    real("startParticleSizeVariance", 4) + real("finishParticleSize", 8) +
                    real("finishParticleSizeVariance", 2) + real("rotationStart", 10) +
                    real("rotationStartVariance", 1) + real("rotationEnd", 90) +
                    real("rotationEndVariance", 3) + real("sourcePositionVariancex", 11) +
                    real("sourcePositionVariancey", 12) + real("startColorRed", 1) +
                    real("startColorGreen", 0.5) + real("startColorBlue", 0.25) +
                    real("startColorAlpha", 0.75) + real("startColorVarianceRed", 0.1) +
                    real("startColorVarianceAlpha", 0.2) + real("finishColorRed", 0.2) +
                    real("finishColorAlpha", 0) + real("finishColorVarianceBlue", 0.3) +
                    integer("blendFuncSource", 770) + integer("blendFuncDestination", 1) +
                    real("maxRadius", 100) + real("maxRadiusVariance", 9) + real("minRadius", 6) +
                    real("rotatePerSecond", 45) + real("rotatePerSecondVariance", 4) +
                    str("textureFileName", "dot.png")));

    auto s = ParticleSystem::create(path);
    ASSERT_TRUE(s->getTexture());
    EXPECT_EQ(s->getTexture()->width(), 4);
    EXPECT_EQ(s->getTexture()->height(), 2);

    EXPECT_EQ(s->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(s->getDuration(), 2.5f);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::EmitterMode::Gravity);
    EXPECT_FLOAT_EQ(s->getAngle(), 45.f);
    EXPECT_FLOAT_EQ(s->getAngleVar(), 10.f);
    EXPECT_FLOAT_EQ(s->getSpeed(), 120.f);
    EXPECT_FLOAT_EQ(s->getSpeedVar(), 20.f);
    EXPECT_EQ(s->getGravity(), Vec2(3.f, -200.f));
    EXPECT_FLOAT_EQ(s->getRadialAccel(), 5.f);
    EXPECT_FLOAT_EQ(s->getRadialAccelVar(), 1.f);
    EXPECT_FLOAT_EQ(s->getTangentialAccel(), 7.f);
    EXPECT_FLOAT_EQ(s->getTangentialAccelVar(), 2.f);
    EXPECT_FLOAT_EQ(s->getLife(), 2.f);
    EXPECT_FLOAT_EQ(s->getLifeVar(), 0.5f);
    EXPECT_FLOAT_EQ(s->getStartSize(), 30.f);
    EXPECT_FLOAT_EQ(s->getStartSizeVar(), 4.f);
    EXPECT_FLOAT_EQ(s->getEndSize(), 8.f);
    EXPECT_FLOAT_EQ(s->getEndSizeVar(), 2.f);
    EXPECT_FLOAT_EQ(s->getStartSpin(), 10.f);
    EXPECT_FLOAT_EQ(s->getStartSpinVar(), 1.f);
    EXPECT_FLOAT_EQ(s->getEndSpin(), 90.f);
    EXPECT_FLOAT_EQ(s->getEndSpinVar(), 3.f);
    EXPECT_EQ(s->getPosVar(), Vec2(11.f, 12.f));
    EXPECT_EQ(s->getStartColor(), (Color4F{1.f, 0.5f, 0.25f, 0.75f}));
    // The description has no green or blue start variance, so these two must come out as 0.
    EXPECT_EQ(s->getStartColorVar(), (Color4F{0.1f, 0.f, 0.f, 0.2f}));
    // Green and blue of the finish colour are not in the description either, and here the default
    // is 1, not 0.
    EXPECT_EQ(s->getEndColor(), (Color4F{0.2f, 1.f, 1.f, 0.f}));
    EXPECT_EQ(s->getEndColorVar(), (Color4F{0.f, 0.f, 0.3f, 0.f}));
    EXPECT_FLOAT_EQ(s->getStartRadius(), 100.f);
    EXPECT_FLOAT_EQ(s->getStartRadiusVar(), 9.f);
    EXPECT_FLOAT_EQ(s->getEndRadius(), 6.f);
    EXPECT_FLOAT_EQ(s->getRotatePerSecond(), 45.f);
    EXPECT_FLOAT_EQ(s->getRotatePerSecondVar(), 4.f);
    // Source alpha + one, written for straight alpha, is additive.
    EXPECT_TRUE(s->isBlendAdditive());
    // 50 particles living 2 s.
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 25.f);
    EXPECT_TRUE(s->isActive());
}

TEST_F(ParticleFiles, TextureFileIsFoundUnderTheResourceRoot) {
    fs::create_directories(dir_ / "pics");
    fs::create_directories(dir_ / "particles");
    write("pics/flake.png", test::makePng(6, 6, 0, 0, 255));
    // The texture path is relative to the root, not to this description. Beside the description it
    // would mean particles/pics/flake.png, which does not exist, so only the search root can lead
    // to the picture.
    write("particles/snow.plist",
          description(integer("maxParticles", 5) + str("textureFileName", "pics/flake.png")));
    FileUtils& files = FileUtils::getInstance();
    const auto roots = files.searchRoots();
    files.setSearchRoots({dir_.string()});
    auto s = ParticleSystem::create("particles/snow.plist");
    // The roots are restored before the first ASSERT, because a failed ASSERT leaves the test at
    // once and later tests would inherit the temp folder as their root.
    files.setSearchRoots(roots);
    ASSERT_TRUE(s->getTexture());
    EXPECT_EQ(s->getTexture()->width(), 6);
    // A system whose texture fails to load gets the soft dot, so this rules out having passed on
    // the fallback.
    EXPECT_NE(s->getTexture(), ParticleSystem::softDotTexture());
}

TEST_F(ParticleFiles, EmbeddedGzipBase64TextureLoadsWhenTheFileIsAbsent) {
    const std::string data = test::base64(test::gzipBytes(test::makePng(3, 5, 0, 255, 0)));
    // Line breaks inside the text, as editors write it.
    std::string wrapped;
    // Cuts the text into lines of 60 characters; substr returns what is left for the shorter last
    // line. The decoder has to skip the line breaks.
    for (size_t i = 0; i < data.size(); i += 60) wrapped += data.substr(i, 60) + "\n";
    const std::string path =
        write("embedded.plist",
              description(integer("maxParticles", 10) + str("textureFileName", "not_shipped.png") +
                          str("textureImageData", wrapped)));
    // The named picture was never written, so a 3 by 5 texture can only come from the embedded
    // data.
    auto s = ParticleSystem::create(path);
    ASSERT_TRUE(s->getTexture());
    EXPECT_EQ(s->getTexture()->width(), 3);
    EXPECT_EQ(s->getTexture()->height(), 5);
}

TEST_F(ParticleFiles, DamagedNumbersAreBoundedWithTheDefaults) {
    write("dot.png", test::makePng(2, 2, 255, 255, 255));
    struct Case {
        const char* name;
        std::string keys;
        int expectedTotal;
        BlendFunc expectedBlend;
    };
    // A bad factor falls back by itself and leaves its partner alone: source -600 becomes one
    // while the valid destination 1 stays, which gives one and one. A missing factor takes its
    // default too, as in the fractional case, where both end as NORMAL. The count is held to at
    // most 10000, and text that is no number counts as 0.
    const std::vector<Case> cases = {
        {"negative blend",
         integer("blendFuncSource", -600) + integer("blendFuncDestination", 1),
         10,
         {GL_ONE_, GL_ONE_}},
        {"no such factor",
         integer("blendFuncSource", 1) + integer("blendFuncDestination", 99999),
         10,
         {GL_ONE_, GL_ONE_MINUS_SRC_ALPHA_}},
        {"fractional factor", real("blendFuncSource", 770.5), 10, BlendFunc::NORMAL},
        {"a billion particles", real("maxParticles", 1e9), 10000, BlendFunc::NORMAL},
        {"not a number of particles", str("maxParticles", "nan"), 0, BlendFunc::NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that bring their own maxParticles must not get a second one, or the result would
        // depend on how duplicate keys are resolved. The others get 10, which is why they expect
        // 10.
        const bool setsCount = c.keys.find("maxParticles") != std::string::npos;
        const std::string path =
            write("damaged.plist", description((setsCount ? "" : integer("maxParticles", 10)) +
                                               c.keys + str("textureFileName", "dot.png")));
        auto s = ParticleSystem::create(path);
        EXPECT_EQ(s->getTotalParticles(), c.expectedTotal);
        EXPECT_EQ(s->getBlendFunc(), c.expectedBlend);
        // Bounding the stored number is not enough; the system also has to run with it, and the
        // living count must stay within the bound, even when that is 0.
        run(*s, 1.f);
        EXPECT_LE(s->getParticleCount(), c.expectedTotal);
    }
}

TEST_F(ParticleFiles, BrokenInputGivesASafeSystem) {
    // With writeIt false the path is passed on without creating the file. The name serves as both
    // file name and trace label.
    struct Case {
        const char* name;
        std::string text;
        bool writeIt;
    };
    // The cases break at different stages: no file at all, text that is no property list, a
    // missing picture whose embedded data has characters outside base64, and embedded data with no
    // picture name beside it. Each has its own file name, which matters because a failure is
    // logged once per file: a reused name could stay silent and fail the check for a log entry.
    const std::vector<Case> cases = {
        {"missing.plist", "", false},
        {"notxml.plist", "this is not a property list", true},
        {"badtexture.plist",
         description(integer("maxParticles", 10) + str("textureFileName", "gone.png") +
                     str("textureImageData", "@@@not base64@@@")),
         true},
        {"notgzip.plist",
         description(integer("maxParticles", 10) + str("textureImageData", "aGVsbG8gd29ybGQ=")),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.writeIt ? write(c.name, c.text) : (dir_ / c.name).string();
        // Set up before the system is created so that it hears the load failure, and made anew in
        // each pass so that its log starts empty.
        test::RecordingObserver observer;
        auto s = ParticleSystem::create(path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getTexture(), ParticleSystem::softDotTexture());
        run(*s, 1.f);
        test::CountingRenderer r;
        s->visit(r, Affine::identity());
        // The fallback system may draw nothing or a single batch, and either is accepted.
        EXPECT_LE(r.drawCallCount(), 1);
        // A star burst or a pour made again and again names the file once.
        EXPECT_FALSE(observer.logs.empty());
        const size_t logged = observer.logs.size();
        // The systems made here are dropped at once; what counts is that loading the same broken
        // file three more times adds nothing to the log.
        for (int i = 0; i < 3; ++i) ParticleSystem::create(path);
        EXPECT_EQ(observer.logs.size(), logged);
    }
    // A texture that will not load, set by name again and again: the picture
    // cache names it once, and the system keeps what it had.
    test::RecordingObserver observer;
    auto s = ParticleSystem::createEmpty();
    // Kept to compare by pointer: a failed load must leave the very same texture in place, not an
    // equal one.
    const auto before = s->getTexture();
    for (int i = 0; i < 3; ++i) s->setTexture((dir_ / "gone.png").string());
    EXPECT_EQ(s->getTexture(), before);
    EXPECT_EQ(observer.logs.size(), 1u);
}

TEST(DataDecode, GzipAndBase64RoundTripAndRejectDamage) {
    const std::vector<uint8_t> original = test::makePng(2, 2, 1, 2, 3);
    std::vector<uint8_t> packed, unpacked;
    // Undone in the reverse order of packing: base64 comes off first, then gzip.
    ASSERT_TRUE(decodeBase64(test::base64(test::gzipBytes(original)), packed));
    ASSERT_TRUE(inflateGzip(packed, unpacked));
    EXPECT_EQ(unpacked, original);

    packed.resize(packed.size() / 2);  // truncated stream
    EXPECT_FALSE(inflateGzip(packed, unpacked));
    // The buffer still held the good result from above, so being empty shows that a failed inflate
    // clears its output and leaves no stale or partial bytes.
    EXPECT_TRUE(unpacked.empty());
    // A stream that unpacks past the limit is refused.
    const std::vector<uint8_t> zeros(100000, 0);
    // A run of 100000 zeros packs into far less than 1000 bytes, so the refusal has to come from
    // the unpacked size and not from the input's.
    EXPECT_FALSE(inflateGzip(test::gzipBytes(zeros), unpacked, 1000));
}

TEST(ParticleEmission, FixedRateEmitsOnSchedule) {
    struct Case {
        float seconds;
        int expected;
    };
    for (const Case c : {Case{0.f, 0}, Case{0.5f, 5}, Case{1.f, 10}, Case{3.f, 30}}) {
        SCOPED_TRACE(c.seconds);
        // A life of 100 s outlasts the longest run and the total of 1000 is never reached, so the
        // living count equals the births: 10 per second for 3 s gives 30.
        auto s = steadyEmitter(10.f, 100.f, ParticleSystem::kDurationInfinite, 1000);
        run(*s, c.seconds);
        EXPECT_EQ(s->getParticleCount(), c.expected);
    }
}

TEST(ParticleEmission, TotalParticlesCapsTheLivingCount) {
    auto s = steadyEmitter(100.f, 100.f, ParticleSystem::kDurationInfinite, 20);
    // Without the cap 2 s at 100 per second would give 200 particles.
    run(*s, 2.f);
    EXPECT_EQ(s->getParticleCount(), 20);
    // Lowering the cap drops the excess at once.
    s->setTotalParticles(5);
    EXPECT_EQ(s->getParticleCount(), 5);
}

TEST(ParticleEmission, EndlessDurationKeepsEmittingAndDeadParticlesLeave) {
    auto s = steadyEmitter(10.f, 1.f, ParticleSystem::kDurationInfinite, 1000);
    run(*s, 60.f);
    EXPECT_TRUE(s->isActive());
    // Births and deaths balance at rate x life.
    EXPECT_NEAR(s->getParticleCount(), 10, 1);
}

TEST(ParticleEmission, FiniteDurationEmitsRateTimesDurationThenEnds) {
    auto s = steadyEmitter(10.f, 5.f, 0.5f, 1000);
    run(*s, 0.5f);
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), 5);
    // 1.5 s in, even the oldest particle is well short of its 5 s, so the count holds. The next
    // run reaches 6.5 s, past the death of the last one, born by 0.5 s.
    run(*s, 1.f);
    EXPECT_EQ(s->getParticleCount(), 5);
    run(*s, 5.f);
    EXPECT_EQ(s->getParticleCount(), 0);
}

TEST(ParticleEmission, StopLetsLivingParticlesFinishAndResetStartsOver) {
    auto s = steadyEmitter(10.f, 2.f, ParticleSystem::kDurationInfinite, 1000);
    run(*s, 1.f);
    ASSERT_EQ(s->getParticleCount(), 10);
    s->stopSystem();
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), 10);

    int last = s->getParticleCount();
    // 25 steps make 2.5 s, longer than the 2 s life, so even the youngest particle is gone at the
    // end. Comparing with the previous step catches a birth that a later death would hide.
    for (int i = 0; i < 25; ++i) {
        s->update(0.1f);
        EXPECT_LE(s->getParticleCount(), last) << "no new particle after stop";
        last = s->getParticleCount();
    }
    EXPECT_EQ(s->getParticleCount(), 0);

    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    run(*s, 0.5f);
    EXPECT_EQ(s->getParticleCount(), 5);
}

TEST(ParticleEmission, ResetOfAFinishedBurstRunsItsDurationAgain) {
    auto s = steadyEmitter(10.f, 10.f, 0.3f, 1000);
    // 0.3 s at 10 per second gives 3 particles, and the run goes on well past the end of the
    // emission.
    run(*s, 1.f);
    ASSERT_FALSE(s->isActive());
    ASSERT_EQ(s->getParticleCount(), 3);
    s->resetSystem();
    // They had about 9 s left to live, so only the reset can have removed them. The second run
    // gives 3 again only if the elapsed time was rewound too.
    EXPECT_EQ(s->getParticleCount(), 0);
    run(*s, 1.f);
    EXPECT_EQ(s->getParticleCount(), 3);
    EXPECT_FALSE(s->isActive());
}

TEST(ParticleMotion, ParticlesStayWhereTheyWereEmittedWhenTheEmitterMoves) {
    auto holder = Node::create();
    holder->setPosition(50.f, 50.f);
    auto s = steadyEmitter(10.f, 100.f, ParticleSystem::kDurationInfinite, 100);
    holder->addChild(s);
    s->setPosition(100.f, 100.f);

    s->update(0.1f);
    ASSERT_EQ(s->getParticleCount(), 1);
    EXPECT_EQ(s->particleWorldPosition(0), Vec2(150.f, 150.f));

    // Both the emitter and its parent move, so a particle that followed either would be caught.
    // The next birth is at 50 + 300, 0 + 100, while the first stays at 50 + 100, 50 + 100.
    s->setPosition(300.f, 100.f);
    holder->setPosition(50.f, 0.f);
    s->update(0.1f);
    ASSERT_EQ(s->getParticleCount(), 2);
    EXPECT_EQ(s->particleWorldPosition(0), Vec2(150.f, 150.f));
    EXPECT_EQ(s->particleWorldPosition(1), Vec2(350.f, 100.f));

    // And they are drawn there.
    test::CountingRenderer r;
    holder->visit(r, Affine::identity());
    ASSERT_EQ(r.drawCallCount(), 1);
    const auto& v = r.batches[0].vertices;
    // Two particles with four vertices each. Vertices 0 and 3 are opposite corners of a quad, so
    // their midpoint is the particle's centre.
    ASSERT_EQ(v.size(), 8u);
    const Vec2 firstCentre = (v[0].pos + v[3].pos) * 0.5f;
    EXPECT_NEAR(firstCentre.x, 150.f, 1e-3f);
    EXPECT_NEAR(firstCentre.y, 150.f, 1e-3f);
}

TEST(ParticleMotion, GravityModeMovesAlongTheAngleAndFalls) {
    // A duration of one step at 10 per second emits exactly one particle. It is born in the first
    // of the ten steps and moves in the other nine.
    auto s = steadyEmitter(10.f, 10.f, 0.1f, 10);
    s->setAngle(0.f);  // to the right
    s->setSpeed(100.f);
    s->setGravity({0.f, -50.f});
    run(*s, 1.f);
    ASSERT_EQ(s->getParticleCount(), 1);
    const Vec2 p = s->particleWorldPosition(0);
    EXPECT_NEAR(p.x, 90.f, 0.5f);  // 0.9 s at 100 pt/s
    // Exact motion would give a fall of about 20, half of 50 times 0.9 squared. The loose bound
    // leaves the method of integration open.
    EXPECT_LT(p.y, -10.f);
}

TEST(ParticleMotion, RadiusModeCirclesFromStartToEndRadius) {
    auto s = steadyEmitter(10.f, 1.f, 0.1f, 10);
    s->setEmitterMode(ParticleSystem::EmitterMode::Radius);
    s->setStartRadius(100.f);
    s->setEndRadius(20.f);
    s->setRotatePerSecond(90.f);
    s->setAngle(0.f);
    s->update(0.1f);
    ASSERT_EQ(s->getParticleCount(), 1);
    EXPECT_NEAR(s->particleWorldPosition(0).length(), 100.f, 1e-3f);
    // Half of the 1 s life passes, so the radius is halfway from 100 to 20, which is 60, and the
    // angle has turned 90 x 0.5 = 45 degrees.
    s->update(0.5f);
    const Vec2 p = s->particleWorldPosition(0);
    EXPECT_NEAR(p.length(), 60.f, 1e-2f);
    EXPECT_GT(p.y, 0.f);  // turned counter-clockwise from +x
}

TEST(ParticleMotion, SameSeedSameParticles) {
    auto make = [] {
        auto s = ParticleSystem::createExplosion();
        // The seed goes in before the first update, so all the random draws made while emitting
        // come from it.
        s->setRandomSeed(42);
        run(*s, 0.3f, 1.f / 60.f);
        return s;
    };
    auto a = make(), b = make();
    // Two empty systems would agree on everything, so there must be particles to compare.
    ASSERT_GT(a->getParticleCount(), 0);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (size_t i = 0; i < size_t(a->getParticleCount()); ++i) {
        EXPECT_EQ(a->particleWorldPosition(i), b->particleWorldPosition(i));
        EXPECT_EQ(a->particles()[i].size, b->particles()[i].size);
    }
}

TEST(ParticleDrawing, OneBatchedDrawPerSystemWithPremultipliedColours) {
    auto root = Node::create();
    auto a = steadyEmitter(100.f, 10.f, ParticleSystem::kDurationInfinite, 1000);
    a->setStartColor({1.f, 0.5f, 0.f, 0.5f});
    a->setStartColorVar({0.f, 0.f, 0.f, 0.f});
    // Start and end colour are the same, so a particle's age does not affect the vertex colour
    // checked below.
    a->setEndColor({1.f, 0.5f, 0.f, 0.5f});
    a->setStartSize(10.f);
    a->setStartSizeVar(0.f);
    auto b = ParticleSystem::createSmoke();
    root->addChild(a);
    root->addChild(b);
    run(*a, 0.5f);
    run(*b, 0.5f);
    ASSERT_EQ(a->getParticleCount(), 50);
    ASSERT_GT(b->getParticleCount(), 0);

    test::CountingRenderer r;
    root->visit(r, Affine::identity());
    ASSERT_EQ(r.drawCallCount(), 2);
    const auto& batch = r.batches[0];
    // 50 particles with 4 vertices and 6 indices each. The batch is that of the first child, since
    // children are drawn in the order they were added.
    EXPECT_EQ(batch.vertices.size(), 200u);
    EXPECT_EQ(batch.indices.size(), 300u);
    EXPECT_EQ(batch.texture, a->getTexture().get());
    EXPECT_EQ(batch.blend, BlendFunc::NORMAL);
    // Colours are multiplied by alpha before rounding to bytes: red 1 x 0.5 x 255 = 127.5 gives
    // 128, green 0.5 x 0.5 x 255 = 63.75 gives 64, and alpha itself is 128.
    EXPECT_EQ(batch.vertices[0].color, (Color4B{128, 64, 0, 128}));
    // Each quad is the particle's size across.
    EXPECT_NEAR(batch.vertices[0].pos.distance(batch.vertices[1].pos), 10.f, 1e-3f);
}

TEST(ParticleDrawing, SpinTurnsTheQuadClockwise) {
    auto s = steadyEmitter(10.f, 10.f, 0.1f, 1);
    s->setStartSize(10.f);
    s->setStartSpin(90.f);
    s->setEndSpin(90.f);
    // Start and end spin are equal, so the angle is 90 at any age. The particle sits at the origin
    // with half a size of 5: its top-left corner (-5, 5) turns clockwise to (5, 5).
    s->update(0.1f);
    test::CountingRenderer r;
    s->visit(r, Affine::identity());
    ASSERT_EQ(r.drawCallCount(), 1);
    // The texture's top-left corner (uv 0,0) turned a quarter clockwise sits top-right.
    const Vertex& topLeft = r.batches[0].vertices[2];
    ASSERT_EQ(topLeft.uv, Vec2(0.f, 0.f));
    EXPECT_NEAR(topLeft.pos.x, 5.f, 1e-3f);
    EXPECT_NEAR(topLeft.pos.y, 5.f, 1e-3f);
}

TEST(ParticleDrawing, BlendSettings) {
    auto s = ParticleSystem::createEmpty();
    s->setBlendAdditive(true);
    EXPECT_TRUE(s->isBlendAdditive());
    // The source factor is one and not source alpha, because the colours already carry their
    // alpha.
    EXPECT_EQ(s->getBlendFunc(), (BlendFunc{GL_ONE_, GL_ONE_}));
    s->setBlendAdditive(false);
    EXPECT_FALSE(s->isBlendAdditive());
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::NORMAL);
    s->setBlendFunc({GL_DST_COLOR_, GL_ZERO_});
    EXPECT_EQ(s->getBlendFunc(), (BlendFunc{GL_DST_COLOR_, GL_ZERO_}));
}

TEST(ParticleDrawing, RealRendererShowsTheParticlesWhereTheyAre) {
    auto platform = Platform::create(PlatformConfig{
        .headless = true, .windowWidth = 640, .windowHeight = 960, .resizable = false});
    ASSERT_TRUE(platform) << "no headless renderer";
    Director& director = Director::getInstance();
    director.reset();
    auto scene = Scene::create("ParticlePixelScene");
    // At 60 per second one frame of 1/60 s is enough for a birth, and the total of 1 keeps a
    // second dot from being drawn.
    auto s = steadyEmitter(60.f, 10.f, ParticleSystem::kDurationInfinite, 1);
    s->setStartSize(40.f);
    s->setStartColor({0.f, 1.f, 0.f, 1.f});
    s->setEndColor({0.f, 1.f, 0.f, 1.f});
    s->setPosition(100.f, 200.f);
    scene->addChild(s);
    director.runWithScene(scene);
    director.mainLoop(1.f / 60.f);
    ASSERT_EQ(s->getParticleCount(), 1);
    // By now the particle exists, so this frame shows it whether a pass steps or draws first.
    director.mainLoop(1.f / 60.f);

    std::vector<uint8_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(director.getRenderer()->readFrame(frame, w, h));
    // Scene y counts up from the bottom while the frame's rows count down from the top, so y = 200
    // in a frame 960 high is row 759. A pixel has four bytes, and offset 1 is green.
    auto greenAt = [&](int x, int y) { return frame[(size_t((h - 1 - y) * w + x)) * 4 + 1]; };
    // The soft dot is bright in the middle and gone at the rim.
    EXPECT_GT(greenAt(100, 200), 200);
    // A dot 40 across ends 20 from its centre, so 22 above it is just outside the rim.
    EXPECT_LT(greenAt(100, 222), 10);
    EXPECT_LT(greenAt(300, 200), 10);
    director.reset();
    // The director outlives the local platform, so it must let go of the renderer before this test
    // returns.
    director.setRenderer(nullptr);
}

TEST(ParticlePresets, SmokeRisesEndlesslyAndExplosionBurstsOutwardAndEnds) {
    auto smoke = ParticleSystem::createSmoke();
    ASSERT_TRUE(smoke->getTexture());
    run(*smoke, 10.f, 1.f / 60.f);
    EXPECT_TRUE(smoke->isActive());
    ASSERT_GT(smoke->getParticleCount(), 0);
    float meanY = 0.f;
    for (size_t i = 0; i < size_t(smoke->getParticleCount()); ++i)
        meanY += smoke->particleWorldPosition(i).y;
    // The emitter was left at the origin, so a mean height above 10 means the smoke has risen.
    EXPECT_GT(meanY / float(smoke->getParticleCount()), 10.f);

    auto boom = ParticleSystem::createExplosion();
    ASSERT_TRUE(boom->getTexture());
    run(*boom, 0.3f, 1.f / 60.f);
    // The burst is over within 0.3 s, but its particles are still alive and can be counted by
    // direction.
    EXPECT_FALSE(boom->isActive());
    const int n = boom->getParticleCount();
    ASSERT_GT(n, 50);
    int quadrant[4] = {};
    for (size_t i = 0; i < size_t(n); ++i) {
        const Vec2 p = boom->particleWorldPosition(i);
        // The index adds 1 for right and 2 for up, so 0 is lower left and 3 is upper right. An
        // even burst puts a quarter in each, and asking for more than a tenth allows for chance.
        ++quadrant[(p.x > 0.f ? 1 : 0) + (p.y > 0.f ? 2 : 0)];
    }
    for (int q : quadrant) EXPECT_GT(q, n / 10);
    run(*boom, 3.f, 1.f / 60.f);
    EXPECT_EQ(boom->getParticleCount(), 0);
}

TEST(ParticleScene, StepsByItselfWhileInTheRunningSceneAndCanRemoveItself) {
    Director& director = Director::getInstance();
    director.reset();
    auto scene = Scene::create("ParticleTestScene");
    // Emission ends after 0.25 s and the last particle dies 0.05 s later, at about 0.3 s, well
    // within the 60 frames, or 1 s, run below.
    auto s = steadyEmitter(60.f, 0.05f, 0.25f, 100);
    s->setAutoRemoveOnFinish(true);
    scene->addChild(s);
    director.runWithScene(scene);
    // No update is called by hand here; the director's loop has to step the system because it is
    // in the running scene.
    director.mainLoop(1.f / 60.f);
    EXPECT_GT(s->getParticleCount(), 0);
    for (int i = 0; i < 60; ++i) director.mainLoop(1.f / 60.f);
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), 0);
    // The scene has dropped the system by itself, and the local pointer keeps it alive for these
    // checks.
    EXPECT_EQ(s->getParent(), nullptr);
    director.reset();
}

}  // namespace
}  // namespace eng
