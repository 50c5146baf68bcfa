/*
 * Runs the built game with short scripts and checks its exit status, trace and error text from
 * outside. A table of cases drives one parameterised test, while separate tests cover output that
 * needs parsing, picture files, repeatability and the other ways to pass a script or trace. Trace
 * checks split the output into lines first, and each run is a new process, so no game state
 * carries over.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "PngFile.h"
#include "RunProgram.h"

namespace runner::test {
namespace {

// A final line break adds no empty entry, and empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Compares whole lines, so "0.017 expect ok 3" is not satisfied by "0.017 expect ok 30".
bool hasLine(const std::string& trace, const std::string& line) {
    for (const auto& l : lines(trace))
        if (l == line) return true;
    return false;
}

// One program run and what it must show. `traceLines` are looked up separately, so neither their
// order nor extra lines in the trace matter. `absent` has a default, so a case may leave it out.
struct Case {
    const char* name;
    const char* args;
    const char* script;
    int status;
    std::vector<std::string> traceLines;   // each must be a whole line of the trace
    const char* stderrPart;                // "" when anything goes
    std::vector<std::string> absent = {};  // lines that must not be there
};

// gtest names the case in its messages instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RunnerProgram : public ::testing::TestWithParam<Case> {};

TEST_P(RunnerProgram, TracesAndExitsAsTheScriptSays) {
    const Case& c = GetParam();
    const ProgramRun run = runHeadless(c.args, c.script);
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const auto& l : c.traceLines)
        EXPECT_TRUE(hasLine(run.out, l)) << l << "\n---\n" << run.out;
    for (const auto& l : c.absent) EXPECT_FALSE(hasLine(run.out, l)) << l << "\n---\n" << run.out;
    // An empty `stderrPart` is found at position 0 of any text, so such a case accepts whatever
    // was written.
    EXPECT_NE(run.err.find(c.stderrPart), std::string::npos) << run.err;
}

// Times follow from frames of 1/60 s: two nested repeats of 2 and 3 give 6 frames, hence 0.100.
// The number after `expect ok` is the script line. A script that does not parse must fail before
// the first scene appears, whereas a command failing while running leaves the earlier trace lines
// and stops the later ones. In the sound button case the tap spans two frames: the wait ends at
// 2.000, the volumes change at 2.017 and the next expectations run at 2.033.
const Case kCases[] = {
    {"BadCommandExits2NamingTheLineAndRunsNothing",
     "--scene MenuScene",
     "frames 1\nfly 3 4\n",
     2,
     {},
     "line 2: unknown command 'fly'",
     {"0.000 scene MenuScene"}},
    {"UnclosedRepeatIsABadScript",
     "--scene MenuScene",
     "repeat 2\nframes 1\n",
     2,
     {},
     "line 1: 'repeat' without 'end'"},
    {"SpriteCommandWithNoSuchSpriteExits2",
     "--scene MenuScene",
     "frames 1\ntap-on \"no/such.png\"\nexpect-scene MenuScene\n",
     2,
     {"0.000 scene MenuScene"},
     "line 2: no sprite shows \"no/such.png\"",
     {"0.017 expect ok 3"}},
    {"FailedExpectExits1AndTheScriptGoesOn",
     "--scene MenuScene",
     "expect-scene SelectionScene\nframes 2\nexpect-scene MenuScene\n",
     1,
     {"0.000 expect FAILED 1: the scene is MenuScene", "0.033 expect ok 3"},
     ""},
    {"UnknownSceneExits2SayingSo",
     "--scene NoSuchScene",
     "frames 1\n",
     2,
     {},
     "unknown scene 'NoSuchScene'"},
    {"StartsWithTheSplashAndMovesToTheMenu",
     "",
     "wait 4\nexpect-scene MenuScene\n",
     0,
     {"0.000 scene SplashScene", "4.000 expect ok 2"},
     ""},
    {"RepeatNestsAndCountsFrames",
     "--scene MenuScene",
     "repeat 2\n  repeat 3\n    frames 1\n  end\nend\nexpect-scene MenuScene\n",
     0,
     {"0.100 expect ok 6"},
     ""},
    {"BackOnTheTitleScreenEndsTheGame",
     "--scene MenuScene",
     "frames 1\nback\nexpect-scene Nothing\n",
     0,
     {"0.033 end"},
     "",
     {"0.033 expect FAILED 3: the scene is MenuScene"}},
    {"MoveByBeforeAnyTouchExits2",
     "--scene MenuScene",
     "move-by 3 4\n",
     2,
     {},
     "line 1: no touch point yet"},
    {"PixelOutsideTheScreenExits2",
     "--scene MenuScene",
     "pixel 700 10\n",
     2,
     {},
     "line 1: the point is outside"},
    {"SoundButtonByPicture",
     "--scene MenuScene",
     "wait 2\n"
     "expect-visible \"mainscene/volumebtn.png\"\n"
     "expect-hidden \"mainscene/volumebtn-off.png\"\n"
     "tap-on \"mainscene/volumebtn.png\"\n"
     "expect-visible \"mainscene/volumebtn-off.png\"\n"
     "expect-hidden \"mainscene/volumebtn.png\"\n",
     0,
     {"2.000 expect ok 2", "2.000 expect ok 3", "2.017 host SendAnalyticsInfo \"MM_VoloumeBtn\"",
      "2.017 volume effects 0", "2.017 volume music 0", "2.033 expect ok 5", "2.033 expect ok 6"},
     ""},
    {"ForcedRandomValuesReachTheGame",
     "--scene MenuScene",
     "random 0.5 0.25\nwait 5.1\n",
     0,
     {"5.000 host getRandomZerotoOne -> 0.5", "5.000 host getRandomZerotoOne -> 0.25"},
     ""},
    // The counter draws its first customer while it is built, before line 2 runs.
    {"LeadingRandomValuesReachTheFirstScene",
     "--scene SelectionScene",
     "random 0.75\nframes 1\n",
     0,
     {"0.000 host getRandomZerotoOne -> 0.75"},
     ""},
};

// The case name becomes the last part of the test name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, RunnerProgram, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerOutput, PixelAndDumpDescribeTheFrame) {
    const ProgramRun run = runHeadless("--scene MenuScene", "frames 1\npixel 320 480\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    bool pixel = false, scene = false, child = false;
    for (const auto& l : lines(run.out)) {
        int r = -1, g = -1, b = -1, a = -1;
        // A result of 4 means the literal text matched as well as all four numbers, so the line
        // must carry the time of frame 1 and the point asked for. Other lines leave `pixel` as it
        // was.
        if (std::sscanf(l.c_str(), "0.017 pixel 320 480 %d %d %d %d", &r, &g, &b, &a) == 4)
            pixel = r >= 0 && r < 256 && a == 255;
        // rfind with position 0 tests for a prefix, which leaves the rest of the line free. The
        // scene's centre is half its size, 640x960.
        scene |= l.rfind("0.017 node Scene \"\" center=320,480 size=640x960", 0) == 0;
        // The two extra spaces before `Layer` are the indent of a node one level below the scene.
        child |= l.rfind("0.017 node   Layer ", 0) == 0;
    }
    EXPECT_TRUE(pixel) << run.out;
    EXPECT_TRUE(scene) << run.out;
    EXPECT_TRUE(child) << run.out;
}

TEST(RunnerOutput, ShotWritesADesignSizedPng) {
    const ProgramRun run = runHeadless("--scene MenuScene", "frames 2\nshot menu.png\n");
    ASSERT_EQ(run.status, 0) << run.err;
    int w = 0, h = 0;
    // The script names the file relatively, so it lands in the folder the program was started in.
    ASSERT_TRUE(PngFile::readSize(run.dir + "/menu.png", w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 960);

    const ProgramRun bad = runHeadless("--scene MenuScene", "frames 1\nshot no/such/dir/x.png\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("line 2: cannot write no/such/dir/x.png"), std::string::npos) << bad.err;
}

TEST(RunnerOutput, TheSameSeedGivesTheSameTrace) {
    // The menu comes at 3 s and its car starts at 8 s, choosing by random numbers.
    const char* script = "wait 6\ntap 320 480\nwait 3\n";
    // The script runs for at least 9 s of game time, past the 8 s mark where random choices begin.
    // The two runs use different folders, so the trace must not depend on where the program runs.
    const ProgramRun a = runHeadless("--seed 7", script);
    const ProgramRun b = runHeadless("--seed 7", script);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Without any random draw in the trace, equal output would say nothing about the seed.
    EXPECT_NE(a.out.find("host getRandomZerotoOne -> "), std::string::npos) << a.out;
}

TEST(RunnerOutput, TraceFileAndScriptFromStandardInput) {
    ProgramRun run = runHeadless("--scene MenuScene --trace trace.txt", "frames 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // With --trace the events go to the file, so standard output must stay empty.
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(hasLine(readFile(run.dir + "/trace.txt"), "0.000 scene MenuScene"));

    // Built by hand because runHeadless always passes a script file, while `-` reads standard
    // input. The doubled backslashes leave `\n` for the shell's printf to turn into line breaks.
    const std::string command = "printf 'frames 1\\nexpect-scene MenuScene\\n' | '" OVF_GAME_EXE
                                "' --headless --scene MenuScene --script - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    // Reads to the end of the output before pclose, so the program can finish writing. fread
    // returns 0 once the pipe is closed.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    // A pipeline's status is that of its last command, here the game, so 0 means the game
    // succeeded.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_TRUE(hasLine(out, "0.017 expect ok 2")) << out;
}

}  // namespace
}  // namespace runner::test
