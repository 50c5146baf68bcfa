/*
 * Plays the host's part on a desktop: a call is looked up by method name and signature, and its
 * handler prints one line to out_. Links and rating prompts go further, through openLinkFor, which
 * may ask the grown-ups' check and then start the browser. Random numbers come from a queue of
 * forced values first and from the seeded generator after that.
 */
#include "engine/DesktopHost.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

#include "engine/Log.h"

namespace eng {

namespace {

// JNI method signatures. They form part of the lookup key, so a call must carry exactly the same
// text to be found.
constexpr const char* kNoArgs = "()V";
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr const char* kFourStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Needs args to have an element i holding a string; the handlers rely on the matched signature for
// that.
const std::string& text(const std::vector<HostArg>& args, size_t i) {
    return std::get<std::string>(args[i]);
}

// Keeps a printed call on one line.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The order is title, message, then the two button labels, as in: rating prompt: "Title" "Message"
// [Yes] [No].
std::string ratingLine(const char* what, const std::vector<HostArg>& args) {
    return std::string(what) + ": " + quoted(text(args, 0)) + " " + quoted(text(args, 1)) + " [" +
           text(args, 2) + "] [" + text(args, 3) + "]";
}

}  // namespace

DesktopHost::DesktopHost() : DesktopHost(std::random_device{}()) {}

// The check's questions come from a generator of their own (a fixed offset from
// the seed), so a link never shifts the game's random numbers.
DesktopHost::DesktopHost(uint32_t seed) : rng_(seed), out_(&std::cout), check_(seed ^ 0x5eedu) {
    addHandlers();
}

void DesktopHost::addHandlers() {
    auto add = [this](const char* method, const char* signature, Handler h) {
        // Name and signature are joined into one key, the same way invokeVoid joins them; adding
        // the same pair again replaces the handler.
        handlers_[std::string(method) + signature] = std::move(h);
    };
    add("ShowBanner", kNoArgs, [this](const auto&) { print("banner: show"); });
    add("HideBanner", kNoArgs, [this](const auto&) { print("banner: hide"); });
    add("ShowInterstitial", kNoArgs, [this](const auto&) { print("interstitial: admob"); });
    add("ShowChartboost", kOneString,
        [this](const auto& a) { print("interstitial: chartboost at " + quoted(text(a, 0))); });
    add("showUnityAdForPlace", kOneString,
        [this](const auto& a) { print("interstitial: unity ads at " + quoted(text(a, 0))); });
    add("ShowRatingDialogue", kFourStrings, [this](const auto& a) {
        print(ratingLine("rating prompt", a));
        ratingPrompt(a, true);
    });
    add("ShowRateButtonDialogue", kFourStrings, [this](const auto& a) {
        print(ratingLine("rating prompt (rate button)", a));
        ratingPrompt(a, false);
    });
    add("addImageToGallery", kOneString,
        [this](const auto& a) { print("gallery: add " + quoted(text(a, 0))); });
    add("SendAnalyticsInfo", kOneString,
        [this](const auto& a) { print("analytics: " + text(a, 0)); });
    add(kOpenUrlMethod, kOpenUrlSignature, [this](const auto& a) { openLink(text(a, 0)); });
}

// Values are added behind those still waiting and handed out in the order given.
void DesktopHost::queueRandom(const std::vector<float>& values) {
    forced_.insert(forced_.end(), values.begin(), values.end());
}

// The result lies in [0, 1), with 16777215 / 16777216 as its largest value.
float DesktopHost::nextRandom() {
    // 24 random bits fill a float's mantissa exactly, so 1.0 is never reached
    // (uniform_real_distribution<float> can round up to it).
    return float(rng_() >> 8) * (1.f / 16777216.f);
}

// False tells the caller that no handler fits; nothing is printed then. Otherwise the handler has
// finished, including any check for a link, before this returns.
bool DesktopHost::invokeVoid(const Call& call) {
    auto it = handlers_.find(call.method + call.signature);
    if (it == handlers_.end()) return false;
    it->second(call.args);
    return true;
}

std::optional<float> DesktopHost::invokeFloat(const Call& call) {
    if (call.method != "getRandomZerotoOne" || call.signature != "()F") return std::nullopt;
    // A forced value does not advance rng_, so the seeded sequence carries on where it was once
    // the queue is empty.
    if (!forced_.empty()) {
        const float v = forced_.front();
        forced_.pop_front();
        return v;
    }
    return nextRandom();
}

void DesktopHost::print(const std::string& line) {
    if (out_ != nullptr) *out_ << line << std::endl;
}

void DesktopHost::ratingPrompt(const std::vector<HostArg>& args, bool askedByGame) {
    // Without a store page the prompt stays a printed line and does not use up the once-a-run
    // question.
    if (ratingPage_.empty()) return;
    // The game asks each time the counter opens: a grown-up is asked once a run.
    if (askedByGame && gamePromptShown_) return;
    // Set before the check, so a refusal counts too. The rate button also sets it but is not held
    // back by it: after a press the game's own prompt stays quiet, while the button still asks
    // again.
    gamePromptShown_ = true;
    GrownUpCheck::Purpose purpose;
    purpose.title = text(args, 0);
    purpose.message = text(args, 1) + "\n\nFor grown-ups: " + text(args, 2) +
                      " opens the game's page in the store.";
    purpose.cancelLabel = text(args, 3);
    openLinkFor(ratingPage_, purpose);
}

void DesktopHost::openLink(const std::string& url) {
    openLinkFor(url, {});
}

// Both plain links and the rating prompt end here, so an override changes both. The address is
// tested before the check, so nobody is questioned about a link that would be refused anyway.
void DesktopHost::openLinkFor(const std::string& url, const GrownUpCheck::Purpose& purpose) {
    if (!openLinks_) {
        print("link: " + url);
        return;
    }
    if (!GrownUpCheck::isHttpsPage(url)) {
        print("link: " + url + " (not an https page; not opened)");
        return;
    }
    if (!check_.pass(asker_, purpose)) {
        print("link: " + url + " (the grown-ups' check was not passed; not opened)");
        return;
    }
    print("link: " + url + " (opening in the browser)");
    launchBrowser(url);
}

void DesktopHost::launchBrowser(const std::string& url) {
    // Double fork: the opener is reparented and never left as a zombie, and
    // the game does not wait for the browser. The URL is one argv element; no
    // shell sees it.
    const pid_t child = fork();
    if (child < 0) {
        log("host: cannot start xdg-open for %s", url.c_str());
        return;
    }
    if (child == 0) {
        if (fork() == 0) {
            const char* argv[] = {"xdg-open", url.c_str(), nullptr};
            // Returns only on failure; the process then falls through to _exit, which ends it
            // without running the game's exit handlers or flushing its copied output buffers.
            execvp(argv[0], const_cast<char* const*>(argv));
        }
        _exit(0);
    }
    int status = 0;
    // Collects the middle process, which exits right after the second fork, so this wait is short.
    // Its status is 0 whether or not the browser started.
    waitpid(child, &status, 0);
}

}  // namespace eng
