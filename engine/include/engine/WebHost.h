#pragma once
// The host activity's stand-in in the browser page. It answers every call as
// the desktop host does (the same console lines, the same random numbers),
// except links and the rating prompt: an https page goes to the page, which
// shows the grown-ups' check over the game (with the rating prompt's texts for
// the store page) and opens the link in a new tab only when it is passed.
// Anything but an https page is refused and logged.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/DesktopHost.h"

namespace eng {

class WebHost : public DesktopHost {
public:
    // Hands an https address to the page. Called on the game's thread; must
    // not wait for the answer.
    using PageOpener =
        std::function<void(const std::string& url, const GrownUpCheck::Purpose& purpose)>;

    // The opener is the page's own (Module.ovfOpenLink in the browser build;
    // elsewhere none, and links are only logged).
    WebHost();
    explicit WebHost(uint32_t seed);

    void setPageOpener(PageOpener opener) { opener_ = std::move(opener); }

protected:
    void openLinkFor(const std::string& url, const GrownUpCheck::Purpose& purpose) override;

private:
    PageOpener opener_;
};

}  // namespace eng
