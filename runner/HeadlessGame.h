#pragma once
// The headless runner: no window, no sound device, a fixed clock; plays a
// script and writes the trace. Returns the program's exit status.

#include "Options.h"

namespace runner {

class HeadlessGame {
public:
    static int run(const Options& options);
    // Without --seed the runner is still repeatable.
    static constexpr uint32_t kDefaultSeed = 1;
};

}  // namespace runner
