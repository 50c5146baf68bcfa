#pragma once
// Paces the game's steps on a display of any rate: a host asks on each of its
// frames whether the game steps now, and the answer keeps the game at no more
// than one step per interval (60 a second for the game), so a 120 or 144 Hz
// display steps and draws the game as a 60 Hz one does. Times are seconds on
// any steady clock.

namespace eng {

class StepPacer {
public:
    explicit StepPacer(double interval = 1.0 / 60.0) : interval_(interval) {}

    // Changes the interval from the next step on (seconds, above 0).
    void setInterval(double seconds);
    double interval() const { return interval_; }

    // Whether the game steps at `now`; true also counts the step. The first
    // call always steps. A frame arriving a little early for its step (a
    // display's jitter) still steps, so a 60 Hz display steps every frame;
    // after a stall the rhythm starts again from now instead of catching up.
    bool stepNow(double now);
    // How long from `now` until a frame would step (0 when one would now).
    double secondsUntilDue(double now) const;

private:
    // A frame this much early still steps: a fifth of a step, more than a
    // 60 Hz display's jitter and less than a 240 Hz display's frame.
    double slack() const { return interval_ / 5.0; }

    double interval_;
    bool started_ = false;
    double next_ = 0.0;  // when the next step is due
};

}  // namespace eng
