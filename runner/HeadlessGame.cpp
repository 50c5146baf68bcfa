/*
 * Plays a script against a real game session and writes what happens to a trace. Everything that
 * can be refused cheaply is checked first: the script is read and parsed and the scene name looked
 * up before the trace file is opened. The session then starts with the trace already attached as
 * observer, and the script runner drives it to the end.
 */
#include "HeadlessGame.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "GameSession.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "Trace.h"
#include "engine/Observer.h"

namespace runner {

namespace {

// Sets `text` only on success. An empty file still succeeds and gives an empty script, because
// `str()` works even after an insertion that copied nothing.
bool readScript(const std::string& path, std::string& text) {
    std::ostringstream buffer;
    if (path == "-") {
        buffer << std::cin.rdbuf();
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        buffer << in.rdbuf();
    }
    text = buffer.str();
    return true;
}

}  // namespace

int HeadlessGame::run(const Options& options) {
    std::string text;
    if (!readScript(options.scriptPath, text)) {
        std::cerr << "ovenfrolic: cannot read the script " << options.scriptPath << '\n';
        return 2;
    }
    Script script;
    std::string error;
    if (!Script::parse(text, script, error)) {
        std::cerr << options.scriptPath << ": " << error << '\n';
        return 2;
    }
    if (!GameSession::checkFirstScene(options, std::cerr)) return 2;
    // Opening truncates, so it comes after the checks above: a mistyped script or scene leaves an
    // earlier trace intact.
    std::ofstream traceFile;
    if (!options.tracePath.empty()) {
        traceFile.open(options.tracePath, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            std::cerr << "ovenfrolic: cannot write the trace " << options.tracePath << '\n';
            return 2;
        }
    }
    Trace trace(options.tracePath.empty() ? std::cout : traceFile);

    // Declared outside the block so that it outlives the observer: the teardown of the scenes then
    // leaves no lines in the trace.
    GameSession session;
    int status = 2;
    {
        // Detaches the trace on every way out: nothing is traced after the run.
        eng::ObserverScope traced(&trace);
        GameSession::Setup setup = GameSession::fromOptions(options);
        setup.seed = options.seed.value_or(kDefaultSeed);
        // Must be taken before `start`, which queues these values ahead of building the first
        // scene; later ones go through the hook below.
        setup.firstRandom = script.takeLeadingRandom();
        // Host calls reach the trace through the observer; standard output
        // carries the trace alone.
        setup.hostOut = nullptr;
        if (!session.start(setup, error)) {
            std::cerr << "ovenfrolic: " << error << '\n';
            return 2;
        }
        ScriptRunner::Hooks hooks;
        hooks.queueRandom = [&session](const std::vector<float>& v) {
            session.host().queueRandom(v);
        };
        ScriptRunner runner(trace, std::cerr, hooks);
        status = runner.run(script);
    }
    if (status == 2) std::cerr << options.scriptPath << ": stopped there\n";
    return status;
}

}  // namespace runner
