/*
 * Runs one headless script for each name sceneNames() returns, so a new row in the scene table is
 * tested with no edit here. A run must exit with 0, trace its scene at time 0.000 and leave a 640
 * x 960 picture.
 */
#include <gtest/gtest.h>

#include "PngFile.h"
#include "RunProgram.h"
#include "app/SceneRegistry.h"

namespace runner::test {
namespace {

// Every scene of the game starts with --scene, runs a few frames and draws.
class EveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScene, StartsByItsNameAndDraws) {
    const std::string& name = GetParam();
    const ProgramRun run =
        runHeadless("--scene " + name, "frames 3\nexpect-scene " + name + "\nshot scene.png\n");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The line may open the output or follow others; its closing newline keeps a longer name from
    // matching.
    EXPECT_EQ(run.out.rfind("0.000 scene " + name + "\n", 0) == 0 ||
                  run.out.find("\n0.000 scene " + name + "\n") != std::string::npos,
              true)
        << run.out;
    int w = 0, h = 0;
    ASSERT_TRUE(PngFile::readSize(run.dir + "/scene.png", w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 960);
}

INSTANTIATE_TEST_SUITE_P(Game, EveryScene, ::testing::ValuesIn(sceneNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace runner::test
