// The grown-ups' number, and the page host's link rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "engine/GrownUpCheck.h"
#include "engine/GrownUpDialog.h"
#include "engine/WebHost.h"

namespace eng {
namespace {

TEST(GrownUpCheckTest, NumbersAreWrittenInWords) {
    // Whole hundreds take no "and", 340 has tens without a hyphen, and 411 and 219 use the
    // irregular teens. 99 and 1000 lie just outside the three-digit range and give an empty
    // string.
    const std::pair<int, const char*> cases[] = {
        {725, "seven hundred and twenty-five"},
        {100, "one hundred"},
        {600, "six hundred"},
        {101, "one hundred and one"},
        {411, "four hundred and eleven"},
        {219, "two hundred and nineteen"},
        {340, "three hundred and forty"},
        {999, "nine hundred and ninety-nine"},
        {99, ""},
        {1000, ""},
    };
    for (const auto& [n, words] : cases) EXPECT_EQ(GrownUpCheck::numberInWords(n), words) << n;
}

TEST(GrownUpCheckTest, QuestionsAreThreeDigitNumbersThatNeverRepeatBackToBack) {
    GrownUpCheck check(3);
    std::set<int> seen;
    // Zero lies outside the range asked for, so the first question cannot be mistaken for a
    // repeat.
    int last = 0;
    for (int i = 0; i < 2000; ++i) {
        const GrownUpCheck::Question q = check.nextQuestion();
        ASSERT_GE(q.number, 100);
        ASSERT_LE(q.number, 999);
        ASSERT_NE(q.number, last);
        // Words only: not a digit of the number shows.
        ASSERT_EQ(q.words().find_first_of("0123456789"), std::string::npos) << q.words();
        last = q.number;
        seen.insert(q.number);
    }
    // An even draw of 2000 from 900 numbers shows about 900 × (1 - e^(-2000/900)), or 802,
    // different ones. Numbers crowded into part of the range fall below the bound.
    EXPECT_GT(seen.size(), 800u) << "the numbers spread over the whole range";
}

TEST(GrownUpCheckTest, PassesOnlyOnTheRightNumberAndAWrongOneBringsANewNumber) {
    GrownUpCheck check(5);
    EXPECT_TRUE(check.pass([](const auto& q) { return std::optional<int>(q.number); }));
    // An empty optional stands for no answer and an empty argument for nobody to ask; both count
    // as not passed.
    EXPECT_FALSE(check.pass([](const auto&) { return std::optional<int>(); }));
    EXPECT_FALSE(check.pass({}));
    // Wrong, then right for the number asked the second time.
    std::vector<int> asked;
    // Attempts count from 0, and the second question comes within the same call to pass(). The
    // first reply is one too high, the second is right for the new number.
    EXPECT_TRUE(check.pass([&](const auto& q) {
        asked.push_back(q.number);
        return std::optional<int>(q.attempt == 0 ? q.number + 1 : q.number);
    }));
    // Has to stop the test when it fails, since the next line indexes both entries.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0], asked[1]);
    // A child typing digits at random gets nowhere.
    std::mt19937 child(7);
    // This range is wider than the numbers asked, so a guess hits one time in 1000. Three tries
    // over 3000 rounds make about 9 passes, far under the limit of 40, and the fixed seeds repeat
    // the same run.
    std::uniform_int_distribution<int> digits(0, 999);
    int passed = 0;
    for (int i = 0; i < 3000; ++i)
        passed += check.pass([&](const auto&) { return std::optional<int>(digits(child)); });
    EXPECT_LT(passed, 40);  // three tries in 900 each: about 10 of 3000
}

// The window's box: what it is for, the number in words, the digits typed so far.
TEST(GrownUpCheckTest, TheWindowsBoxShowsTheWordsAndTheEntryButNeverTheNumber) {
    // Filled in by hand, so the expected text does not hang on a random draw.
    GrownUpCheck::Question q;
    q.number = 725;
    q.purpose.message = "Rate it?";
    EXPECT_EQ(grownUpMessage(q, ""),
              "Rate it?\n\nType this number: seven hundred and twenty-five\n\nEntered: _ _ _");
    // Cuts out what follows the last line break, the entry line. Typed digits fill it from the
    // left and underscores hold the open places.
    EXPECT_EQ(grownUpMessage(q, "72").substr(grownUpMessage(q, "72").rfind('\n') + 1),
              "Entered: 7 2 _");
    // A later attempt adds the notice. With nothing typed, the whole box must still be free of
    // digits.
    q.attempt = 1;
    EXPECT_NE(grownUpMessage(q, "").find("That was not it."), std::string::npos);
    EXPECT_EQ(grownUpMessage(q, "").find_first_of("0123456789"), std::string::npos);
}

TEST(WebHostTest, HttpsPagesGoToThePageOthersAreRefused) {
    WebHost host(9);
    std::ostringstream out;
    host.setOutput(&out);
    std::vector<std::string> toPage;
    // The opener only records the address, so the test sees what would reach the page without a
    // grown-up being asked.
    host.setPageOpener(
        [&](const std::string& url, const GrownUpCheck::Purpose&) { toPage.push_back(url); });
    // Opening does not wait for a command-line switch in the page.
    const char* sig = "(Ljava/lang/String;)V";
    // One https address, then plain http, a script, inline data and an address without a scheme.
    // Refused ones must miss the opener yet still be logged, in call order.
    for (const char* url : {"https://example.org/a?id=b", "http://example.org/", "javascript:x()",
                            "data:text/html,hi", "//example.org/"})
        host.callStaticVoid(kEngineActivityClass, kOpenUrlMethod, sig, {url});
    EXPECT_EQ(toPage, std::vector<std::string>{"https://example.org/a?id=b"});
    EXPECT_EQ(out.str(),
              "link: https://example.org/a?id=b (asking a grown-up before a new tab opens)\n"
              "link: http://example.org/ (not an https page; not opened)\n"
              "link: javascript:x() (not an https page; not opened)\n"
              "link: data:text/html,hi (not an https page; not opened)\n"
              "link: //example.org/ (not an https page; not opened)\n");
}

TEST(WebHostTest, AnswersEverythingElseAsTheDesktopHostDoes) {
    WebHost web(11);
    DesktopHost desk(11);
    // Both hosts are built with the same number, 11, which the comparison of random values below
    // depends on.
    std::ostringstream webOut, deskOut;
    web.setOutput(&webOut);
    desk.setOutput(&deskOut);
    // The casts give both pointers the common base type, which the braced list needs to have a
    // single element type.
    for (HostChannel* h : {static_cast<HostChannel*>(&web), static_cast<HostChannel*>(&desk)}) {
        h->callStaticVoid("c", "ShowBanner", "()V");
        h->callStaticVoid("c", "SendAnalyticsInfo", "(Ljava/lang/String;)V", {"MM_RateBtn"});
    }
    // Compared with each other rather than with fixed text, so the shared wording may change as
    // long as both hosts change alike.
    EXPECT_EQ(webOut.str(), deskOut.str());
    // Each round draws once from both hosts, keeping their sequences in step; the floats must be
    // exactly equal.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(web.callStaticFloat("c", "getRandomZerotoOne", "()F"),
                  desk.callStaticFloat("c", "getRandomZerotoOne", "()F"));
}

}  // namespace
}  // namespace eng
