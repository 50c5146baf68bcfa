/*
 * Shows the question in an SDL message box with one button per answer and returns the number
 * picked. A box that cannot be shown, or one closed without a button, gives no answer, which
 * GrownUpCheck::pass() counts as a failure.
 */
#include "engine/GrownUpDialog.h"

#include <SDL.h>

#include <string>

#include "engine/Log.h"

namespace eng {

GrownUpCheck::Asker messageBoxAsker(SDL_Window* parent) {
    return [parent](const GrownUpCheck::Question& q) -> std::optional<int> {
        std::string labels[3];
        SDL_MessageBoxButtonData buttons[3];
        for (int i = 0; i < 3; ++i) {
            labels[i] = std::to_string(q.answers[size_t(i)]);
            // The button id is the answer's index. The text pointer borrows from labels, which
            // must stay unchanged until the box closes.
            buttons[i] = {0, i, labels[i].c_str()};
        }
        const std::string message = "This opens a page outside the game.\n" + q.text();
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = parent;
        box.title = "For grown-ups";
        box.message = message.c_str();
        box.numbuttons = 3;
        box.buttons = buttons;
        int picked = -1;
        if (SDL_ShowMessageBox(&box, &picked) != 0) {
            log("host: no grown-ups' check could be shown (%s); the link stays closed",
                SDL_GetError());
            return std::nullopt;
        }
        if (picked < 0 || picked > 2) return std::nullopt;
        return q.answers[size_t(picked)];
    };
}

}  // namespace eng
