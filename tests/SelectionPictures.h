#pragma once
// Placeholder pictures for every sprite of the counter and the seated
// customer, in sizes that keep their hit areas apart as the real art does.

#include <unistd.h>

#include <string>
#include <vector>

#include "SelectionTestKit.h"
#include "app/SelectionTables.h"

namespace kit {

inline std::vector<Picture> selectionPictures() {
    std::vector<Picture> pictures = {
        {"common/IngameInterface_AdmobBanner.jpg", 640, 100},
        {"selection/bg.jpg", 640, 960},
        {"selection/wood counter.png", 640, 380},
        {"selection/back button.png", 90, 90},
        {"selection/activity-selection_menu book_table.jpg.png", 480, 300},
        {"selection/activity selction_more apps_button.png", 90, 90},
        {"selection/activity selction_rate us_button.png", 90, 90},
        {"selection/activity selction_menu icon.png", 90, 90},
        {"common/black_bg.png", 640, 960},
        {"selection/menu/activity selection_order dlg_BG.png", 560, 640},
        {"selection/menu/close_btn.png", 70, 70},
        {"common/quitedialogue/dialogue.png", 520, 260},
        {"common/quitedialogue/yes_button.png", 160, 70},
        {"common/quitedialogue/no_button.png", 160, 70},
        {"selection/popup/thought bubble.png", 200, 170},
        {kHairPicture, 180, 220},
        {"common/Eating Scene_chair.png", 260, 300},
    };
    for (int id = 1; id <= kCustomerCount; ++id) {
        const CustomerLook& c = customerLook(id);
        pictures.push_back({c.body, 220, 330});
        pictures.push_back({c.happyHead, 170, 200});
        pictures.push_back({c.sadHead, 170, 200});
        pictures.push_back({c.eyelids, 90, 30});
        pictures.push_back({c.eatingMouth, 60, 30});
    }
    for (int id = 1; id <= kDishCount; ++id) {
        const DishEntry& d = *dishEntry(id);
        pictures.push_back({d.bookIcon, 100, 90});
        pictures.push_back({d.dialogueIcon, 180, 180});
        pictures.push_back({d.bubbleIcon, 110, 90});
    }
    return pictures;
}

// One folder per test process: ctest runs the cases as parallel processes.
inline std::string pictureRoot() {
    return (std::filesystem::temp_directory_path() /
            ("ovf-selection-pictures-" + std::to_string(::getpid())))
        .string();
}

// The pictures on disk for a whole test suite; the resource roots set before it
// come back after it. useInTest gives each test a fresh texture cache.
class PictureSuite {
public:
    static void setUp() {
        savedRoots() = eng::FileUtils::getInstance().searchRoots();
        usePictures(pictureRoot(), selectionPictures());
    }
    static void tearDown() {
        std::filesystem::remove_all(pictureRoot());
        eng::FileUtils::getInstance().setSearchRoots(savedRoots());
        eng::TextureCache::getInstance().removeAll();
    }
    static void useInTest() {
        eng::FileUtils::getInstance().setSearchRoots({pictureRoot()});
        eng::TextureCache::getInstance().removeAll();
    }

private:
    static std::vector<std::string>& savedRoots() {
        static std::vector<std::string> roots;
        return roots;
    }
};

}  // namespace kit
