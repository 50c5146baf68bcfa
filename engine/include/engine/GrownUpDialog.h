#pragma once
// The grown-ups' check on the desktop: SDL's message box with the sum and its
// three answers as buttons. The box blocks the game until it is answered.

#include "engine/GrownUpCheck.h"

struct SDL_Window;

namespace eng {

// An asker for DesktopHost::setGrownUpAsker; `parent` may be nullptr. Closing
// the box (or a system without message boxes) answers nothing.
GrownUpCheck::Asker messageBoxAsker(SDL_Window* parent);

}  // namespace eng
