/*
 * Builds a small addition question with shuffled answers and passes only when the asker returns
 * the right sum. pass() hands the question to the caller's function, and a missing asker or no
 * pick counts as failure. A separate test accepts page addresses by scheme and characters.
 */
#include "engine/GrownUpCheck.h"

#include <algorithm>

namespace eng {

std::string GrownUpCheck::Question::text() const {
    return "What is " + std::to_string(a) + " + " + std::to_string(b) + "?";
}

GrownUpCheck::GrownUpCheck(uint32_t seed) : rng_(seed) {}

GrownUpCheck::Question GrownUpCheck::nextQuestion() {
    std::uniform_int_distribution<int> term(2, 9);
    std::uniform_int_distribution<int> offset(-3, 3);
    Question q;
    q.a = term(rng_);
    q.b = term(rng_);
    q.answers[0] = q.sum();
    for (size_t i = 1; i < q.answers.size();) {
        // For 2 + 2 the candidates run from 1 to 7; offset 0 repeats the sum already in
        // answers[0], so the search below rejects it along with other duplicates.
        const int wrong = q.sum() + offset(rng_);
        if (std::find(q.answers.begin(), q.answers.begin() + long(i), wrong) !=
            q.answers.begin() + long(i))
            continue;
        q.answers[i++] = wrong;
    }
    std::shuffle(q.answers.begin(), q.answers.end(), rng_);
    return q;
}

bool GrownUpCheck::pass(const Asker& ask) {
    if (!ask) return false;
    const Question q = nextQuestion();
    const std::optional<int> picked = ask(q);
    return picked && *picked == q.sum();
}

bool GrownUpCheck::isHttpsPage(const std::string& url) {
    static const std::string kScheme = "https://";
    // The bare scheme with nothing after it is refused, and the comparison is case-sensitive.
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return false;
    // No blanks or control characters: a page address never has them raw.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

}  // namespace eng
