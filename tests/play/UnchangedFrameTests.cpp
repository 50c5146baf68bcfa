// Frames left undrawn because nothing shown changed must never show a stale
// picture. Every script of tests/scripts is played with a check after each
// action, and every scene is started and checked at several moments: whenever
// the director kept the frame it drew last, that frame must be byte for byte
// the one a fresh draw of the same moment gives (drawing every frame would
// show exactly the fresh one). Still screens must settle to drawing nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameChecker.h"
#include "GameSession.h"
#include "SceneQuery.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "Trace.h"
#include "app/SceneRegistry.h"
#include "engine/Director.h"
#include "engine/DrawRevision.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace play {
namespace {

using runner::Command;
using Op = Command::Op;

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
}

// Plays a parsed script one action at a time through the runner, each action
// written back as a line that needs no earlier one (relative touches made
// absolute), with a check after each.
class ScriptWalker {
public:
    ScriptWalker(runner::ScriptRunner& runner, FrameChecker& checker)
        : runner_(runner), checker_(checker) {}

    // False once the game has ended itself.
    bool walk(const std::vector<Command>& list, const std::string& scriptName) {
        for (const Command& c : list) {
            if (c.op == Op::Repeat) {
                for (long long i = 0; i < c.count; ++i)
                    if (!walk(c.body, scriptName)) return false;
                continue;
            }
            const std::string line = lineFor(c);
            if (line.empty()) continue;
            const bool waits = c.op == Op::Wait || c.op == Op::Frames;
            const std::string where = scriptName + ":" + std::to_string(c.line) + " ";
            runner::Script one;
            std::string error;
            if (!runner::Script::parse(line + "\n", one, error)) {
                ADD_FAILURE() << scriptName << ":" << c.line << ": " << error << " in " << line;
                return false;
            }
            // Each frame of a wait on its own, so that every frame is looked at.
            for (long long i = 0; i < (waits ? c.count : 1); ++i) {
                const int status = runner_.run(one);
                EXPECT_NE(status, 2) << where << line;
                if (runner_.gameEnded()) return false;
                checker_.afterFrame(where + line);
            }
            checker_.check(where + line);
        }
        return true;
    }

private:
    std::string touch(const char* name, const Command& c) {
        last_ = {float(c.x), float(c.y)};
        return std::string(name) + " " + number(c.x) + " " + number(c.y);
    }

    std::string lineFor(const Command& c) {
        switch (c.op) {
            case Op::Wait:
            case Op::Frames:
                return "frames 1";  // repeated count times by walk()
            case Op::Down:
                return touch("down", c);
            case Op::Move:
                return touch("move", c);
            case Op::Up:
                return touch("up", c);
            case Op::Tap:
                return touch("tap", c);
            case Op::UpHere:
                return "up " + number(last_.x) + " " + number(last_.y);
            case Op::MoveBy:
                last_ = last_ + eng::Vec2(float(c.x), float(c.y));
                return "move " + number(last_.x) + " " + number(last_.y);
            case Op::Moves:
                last_ = last_ + eng::Vec2(float(c.x * double(c.count)), float(c.y * double(c.count)));
                return "moves " + std::to_string(c.count) + " " + number(c.x) + " " + number(c.y);
            case Op::DownOn:
            case Op::MoveOn:
            case Op::TapOn: {
                static const char* names[] = {"down-on", "move-on", "tap-on"};
                // The runner aims at the same sprite: remember where it touched.
                eng::Scene* scene = eng::Director::getInstance().getRunningScene();
                if (eng::Sprite* s = scene ? runner::SceneQuery::pick(*scene, c.text) : nullptr)
                    last_ = s->worldBoundingBox().center() + eng::Vec2(float(c.x), float(c.y));
                return std::string(names[int(c.op) - int(Op::DownOn)]) + " " + quoted(c.text) +
                       " " + number(c.x) + " " + number(c.y);
            }
            case Op::Back:
                return "back";
            case Op::Random: {
                std::string line = "random";
                for (float v : c.values) line += " " + number(v);
                return line;
            }
            case Op::Pixel:
                return "pixel " + number(c.x) + " " + number(c.y);
            case Op::ExpectScene:
                return "expect-scene " + c.text;
            case Op::ExpectVisible:
                return "expect-visible " + quoted(c.text);
            case Op::ExpectHidden:
                return "expect-hidden " + quoted(c.text);
            case Op::Shot:  // the checks read every frame already
            case Op::Dump:
            case Op::Repeat:
                return {};
        }
        return {};
    }

    runner::ScriptRunner& runner_;
    FrameChecker& checker_;
    eng::Vec2 last_;
};

std::vector<std::string> scriptFiles() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(OVF_TEST_SCRIPTS_DIR))
        if (e.path().extension() == ".script") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string argument(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# args:", 0) != 0) continue;
        std::istringstream words(line.substr(7));
        std::string w;
        while (words >> w)
            if (w == name && (words >> w)) return w;
    }
    return {};
}

// A headless session as the runner starts it, checked while it lasts.
class Session {
public:
    Session(const std::string& firstScene, std::vector<float> firstRandom) {
        runner::GameSession::Setup setup;
        setup.headless = true;
        setup.seed = 1;
        setup.firstScene = firstScene;
        setup.firstRandom = std::move(firstRandom);
        std::string error;
        started_ = session_.start(setup, error);
        EXPECT_TRUE(started_) << error;
        eng::Director::getInstance().setSkipsUnchangedFrames(true);
    }
    bool started() const { return started_; }
    runner::GameSession& game() { return session_; }

private:
    runner::GameSession session_;
    bool started_ = false;
};

class ScriptFrames : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptFrames, KeptFramesAreTheFramesADrawWouldGive) {
    const std::string name = GetParam();
    std::ifstream in(std::string(OVF_TEST_SCRIPTS_DIR) + "/" + name + ".script");
    std::stringstream text;
    text << in.rdbuf();
    runner::Script script;
    std::string error;
    ASSERT_TRUE(runner::Script::parse(text.str(), script, error)) << error;

    Session session(argument(text.str(), "--scene"), script.takeLeadingRandom());
    ASSERT_TRUE(session.started());
    std::ostringstream traceText, errors;
    runner::Trace trace(traceText);
    runner::ScriptRunner::Hooks hooks;
    hooks.queueRandom = [&session](const std::vector<float>& v) {
        session.game().host().queueRandom(v);
    };
    runner::ScriptRunner runner(trace, errors, hooks);
    FrameChecker checker;
    ScriptWalker(runner, checker).walk(script.commands(), name);
    EXPECT_EQ(errors.str(), "");
    std::cout << name << ": " << checker.checks() << " actions, " << checker.kept()
              << " kept frames compared with a fresh draw, " << checker.stillFrames()
              << " still frames' draws compared\n";
}

INSTANTIATE_TEST_SUITE_P(EveryScript, ScriptFrames, ::testing::ValuesIn(scriptFiles()),
                         [](const auto& info) { return info.param; });

class SceneFrames : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneFrames, KeptFramesAreTheFramesADrawWouldGive) {
    const std::string name = GetParam();
    Session session(name, {});
    ASSERT_TRUE(session.started());
    auto& director = eng::Director::getInstance();
    FrameChecker checker;
    int frame = 0;
    // Entry animations, the first hints, and a while after they settle.
    for (int moment : {1, 2, 5, 20, 45, 90, 150, 240, 330}) {
        for (; frame < moment; ++frame) {
            director.mainLoop(runner::ScriptRunner::kFrameTime);
            checker.afterFrame(name + " at frame " + std::to_string(frame + 1));
        }
        checker.check(name + " at frame " + std::to_string(frame));
        if (director.hasEnded()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneFrames, ::testing::ValuesIn(sceneNames()),
                         [](const auto& info) { return info.param; });

// Scenes that hold still until touched draw nothing once they have settled,
// while their game time runs on.
TEST(StillScenes, SettleToNoDrawsWhileTheirTimeRuns) {
    for (const char* name : {"CarRacingMiniGame", "BurgerIngredientsScene"}) {
        Session session(name, {});
        ASSERT_TRUE(session.started());
        auto& director = eng::Director::getInstance();
        director.setDrawsEveryFrame(true);
        for (int i = 0; i < 180; ++i) director.mainLoop(runner::ScriptRunner::kFrameTime);
        const double time = director.getTotalTime();
        int drawn = 0;
        for (int i = 0; i < 600; ++i) drawn += director.mainLoop(runner::ScriptRunner::kFrameTime);
        EXPECT_EQ(drawn, 0) << name << " drew " << drawn << " of 600 still frames";
        EXPECT_GT(director.getTotalTime(), time + 9.9) << name << ": its game time stood still";
        director.setDrawsEveryFrame(false);
    }
}

}  // namespace
}  // namespace play
