// The host channel's checks and the desktop host's answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RecordingObserver.h"
#include "engine/DesktopHost.h"
#include "engine/HostChannel.h"

namespace eng {
namespace {

constexpr const char* kHost = "com/example/Host";
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr const char* kFourStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// gtest builds a new fixture for each test, so the random sequence starts from seed 7 and the
// output and trace start empty every time.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override { host_.setOutput(&out_); }
    // Splits the output at newlines. The newline that ends the last line adds no empty entry, but
    // a raw newline inside a printed text would split it in two.
    std::vector<std::string> printed() const {
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    DesktopHost host_{7};
    std::ostringstream out_;
    test::RecordingObserver trace_;
};

TEST_F(DesktopHostTest, PrintsEachKnownCallOnOneLine) {
    struct Case {
        const char* method;
        const char* signature;
        std::vector<HostArg> args;
        const char* line;
    };
    // Row order matters: the trace check below takes index 3, the ShowChartboost row. The first
    // rating row has newlines and quotes in its message, which must come out as \n and \" for the
    // prompt to stay on one line. Links are not enabled here, so openURL prints the bare address.
    const std::vector<Case> cases = {
        {"ShowBanner", "()V", {}, "banner: show"},
        {"HideBanner", "()V", {}, "banner: hide"},
        {"ShowInterstitial", "()V", {}, "interstitial: admob"},
        {"ShowChartboost", kOneString, {"Cake_X"}, "interstitial: chartboost at \"Cake_X\""},
        {"showUnityAdForPlace", kOneString, {"p"}, "interstitial: unity ads at \"p\""},
        {"ShowRatingDialogue",
         kFourStrings,
         {"T", "one.\n\nTwo \"q\"", "RATE", "LATER"},
         "rating prompt: \"T\" \"one.\\n\\nTwo \\\"q\\\"\" [RATE] [LATER]"},
        {"ShowRateButtonDialogue",
         kFourStrings,
         {"T", "M", "A", "L"},
         "rating prompt (rate button): \"T\" \"M\" [A] [L]"},
        {"addImageToGallery", kOneString, {"/sdcard/x.png"}, "gallery: add \"/sdcard/x.png\""},
        {"SendAnalyticsInfo", kOneString, {"MM_RateBtn"}, "analytics: MM_RateBtn"},
        {"openURL", kOneString, {"https://example.org/a?id=b"}, "link: https://example.org/a?id=b"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        host_.callStaticVoid(kHost, c.method, c.signature, c.args);
        expected.push_back(c.line);
    }
    // Comparing the whole list after the loop also catches a call that prints nothing or prints
    // twice.
    EXPECT_EQ(printed(), expected);
    ASSERT_EQ(trace_.events.size(), cases.size());
    EXPECT_EQ(trace_.events[3], "host ShowChartboost \"Cake_X\"");
}

TEST_F(DesktopHostTest, UnknownMethodOrSignatureIsSkippedSilently) {
    host_.callStaticVoid(kHost, "NoSuchMethod", "()V");
    // A method is known by name and signature together. The argument does fit this signature, so
    // the call is merely unknown and leaves no log message, unlike the mismatches in the next
    // test.
    host_.callStaticVoid(kHost, "ShowBanner", kOneString, {"x"});  // known name, other signature
    EXPECT_FALSE(host_.callStaticFloat(kHost, "getRandomOther", "()F").has_value());
    EXPECT_TRUE(out_.str().empty());
    EXPECT_TRUE(trace_.events.empty());
    EXPECT_TRUE(trace_.logs.empty());
}

TEST_F(DesktopHostTest, ArgumentsThatDoNotMatchTheSignatureAreRefusedWithAMessage) {
    struct Case {
        const char* signature;
        std::vector<HostArg> args;
    };
    // Every row is sent to ShowChartboost, though most of these signatures are not its own. That
    // they are logged rather than skipped shows that the arguments are checked against the
    // signature before the method is looked up.
    const std::vector<Case> cases = {
        {kOneString, {}},                  // too few
        {"()V", {"extra"}},                // too many
        {kOneString, {3}},                 // int for a String
        {"(I)V", {true}},                  // bool for an int
        {"(Ljava/lang/Object;)V", {"x"}},  // a type the channel cannot pass
        {"(Ljava/lang/String;", {"x"}},    // no return type
        {"", {}},
    };
    for (const Case& c : cases) host_.callStaticVoid(kHost, "ShowChartboost", c.signature, c.args);
    EXPECT_EQ(trace_.logs.size(), cases.size());
    // The empty argument list fits here, but the signature returns nothing where a float is asked
    // for, so there is no answer. The log count is taken before this call and does not cover it.
    EXPECT_FALSE(host_.callStaticFloat(kHost, "getRandomZerotoOne", "()V").has_value());
    EXPECT_TRUE(out_.str().empty());
    EXPECT_TRUE(trace_.events.empty());
}

TEST_F(DesktopHostTest, RandomAnswersQueuedValuesFirstThenItsGenerator) {
    // Queued values come back unchanged and in order, even 1, which the generator itself must stay
    // below.
    host_.queueRandom({0.f, 0.5f, 1.f});
    auto next = [this] { return *host_.callStaticFloat(kHost, "getRandomZerotoOne", "()F"); };
    EXPECT_EQ(next(), 0.f);
    EXPECT_EQ(next(), 0.5f);
    EXPECT_EQ(next(), 1.f);

    // Has the same seed as host_, which has already answered three queued values. Equal draws from
    // here on prove that the queue used up no steps of the generator.
    DesktopHost sameSeed(7);
    sameSeed.setOutput(nullptr);
    for (int i = 0; i < 1000; ++i) {
        const float r = next();
        EXPECT_EQ(r, *sameSeed.callStaticFloat(kHost, "getRandomZerotoOne", "()F"));
        // ASSERT ends the test at the first value outside [0, 1) instead of reporting up to a
        // thousand failures.
        ASSERT_GE(r, 0.f);
        ASSERT_LT(r, 1.f);
    }
    EXPECT_EQ(trace_.events[1], "host getRandomZerotoOne -> 0.5");
}

TEST_F(DesktopHostTest, SeedingRepeatsTheSequence) {
    std::vector<float> first, second;
    host_.setSeed(42);
    for (int i = 0; i < 5; ++i) first.push_back(host_.nextRandom());
    host_.setSeed(42);
    for (int i = 0; i < 5; ++i) second.push_back(host_.nextRandom());
    EXPECT_EQ(first, second);
    host_.setSeed(43);
    EXPECT_NE(host_.nextRandom(), first[0]);
}

TEST_F(DesktopHostTest, OnlyHttpsPagesAreOpened) {
    host_.setOpenLinks(true);
    int asked = 0;
    // Gives the right number every time, so only the address check can keep these links closed.
    // The count staying at 0 shows that this check comes before the question.
    host_.setGrownUpAsker([&](const GrownUpCheck::Question& q) {
        ++asked;
        return std::optional<int>(q.number);
    });
    // Never reaches xdg-open, nor the check: an option, a local file, another
    // app's scheme or a plain-http page is not opened.
    const std::vector<std::string> refused = {
        "--help",
        "file:///etc/passwd",
        "intent://x#Intent;end",
        "http://example.org/",
        "HTTPS://example.org/",
        "https://",
        "https://a b",
        "https://a\nb",
        "",
    };
    // Built as one raw string and not compared through printed(), because the address with a
    // newline in it is printed as it stands and would count as two lines.
    std::string expected;
    for (const std::string& url : refused) {
        host_.callStaticVoid(kHost, "openURL", kOneString, {url});
        expected += "link: " + url + " (not an https page; not opened)\n";
    }
    EXPECT_EQ(out_.str(), expected);
    EXPECT_EQ(asked, 0);
}

TEST_F(DesktopHostTest, LinkStaysClosedUnlessTheGrownUpsCheckIsPassed) {
    host_.setOpenLinks(true);
    const std::string url = "https://example.org/";
    // The same line is expected whether there is no asker, the answers are wrong or the box is
    // closed.
    const std::string closed =
        "link: " + url + " (the grown-ups' check was not passed; not opened)";
    // No asker at all: nobody to ask, nothing opens.
    host_.callStaticVoid(kHost, "openURL", kOneString, {url});
    std::vector<GrownUpCheck::Question> shown;
    // Installs an asker that records each question, then makes one openURL call. The asker stays
    // in the host after this lambda returns, so pick is captured by copy; a reference to the
    // parameter would dangle.
    auto answer = [&](std::function<std::optional<int>(const GrownUpCheck::Question&)> pick) {
        host_.setGrownUpAsker([&, pick](const GrownUpCheck::Question& q) {
            shown.push_back(q);
            return pick(q);
        });
        host_.callStaticVoid(kHost, "openURL", kOneString, {url});
    };
    answer([](const auto& q) { return std::optional<int>(q.number + 1); });  // wrong each time
    answer([](const auto&) { return std::optional<int>(); });               // closed the box
    // One line per call, not per question: the call with wrong answers asks several times but
    // prints once.
    EXPECT_EQ(printed(), (std::vector<std::string>{closed, closed, closed}));
    // Each wrong entry brought a new number, up to three; closing asks no more.
    ASSERT_EQ(shown.size(), size_t(GrownUpCheck::kAttempts) + 1);
    // The first kAttempts entries belong to the call with wrong answers, and attempt counts from
    // 0. Each number is compared only with the one before it. The last entry, from the closed box,
    // is left out.
    for (int i = 0; i < GrownUpCheck::kAttempts; ++i) {
        EXPECT_EQ(shown[size_t(i)].attempt, i);
        if (i > 0) {
            EXPECT_NE(shown[size_t(i)].number, shown[size_t(i) - 1].number);
        }
    }
    // The game still sees its call: the host took it.
    EXPECT_EQ(trace_.events.size(), 3u);
}

// The rating prompt is the check with the prompt's texts, in front of the
// store page; the game's own prompt (each time the counter opens) asks once.
TEST_F(DesktopHostTest, TheRatingPromptAsksAGrownUpBeforeTheStorePageOpens) {
    const char* kFour =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    const std::vector<HostArg> texts = {std::string("Oven Frolic"), std::string("Rate it?"),
                                        std::string("RATE"), std::string("LATER")};
    host_.setOpenLinks(true);
    host_.setRatingPage("https://example.org/store");
    std::vector<GrownUpCheck::Question> shown;
    host_.setGrownUpAsker([&](const GrownUpCheck::Question& q) {
        shown.push_back(q);
        return std::optional<int>();  // not passed: nothing opens
    });
    // Four calls give three questions: ShowRatingDialogue asks only the first time, even though
    // that check was not passed, while ShowRateButtonDialogue asks each time. Four prompt lines
    // and three link lines make the seven expected below.
    host_.callStaticVoid(kHost, "ShowRatingDialogue", kFour, texts);
    host_.callStaticVoid(kHost, "ShowRatingDialogue", kFour, texts);
    host_.callStaticVoid(kHost, "ShowRateButtonDialogue", kFour, texts);
    host_.callStaticVoid(kHost, "ShowRateButtonDialogue", kFour, texts);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].purpose.title, "Oven Frolic");
    // rfind from position 0 tests for a prefix: the message must open with the game's text, and
    // the accept label need only appear somewhere in it.
    EXPECT_EQ(shown[0].purpose.message.rfind("Rate it?", 0), 0u);
    EXPECT_NE(shown[0].purpose.message.find("RATE"), std::string::npos);
    EXPECT_EQ(shown[0].purpose.cancelLabel, "LATER");
    const std::vector<std::string> lines = printed();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "rating prompt: \"Oven Frolic\" \"Rate it?\" [RATE] [LATER]");
    EXPECT_EQ(lines[1],
              "link: https://example.org/store (the grown-ups' check was not passed; not opened)");
    // The second prompt is printed with no link line after it, so the next line is already the
    // rate button's prompt.
    EXPECT_EQ(lines[2], "rating prompt: \"Oven Frolic\" \"Rate it?\" [RATE] [LATER]");
    EXPECT_EQ(lines[3].rfind("rating prompt (rate button): ", 0), 0u);

    // Without a store page the prompt is only printed.
    DesktopHost bare(1);
    std::ostringstream out;
    bare.setOutput(&out);
    bare.setOpenLinks(true);
    int asked = 0;
    bare.setGrownUpAsker([&](const GrownUpCheck::Question&) {
        ++asked;
        return std::optional<int>();
    });
    bare.callStaticVoid(kHost, "ShowRateButtonDialogue", kFour, texts);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(out.str(), "rating prompt (rate button): \"Oven Frolic\" \"Rate it?\" [RATE] [LATER]\n");
}

TEST_F(DesktopHostTest, WebAddressReachesTheOpenerAsOneArgumentWithNoShell) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("ovf-opener-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path seen = dir / "seen";
    // A stand-in opener that writes down how many arguments it got, and the first.
    {
        std::ofstream script(dir / "xdg-open");
        // Writes to a .part file and renames it when done, so that once the file exists it is
        // complete. Otherwise the wait below could end on a half-written one.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << seen.string() << ".part' && mv '"
               << seen.string() << ".part' '" << seen.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

    // Full of characters a shell would act on: a command substitution, semicolon, quotes, pipe and
    // backticks. Spaces are written as %20, since an address with a real space is refused.
    const std::string url = "https://example.org/a?id=b&c=$(touch%20x);rm%20-rf%20'z'|`id`";
    host_.setOpenLinks(true);
    host_.setGrownUpAsker(
        [](const GrownUpCheck::Question& q) { return std::optional<int>(q.number); });
    host_.callStaticVoid(kHost, "openURL", kOneString, {url});
    setenv("PATH", savedPath.c_str(), 1);

    // The opener runs detached; give it time to start.
    for (int i = 0; i < 200 && !fs::exists(seen); ++i) {
        // Waits 10 seconds at most (200 times 50 ms). If the file never comes, both lines read
        // below are empty and the checks fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(seen);
    std::string count, first;
    std::getline(in, count);
    std::getline(in, first);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(first, url);
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_EQ(printed(), std::vector<std::string>{"link: " + url + " (opening in the browser)"});
    fs::remove_all(dir);
}

TEST(HostChannelTest, DefaultHostIsTheDesktopOneAndCanBeReplaced) {
    auto mine = std::make_shared<DesktopHost>(1);
    HostChannel::set(mine);
    EXPECT_EQ(&HostChannel::get(), mine.get());
    HostChannel::set(nullptr);
    // mine still owns the replaced host, so its address cannot have been reused and the comparison
    // means something.
    EXPECT_NE(&HostChannel::get(), mine.get());
    EXPECT_NE(dynamic_cast<DesktopHost*>(&HostChannel::get()), nullptr);
}

TEST(HostChannelTest, OpenUrlGoesToTheEngineActivity) {
    // A host that records where calls go.
    class Recorder : public HostChannel {
    public:
        std::vector<std::string> calls;

    protected:
        bool invokeVoid(const Call& c) override {
            // Joins the whole call into one string, so a single comparison covers class, method,
            // signature and argument. at(0) throws if a call has no arguments, so this recorder
            // suits only calls with at least one.
            calls.push_back(c.classPath + "." + c.method + c.signature + " " +
                            argText(c.args.at(0)));
            return true;
        }
        std::optional<float> invokeFloat(const Call&) override { return std::nullopt; }
    };
    // The test keeps its own share of the recorder, so the calls can still be read after the
    // channel has let go of it.
    auto recorder = std::make_shared<Recorder>();
    HostChannel::set(recorder);
    openURL("https://example.org");
    HostChannel::set(nullptr);
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"org/ovenfrolic/engine/EngineActivity.openURL"
                                        "(Ljava/lang/String;)V https://example.org"}));
}

}  // namespace
}  // namespace eng
