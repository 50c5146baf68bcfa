#pragma once
// For the catching game and eating scene tests: the pizza kit's headless
// renderer and pictures, plus the pictures of these two scenes in their
// manifest sizes, and a recorder that also keeps host calls (ads).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PizzaSceneTestKit.h"
#include "engine/Director.h"
#include "engine/Observer.h"
#include "engine/Texture.h"

namespace pizzatest {

class HostCallRecorder : public PizzaRecorder {
public:
    void onHostCall(const std::string& method, const std::vector<std::string>& args,
                    const float*) override {
        std::string text = method;
        for (const auto& a : args) text += " " + a;
        events.push_back({eng::Director::getInstance().getTotalTime(), "host", text});
    }
    // Index of the first event of that kind and detail, or -1.
    int indexOf(const std::string& kind, const std::string& detail) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].kind == kind && events[i].detail == detail) return int(i);
        return -1;
    }
};

// A pizza test whose scene needs more pictures than the kit writes. Each suite
// writes its own into a folder of its own, searched after the kit's.
class PizzaTestWithPictures : public PizzaTest {
protected:
    static void writePictures(const std::string& suite, const std::vector<Picture>& pictures) {
        namespace fs = std::filesystem;
        extraRoot_() = (fs::temp_directory_path() /
                        ("ovf-" + suite + "-pictures-" + std::to_string(::getpid())))
                           .string();
        for (const Picture& p : pictures) {
            const fs::path file = fs::path(extraRoot_()) / p.path;
            fs::create_directories(file.parent_path());
            eng::test::writePng(file.string(), p.width, p.height, picturePixels(p));
        }
    }
    static void removePictures() {
        if (!extraRoot_().empty()) std::filesystem::remove_all(extraRoot_());
    }

    void SetUp() override {
        PizzaTest::SetUp();
        auto roots = eng::FileUtils::getInstance().searchRoots();
        roots.push_back(extraRoot_());
        eng::FileUtils::getInstance().setSearchRoots(roots);
        eng::setObserver(&calls_);
    }

    HostCallRecorder calls_;

private:
    static std::string& extraRoot_() {
        static std::string root;
        return root;
    }
};

}  // namespace pizzatest
