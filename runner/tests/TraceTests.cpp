/*
 * Drives a Trace that writes to a string stream, with a clock the test controls, and compares the
 * exact text. Each event gives one line that starts with the time in seconds to three decimals.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Trace.h"

namespace runner {
namespace {

TEST(TraceLines, FormatEveryEventKind) {
    std::ostringstream out;
    // The clock lambda reads this by reference, so changing it moves the time of later events:
    // 1/60 prints as 0.017 and 12.3456 as 12.346.
    double now = 0.0;
    Trace trace(out, [&] { return now; });
    trace.onScene("MenuScene");
    now = 1.0 / 60.0;
    trace.onSound("sounds/btnsound.mp3", false);
    trace.onSound("sounds/fry.mp3", true);
    trace.onSoundStop("sounds/fry.mp3");
    trace.onSoundStopAll();
    trace.onMusic("sounds/bgmusic.mp3", true);
    trace.onMusic("sounds/win.mp3", false);
    trace.onMusicPause();
    trace.onVolume("music", 0.3f);
    trace.onVolume("effects", 0.f);
    now = 12.3456;
    trace.onHostCall("ShowRatingDialogue", {"Oven \"Frolic\"", "line\n\nThanks"}, nullptr);
    // A host call's answer is passed by pointer and printed after an arrow; with nullptr there is
    // no arrow.
    const float r = 0.25f;
    trace.onHostCall("getRandomZerotoOne", {}, &r);
    trace.onLog("backbtn ......\n");
    trace.line("end");
    EXPECT_EQ(out.str(),
              "0.000 scene MenuScene\n"
              "0.017 sound sounds/btnsound.mp3\n"
              "0.017 sound-loop sounds/fry.mp3\n"
              "0.017 sound-stop sounds/fry.mp3\n"
              "0.017 sound-stop-all\n"
              "0.017 music sounds/bgmusic.mp3 loop\n"
              "0.017 music sounds/win.mp3 once\n"
              "0.017 music-pause\n"
              "0.017 volume music 0.3\n"
              "0.017 volume effects 0\n"
              "12.346 host ShowRatingDialogue \"Oven \\\"Frolic\\\"\" \"line\\n\\nThanks\"\n"
              "12.346 host getRandomZerotoOne -> 0.25\n"
              "12.346 log backbtn ......\n"
              "12.346 end\n");
}

TEST(TraceLines, KeepsALogLineOnOneLine) {
    std::ostringstream out;
    Trace trace(out, [] { return 0.0; });
    // A newline inside a log text becomes a blank, while in a host argument it is written as an
    // escape.
    trace.onLog("first\nsecond");
    EXPECT_EQ(out.str(), "0.000 log first second\n");
}

TEST(TraceNumbers, AreShortAndNeverNegativeZero) {
    // As a double, 0.3f is about 0.3000000119, so the extra digits have to be rounded away.
    EXPECT_EQ(Trace::number(0.3f), "0.3");
    EXPECT_EQ(Trace::number(-0.0), "0");
    EXPECT_EQ(Trace::number(576.50104), "576.501");
    EXPECT_EQ(Trace::number(-12), "-12");
}

}  // namespace
}  // namespace runner
