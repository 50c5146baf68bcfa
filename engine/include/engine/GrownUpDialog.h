#pragma once
// The grown-ups' check on the desktop: SDL's message box as a number pad. It
// shows what the check is for, the number in words and the digits entered so
// far, with buttons for five digits and one for the other five (the box takes
// eight buttons at most), one to take the last digit back and one to close;
// the third digit is the entry. The box blocks the game until it is answered.

#include <optional>
#include <string>

#include "engine/GrownUpCheck.h"

struct SDL_Window;

namespace eng {

// An asker for DesktopHost::setGrownUpAsker; `parent` may be nullptr. Closing
// the box (or a system without message boxes) answers nothing.
GrownUpCheck::Asker messageBoxAsker(SDL_Window* parent);

// The box's text for a question with `entered` digits typed so far.
std::string grownUpMessage(const GrownUpCheck::Question& q, const std::string& entered);

}  // namespace eng
