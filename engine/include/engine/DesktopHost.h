#pragma once
// The host activity's stand-in on the desktop. It answers the host's method
// names (with their signatures, on any class path) natively: random numbers
// from a seeded generator, and one printed line for each banner, interstitial,
// rating prompt, link, gallery and analytics call. Links open in the user's
// browser only when asked to (openLinks), only https pages, and only after a
// grown-up passed the check (setGrownUpAsker). The rating prompt is that check
// too, with the prompt's own texts, in front of the game's store page
// (setRatingPage); the prompt the game asks for by itself shows once a run,
// the one a rate button asks for every time.

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/GrownUpCheck.h"
#include "engine/HostChannel.h"

namespace eng {

class DesktopHost : public HostChannel {
public:
    // Seeded from the system's entropy source.
    DesktopHost();
    explicit DesktopHost(uint32_t seed);

    // Restarts the generator; forced values already queued stay first.
    void setSeed(uint32_t seed) { rng_.seed(seed); }
    // The next random calls answer these values in order, then the generator
    // takes over again. Values are passed on as given (tests probe 1.0 too).
    void queueRandom(const std::vector<float>& values);
    // Forgets the values queued and not yet asked for.
    void dropQueuedRandom() { forced_.clear(); }
    // Where the printed lines go (std::cout by default); nullptr: nowhere.
    void setOutput(std::ostream* out) { out_ = out; }
    void setOpenLinks(bool open) { openLinks_ = open; }
    // Asks the grown-ups' question before a link opens. Without one no link
    // opens even with openLinks.
    void setGrownUpAsker(GrownUpCheck::Asker ask) { asker_ = std::move(ask); }
    // Where the rating prompt leads: the game's store page (an https page).
    // Without one the prompt is only printed.
    void setRatingPage(std::string url) { ratingPage_ = std::move(url); }

    // What the generator gives: [0, 1).
    float nextRandom();

protected:
    bool invokeVoid(const Call& call) override;
    std::optional<float> invokeFloat(const Call& call) override;
    void print(const std::string& line);
    // The engine activity's openURL. Another host (the page) opens links its
    // own way and keeps every other answer.
    virtual void openLink(const std::string& url);
    // The rating page behind the check, the prompt's texts around it.
    virtual void openLinkFor(const std::string& url, const GrownUpCheck::Purpose& purpose);
    const std::string& ratingPage() const { return ratingPage_; }

private:
    using Handler = std::function<void(const std::vector<HostArg>&)>;
    void addHandlers();
    void launchBrowser(const std::string& url);
    // Title, message, accept and later labels; `asked` the game's own prompt.
    void ratingPrompt(const std::vector<HostArg>& args, bool askedByGame);

    std::map<std::string, Handler> handlers_;  // by method name + signature
    std::mt19937 rng_;
    std::deque<float> forced_;
    std::ostream* out_;
    bool openLinks_ = false;
    GrownUpCheck check_;
    GrownUpCheck::Asker asker_;
    std::string ratingPage_;
    bool gamePromptShown_ = false;
};

}  // namespace eng
