#pragma once
// Runs the built `ovenfrolic` program in a fresh folder of its own and collects
// what it wrote.

#include <string>

namespace runner::test {

struct ProgramRun {
    int status = -1;
    std::string out;  // standard output (the trace, unless --trace is given)
    std::string err;
    std::string dir;  // where it ran; relative files it wrote are here
};

// `args` are added after --headless; `script` goes to a file passed with --script.
ProgramRun runHeadless(const std::string& args, const std::string& script);
std::string readFile(const std::string& path);

}  // namespace runner::test
