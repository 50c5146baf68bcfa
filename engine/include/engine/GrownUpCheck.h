#pragma once
// The grown-ups' check that stands before every way out of the game (a web or
// store page): a sum of two numbers with three answers to pick from, only one
// of them right. Children's app stores ask for one; a young child cannot pass
// it by tapping at random more than one time in three.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace eng {

class GrownUpCheck {
public:
    struct Question {
        int a = 0;
        int b = 0;
        std::array<int, 3> answers{};  // the sum and two wrong ones, in shown order
        int sum() const { return a + b; }
        // "What is 7 + 5?"
        std::string text() const;
    };
    // Shows a question and gives back the answer picked; nothing when the
    // grown-up closed it without picking.
    using Asker = std::function<std::optional<int>(const Question&)>;

    // Questions from their own generator, so asking never moves the game's
    // random numbers.
    explicit GrownUpCheck(uint32_t seed);

    // Both terms 2 to 9 (a sum a reader of five cannot do in their head), the
    // wrong answers differ from the sum by 1 to 3 and from each other.
    Question nextQuestion();
    // One question through `ask`; true only for the right answer. False with
    // no asker at all.
    bool pass(const Asker& ask);

    // The only links the game opens: https pages. Anything else could be a
    // local file, another app's scheme or, to an opener program, an option.
    static bool isHttpsPage(const std::string& url);

private:
    std::mt19937 rng_;
};

}  // namespace eng
