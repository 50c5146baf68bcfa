// The checker on the generated set (all well) and on a small delivery with one
// fault of each kind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "resources/checker/ResourceChecker.h"

namespace fs = std::filesystem;

namespace {

// Runs the checker and judges it by its return value and the text of its report, first on the
// generated folder and then on temporary ones. The fixture makes an empty folder for each test;
// the test fills it with copy() and write(), and only then calls check(), which parses the given
// rows and runs the checker on that folder. Most files are copied from the generated set, so these
// tests need it to exist.
const fs::path kGenerated = OVF_GENERATED_RESOURCES_DIR;

TEST(ResourceChecker, FindsNothingWrongWithTheGeneratedSet) {
    std::ostringstream out;
    EXPECT_EQ(res::checkResources(kGenerated.string(), out), 0) << out.str();
    // The leading space matters: without it "10 problems" would match as well.
    EXPECT_NE(out.str().find(" 0 problems"), std::string::npos) << out.str();
}

class ResourceCheckerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Anything left there under the same id is removed before the folder is made.
        dir_ = fs::temp_directory_path() / ("ovf-checker-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "p");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // `from` is relative to the generated folder and `to` to the temporary one. Missing parent
    // folders are created, and an existing target is replaced.
    void copy(const std::string& from, const std::string& to) {
        fs::create_directories((dir_ / to).parent_path());
        fs::copy_file(kGenerated / from, dir_ / to, fs::copy_options::overwrite_existing);
    }
    void write(const std::string& to, const std::string& text) {
        fs::create_directories((dir_ / to).parent_path());
        // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
        // statement, so the file is complete before the checker reads it.
        std::ofstream(dir_ / to, std::ios::binary) << text;
    }
    // Runs the checker with a manifest of the given rows; returns its report.
    std::string check(const std::string& rows, int& status) {
        std::string error;
        auto manifest = res::ResourceManifest::parse(rows, &error);
        EXPECT_TRUE(manifest) << error;
        std::ostringstream out;
        // -1 marks rows that did not parse, distinct from the 0 and 1 the tests expect of the
        // checker.
        status = manifest ? res::checkResources(dir_.string(), *manifest, out) : -1;
        return out.str();
    }

    fs::path dir_;
};

TEST_F(ResourceCheckerFixture, ReportsMissingBrokenAndWronglySizedFiles) {
    copy("common/hand.png", "p/ok.png");     // 96 x 112, as listed
    copy("common/hand.png", "p/big.png");    // listed as 40 x 40
    copy("common/hand.png", "p/close.png");  // listed 5 percent off: accepted
    write("p/broken.png", "this is not a picture");
    copy("common/IngameInterface_AdmobBanner.jpg", "p/jpeg.png");
    copy("sounds/btnsound.mp3", "p/ok.mp3");
    // The length is passed because the text contains zero bytes, at the first of which a plain C
    // string would end: 4 + 4 + 4 + 4 = 16.
    write("p/wav.mp3", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    // Cut off with its tags still open, so it cannot parse.
    write("p/bad.plist", "<plist><dict><key>frames</key>");
    copy("donutdoughmakingscene/handmixersheet.plist", "p/sheet.plist");
    copy("donutdoughmakingscene/handmixersheet.png", "p/handmixersheet.png");
    // A well-formed plist of the wrong sort: the row below lists this sheet as a particle.
    copy("donutdoughmakingscene/handmixersheet.plist", "p/notparticle.plist");
    int status = 0;
    std::string report = check(
        "p/ok.png | picture | 96x112 | - | n\n"
        "p/missing.png | picture | 10x10 | - | n\n"
        "p/big.png | picture | 40x40 | - | n\n"
        "p/close.png | picture | 100x108 | - | n\n"
        "p/broken.png | picture | 10x10 | - | n\n"
        "p/jpeg.png | picture | 640x100 | - | n\n"
        "p/ok.mp3 | sound | - | - | n\n"
        "p/wav.mp3 | sound | - | - | n\n"
        "p/bad.plist | particle | - | effect stars; texture x.png | n\n"
        "p/sheet.plist | sheet | 374x222 | format 2; texture handmixersheet.png; "
        "frame Hand Mixer0001.png, 150x220; frame Absent0001.png, 1x1 | n\n"
        "p/notparticle.plist | particle | - | effect stars; texture x.png | n\n",
        status);
    // The status is 1 although eight problems are reported: it is not a count.
    EXPECT_EQ(status, 1);
    // Of the 11 rows three are good (ok.png, close.png, ok.mp3), leaving 8 problems; the missing
    // file counts as checked too.
    const char* expected[] = {
        "p/missing.png: missing",
        "p/big.png: wrong size: 96x112, the manifest says 40x40",
        "p/broken.png: wrong kind: not a PNG picture",
        "p/jpeg.png: wrong kind: a JPEG named .png",
        "p/wav.mp3: wrong kind: a WAV file named .mp3",
        "p/bad.plist: does not parse",
        "p/sheet.plist: lacks the frame \"Absent0001.png\"",
        "p/notparticle.plist: wrong kind: not a particle description",
        "11 files checked, 8 problems",
    };
    for (const char* line : expected)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    // The colon ties a name to the start of a report line about that file. "Hand Mixer0001" is a
    // frame the sheet does have, so it must not be named as lacking.
    for (const char* fine : {"p/ok.png:", "p/close.png:", "p/ok.mp3:", "Hand Mixer0001"})
        EXPECT_EQ(report.find(fine), std::string::npos) << fine << "\n" << report;
}

TEST_F(ResourceCheckerFixture, ReportsAParticleWhoseTextureIsMissing) {
    // Only the description is copied, not star.png, which is what makes its texture missing.
    copy("doughmakingscene/particles/starparticle.plist", "p/stars.plist");
    copy("common/particle/confettiparticle.plist", "p/confetti.plist");  // embedded texture
    int status = 0;
    std::string report = check(
        "p/stars.plist | particle | - | effect stars; texture star.png | n\n"
        "p/confetti.plist | particle | - | effect confetti; embedded | n\n",
        status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(report.find("p/stars.plist: its texture 'star.png' is missing"), std::string::npos)
        << report;
    // An embedded texture needs no picture file beside it, so this row must raise no complaint.
    EXPECT_EQ(report.find("p/confetti.plist:"), std::string::npos) << report;
}

TEST(ResourceChecker, SaysSoWhenTheFolderDoesNotExist) {
    std::ostringstream out;
    // A missing folder must come back as status 1 with a message; an exception escaping the call
    // would fail the test.
    EXPECT_EQ(res::checkResources("/nonexistent/ovf-delivery", out), 1);
    EXPECT_NE(out.str().find("not a folder"), std::string::npos);
}

}  // namespace
