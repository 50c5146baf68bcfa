#pragma once
// The game in a resizable window: real time, the mouse as the one touch,
// Escape and Backspace as the back key, sound through the audio device.
// Returns the program's exit status.

#include "Options.h"

namespace runner {

class DesktopGame {
public:
    static int run(const Options& options);
};

}  // namespace runner
