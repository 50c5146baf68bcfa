// The engine log: formatting, long lines and the observer.
#include <gtest/gtest.h>

#include <string>

#include "RecordingObserver.h"
#include "engine/Log.h"

namespace eng {
namespace {

TEST(LogTest, FormatsLinesOfAnyLengthWithoutTheirTrailingNewline) {
    test::RecordingObserver trace;
    log("X = %f , %f", 1.5, -2.0);
    log("backbtn ......\n");
    const std::string longText(5000, 'a');
    log("%s|%d", longText.c_str(), 42);
    ASSERT_EQ(trace.logs.size(), 3u);
    EXPECT_EQ(trace.logs[0], "X = 1.500000 , -2.000000");
    EXPECT_EQ(trace.logs[1], "backbtn ......");
    EXPECT_EQ(trace.logs[2], longText + "|42");
}

}  // namespace
}  // namespace eng
