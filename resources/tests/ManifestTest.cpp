// The manifest's own consistency: pictures that are drawn on top of one another
// or placed by fixed points must agree in size, and malformed rows are refused.

#include <gtest/gtest.h>

#include <cmath>

#include "resources/checker/ResourceChecker.h"
#include "resources/checker/ResourceManifest.h"

namespace {

// Checks the source manifest's sizes against each other and against the scene coordinates they
// must suit, then feeds small inline texts to the parser. The size tests share one manifest,
// loaded on first use, and reach its rows through entry(), which reports an unknown path as a
// failure of the calling test. The last two tests call parse() directly and do not touch that
// shared manifest.
const res::ResourceManifest& manifest() {
    // Runs once, on the first call. A load failure is therefore recorded only in the test that
    // made that call; later tests see an empty manifest.
    static const res::ResourceManifest m = [] {
        std::string error;
        auto loaded = res::ResourceManifest::load(res::sourceManifestPath(), &error);
        EXPECT_TRUE(loaded) << error;
        return loaded ? *loaded : res::ResourceManifest{};
    }();
    return m;
}

// For an unknown path this records a failure and returns a static blank entry, so the reference
// stays valid and the caller can finish its comparisons.
const res::ManifestEntry& entry(const std::string& path) {
    static const res::ManifestEntry none;
    const res::ManifestEntry* e = manifest().find(path);
    EXPECT_NE(e, nullptr) << path << " is not in the manifest";
    return e ? *e : none;
}

const std::string kDough = "doughmakingscene/pizzadoughrolling/pizza dough_rolling ping_big.png";

TEST(Manifest, PicturesThatLieOnOneAnotherHaveMatchingSizes) {
    struct Same {
        const char* a;
        const char* b;
    };
    // The donut rows share donut_uncooked.png, which ties uncooked, cooked and burned to one size.
    // Holding kDough.c_str() is fine because kDough lives as long as the program.
    const Same same[] = {
        {"pizzacookingscene/pizza dough_cooked overlay.png", kDough.c_str()},
        {"donutdoughmakingscene/donut_dough.png", "donutdoughmakingscene/donut_dough_cutting.png"},
        {"donutdoughmakingscene/donutcooking/donut_uncooked.png",
         "donutdoughmakingscene/donutcooking/donut_cooked.png"},
        {"donutdoughmakingscene/donutcooking/donut_uncooked.png",
         "donutdoughmakingscene/donutcooking/donut_burned.png"},
        {"donutdoughmakingscene/donuttopping/donut_empty.png",
         "donutdoughmakingscene/donuttopping/donut topping_kiwi.png"},
        {"mainscene/volumebtn.png", "mainscene/volumebtn-off.png"},
        {"cakebasemakingscene/cake mold with_mixter.png",
         "cakebasemakingscene/cake mold with_dough.png"},
        {"burgermaker/pattycookingscene/burger_patty_uncooked.png",
         "burgermaker/pattycookingscene/burger_patty_cooked.png"},
    };
    for (const auto& s : same) {
        EXPECT_EQ(entry(s.a).width, entry(s.b).width) << s.a << " / " << s.b;
        EXPECT_EQ(entry(s.a).height, entry(s.b).height) << s.a << " / " << s.b;
    }
    const char* customers[] = {"man_01", "woman_01", "man_02", "woman_02", "man_03_old"};
    // Taken as std::string so that the + below joins text; two char pointers could not be added.
    for (std::string c : customers) {
        const auto& happy =
            entry("selection/character/activity selection_" + c + "_head happy.png");
        const auto& sad = entry("selection/character/activity selection_" + c + "_head sad.png");
        EXPECT_EQ(happy.width, sad.width) << c;
        EXPECT_EQ(happy.height, sad.height) << c;
    }
}

TEST(Manifest, PizzaDoughCentresItsSauceAndHoldsThePizzaArea) {
    const auto& dough = entry(kDough);
    const auto& sauce = entry("doughmakingscene/pizzasauce/pizza_tomato sauce.png");
    // The sauce is the dough's child at (257, 263.66): the dough's centre.
    EXPECT_NEAR(dough.width / 2.0, 257.0, 1.0);
    // Dividing by 2.0 keeps half pixels. With a tolerance of 1, widths from 512 to 516 and heights
    // from 526 to 529 pass.
    EXPECT_NEAR(dough.height / 2.0, 263.66, 1.0);
    EXPECT_LT(sauce.width, dough.width);
    EXPECT_LT(sauce.height, dough.height);
    // The 390 x 425 placing area sits at (w / 2, h / 2 + 5) inside the dough.
    EXPECT_GE(dough.width, 390);
    // The area's lower edge, h / 2 + 5 - 212.5, must not fall below 0; adding 425 to both sides
    // gives this form. The next line keeps the upper edge inside. For a height of 528 the upper
    // edge is 264 + 5 + 212.5 = 481.5, between 425 and 528.
    EXPECT_GE(dough.height / 2.0 + 5 + 425 / 2.0, 425.0);
    EXPECT_LE(dough.height / 2.0 + 5 + 425 / 2.0, dough.height);
    // The eating scene's 430 x 250 eat area is the dough at scale (0.835, 0.4675).
    EXPECT_NEAR(dough.width * 0.835, 430, 430 * 0.03);
    // The tolerance is 3 percent, here 7.5: a height of 528 gives 246.84, which passes.
    EXPECT_NEAR(dough.height * 0.4675, 250, 250 * 0.03);
    // On the baking tray at scale (0.735, 0.3675) the dough fits the tray.
    const auto& tray = entry("pizzacookingscene/pizza_tray.png");
    // A dough of 514 x 528 would need a tray of at least 377.79 x 194.04.
    EXPECT_LE(dough.width * 0.735, tray.width);
    EXPECT_LE(dough.height * 0.3675, tray.height);
}

TEST(Manifest, CakeIcingMatchesTheScaledBaseAndTheToolTipFillsItsCorner) {
    const auto& base = entry("cakebasemakingscene/cakeicingscene/cake_base_for icing.png");
    for (std::string f : {"kiwi", "strawberry", "grapes", "watermelon"}) {
        const auto& icing =
            entry("cakebasemakingscene/cakeicingscene/cake_icing_on cake_" + f + ".png");
        // The icing is 3.5 percent larger than the base, give or take 2 pixels: a base 400 wide
        // wants an icing from 412 to 416.
        EXPECT_NEAR(icing.width, base.width * 1.035, 2.0) << f;
        EXPECT_NEAR(icing.height, base.height * 1.035, 2.0) << f;
        const auto& tip =
            entry("cakebasemakingscene/cakeicingscene/cake_icing_tool_" + f + " flavour.png");
        // Widths of 33 to 35 and heights of 43 or 44 pass.
        EXPECT_NEAR(tip.width, 2 * 17.0, 1.0) << f;
        EXPECT_NEAR(tip.height, 2 * 21.97, 1.0) << f;
    }
}

TEST(Manifest, BackgroundsFillTheDesignSpace) {
    for (const auto& e : manifest().entries()) {
        // Matches any path ending in "bg.jpg". The length test comes first because size() - 6
        // would wrap around for a shorter path such as "a.png".
        bool background = e.path.size() >= 6 && e.path.compare(e.path.size() - 6, 6, "bg.jpg") == 0;
        if (!background && e.path != "splash/bg.png" && e.path != "common/black_bg.png") continue;
        EXPECT_EQ(e.width, 640) << e.path;
        EXPECT_EQ(e.height, 960) << e.path;
    }
}

TEST(Manifest, MalformedRowsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* message;
        const char* line = "line 2";
    };
    const Case cases[] = {
        {"a.png | picture | 10x10 | -", "expected 5 columns"},
        {"a.png | picture | 10 | - | n", "size must be WxH"},
        {"a.png | picture | 0x10 | - | n", "size must be WxH"},
        {"a.mp3 | sound | 10x10 | effect 1s | n", "size must be -"},
        {"a.png | texture | 10x10 | - | n", "unknown kind"},
        {"../a.png | picture | 10x10 | - | n", "inside the resource root"},
        {"a.plist | sheet | 10x10 | format 2 | n", "needs a texture"},
        {"a.plist | sheet | 10x10 | texture a.png; frame F, 10 | n",
         "malformed frame"},
        {"a.png | picture | 1x1 | - | n\na.png | picture | 1x1 | - | n",
         "duplicate path", "line 3"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The comment line is prepended to prove that skipped lines still count in the reported
        // line number.
        EXPECT_FALSE(res::ResourceManifest::parse(std::string("# header\n") + c.text, &error))
            << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

TEST(Manifest, SheetRowsListTheirFramesInOrder) {
    std::string error;
    // A frame's name runs up to the comma and may contain spaces, as in "A 1.png"; "rotated" is an
    // optional third part after the size.
    auto m = res::ResourceManifest::parse(
        "s.plist | sheet | 10x10 | format 3; texture s.png; frame A 1.png, 4x5; "
        "frame B.png, 6x7, rotated | n\n",
        &error);
    ASSERT_TRUE(m) << error;
    const auto& frames = m->entries()[0].frames;
    // Fatal, because the checks below index both frames.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].name, "A 1.png");
    EXPECT_EQ(frames[0].width, 4);
    EXPECT_FALSE(frames[0].rotated);
    EXPECT_EQ(frames[1].name, "B.png");
    EXPECT_TRUE(frames[1].rotated);
    EXPECT_EQ(m->entries()[0].lookValue("format"), "3");
    // Vectors compare in order, so the names must come back as the row lists them.
    EXPECT_EQ(m->frameNames(), (std::vector<std::string>{"A 1.png", "B.png"}));
}

}  // namespace
