#pragma once
#include <string>

namespace runner {

// Checks the resource folder `dir` against the game's manifest, printing what
// is missing or broken; returns the checker's exit status.
int checkResources(const std::string& dir);

}  // namespace runner
