/*
 * Puts the grown-ups' check on screen with SDL message boxes used as a number pad. The asker made
 * here shows one box for each press, because a message box closes as soon as a button is chosen,
 * and carries the digits and the page over to the next box. It gives back the number once three
 * digits are in, or no value when the person closes the box or it can't be shown.
 */
#include "engine/GrownUpDialog.h"

#include <SDL.h>

#include <array>
#include <string>

#include "engine/Log.h"

namespace eng {

namespace {

// SDL's X11 message box takes at most 8 buttons, so the pad has two pages of
// five digits, each with a button to the other page, one to take the last
// digit back and one to close.
constexpr int kOtherPage = 10;
// Ids from 10 up stay clear of the digit buttons, whose ids are their own values 0 to 9.
constexpr int kDelete = 11;
constexpr int kClose = 12;
constexpr int kButtons = 8;

}  // namespace

// Shows empty places as underscores: with "4" entered the last line reads "Entered: 4 _ _".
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

// The returned function keeps the bare window pointer, so a parent window must outlive every call
// of it.
GrownUpCheck::Asker messageBoxAsker(SDL_Window* parent) {
    return [parent](const GrownUpCheck::Question& q) -> std::optional<int> {
        static const char* const kDigits[2][5] = {{"1", "2", "3", "4", "5"},
                                                  {"6", "7", "8", "9", "0"}};
        std::string entered;
        int page = 0;
        while (entered.size() < 3) {
            std::array<SDL_MessageBoxButtonData, kButtons> buttons{};
            for (int i = 0; i < 5; ++i)
                buttons[size_t(i)] = {0, kDigits[page][i][0] - '0', kDigits[page][i]};
            buttons[5] = {0, kOtherPage, page == 0 ? "6 to 0" : "1 to 5"};
            buttons[6] = {0, kDelete, "Delete"};
            buttons[7] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kClose,
                          q.purpose.cancelLabel.c_str()};
            // The box only points at this text and at the button array, so both must live until
            // SDL_ShowMessageBox returns.
            const std::string message = grownUpMessage(q, entered);
            SDL_MessageBoxData box{};
            box.flags = SDL_MESSAGEBOX_INFORMATION;
            box.window = parent;
            box.title = q.purpose.title.c_str();
            box.message = message.c_str();
            box.numbuttons = kButtons;
            box.buttons = buttons.data();
            // Stays or becomes -1 when the box is closed without a button, which ends in the last
            // branch below as a refusal.
            int picked = -1;
            if (SDL_ShowMessageBox(&box, &picked) != 0) {
                log("host: no grown-ups' check could be shown (%s); the link stays closed",
                    SDL_GetError());
                return std::nullopt;
            }
            if (picked == kOtherPage) {
                page = 1 - page;
            } else if (picked == kDelete) {
                if (!entered.empty()) entered.pop_back();
            } else if (picked >= 0 && picked <= 9) {
                entered += char('0' + picked);
            } else {
                return std::nullopt;
            }
        }
        // Exactly three digits are in here, so stoi can neither throw nor overflow. "042" gives
        // 42, which matches no question.
        return std::stoi(entered);
    };
}

}  // namespace eng
