#pragma once
// Plain pictures of known sizes for the kitchen mechanism tests, in a folder of
// their own that is the only resource root while the object lives.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../engine/tests/TestPictures.h"
#include "engine/Texture.h"

namespace kitchentest {

class PictureFolder {
public:
    explicit PictureFolder(const std::string& name)
        : root_((std::filesystem::temp_directory_path() /
                 ("ovf-" + name + "-" + std::to_string(::getpid())))
                    .string()),
          savedRoots_(eng::FileUtils::getInstance().searchRoots()) {
        eng::FileUtils::getInstance().setSearchRoots({root_});
        eng::TextureCache::getInstance().removeAll();
    }
    ~PictureFolder() {
        eng::TextureCache::getInstance().removeAll();
        eng::FileUtils::getInstance().setSearchRoots(savedRoots_);
        std::filesystem::remove_all(root_);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    // A solid picture of w x h points at the resource path.
    void add(const std::string& path, int w, int h) const {
        const auto file = std::filesystem::path(root_) / path;
        std::filesystem::create_directories(file.parent_path());
        const auto png = eng::test::makePng(w, h, 200, 120, 60);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }

private:
    std::string root_;
    std::vector<std::string> savedRoots_;
};

}  // namespace kitchentest
