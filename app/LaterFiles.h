#pragma once
// The page starts the game before all of its files have come: the splash and
// the title come with the first download, the rest while the title plays (a
// phone gets to the play button in a third of the time). What needs the rest
// waits for it here; everywhere else every file is there from the start and
// nothing ever waits.

#include <functional>
#include <memory>

#include "engine/Node.h"

class LaterFiles {
public:
    static LaterFiles& getInstance();

    // The host: some files are still on their way / every file is here now.
    void expect();
    void arrived();

    // Runs `then` at once if every file is here. Otherwise runs it on the
    // first frame of `owner` after they have come, if `owner` is still on the
    // stage; a newer request of the same owner replaces the older one.
    void whenAllHere(const std::shared_ptr<eng::Node>& owner, std::function<void()> then);

    // Told true when something starts waiting and false when the files have
    // come (the page shows its bar meanwhile).
    void setWaitingListener(std::function<void(bool waiting)> listener) {
        listener_ = std::move(listener);
    }

    // Every file here, no listener: as at the start of a process.
    void reset();

private:
    void setWaiting(bool waiting);

    bool allHere_ = true;
    bool waiting_ = false;
    std::function<void(bool)> listener_;
};
