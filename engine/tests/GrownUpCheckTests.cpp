// The grown-ups' question, and the page host's link rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/GrownUpCheck.h"
#include "engine/WebHost.h"

namespace eng {
namespace {

// Draws many questions to check the rules that each must keep, then answers the check through
// callbacks: rightly, wrongly, not at all, and with no callback. The host tests send page
// addresses through callStaticVoid and watch both the page opener and the printed text. The last
// one feeds a web host and a desktop host the same calls and expects equal output and equal random
// numbers.
TEST(GrownUpCheckTest, EveryQuestionHasTheSumAndTwoDifferentWrongAnswers) {
    GrownUpCheck check(3);
    std::set<int> positions;
    for (int i = 0; i < 500; ++i) {
        const GrownUpCheck::Question q = check.nextQuestion();
        ASSERT_GE(q.a, 2);
        ASSERT_LE(q.a, 9);
        ASSERT_GE(q.b, 2);
        ASSERT_LE(q.b, 9);
        ASSERT_EQ(std::count(q.answers.begin(), q.answers.end(), q.sum()), 1);
        ASSERT_EQ(std::set<int>(q.answers.begin(), q.answers.end()).size(), 3u);
        for (int a : q.answers) ASSERT_LE(std::abs(a - q.sum()), 3);
        positions.insert(
            int(std::find(q.answers.begin(), q.answers.end(), q.sum()) - q.answers.begin()));
    }
    // The right answer is not always on the same button.
    EXPECT_EQ(positions.size(), 3u);
}

// The callback gets the question and returns the chosen answer. An empty optional stands for no
// choice and fails like a wrong answer, and so does an empty callback.
TEST(GrownUpCheckTest, PassesOnlyOnTheRightAnswer) {
    GrownUpCheck check(5);
    EXPECT_TRUE(check.pass([](const auto& q) { return std::optional<int>(q.sum()); }));
    EXPECT_FALSE(check.pass([](const auto& q) { return std::optional<int>(q.sum() - 1); }));
    EXPECT_FALSE(check.pass([](const auto&) { return std::optional<int>(); }));
    EXPECT_FALSE(check.pass({}));
    // A child tapping the first button every time gets through about one time in three.
    int passed = 0;
    for (int i = 0; i < 600; ++i)
        passed += check.pass([](const auto& q) { return std::optional<int>(q.answers[0]); });
    // A third of 600 tries is 200. The bounds are wide enough for chance but rule out a right
    // answer that sits nearly always, or hardly ever, on the first button.
    EXPECT_GT(passed, 100);
    EXPECT_LT(passed, 300);
}

TEST(WebHostTest, HttpsPagesGoToThePageOthersAreRefused) {
    WebHost host(9);
    std::ostringstream out;
    host.setOutput(&out);
    std::vector<std::string> toPage;
    // Takes the place of the page, so the test sees just which addresses get through.
    host.setPageOpener([&](const std::string& url) { toPage.push_back(url); });
    // Opening does not wait for a command-line switch in the page.
    const char* sig = "(Ljava/lang/String;)V";
    // Only the first address starts with https. The last has no scheme at all and would take that
    // of the page around it, so it is refused too.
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

// Both hosts are made with the same number, so their random answers have to agree call by call.
// One host drawing an extra number would break every later pair.
TEST(WebHostTest, AnswersEverythingElseAsTheDesktopHostDoes) {
    WebHost web(11);
    DesktopHost desk(11);
    std::ostringstream webOut, deskOut;
    web.setOutput(&webOut);
    desk.setOutput(&deskOut);
    // The casts give the two pointers one common type, which the braced list needs.
    for (HostChannel* h : {static_cast<HostChannel*>(&web), static_cast<HostChannel*>(&desk)}) {
        h->callStaticVoid("c", "ShowBanner", "()V");
        h->callStaticVoid("c", "SendAnalyticsInfo", "(Ljava/lang/String;)V", {"MM_RateBtn"});
    }
    EXPECT_EQ(webOut.str(), deskOut.str());
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(web.callStaticFloat("c", "getRandomZerotoOne", "()F"),
                  desk.callStaticFloat("c", "getRandomZerotoOne", "()F"));
}

}  // namespace
}  // namespace eng
