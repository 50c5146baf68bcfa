#pragma once
// A test fixture that listens to the engine observer: the host calls that went
// through and the log lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Observer.h"

namespace jnitest {

class HostListener : public ::testing::Test, public eng::EngineObserver {
protected:
    void listen() { eng::setObserver(this); }
    void TearDown() override { eng::setObserver(nullptr); }
    void onHostCall(const std::string& method, const std::vector<std::string>&,
                    const float*) override {
        traced_.push_back(method);
    }
    void onLog(const std::string& line) override { logs_.push_back(line); }

    std::vector<std::string> traced_;
    std::vector<std::string> logs_;
};

}  // namespace jnitest
