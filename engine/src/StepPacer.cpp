#include "engine/StepPacer.h"

#include <algorithm>

#include "engine/Log.h"

namespace eng {

void StepPacer::setInterval(double seconds) {
    if (!(seconds > 0.0)) {
        log("StepPacer: an interval of %g s is not a rate; kept %g s", seconds, interval_);
        return;
    }
    interval_ = seconds;
}

bool StepPacer::stepNow(double now) {
    if (started_ && now < next_ - slack()) return false;
    // Each step moves the due time a whole interval on, so frames stepped
    // early do not add up to more than one step an interval; a frame later
    // than that (a stall) sets the rhythm from itself.
    next_ = started_ ? std::max(next_ + interval_, now + interval_ - slack()) : now + interval_;
    started_ = true;
    return true;
}

double StepPacer::secondsUntilDue(double now) const {
    if (!started_) return 0.0;
    return std::max(0.0, next_ - slack() - now);
}

}  // namespace eng
