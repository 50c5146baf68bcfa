// The engine log: formatting, long lines and the observer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingObserver.h"
#include "engine/Log.h"

namespace eng {
namespace {

// Writes lines through log and logOnce and compares what the observer received, in order and
// without the trailing newline.
TEST(LogTest, FormatsLinesOfAnyLengthWithoutTheirTrailingNewline) {
    test::RecordingObserver trace;
    log("X = %f , %f", 1.5, -2.0);
    log("backbtn ......\n");
    // Long enough that a small fixed buffer would cut the line and lose the "|42" at its end.
    const std::string longText(5000, 'a');
    log("%s|%d", longText.c_str(), 42);
    ASSERT_EQ(trace.logs.size(), 3u);
    EXPECT_EQ(trace.logs[0], "X = 1.500000 , -2.000000");
    EXPECT_EQ(trace.logs[1], "backbtn ......");
    EXPECT_EQ(trace.logs[2], longText + "|42");
}

TEST(LogTest, LogOnceWritesEachDistinctLineOnlyTheFirstTime) {
    test::RecordingObserver trace;
    // Two lines share a format but differ in their text, and each is written once, so the finished
    // text decides. The plain line between them comes three times.
    for (int i = 0; i < 3; ++i) {
        logOnce("cannot load %s", "log-once/a.png");
        logOnce("cannot load %s", "log-once/b.png");
        log("plain %d", 1);
    }
    EXPECT_EQ(trace.logs,
              (std::vector<std::string>{"cannot load log-once/a.png", "cannot load log-once/b.png",
                                        "plain 1", "plain 1", "plain 1"}));
}

}  // namespace
}  // namespace eng
