#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ResourceRoots.h"

namespace runner::test {
namespace {

namespace fs = std::filesystem;

// The layouts the program can find itself in, side by side in one folder:
//   inst/      an install: bin/ and share/ovenfrolic/resources (with the manifest)
//   build/     a build tree: runner/, tests/play/ and resource-roots.txt naming
//              ../src/resources (relative, with the manifest), its own
//              generated-resources (absolute) and a folder that is gone
//   stale/     a build tree whose folders are all gone
//   art/, placeholders/   two folders to name in OVF_RESOURCES (only the second has a manifest)
//   page/      the browser page's folder
//   bare/bin/  a program with nothing around it
class Layouts {
public:
    Layouts() {
        for (const char* d : {"inst/bin", "inst/share/ovenfrolic/resources", "build/runner",
                              "build/tests/play", "build/generated-resources", "src/resources",
                              "stale/runner", "art", "placeholders", "page", "bare/bin"})
            fs::create_directories(root_ / d);
        for (const char* f : {"inst/share/ovenfrolic/resources/manifest", "src/resources/manifest",
                              "placeholders/manifest"})
            std::ofstream(root_ / f) << "# rows\n";
        std::ofstream(root_ / "build" / kBuildTreeRootsFile)
            << "# real art first\n"
            << "../src/resources\n"
            << "  \n"
            << (root_ / "build/generated-resources").string() << "\n"
            << (root_ / "gone").string() << "\n";
        std::ofstream(root_ / "stale" / kBuildTreeRootsFile) << (root_ / "gone").string() << "\n";
    }
    ~Layouts() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::string operator()(const std::string& relative) const {
        return (root_ / relative).lexically_normal().string();
    }

private:
    fs::path root_ = fs::path(::testing::TempDir()) / ("ovf-roots-" + std::to_string(::getpid()));
};

const Layouts& layouts() {
    static const Layouts l;
    return l;
}

struct Case {
    const char* name;
    const char* programDir;                    // relative to the layouts; "" for none
    std::vector<const char*> overrideFolders;  // OVF_RESOURCES' folders, relative to the layouts
    const char* pageDir;                       // relative to the layouts
    std::vector<const char*> folders;
    const char* manifestIn;               // "" for none
    std::vector<const char*> errorParts;  // none: there must be no error
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FindResourceRoots : public ::testing::TestWithParam<Case> {};

TEST_P(FindResourceRoots, TakesTheFirstLayoutThatHolds) {
    const Case& c = GetParam();
    const Layouts& at = layouts();
    ResourceLookup lookup;
    if (*c.programDir) lookup.programDir = at(c.programDir) + "/";  // SDL's base path ends so
    for (const char* f : c.overrideFolders)
        lookup.overrideFolders += (lookup.overrideFolders.empty() ? "" : ":") + at(f);
    lookup.pageDir = at(c.pageDir);

    const ResourceRoots found = findResourceRoots(lookup);
    std::vector<std::string> want;
    for (const char* f : c.folders) want.push_back(at(f));
    EXPECT_EQ(found.folders, want);
    EXPECT_EQ(found.manifestPath(),
              *c.manifestIn ? at(std::string(c.manifestIn) + "/manifest") : std::string());
    for (const char* part : c.errorParts)
        EXPECT_NE(found.error.find(part), std::string::npos) << part << " in: " << found.error;
    if (c.errorParts.empty()) {
        EXPECT_EQ(found.error, "");
    }
}

const Case kCases[] = {
    {"OverrideWinsOverAnInstall",
     "inst/bin",
     {"art", "placeholders"},
     "page",
     {"art", "placeholders"},
     "placeholders",
     {}},
    {"OverrideNamingAMissingFolderFindsNothing",
     "inst/bin",
     {"art", "gone"},
     "page",
     {},
     "",
     {"gone', which is not a folder"}},
    {"InstalledTreeBesideTheProgram",
     "inst/bin",
     {},
     "page",
     {"inst/share/ovenfrolic/resources"},
     "inst/share/ovenfrolic/resources",
     {}},
    {"BuildTreeAboveTheProgramArtFirstGoneFoldersSkipped",
     "build/runner",
     {},
     "page",
     {"src/resources", "build/generated-resources"},
     "src/resources",
     {}},
    {"BuildTreeTwoFoldersUpForTestPrograms",
     "build/tests/play",
     {},
     "page",
     {"src/resources", "build/generated-resources"},
     "src/resources",
     {}},
    {"BuildTreeWhoseFoldersAreAllGoneSaysWhatToBuild",
     "stale/runner",
     {},
     "page",
     {},
     "",
     {"resource-roots.txt lists no folder", "build the target game_resources"}},
    {"PageFolderWhenTheProgramHasNoOtherLayout", "bare/bin", {}, "page", {"page"}, "", {}},
    {"PageFolderWhenTheProgramFolderIsUnknown", "", {}, "page", {"page"}, "", {}},
    {"NothingFoundSaysWhereItLookedAndWhatToSet",
     "bare/bin",
     {},
     "nopage",
     {},
     "",
     {"no resource folder found", "bare/share/ovenfrolic/resources", "nopage",
      "set OVF_RESOURCES"}},
};

INSTANTIATE_TEST_SUITE_P(Layouts, FindResourceRoots, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runner::test
