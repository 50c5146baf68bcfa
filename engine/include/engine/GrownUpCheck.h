#pragma once
// The grown-ups' check that stands before every way out of the game (a web or
// store page, the rating prompt's store page): a three-digit number written in
// words ("seven hundred and twenty-five") to be typed on a number pad. An adult
// reads it at a glance; a child who cannot read has one chance in 900, and
// every wrong entry brings another number, so nothing learnt by trying carries
// over. The number itself is never shown in digits.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace eng {

// What the check is for, shown above the number.
struct GrownUpPurpose {
    std::string title = "For grown-ups";
    std::string message = "This opens a page outside the game.";
    std::string cancelLabel = "Back to the game";
};

class GrownUpCheck {
public:
    using Purpose = GrownUpPurpose;
    struct Question {
        int number = 0;   // 100 to 999, never shown as digits
        int attempt = 0;  // 0 first; each wrong entry asks again with a new number
        Purpose purpose;
        // The number in words: "seven hundred and twenty-five".
        std::string words() const { return numberInWords(number); }
    };
    // Shows a question with a number pad and gives back the number the
    // grown-up entered; nothing when they closed it.
    using Asker = std::function<std::optional<int>(const Question&)>;

    // A wrong entry asks again, with a new number, this many times in all.
    static constexpr int kAttempts = 3;

    // Questions from their own generator, so asking never moves the game's
    // random numbers.
    explicit GrownUpCheck(uint32_t seed);

    // A number 100 to 999, never the one asked last.
    Question nextQuestion(const Purpose& purpose = {});
    // Asks through `ask` until the entry is right (true), the grown-up closes
    // it or kAttempts entries were wrong (false). False with no asker at all.
    bool pass(const Asker& ask, const Purpose& purpose = {});

    // 100 to 999 in British words, "and" before the tens: "six hundred",
    // "four hundred and eleven", "nine hundred and ninety-nine". Other numbers: "".
    static std::string numberInWords(int n);

    // The only links the game opens: https pages. Anything else could be a
    // local file, another app's scheme or, to an opener program, an option.
    static bool isHttpsPage(const std::string& url);

private:
    std::mt19937 rng_;
    int last_ = 0;
};

}  // namespace eng
