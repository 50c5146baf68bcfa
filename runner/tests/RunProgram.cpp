/*
 * Runs the game through the shell for a test: makes a folder, writes the script there, sends both
 * output streams to files and reads them back with the exit status. Run folders sit under one
 * folder per process, and a shared counter keeps them apart.
 */
#include "RunProgram.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace runner::test {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

// One folder for this test process, gone when it ends: other checkouts on this
// machine run the same tests into the same temporary folder at the same time.
const fs::path& processFolder() {
    static const struct Folder {
        fs::path path =
            fs::path(::testing::TempDir()) / ("ovf-runner-" + std::to_string(::getpid()));
        // The error_code overload keeps a failed removal from throwing out of a destructor at
        // exit.
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

}  // namespace

ProgramRun runHeadless(const std::string& args, const std::string& script) {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "run";
    // Parameterised test names contain '/', which would otherwise nest folders.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.') c = '_';
    ProgramRun run;
    run.dir = (processFolder() / (name + "-" + std::to_string(counter++))).string();
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the program starts.
    std::ofstream(run.dir + "/test.script", std::ios::binary) << script;
    const std::string command = "cd '" + run.dir + "' && '" OVF_GAME_EXE "' --headless " + args +
                                " --script test.script >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code; -1 stands for a shell that did not exit
    // normally.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(run.dir + "/stdout.txt");
    run.err = readFile(run.dir + "/stderr.txt");
    return run;
}

}  // namespace runner::test
