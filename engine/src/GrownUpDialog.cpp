#include "engine/GrownUpDialog.h"

#include <SDL.h>

#include <array>
#include <string>

#include "engine/Log.h"

namespace eng {

namespace {

constexpr int kDelete = 10;
constexpr int kClose = 11;

}  // namespace

std::string grownUpMessage(const GrownUpCheck::Question& q, const std::string& entered) {
    std::string text = q.purpose.message + "\n\n";
    if (q.attempt > 0) text += "That was not it. Here is another number.\n";
    text += "Type this number: " + q.words() + "\n\n";
    std::string shown;
    for (size_t i = 0; i < 3; ++i) {
        if (i > 0) shown += ' ';
        shown += i < entered.size() ? entered[i] : '_';
    }
    return text + "Entered: " + shown;
}

GrownUpCheck::Asker messageBoxAsker(SDL_Window* parent) {
    return [parent](const GrownUpCheck::Question& q) -> std::optional<int> {
        // The pad's buttons: 1 to 9, 0, back a digit, close.
        std::array<std::string, 12> labels;
        std::array<SDL_MessageBoxButtonData, 12> buttons{};
        for (int i = 0; i < 10; ++i) {
            labels[size_t(i)] = std::to_string((i + 1) % 10);
            buttons[size_t(i)] = {0, (i + 1) % 10, labels[size_t(i)].c_str()};
        }
        buttons[kDelete] = {0, kDelete, "Delete"};
        buttons[kClose] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kClose,
                           q.purpose.cancelLabel.c_str()};
        std::string entered;
        while (entered.size() < 3) {
            const std::string message = grownUpMessage(q, entered);
            SDL_MessageBoxData box{};
            box.flags = SDL_MESSAGEBOX_INFORMATION;
            box.window = parent;
            box.title = q.purpose.title.c_str();
            box.message = message.c_str();
            box.numbuttons = int(buttons.size());
            box.buttons = buttons.data();
            int picked = -1;
            if (SDL_ShowMessageBox(&box, &picked) != 0) {
                log("host: no grown-ups' check could be shown (%s); the link stays closed",
                    SDL_GetError());
                return std::nullopt;
            }
            if (picked == kDelete) {
                if (!entered.empty()) entered.pop_back();
            } else if (picked >= 0 && picked <= 9) {
                entered += char('0' + picked);
            } else {
                return std::nullopt;
            }
        }
        return std::stoi(entered);
    };
}

}  // namespace eng
