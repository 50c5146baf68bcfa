// What the page hears about the game: scenes, music and volumes, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PageObserver.h"

namespace eng {
namespace {

TEST(PageObserverTest, ReportsScenesMusicAndVolumesAsTheyHappen) {
    std::vector<std::string> heard;
    PageObserver o([&](const std::string& what, const std::string& value) {
        heard.push_back(what + "=" + value);
    });
    o.onScene("MenuScene");
    o.onMusic("sounds/bgmusic.mp3", true);
    o.onVolume("music", 0.3f);
    o.onMusicPause();
    o.onMusicResume();
    o.onVolume("effects", 0.f);
    o.onMusicStop();
    o.onSound("sounds/btnsound.mp3", false);
    o.onSoundPauseAll();  // not the page's business
    EXPECT_EQ(heard,
              (std::vector<std::string>{"scene=MenuScene", "music=playing", "volume music=0.3",
                                        "music=paused", "music=playing", "volume effects=0",
                                        "music=stopped", "sound=sounds/btnsound.mp3"}));
}

}  // namespace
}  // namespace eng
