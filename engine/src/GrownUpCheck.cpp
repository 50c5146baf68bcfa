/*
 * Holds the grown-ups' check: a question asks for a three-digit number spelled out in words, and
 * only the same number typed back passes. pass() draws each question and hands it to the caller's
 * Asker, which does all the showing and reading, so nothing here needs a window. The last number
 * asked is remembered between calls. A separate test tells whether an address is a plain https
 * page.
 */
#include "engine/GrownUpCheck.h"

#include <algorithm>
#include <array>

namespace eng {

GrownUpCheck::GrownUpCheck(uint32_t seed) : rng_(seed) {}

GrownUpCheck::Question GrownUpCheck::nextQuestion(const Purpose& purpose) {
    std::uniform_int_distribution<int> number(100, 999);
    Question q;
    // Draws again on a repeat, so a second try never shows the number just missed, even when that
    // came from an earlier pass().
    do {
        q.number = number(rng_);
    } while (q.number == last_);
    last_ = q.number;
    q.purpose = purpose;
    return q;
}

bool GrownUpCheck::pass(const Asker& ask, const Purpose& purpose) {
    if (!ask) return false;
    // A wrong number uses up one attempt and brings a new question; no answer at all ends the
    // check at once as refused.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Question q = nextQuestion(purpose);
        q.attempt = attempt;
        const std::optional<int> entered = ask(q);
        if (!entered) return false;
        if (*entered == q.number) return true;
    }
    return false;
}

std::string GrownUpCheck::numberInWords(int n) {
    static const std::array<const char*, 20> kSmall = {
        "",        "one",     "two",       "three",    "four",     "five",    "six",
        "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
        "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
    static const std::array<const char*, 10> kTens = {"",      "",      "twenty",  "thirty",
                                                      "forty", "fifty", "sixty",   "seventy",
                                                      "eighty", "ninety"};
    // The tables cover only three digits, so other values give an empty string. 342 becomes "three
    // hundred and forty-two", 115 "one hundred and fifteen", 400 just "four hundred".
    if (n < 100 || n > 999) return "";
    std::string words = std::string(kSmall[size_t(n / 100)]) + " hundred";
    const int rest = n % 100;
    if (rest == 0) return words;
    words += " and ";
    if (rest < 20) return words + kSmall[size_t(rest)];
    words += kTens[size_t(rest / 10)];
    if (rest % 10 != 0) words += std::string("-") + kSmall[size_t(rest % 10)];
    return words;
}

bool GrownUpCheck::isHttpsPage(const std::string& url) {
    static const std::string kScheme = "https://";
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return false;
    // No blanks or control characters: a page address never has them raw.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

}  // namespace eng
