// ovf_soak: plays headless scripts over and over in one process and reports
// the memory after each round, so growth over a long session shows.
//
//   ovf_soak [--rounds N] SCRIPT...
//
// Every script of a round starts on a fresh title screen, with its leading
// `random` lines queued first (what an earlier script left queued is dropped),
// the counter's cycles reset and the random sources seeded with 1, as `--seed 1 --scene MenuScene`
// starts it in a new process. Prints one line a round (resident memory and the heap in use) and a
// summary of the growth after the second round, when the caches have filled. Exits 1 when a script
// does not run cleanly; memory is reported, never judged.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "GameSession.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "Trace.h"
#include "app/SceneRegistry.h"
#include "app/SelectionScene.h"
#include "engine/Director.h"
#include "engine/Observer.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (GCC installs no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

struct Memory {
    double residentMb = 0;
    double peakMb = 0;  // the most resident so far
    double heapMb = 0;
};

Memory measure() {
    Memory m;
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    m.residentMb = double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kb = 0;
        while (std::fgets(line, sizeof line, f)) {
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) m.peakMb = double(kb) / 1024.0;
        }
        std::fclose(f);
    }
#if defined(__SANITIZE_ADDRESS__)
    m.heapMb = double(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    m.heapMb = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
#endif
    return m;
}

// Keeps the failed expectations of the script being played and drops the
// rest: a whole trace would itself grow with every round.
class FailureBuffer : public std::streambuf {
public:
    std::string failures;

protected:
    int overflow(int c) override {
        if (c == '\n') {
            if (line_.find(" expect FAILED ") != std::string::npos) failures += line_ + '\n';
            line_.clear();
        } else if (c != EOF) {
            line_ += char(c);
        }
        return c;
    }

private:
    std::string line_;
};

bool load(const std::string& path, runner::Script& script) {
    std::ifstream in(path, std::ios::binary);
    std::string error;
    if (!in) {
        std::cerr << "ovf_soak: cannot read " << path << '\n';
        return false;
    }
    if (!runner::Script::parse(in, script, error)) {
        std::cerr << path << ": " << error << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            paths.push_back(a);
        }
    }
    if (paths.empty()) {
        std::cerr << "usage: ovf_soak [--rounds N] SCRIPT...\n";
        return 2;
    }
    struct Played {
        std::string path;
        runner::Script script;
        std::vector<float> leadingRandom;
    };
    std::vector<Played> scripts;
    for (const std::string& p : paths) {
        Played s{p, {}, {}};
        if (!load(p, s.script)) return 2;
        s.leadingRandom = s.script.takeLeadingRandom();
        scripts.push_back(std::move(s));
    }
    // What the last script left going (a transition, a delayed scene change)
    // plays out before the next title screen is put up.
    runner::Script finish, step, settle;
    std::string error;
    runner::Script::parse("wait 3\n", finish, error);
    runner::Script::parse("frames 1\n", step, error);
    runner::Script::parse("frames 1\npixel 1 1\n", settle, error);

    FailureBuffer kept;
    std::ostream traceOut(&kept);
    runner::Trace trace(traceOut);
    runner::GameSession session;
    int status = 0;
    std::vector<Memory> after;
    {
        eng::ObserverScope traced(&trace);
        runner::GameSession::Setup setup;
        setup.headless = true;
        setup.seed = 1;
        setup.firstScene = "MenuScene";
        if (!session.start(setup, error)) {
            std::cerr << "ovf_soak: " << error << '\n';
            return 2;
        }
        runner::ScriptRunner::Hooks hooks;
        hooks.queueRandom = [&session](const std::vector<float>& v) {
            session.host().queueRandom(v);
        };
        for (int round = 1; round <= rounds; ++round) {
            for (const Played& s : scripts) {
                runner::ScriptRunner(trace, std::cerr, hooks).run(finish);
                // Each script starts on a fresh title screen with its own numbers,
                // and the counter's cycles as a new process has them: the scripts
                // steer which customer walks in.
                SelectionScene::characterSelected = 1;
                SelectionScene::poptagSelected = 0;
                SelectionScene::_characterArr.reset();
                SelectionScene::_dishesArr.reset();
                session.host().dropQueuedRandom();
                session.host().setSeed(1);
                srand48(1);
                // Queued before the title screen is built, as the runner does.
                if (!s.leadingRandom.empty()) session.host().queueRandom(s.leadingRandom);
                eng::Director::getInstance().replaceScene(makeSceneByName("MenuScene"));
                runner::ScriptRunner(trace, std::cerr, hooks).run(step);
                runner::ScriptRunner runner(trace, std::cerr, hooks);
                kept.failures.clear();
                if (runner.run(s.script) != 0) {
                    std::cerr << "ovf_soak: round " << round << ": " << s.path
                              << " did not run cleanly\n"
                              << kept.failures;
                    status = 1;
                }
            }
            // Measured on a settled title screen, the same moment every round,
            // with freed memory handed back so that the resident size means it.
            runner::ScriptRunner(trace, std::cerr, hooks).run(finish);
            eng::Director::getInstance().replaceScene(makeSceneByName("MenuScene"));
            runner::ScriptRunner(trace, std::cerr, hooks).run(settle);
            runner::ScriptRunner(trace, std::cerr, hooks).run(settle);
#if !defined(__SANITIZE_ADDRESS__)
            malloc_trim(0);
#endif
            after.push_back(measure());
            std::printf("round %d: resident %.1f MB, peak %.1f MB, heap %.2f MB\n", round,
                        after.back().residentMb, after.back().peakMb, after.back().heapMb);
            std::fflush(stdout);
        }
    }
    if (after.size() >= 3) {
        const Memory& base = after[1];
        const Memory& last = after.back();
        std::printf(
            "after round 2 to round %d: resident %+.1f MB, peak %+.1f MB, heap %+.2f MB (goal: "
            "within 2 MB)\n",
            rounds, last.residentMb - base.residentMb, last.peakMb - base.peakMb,
            last.heapMb - base.heapMb);
    }
    return status;
}
